// The client side of the instance, and where its lock and socket live: what a "perform tool" start
// needs, kept apart from the listening side so that such a start loads no more than Qt Core.

#include "platform/Instance.h"

#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/InstanceSocket.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace plat {

namespace InstanceSocket {

struct flock wholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

std::optional<uid_t> peerUid(int fd)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

std::optional<sockaddr_un> addressOf(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

QString lockProblem(int error)
{
    QString why;
    switch (error) {
    case EISDIR:
        why = QStringLiteral("a folder is in its place");
        break;
    case ELOOP:
        why = QStringLiteral("a symbolic link is in its place");
        break;
    case EROFS:
        why = QStringLiteral("its folder is on a read-only volume");
        break;
    case EACCES:
    case EPERM:
        why = QStringLiteral("its folder does not let you write there");
        break;
    case ENOENT:
    case ENOTDIR:
        why = QStringLiteral("its folder does not exist");
        break;
    default:
        why = QString::fromUtf8(::strerrordesc_np(error)).toLower();
        break;
    }
    return QStringLiteral("Quorvantelis can’t use its lock “%1” because %2.").arg(Instance::lockPath(), why);
}

} // namespace InstanceSocket

namespace {

using SteadyClock = std::chrono::steady_clock;

// While the holder is still starting, the client looks for its socket this often.
constexpr std::chrono::milliseconds retryInterval(20);

using Descriptor = FileDescriptor;

bool lockHeld(const QByteArray& path)
{
    // Never through a link (the holder refuses one too) and never held up by a FIFO.
    const Descriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0)
        return false;
    struct flock probe = InstanceSocket::wholeFile(F_WRLCK);
    return ::fcntl(fd.get(), F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

int remainingMs(SteadyClock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return int(std::clamp<long long>(left, 0, 1000 * 1000));
}

// Waits for `events` on `fd` until the deadline; false when it passed or the socket failed.
bool waitFor(int fd, short events, SteadyClock::time_point deadline)
{
    for (;;) {
        struct pollfd entry {
            fd, events, 0
        };
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        if (ready > 0)
            return (entry.revents & events) != 0 || (entry.revents & POLLHUP && events == POLLIN);
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

QString Instance::lockPath()
{
    return Paths::appHome() + QStringLiteral("/instance.lock");
}

QString Instance::socketFolder()
{
    const QString home = Paths::appHome();
    const QString inHome = home + QStringLiteral("/Instance");
    if (InstanceSocket::addressOf(QFile::encodeName(inHome + QStringLiteral("/socket"))))
        return inHome;
    // A home too deep for a socket address: a private folder named after it in the runtime folder.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !Files::isPrivateFolder(base))
        base = QDir::tempPath();
    const QByteArray hash = QCryptographicHash::hash(home.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("%1/quorvantelis-%2-%3").arg(base).arg(::geteuid()).arg(QString::fromLatin1(hash));
}

QString Instance::socketPath()
{
    return socketFolder() + QStringLiteral("/socket");
}

QString Instance::lockProblemNow()
{
    // What `acquire` would meet: the same checks the kernel makes, without opening or making the file.
    const QByteArray path = QFile::encodeName(lockPath());
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0) {
        if (S_ISLNK(info.st_mode))
            return InstanceSocket::lockProblem(ELOOP);
        if (S_ISDIR(info.st_mode))
            return InstanceSocket::lockProblem(EISDIR);
        if (::faccessat(AT_FDCWD, path.constData(), R_OK | W_OK, AT_EACCESS) != 0)
            return InstanceSocket::lockProblem(errno);
        return {};
    }
    if (errno != ENOENT)
        return InstanceSocket::lockProblem(errno);
    // No file yet: it is made in the home.
    const QByteArray home = QFile::encodeName(Paths::appHome());
    if (::faccessat(AT_FDCWD, home.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return InstanceSocket::lockProblem(errno);
    return {};
}

Instance::Exchange Instance::send(const QJsonObject& request, int timeoutMs)
{
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    const QString folder = socketFolder();
    const auto address = InstanceSocket::addressOf(QFile::encodeName(socketPath()));
    const QByteArray lock = QFile::encodeName(lockPath());
    if (!address)
        return {Outcome::notRunning, {}};
    const QByteArray line = QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
    if (line.size() - 1 > maxRequest)
        return {Outcome::tooLong, {}};

    std::optional<Descriptor> fd;
    for (;;) {
        // A folder that others may enter could hold anyone's socket.
        if (QFileInfo::exists(folder) && !Files::isPrivateFolder(folder))
            return {Outcome::foreign, {}};
        fd.emplace(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (fd->get() < 0)
            return {Outcome::notRunning, {}};
        if (::connect(fd->get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0)
            break;
        if (!lockHeld(lock)) {
            const QString problem = lockProblemNow();
            return {problem.isEmpty() ? Outcome::notRunning : Outcome::unavailable, {}, problem};
        }
        // The holder is starting (or its queue is full): try again until the time is up.
        const auto left = deadline - SteadyClock::now();
        if (left <= SteadyClock::duration::zero())
            return {Outcome::noAnswer, {}};
        std::this_thread::sleep_for(std::min<SteadyClock::duration>(left, retryInterval));
    }

    const auto peer = InstanceSocket::peerUid(fd->get());
    if (!peer || *peer != ::geteuid())
        return {Outcome::foreign, {}};

    for (qsizetype written = 0; written < line.size();) {
        if (!waitFor(fd->get(), POLLOUT, deadline))
            return {Outcome::noAnswer, {}};
        const ssize_t n = ::send(fd->get(), line.constData() + written, size_t(line.size() - written), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return {Outcome::noAnswer, {}};
        written += std::max<ssize_t>(n, 0);
    }

    QByteArray answer;
    while (!answer.contains('\n')) {
        if (answer.size() > maxRequest || !waitFor(fd->get(), POLLIN, deadline))
            return {Outcome::noAnswer, {}};
        char buffer[4096];
        const ssize_t n = ::recv(fd->get(), buffer, sizeof buffer, 0);
        if (n == 0)
            return {Outcome::noAnswer, {}};
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return {Outcome::noAnswer, {}};
        }
        answer.append(buffer, n);
    }
    const QJsonDocument reply = QJsonDocument::fromJson(answer.left(answer.indexOf('\n')));
    if (!reply.isObject())
        return {Outcome::noAnswer, {}};
    return {Outcome::answered, reply.object()};
}

} // namespace plat
