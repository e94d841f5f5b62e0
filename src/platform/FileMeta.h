#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace plat {

// Which file an item is. ext4 hands a freed inode to the next new file at once, so device and inode
// alone may name two files in turn: the birth time tells them apart. Where the file system keeps
// none, `bornNs` is 0, so the identity stays the same however the file changes, and device and
// inode alone name it.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 bornNs = 0; // nanoseconds since the epoch; 0 where no birth time is kept
    bool operator==(const FileIdentity&) const = default;
};

// What the platform knows of one item: its type, size, times and identity, and the flags a Mac
// keeps that Linux has no place for (kept in `user.quorva.*` extended attributes, read and written
// only here; a symbolic link carries none).
struct FileMeta {
    enum class Type { regular, directory, symbolicLink, other };

    Type type = Type::other;
    bool package = false; // a folder shown as one file: a known package extension or the package flag
    bool hidden = false;  // the hidden flag; a name beginning with "." is hidden whatever it says
    qint64 size = 0;
    // The creation date: one set with `setCreation` (a Mac lets it be set), else the birth time,
    // where the file system keeps one.
    std::optional<QDateTime> creation;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    qint64 changedNs = 0;
    FileIdentity identity;
    bool locked = false;                // the user's lock: nothing in plat changes the item (see Files.h)
    int label = 0;                      // the Finder label, 0 (none) to 7
    std::optional<QString> aliasTarget; // set for an alias file: the path it points at
    std::optional<quint64> appStoreId;  // an application bundle's App Store id
    // Whether a cloud drive keeps the file: no, with its content here, or as a placeholder whose
    // content is only in the cloud.
    enum class Cloud { none, downloaded, placeholder };
    Cloud cloud = Cloud::none;
    // When the item came into its folder: a recorded date, explicitly none, or not recorded
    // (then `dateAdded()` falls back to the birth time, else the change time).
    std::optional<std::optional<QDateTime>> recordedDateAdded;

    QDateTime modified() const;
    std::optional<QDateTime> dateAdded() const;

    // Reads the item at `path` itself (a link is described, not followed). Throws plat::FileError.
    static FileMeta read(const QString& path);
    // `read` of the entry `name` of the folder open as `folder` (`Files::openFolder`), whose full
    // path is `path`: the same description, read relative to the folder, which spares the kernel
    // the walk along the folder's path for each entry of a large listing. Without a folder, or when
    // the entry cannot be read that way, it is read by its path.
    static FileMeta readIn(const FileDescriptor& folder, const QString& name, const QString& path);
    // Just the lock, or just the hidden flag, cheaply; false when the item cannot be read.
    static bool isLocked(const QString& path);
    // `isLocked` for the item `name` of the folder open at `folder` (`path` names the same item):
    // looked up in the open folder where the system can.
    static bool isLocked(int folder, const QByteArray& name, const QString& path);
    static bool isHidden(const QString& path);

    int permissions = 0; // the permission bits (07777)

    // Setters of the flags; each throws plat::FileError when the item cannot take it. While the
    // item is locked only the lock itself may change.
    static void setPackage(const QString& path, bool package);
    static void setHidden(const QString& path, bool hidden);
    static void setLocked(const QString& path, bool locked);
    static void setLabel(const QString& path, int label);
    // Sets the item's creation date, as a Mac may; `creation` reads it from then on.
    static void setCreation(const QString& path, const QDateTime& when);
    // none: the date is recorded as unknown.
    static void setDateAdded(const QString& path, std::optional<QDateTime> when);
    static void setAlias(const QString& path, std::optional<QString> target);
    static void setAppStoreId(const QString& path, std::optional<quint64> id);
    static void setCloud(const QString& path, Cloud cloud);

    // Marks the Mac keeps on a file, each in an extended attribute of the item itself (never through
    // a link): quarantine ("user.com.apple.quarantine", set on downloads) and screen capture
    // ("user.com.apple.metadata:kMDItemIsScreenCapture", set by the screen-capture tool).
    enum class Mark { quarantine, screenCapture };
    struct MarkValue {
        QByteArray value;
        int error = 0; // 0: read; ENODATA: the item has no such mark; else why it could not be read
    };
    static MarkValue mark(const QString& path, Mark mark);
    // none removes the mark. Throws plat::FileError.
    static void setMark(const QString& path, Mark mark, std::optional<QByteArray> value);

    // Whether a copy takes the extended attribute along: all the user's but the date added, which
    // a copy gets anew, and the cloud state (a copy is a plain local file).
    static bool carriedByCopy(const QByteArray& attributeName);
};

} // namespace plat
