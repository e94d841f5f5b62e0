#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

// One screenshot as a listing found it. A renamed or moved file keeps its inode, so `id` follows a
// screenshot across renames; a file put in its place under the same name is another screenshot.
struct Shot {
    QString path;
    qint64 createdNs = 0; // the creation date, nanoseconds since the epoch
    quint64 id = 0;       // the inode when listed
    QDateTime date() const { return QDateTime::fromMSecsSinceEpoch(createdNs / 1'000'000); }
};

// The file rules of the screenshot folder watcher: which folders may be watched, which files are
// screenshots, listing, renaming without replacing anything and opening in the chosen viewer.
// They keep no state; the settings are read when each runs.
namespace CaptureShotFiles {

// Accepted image extensions, compared in lower case.
inline const QStringList imageExtensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                            QStringLiteral("tiff"), QStringLiteral("heic")};

// Whether the URL may serve as the watched folder: a file URL below the top level, inside no
// "Downloads" folder (in any case) and not the home folder itself. Any thread.
bool acceptable(const QUrl& url);
// `acceptable` of the path and of its form with symbolic links resolved.
bool acceptableFolder(const QString& path);
// The inode of the regular file at `path` itself (a link is no regular file). Any thread.
std::optional<quint64> inode(const QString& path);
// Whether the file is a screenshot the watcher may act on: an accepted image extension, a regular
// file, no quarantine mark, and the screen-capture mark (or, when `includeCleanShot`, a name
// beginning with "CleanShot "). Any thread.
bool qualifies(const QString& path, bool includeCleanShot);
// The folder's screenshots, oldest first: its top level alone, hidden files, links, empty files
// and whatever changes while being read left out. Throws plat::FileError when the folder cannot be
// listed. Any thread.
std::vector<Shot> list(const QString& folder);
// `list` on a worker; `done` gets the screenshots, or the error's text, on the main thread unless
// `context` is gone by then.
void files(const QString& folder, QObject* context,
           std::function<void(std::vector<Shot> shots, std::optional<QString> error)> done);
// Moves the file into `folder` as `stem` with its own extension, numbering the stem " 2" to " 999"
// when the name is taken; nothing is ever replaced. The file's path when it has that name already.
// Throws plat::FileError, or CaptureError "Could not find a free file name.". Any thread.
QString move(const QString& path, const QString& folder, const QString& stem);
// Opens the file in the viewer "screenshots.viewer" names and reports failures in alerts. Main thread.
void open(const QString& path);

} // namespace CaptureShotFiles
