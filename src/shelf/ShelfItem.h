#pragma once

#include "platform/Cancellation.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <variant>

// One entry of a shelf: a checked reference to a local file or folder, or a piece of text. A file
// item remembers which file it was admitted as, so a file replaced at the same path is never handed
// on in its place. Plain values and functions without state: any thread may use them.
class ShelfItem {
public:
    struct File {
        QUrl url; // standardized, local
        bool folder = false;
        // The URL's local path, kept so that rows and merges need not take it from the URL again.
        QString path = {};
        bool operator==(const File&) const = default;
    };
    using Payload = std::variant<File, QString>;

    // Which file the item was admitted as. ext4 gives a freed inode to the next new file at once,
    // so the birth time (0 where the file system keeps none) tells two files on one inode apart.
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        quint16 kind = 0; // st_mode & S_IFMT
        qint64 bornNs = 0;
        bool operator==(const Identity&) const = default;
    };

    QUuid id;
    Payload payload;
    std::optional<Identity> identity;

    // Admits a file or folder; throws FileActionError with the refusal's message, or plat::FileError
    // when the item's metadata cannot be read.
    explicit ShelfItem(const QUrl& file);
    // The files and folders among `urls` that are admitted, in order; the refused are left out. The
    // same rules as one at a time, with the folders holding them checked and opened once for the
    // batch; a large batch is admitted on a few threads.
    static QList<ShelfItem> admitted(const QList<QUrl>& urls);
    // A text item: fresh id, no identity. The size bounds are the shelf model's to apply.
    static ShelfItem text(const QString& text);

    bool isText() const { return std::holds_alternative<QString>(payload); }
    bool isFolder() const;
    // The stored URL of a file or folder item; empty for a text.
    QUrl url() const;
    // The text of a text item; empty for a file.
    QString textValue() const;

    // The stored URL once the item still names the file it was admitted as; none for a text. Throws
    // FileActionError "“<name>” changed or moved. Add it to the shelf again." otherwise.
    std::optional<QUrl> verifiedURL() const;
    // The two lines of the item's row.
    QString name() const;
    QString detail() const;

    // Merges `items` into `into`: a path already there is kept when it is the same file and
    // replaced in place when it is another; equal texts (canonically) are kept once. True when
    // `into` changed.
    static bool merge(const QList<ShelfItem>& items, QList<ShelfItem>& into);
    // Copies the files and texts (folders are skipped) into `folder` under unused names, checking
    // `cancellation` before each item; returns how many were copied. Throws FileActionError.
    static int copy(const QList<ShelfItem>& items, const QUrl& folder, const plat::Cancellation& cancellation = {});

    // The message of a re-check that failed, naming the file.
    static QString changedMessage(const QUrl& url);

    bool operator==(const ShelfItem&) const = default;

private:
    ShelfItem(QUuid id, Payload payload, std::optional<Identity> identity);
};

size_t qHash(const ShelfItem& item, size_t seed = 0);
