#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

// The one way the program changes files. Nothing here ever replaces an existing item (but
// `replaceFile`, where the user chose to): moves use renameat2(RENAME_NOREPLACE); a copied file
// or link is made at its target at once with O_EXCL, and a copy that fails removes the file it
// made and nothing else; copied folders and new files are written under a hidden name beside
// their target and put in place with the same no-replace rename. So a failure leaves no partial
// item and an item that appears meanwhile is kept. Failures throw plat::FileError. The steps can
// be watched and made to fail through `Sim::instance().files()`.
namespace plat::Files {

// What a bounded read found at a path.
enum class ReadStatus {
    ok,
    missing,    // nothing there (a dangling link counts as nothing)
    notRegular, // a folder, FIFO, socket or device, directly or through a link
    tooLarge,   // more than the limit
    failed,     // there, but it could not be read
};

struct ReadResult {
    ReadStatus status = ReadStatus::failed;
    QByteArray bytes; // only with `ok`
    int error = 0;    // the errno behind `missing` or `failed`
};

// Reads a regular file of at most `limit` bytes. Anything else is refused without blocking: a FIFO
// with no writer, an endless device or a file that keeps growing never holds the caller.
ReadResult readRegular(const QString& path, qint64 limit);
// The first `length` bytes of a regular file, or all of it when it is shorter; refused as
// `readRegular` refuses, never `tooLarge`.
ReadResult readStart(const QString& path, qint64 length);

// Moves whatever is at `path` to an unused name beside it ("<path>.unreadable-<stamp>"), never
// replacing anything. Returns the new path, or an empty string when it could not be moved.
QString keepAside(const QString& path);

// Creates `path` (and its parents) as a folder only this user can enter, or narrows an existing
// folder of this user to 0700. False when it is no folder of this user (a link, a file, another
// owner) or cannot be made private.
bool makePrivateFolder(const QString& path);

// Whether `path` is a real folder (not a link) of this user that no one else can enter.
bool isPrivateFolder(const QString& path);

enum class EntryType { regular, directory, symbolicLink, other };
struct Entry {
    QString name;
    EntryType type; // of the entry itself: a link is a link
};

// The entries of a folder in the file system's order, without "." and "..".
std::vector<Entry> list(const QString& folder);
// The folder at `path` (links followed), held open for `FileMeta::readIn` of its entries; a
// descriptor owning nothing when it cannot be opened.
FileDescriptor openFolder(const QString& path);

// `path` (absolute) with every symbolic link along it resolved, as far as the items exist; the
// missing rest is kept as written. "." and ".." apply where the walk meets them.
QString resolved(const QString& path);

// Whether an item is at `path`, following symbolic links (a dangling link is nothing). In a folder
// that compares names without case, any spelling of an existing name counts.
bool exists(const QString& path);
// Whether a symbolic link stands at `path`, whether or not its target exists.
bool isSymbolicLink(const QString& path);
// Whether the name is taken by any item, a dangling link included (`exists` or `isSymbolicLink`).
bool isTaken(const QString& path);

// Opens a regular file for reading; a symbolic link, a folder or a device is refused.
FileDescriptor openForReading(const QString& path);

// A new file holding `bytes`. Throws with EEXIST when the name is taken.
void createFile(const QString& path, const QByteArray& bytes);
// Puts `bytes` at `path` in one step, replacing a regular file there (whose mode is kept): the data
// is written beside it first, so a failure leaves the old file whole. Anything but a regular file
// at `path` is refused. Only for a file the user chose to replace.
void replaceFile(const QString& path, const QByteArray& bytes);
// A new, empty folder with these permission bits (less the process's umask); no folder above it
// is made. Throws with EEXIST when the name is taken.
void createFolder(const QString& path, int mode = 0777);
// A new symbolic link pointing at `target`. Throws with EEXIST when the name is taken.
void createSymbolicLink(const QString& path, const QString& target);

// Moves the item at `from` to the unused name `to`. Across volumes it is copied to `to` (as `copy`
// does) and only then removed from `from`; a failed copy leaves `from` whole. A locked item is
// refused (EPERM).
void move(const QString& from, const QString& to);
// Copies the item at `from` to the unused name `to`: a file with its data, a symbolic link as a
// link, a folder with everything in it; modes, times and flags come along. A file is written at
// `to` itself (only this user's until it is whole); a folder appears whole.
void copy(const QString& from, const QString& to);
// Many moves and copies, each as `move` and `copy` above, with every folder the items come from
// or go to looked up once for the whole batch: opened once (the items are then reached by name
// in it) and its lock read once, so that an item costs only its own steps.
class Batch {
public:
    // How `isSymbolicLink` and `isTaken` find a name: on disk each time, or, for a caller that only
    // needs the folder as it is now (a plan), from one reading of the whole folder, made once the
    // batch has asked about enough of its names to pay for it.
    enum class Lookups { each, listing };
    explicit Batch(Lookups lookups = Lookups::each);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void move(const QString& from, const QString& to);
    void copy(const QString& from, const QString& to);
    // A new file holding `bytes`, made at `path` itself at once (O_EXCL), as a copied file is: for
    // a job writing many, the name is never taken over and a file that cannot be written whole is
    // removed again. Throws with EEXIST when the name is taken.
    void createFile(const QString& path, const QByteArray& bytes);
    // `Files::isSymbolicLink` and `Files::isTaken`, looking the name up in its folder.
    bool isSymbolicLink(const QString& path);
    bool isTaken(const QString& path);

private:
    struct Folder;
    Folder& folderOf(const QString& path);
    // Whether the folder's reading answers for the name (not while the folder is unread), and then
    // whether the name is among its links, or among all its names.
    enum class Listing { links, names };
    bool listed(Folder& folder, const QByteArray& name, Listing listing, bool& found);
    const QString& resolvedFolder(Folder& folder);

    Lookups m_lookups;
    std::unordered_map<QString, std::unique_ptr<Folder>> m_folders; // by path
    Folder* m_recent[2] = {};                                       // the folders met last, first asked
};

// Removes the item at `path` and, for a folder, everything in it, never following a symbolic
// link out of it. A locked item is refused (EPERM).
void removeTree(const QString& path);
// Removes the file (or the symbolic link itself) at `path` and nothing else: through its folder,
// opened once, with no way to remove a folder, so a folder put there after the caller checked the
// file is refused (EISDIR) and stays whole. A locked file is refused (EPERM).
void removeFile(const QString& path);

// Sets the permission bits (07777) of the item itself; a symbolic link is refused (ELOOP).
void setPermissions(const QString& path, int mode);
// Sets the modification date of the item itself.
void setModified(const QString& path, const QDateTime& when);

// The user's lock (`FileMeta::setLocked`) holds for every change made here, as on a Mac: a locked
// item is not written, moved, renamed, removed, trashed or given new flags or dates, and a locked
// folder takes no new entries and gives none up. A removal, or a move across volumes, of a folder
// with a locked item anywhere inside is refused before anything goes. Refusals are
// FileError::locked (EPERM).

// A new empty file, or folder, of this user's alone (0600, 0700) in the app's private temporary
// folder.
QString temporaryFile();
QString temporaryFolder();

} // namespace plat::Files
