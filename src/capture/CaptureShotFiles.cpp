/*
 * Decides which folders and files count as screenshots, lists them, moves them and opens them. A
 * listing filters by path, hidden state, extension and extended attributes, then sorts by creation
 * time, and `files` runs it on a worker and hands the outcome to the main thread. The checks work
 * on a file system that others change at the same time, so a file that disappears midway is
 * skipped, and a name taken midway leads to the next number. Nothing is remembered between calls,
 * so callers must check a listed file again before acting on it.
 */
#include "capture/CaptureShotFiles.h"

#include "app/Pref.h"
#include "capture/CaptureAX.h"
#include "capture/CaptureError.h"
#include "capture/CaptureKeys.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>

namespace CaptureShotFiles {

namespace {

const QString cleanShotPrefix = QStringLiteral("CleanShot ");
constexpr int maxNumber = 999;
// Preview is asked for its markup toolbar this long after it reports the open.
constexpr double markupDelay = 0.5;

qint64 createdNs(const plat::FileMeta& meta)
{
    // Where the file system keeps no birth time, the change time stands in.
    return meta.creation ? meta.creation->toMSecsSinceEpoch() * 1'000'000 : meta.changedNs;
}

QString extension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place marks a hidden file and starts no extension: "a.tar.gz" gives "gz",
    // ".png" gives nothing.
    return dot > 0 ? name.mid(dot + 1) : QString();
}

bool isHidden(const QString& folder, const QString& name)
{
    return name.startsWith(QLatin1Char('.')) || plat::FileMeta::isHidden(folder + QLatin1Char('/') + name);
}

} // namespace

bool acceptable(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    // Cleaning comes before counting, so "/Users/../tmp" is judged as "/tmp" and refused as a
    // top-level folder.
    const QString path = QDir::cleanPath(url.toLocalFile());
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // With the root itself, more than two components: "/" and the top-level folders are refused.
    if (parts.size() + 1 <= 2)
        return false;
    // A match at any depth refuses the path, so folders inside "Downloads" are refused as well.
    for (const QString& part : parts)
        if (part.compare(QLatin1String("Downloads"), Qt::CaseInsensitive) == 0)
            return false;
    return path != QDir::cleanPath(plat::Paths::home());
}

bool acceptableFolder(const QString& path)
{
    // Both forms are needed: a link with an acceptable path may lead into "Downloads" or to the
    // home folder.
    return acceptable(QUrl::fromLocalFile(path)) && acceptable(QUrl::fromLocalFile(plat::Files::resolved(path)));
}

std::optional<quint64> inode(const QString& path)
{
    try {
        const plat::FileMeta meta = plat::FileMeta::read(path);
        // Links, folders and failed reads all give no value, which never equals a listed `id`.
        if (meta.type == plat::FileMeta::Type::regular)
            return meta.identity.inode;
    } catch (const plat::FileError&) {
    }
    return std::nullopt;
}

bool qualifies(const QString& path, bool includeCleanShot)
{
    if (!imageExtensions.contains(extension(path).toLower()))
        return false;
    if (!inode(path))
        return false;
    // A downloaded file carries the quarantine mark; only a mark known to be absent will do.
    if (plat::FileMeta::mark(path, plat::FileMeta::Mark::quarantine).error != ENODATA)
        return false;
    // This comes after the quarantine check on purpose: the name alone does not let a downloaded
    // file in.
    if (includeCleanShot && QFileInfo(path).fileName().startsWith(cleanShotPrefix))
        return true;
    const auto capture = plat::FileMeta::mark(path, plat::FileMeta::Mark::screenCapture);
    return capture.error == 0 && !capture.value.isEmpty();
}

std::vector<Shot> list(const QString& folder)
{
    // A folder that is not acceptable, or is reached through a link, gives an empty list and no
    // error.
    if (!acceptable(QUrl::fromLocalFile(folder)) || plat::Files::resolved(folder) != folder)
        return {};
    // Read once, so the whole listing is judged by the same setting even if it changes meanwhile.
    const bool cleanShot = Pref::defaults().boolean(QStringLiteral("screenshots.cleanshot"));
    std::vector<Shot> shots;
    for (const plat::Files::Entry& entry : plat::Files::list(folder)) {
        if (isHidden(folder, entry.name))
            continue;
        const QString path = folder + QLatin1Char('/') + entry.name;
        if (!qualifies(path, cleanShot))
            continue;
        plat::FileMeta meta;
        try {
            meta = plat::FileMeta::read(path);
        } catch (const plat::FileError&) {
            continue; // gone or changed while being read
        }
        if (meta.type != plat::FileMeta::Type::regular || meta.size < 1)
            continue;
        // Looks at the path once more, so a file that vanished after its metadata was read is left
        // out.
        const auto id = inode(path);
        if (!id)
            continue;
        shots.push_back({path, createdNs(meta), *id});
    }
    // Callers rely on this order and take the last entry as the newest. Files created at the same
    // moment keep the order of the folder listing.
    std::stable_sort(shots.begin(), shots.end(),
                     [](const Shot& a, const Shot& b) { return a.createdNs < b.createdNs; });
    return shots;
}

