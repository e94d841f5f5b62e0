#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace plat {
class Pasteboard;
}

// What the user selected, as the Services system hands it over on a pasteboard: local files, one
// image, or text. Read per call, never stored.
struct SelectionPayload {
    enum class Kind { files, image, text };

    Kind kind = Kind::text;
    QList<QUrl> files; // 1 to `fileLimit` file URLs in pasteboard order, each within the file access scope
    QByteArray image;  // PNG or TIFF bytes, at most `imageLimit`
    QString text;      // 1 to `textLimit` UTF-8 bytes

    static constexpr qsizetype fileLimit = 5000;
    static constexpr qsizetype imageLimit = 128'000'000;
    static constexpr qsizetype textLimit = 512'000;

    // The legacy list of file paths (a property list array of strings).
    static inline const QString filenamesType = QStringLiteral("NSFilenamesPboardType");

    static inline const QString privateMessage = QStringLiteral("Private selections are skipped.");
    static inline const QString localMessage = QStringLiteral("Select only local file items.");
    static inline const QString countMessage = QStringLiteral("Select up to 5,000 local items.");
    static inline const QString unreadableMessage =
        QStringLiteral("Select local files, one image up to 128 MB or ordinary text up to 500 KB.");
    static inline const QString changedMessage = QStringLiteral("The selection changed. Try again.");

    // Reads the pasteboard (nothing else): files when it carries file types, else a PNG or TIFF
    // image, else ordinary text. Throws FileActionError with the message to give the caller,
    // also when the pasteboard changed while it was read.
    static SelectionPayload read(const plat::Pasteboard& pasteboard);
};
