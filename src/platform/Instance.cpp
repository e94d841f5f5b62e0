#include "platform/Instance.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>

#include <unistd.h>

namespace plat {

namespace {

// Requests are one JSON object a line; nothing larger is read.
constexpr qint64 maxRequest = 64 * 1024;

} // namespace

Instance::Instance() = default;

Instance::~Instance() = default;

QString Instance::serverName()
{
    const QByteArray home = QCryptographicHash::hash(Paths::appHome().toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("quorvantelis-%1-%2").arg(::getuid()).arg(QString::fromLatin1(home.left(16)));
}

bool Instance::listen()
{
    if (send(QJsonObject{{QStringLiteral("ping"), true}}, 1000))
        return false;
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serverName()); // a socket file left by a crashed instance
    if (!m_server->listen(serverName()))
        return false;
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return true;
}

void Instance::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (socket->bytesAvailable() > maxRequest ||
            (!socket->canReadLine() && socket->bytesAvailable() >= maxRequest)) {
            socket->abort();
            return;
        }
        if (!socket->canReadLine())
            return;
        const QJsonDocument request = QJsonDocument::fromJson(socket->readLine(maxRequest));
        const QJsonObject reply = request.isObject() ? answer(request.object()) : QJsonObject{{"error", "bad request"}};
        socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        socket->flush();
        socket->disconnectFromServer();
    });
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
        return out;
    }
    return {{QStringLiteral("error"), QStringLiteral("unknown request")}};
}

std::optional<QJsonObject> Instance::send(const QJsonObject& request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return std::nullopt;
    socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return std::nullopt;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return std::nullopt;
    const QJsonDocument reply = QJsonDocument::fromJson(socket.readLine(maxRequest));
    if (!reply.isObject())
        return std::nullopt;
    return reply.object();
}

} // namespace plat