void files(const QString& folder, QObject* context,
           std::function<void(std::vector<Shot> shots, std::optional<QString> error)> done)
{
    // The guard is taken here, on the main thread, where the context lives.
    const QPointer<QObject> guard(context);
    // An empty guard can mean that no context was given or that it has been destroyed. This flag
    // tells them apart: without a context `done` always runs, with one only while it lives.
    const bool guarded = context != nullptr;
    QThreadPool::globalInstance()->start([folder, guard, guarded, done = std::move(done)] {
        std::vector<Shot> shots;
        std::optional<QString> error;
        // An exception must not leave the pool's thread, so it travels to `done` as text, with an
        // empty list beside it.
        try {
            shots = list(folder);
        } catch (const std::exception& failure) {
            error = QString::fromUtf8(failure.what());
        }
        plat::post(nullptr, [guard, guarded, done, shots = std::move(shots), error] {
            if (!guarded || guard)
                done(shots, error);
        });
    });
}

QString move(const QString& path, const QString& folder, const QString& stem)
{
    const QString suffix = extension(path);
    const QString current = QDir::cleanPath(path);
    // With the stem "Red bicycle" and a PNG file, the names tried are "Red bicycle.png", "Red
    // bicycle 2.png" and so on up to 999.
    for (int n = 1; n <= maxNumber; ++n) {
        const QString name = (n == 1 ? stem : stem + QLatin1Char(' ') + QString::number(n)) +
                             (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        const QString candidate = QDir::cleanPath(folder + QLatin1Char('/') + name);
        // This has to come before the look at taken names. Otherwise the file would find itself in
        // the way and be renamed to the next number.
        if (candidate == current)
            return path;
        if (plat::Files::isTaken(candidate))
            continue;
        try {
            plat::Files::move(path, candidate);
            return candidate;
        } catch (const plat::FileError& error) {
            // Taken between the look and the move: the next number will do.
            if (error.code() != EEXIST)
                throw;
        }
    }
    throw CaptureError(QStringLiteral("Could not find a free file name."));
}

void open(const QString& path)
{
    auto& defaults = Pref::defaults();
    const QString viewer = defaults.string(CaptureKeys::screenshotsViewer);
    auto& workspace = plat::Workspace::shared();
    if (viewer == QLatin1String("Quick Look")) {
        const auto started =
            plat::ProcessRunner::start(QStringLiteral("/usr/bin/qlmanage"), {QStringLiteral("-p"), path}, [](int) {});
        // Only a failed start is reported; the exit code of the finished process is ignored.
        if (!started.child)
            plat::Dialogs::showMessage(QStringLiteral("Could not open Quick Look"), started.error);
        return;
    }
    if (viewer == QLatin1String("Default app")) {
        workspace.openFiles({path}, QString(), nullptr);
        return;
    }
    if (viewer == QLatin1String("Custom app")) {
        const QString identifier = defaults.string(QStringLiteral("screenshots.application"));
        // An empty identifier and an application that is not found end in the same message.
        const QString application = identifier.isEmpty() ? QString() : workspace.urlForApplication(identifier);
        if (application.isEmpty()) {
            plat::Dialogs::showMessage(QStringLiteral("Select a custom viewer first."), QString());
            return;
        }
        workspace.openFiles({path}, application, nullptr, [](const auto&, const QString& error) {
            if (!error.isEmpty())
                plat::Dialogs::showMessage(QStringLiteral("Couldn’t open the screenshot"), error);
        });
        return;
    }
    // Reached for any viewer setting that matched none of the names above, so Preview is the
    // fallback.
    const QString preview = workspace.urlForApplication(QStringLiteral("com.apple.Preview"));
    if (preview.isEmpty()) {
        plat::Dialogs::showMessage(QStringLiteral("Preview is unavailable"), QString());
        return;
    }
    workspace.openFiles({path}, preview, nullptr, [](const std::optional<plat::RunningApp>& app, const QString& error) {
        // The delay holds for both outcomes, so an error message appears after it too. The markup
        // setting is read only then, and a change made in between still counts.
        plat::after(markupDelay, nullptr, [app, error] {
            if (!error.isEmpty())
                plat::Dialogs::showMessage(QStringLiteral("Could not open Preview"), error);
            if (app && Pref::defaults().boolean(QStringLiteral("screenshots.markup")))
                CaptureAX::markup(*app);
        });
    });
}

} // namespace CaptureShotFiles
