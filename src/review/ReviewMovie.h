#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>

namespace plat {
struct FileMeta;
}

// One movie file the reviewer chose, by the identity it had when it was added: a file replaced,
// edited or moved since is a different value and is never read for an output under the old one.
struct ReviewMovie {
    QUrl url;            // standardized local file URL
    quint64 inode = 0;   // the file's number within its file system
    quint64 device = 0;  // the file system's number
    qint64 modified = 0; // the modification time, nanoseconds since the epoch
    qint64 bytes = 0;    // the size

    // Admits the file: in scope, a regular file (no link, no alias), its identity readable. Throws
    // FileActionError, or plat::FileError when the file cannot be read.
    explicit ReviewMovie(const QUrl& url);
    // The same admission for a file whose scope the caller has checked (a standardized URL in a
    // folder in scope, its name no link) and whose metadata it has just read.
    static ReviewMovie admitted(const QUrl& standardized, const plat::FileMeta& meta);

    // Throws when the file behind the movie is no longer the one admitted: the reason its fresh
    // admission fails, or “clip.mov” changed on disk.
    void verify() const;
    // The local path of the verified file, for reading its media.
    QString asset() const;

    const QUrl& id() const { return url; }
    bool operator==(const ReviewMovie&) const = default;

private:
    ReviewMovie() = default;
};

size_t qHash(const ReviewMovie& movie, size_t seed = 0);
