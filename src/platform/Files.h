#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace plat::Files
