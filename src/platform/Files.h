#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

// The one way the program changes files. Nothing here ever replaces an existing item (but
// `replaceFile`, where the user chose to): moves use
// renameat2(RENAME_NOREPLACE), copies and new files are written under a hidden name beside their
// target and put in place with the same no-replace rename, so a failure leaves no partial item
// and an item that appears meanwhile is kept. Failures throw plat::FileError. The steps can be
// watched and made to fail through `Sim::instance().files()`.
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

// Moves the item at `from` to the unused name `to`. Across volumes it is copied beside `to`, put
// in place and only then removed from `from`; a failed copy leaves `from` whole. A locked item is
// refused (EPERM).
void move(const QString& from, const QString& to);
// Where a copy is written until it is whole.
enum class Placement {
    beside, // under a hidden name beside `to`, then put in place: a failure leaves nothing at `to`
    direct, // at `to` itself, made exclusively (never replacing either): a failure may leave part of
            // it there, so only inside a folder that goes whole when anything fails (a private
            // staging folder), where it saves a rename per file
};
// Copies the item at `from` to the unused name `to`: a file with its data, a symbolic link as a
// link, a folder with everything in it; modes, times and flags come along.
void copy(const QString& from, const QString& to, Placement placement = Placement::beside);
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
