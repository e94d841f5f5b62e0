#pragma once

// What the two sides of plat::Instance share about its lock and socket; used by Instance*.cpp only.

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/un.h>

#include <optional>

namespace plat::InstanceSocket {

// The lock is an open-file-description lock on the whole file: it conflicts between any two
// opens, in one process or two, ends with its last descriptor, and can be tested without taking it.
struct flock wholeFile(short type);

// The user of the process at the other end of a connected local socket.
std::optional<uid_t> peerUid(int fd);

// The socket address of a path; none when the path is empty or too long for one.
std::optional<sockaddr_un> addressOf(const QByteArray& path);

// Why the lock file cannot be taken, said for the user, from the errno that refused it.
QString lockProblem(int error);

} // namespace plat::InstanceSocket
