#include "platform/Instance.h"

#include "platform/Files.h"
#include "platform/InstanceSocket.h"
#include "platform/Timer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <unistd.h>

namespace plat {

Instance::Instance() : m_lockPath(QFile::encodeName(lockPath())) {}

Instance::~Instance()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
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
    const int fd = ::open(m_lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    struct flock lock = InstanceSocket::wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

bool Instance::listen()
{
    if (m_lockFd < 0 || m_server)
        return m_server != nullptr;
    if (!Files::makePrivateFolder(socketFolder()))
        return false;
    // Whatever is there (a socket left by a crashed instance, or anything else) is not the holder's.
    const QByteArray path = QFile::encodeName(socketPath());
    if (::unlink(path.constData()) != 0 && errno != ENOENT)
        return false;
    auto server = std::make_unique<QLocalServer>();
    server->setMaxPendingConnections(maxClients);
    if (!server->listen(socketPath()))
        return false;
    m_server = std::move(server);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            accept(socket);
    });
    return true;
}

void Instance::accept(QLocalSocket* socket)
{
    const auto peer = InstanceSocket::peerUid(int(socket->socketDescriptor()));
    if (!peer || *peer != ::geteuid() || m_clients.size() >= maxClients) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_clients.insert(socket);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    after(clientLimit, socket, [this, socket] { drop(socket); });
    if (socket->bytesAvailable() > 0)
        read(socket);
}

void Instance::read(QLocalSocket* socket)
{
    if (!m_clients.contains(socket))
        return;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxRequest)
            drop(socket);
        return;
    }
    const QByteArray line = socket->readLine(maxRequest + 1);
    if (!line.endsWith('\n')) {
        drop(socket);
        return;
    }
    socket->write(respond(line));
    socket->flush();
    socket->disconnectFromServer();
}

void Instance::drop(QLocalSocket* socket)
{
    if (!m_clients.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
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
