#include "platform/Instance.h"

#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/InstanceSocket.h"
#include "platform/Timer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

// One client: its socket, what it has sent so far, and what is left of the answer. The socket is
// served with plain system calls and notifiers; a local-socket class would load Qt's network
// library, and with it Kerberos, into every start of the app.
class Instance::Connection : public QObject {
public:
    Connection(int fd, QObject* parent)
        : QObject(parent), m_fd(fd), m_readable(new QSocketNotifier(fd, QSocketNotifier::Read, this)),
          m_writable(new QSocketNotifier(fd, QSocketNotifier::Write, this))
    {
        m_writable->setEnabled(false);
    }
    ~Connection() override { close(); }

    int fd() const { return m_fd; }
    QSocketNotifier* readable() const { return m_readable; }
    QSocketNotifier* writable() const { return m_writable; }

    // Ends the connection at once; the object itself, with its notifiers, goes on the next turn
    // (a notifier may be the one whose signal is being served).
    void close()
    {
        if (m_fd < 0)
            return;
        m_readable->setEnabled(false);
        m_writable->setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }

    QByteArray input;
    QByteArray output;
    // The order of acceptance: the lowest is the oldest.
    quint64 serial = 0;
    // Still waiting for its request (not being answered).
    bool idle() const { return m_fd >= 0 && m_readable->isEnabled(); }

private:
    int m_fd;
    QSocketNotifier* m_readable;
    QSocketNotifier* m_writable;
};

Instance::Instance() : m_lockPath(QFile::encodeName(lockPath())) {}

Instance::~Instance()
{
    if (m_listenFd >= 0) {
        m_listening.reset();
        ::close(m_listenFd);
        // Removed before the lock goes, so it can never be a later holder's socket.
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool Instance::acquire()
{
    if (m_lockFd >= 0)
        return true;
    m_problem.clear();
    const int fd = ::open(m_lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_problem = InstanceSocket::lockProblem(errno);
        return false;
    }
    struct flock lock = InstanceSocket::wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int error = errno;
        ::close(fd);
        // Held by another process; any other refusal means that no process could hold it.
        if (error != EAGAIN && error != EACCES)
            m_problem = InstanceSocket::lockProblem(error);
        return false;
    }
    m_lockFd = fd;
    return true;
}

bool Instance::listen()
{
    if (m_lockFd < 0 || m_listenFd >= 0)
        return m_listenFd >= 0;
    if (!Files::makePrivateFolder(socketFolder()))
        return false;
    // A folder the user locked gives up no entry and takes no new one.
    if (FileMeta::isLocked(socketFolder()))
        return false;
    // Whatever is there (a socket left by a crashed instance, or anything else) is not the holder's.
    const QByteArray path = QFile::encodeName(socketPath());
    const auto address = InstanceSocket::addressOf(path);
    if (!address || (::unlink(path.constData()) != 0 && errno != ENOENT))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The backlog outlasts a burst of starts; the clients beyond maxClients are closed at accept.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_listening = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_listening.get(), &QSocketNotifier::activated, this, &Instance::acceptPending);
    return true;
}

void Instance::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // none left (or none to take now): the notifier calls again
        }
        const auto peer = InstanceSocket::peerUid(fd);
        if (!peer || *peer != ::geteuid()) {
            ::close(fd);
            continue;
        }
        if (m_clients.size() >= maxClients) {
            // Connections that sent nothing yet must not lock every client out until they time out:
            // the oldest of them makes room. When all are being answered, the newcomer goes.
            Connection* oldest = nullptr;
            for (Connection* client : std::as_const(m_clients))
                if (client->idle() && (!oldest || client->serial < oldest->serial))
                    oldest = client;
            if (!oldest) {
                ::close(fd);
                continue;
            }
            drop(oldest);
        }
        auto* connection = new Connection(fd, this);
        connection->serial = ++m_accepted;
        m_clients.insert(connection);
        connect(connection->readable(), &QSocketNotifier::activated, this, [this, connection] { read(connection); });
        connect(connection->writable(), &QSocketNotifier::activated, this, [this, connection] { read(connection); });
        after(clientLimit, connection, [this, connection] { drop(connection); });
        read(connection);
    }
}

