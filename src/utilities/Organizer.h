#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The working-folder helpers shared by the folder organizer and the file workflows: which folder may
// be a working folder, which files in it are plain files that rules may act on, and how such a file
// is moved aside. Stateless; any thread may call them. Refusals throw FileActionError with the
// message shown to the user; errors of the file system come through as plat::FileError.
namespace Organizer {

// The snapshot of one file, by which callers tell whether it changed since they looked.
struct Item {
    QUrl url;           // as given to `entry`
    QDateTime added;    // date added to its folder, else creation date, else `modified`
    QDateTime modified; // content modification date
    qint64 size = 0;
    quint64 inode = 0;
    // The file's birth time in nanoseconds (0 where the file system keeps none): Linux hands a
    // freed inode to the next new file at once, so the inode alone may name two files in turn.
    qint64 born = 0;

    bool operator==(const Item&) const = default;
};

size_t qHash(const Item& item, size_t seed = 0);

// The canonical (links resolved, standardized) URL of an acceptable working folder. Refuses
// locations outside the file access scope, anything but a real folder, and reserved ones.
QUrl folder(const QUrl& url);

// Whether no working folder may be at `path` (canonical): the roots of the disk, of the users and
// of the volumes, the home folder itself, any folder inside a Library, Applications, System or
// .Trash folder, and this system's own trees (/usr, /var, /etc and the like). A place of the
// simulated Mac is judged by the Mac path it stands for, wherever its folder lies here.
bool isReserved(const QString& path);

// The snapshot of a plain local file, or none for a file rules must leave alone (still being
// downloaded, not regular, hidden, an alias, a link, locked or kept in the cloud).
std::optional<Item> entry(const QUrl& url);

// The snapshots of the plain files directly inside a working folder, in Finder's order.
QList<Item> items(const QUrl& folder);

// Moves the file of `item` into the "Archive" subfolder of the working folder `folder` (made on
// first use), under a new name when its own is taken there. Refused unless the file lies directly
// in the folder and is still exactly the file of the snapshot.
void archive(const Item& item, const QUrl& folder);

// A calendar text without its alarm components, its folded lines joined, with CRLF line ends.
// Throws FileActionError when the text is no calendar or its alarms do not nest.
QString removingAlarms(const QString& text);

} // namespace Organizer
