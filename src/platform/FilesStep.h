#pragma once

// Shared by the files of the file layer (Files, FileMeta, Trash, Digest): the watched steps and
// the errors they throw.

#include "platform/FileError.h"
#include "platform/Sim.h"

#include <QFile>
#include <QString>

namespace plat::files {

// Lets the test side see the step, run its hooks and fail it: 0 to go on, else the errno.
inline int step(FileStep which, const QString& path)
{
    return Sim::instance().files().consult(which, path);
}

// Takes a step that is about to make a system call: throws the injected failure, if any.
inline void enter(FileStep which, const QString& path, FileError::Operation operation)
{
    if (const int error = step(which, path))
        throw FileError(error, path, operation);
}

[[noreturn]] inline void fail(const QString& path, FileError::Operation operation, int error)
{
    throw FileError(error, path, operation);
}

// A path as the kernel takes it. Names are UTF-8, but a name on disk may be any bytes (a Latin-1
// "café.txt"): `decoded` keeps each byte of such a name that is no UTF-8 as a lone low surrogate
// (U+DC80 to U+DCFF), which no UTF-8 text can hold, and `encoded` gives that byte back, so every
// name read from disk names the same item again.
QByteArray encoded(QStringView path);
QString decoded(QByteArrayView name);

// The folder holding `path` ("/" for an item at the root).
QString parentOf(const QString& path);

// The entry of `path`'s folder that spells its name in another case, where the folder compares
// names without case (a folder the test side made case-insensitive); else empty.
QString spelledOnDisk(const QString& path);

// A hidden, unused name beside `target` where new data is written before it is put in place.
QString besideName(const QString& target);

// Whether `path` names an existing item only when case is ignored (a folder the test side made
// case-insensitive). Real case-insensitive folders answer that through the kernel.
bool takenIgnoringCase(const QString& path);

// Writes all of `bytes` to the open file `fd`, the new data of `path`, a chunk (each a watched
// write step) at a time.
void writeAll(int fd, const QByteArray& bytes, const QString& path);

// Puts the new item at `from` in place at `to` unless `to` is taken; the item stays at `from`
// when that fails.
void placeNew(const QString& from, const QString& to, FileError::Operation operation);

// Puts the item `from` of the folder open at `fromFolder` under the unused name `to` in the
// folder open at `toFolder`; never replaces what is there. 0, or the errno.
int placeNewAt(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to);

// What the user's lock guards, as on a Mac: a locked item is neither changed, moved nor removed,
// and a locked folder takes no new entries and gives none up.
enum class Guard { item, entry, itemAndEntry };
// Throws FileError::locked when `path` itself (`item`) or the folder holding it (`entry`) is locked.
void refuseLocked(const QString& path, FileError::Operation operation, Guard guard);
// The first locked item of the tree at `path`, itself included, links not followed; else empty.
QString lockedWithin(const QString& path);

} // namespace plat::files