// Reads what the client sent and answers its first line; then writes the answer as far as the
// socket takes it, and ends the connection once it is all out.
void Instance::read(Connection* connection)
{
    if (!m_clients.contains(connection))
        return;
    if (connection->output.isEmpty()) {
        bool ended = false;
        while (!connection->input.contains('\n') && connection->input.size() <= maxRequest) {
            char buffer[4096];
            const ssize_t n = ::recv(connection->fd(), buffer, sizeof buffer, 0);
            if (n > 0) {
                connection->input.append(buffer, n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        const qsizetype end = connection->input.indexOf('\n');
        const bool tooLong = end > maxRequest || (end < 0 && connection->input.size() > maxRequest);
        if (end < 0 && !tooLong) {
            // The client left (or failed) before a whole line.
            if (ended)
                drop(connection);
            return;
        }
        connection->readable()->setEnabled(false);
        if (tooLong) {
            // Said, so that the client does not wait for an answer that cannot come.
            connection->output =
                QJsonDocument(QJsonObject{{QStringLiteral("error"), QStringLiteral("request too long")}})
                    .toJson(QJsonDocument::Compact) +
                '\n';
        } else {
            const QPointer<Connection> alive(connection);
            const QByteArray answer = respond(connection->input.left(end + 1));
            // The handler may have ended this instance's service of the client meanwhile (a
            // dialog's event loop can run the time limit and the deferred deletion).
            if (!alive || !m_clients.contains(connection))
                return;
            connection->output = answer;
        }
    }
    while (!connection->output.isEmpty()) {
        const ssize_t n = ::send(connection->fd(), connection->output.constData(), size_t(connection->output.size()),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            connection->output.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            connection->writable()->setEnabled(true);
            return;
        }
        break; // the client is gone
    }
    drop(connection);
}

void Instance::serveWaiting()
{
    if (m_listenFd < 0)
        return;
    acceptPending();
    // Answering may end connections: only those still served are read.
    const QList<Connection*> clients = m_clients.values();
    for (Connection* client : clients)
        if (m_clients.contains(client) && client->idle())
            read(client);
}

void Instance::queue(std::function<void()> work)
{
    post(this, [this, work = std::move(work)] {
        serveWaiting();
        work();
    });
}

void Instance::drop(Connection* connection)
{
    if (!m_clients.remove(connection))
        return;
    connection->close();
    connection->deleteLater();
}

QByteArray Instance::respond(const QByteArray& line)
{
    const QJsonDocument request = QJsonDocument::fromJson(line);
    const QJsonObject reply = request.isObject() ? answer(request.object()) : QJsonObject{{"error", "bad request"}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n';
}

QJsonObject Instance::answer(const QJsonObject& request)
{
    if (request.contains(QStringLiteral("ping")))
        return {{QStringLiteral("pong"), true}};
    if (request.contains(QStringLiteral("urls"))) {
        QStringList urls;
        for (const QJsonValue& value : request.value(QStringLiteral("urls")).toArray())
            if (value.isString())
                urls.append(value.toString());
        if (openUrls)
            openUrls(urls);
        return {{QStringLiteral("ok"), true}};
    }
    if (request.value(QStringLiteral("reopen")) == QJsonValue(true)) {
        if (reopen)
            reopen();
        return {{QStringLiteral("ok"), true}};
    }
    if (request.contains(QStringLiteral("performTool")) && performTool) {
        const Reply reply = performTool(request.value(QStringLiteral("performTool")));
        QJsonObject out;
        out.insert(QStringLiteral("result"), reply.result ? QJsonValue(*reply.result) : QJsonValue());
        if (reply.errorNumber != 0)
            out.insert(QStringLiteral("errorNumber"), reply.errorNumber);
        if (!reply.errorMessage.isEmpty())
            out.insert(QStringLiteral("errorMessage"), reply.errorMessage);
        return out;
    }
    return {{QStringLiteral("error"), QStringLiteral("unknown request")}};
}

} // namespace plat
