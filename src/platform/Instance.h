#pragma once

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace plat {

// One running instance per app home, for its whole life. The first process takes an exclusive
// lock on a file in the home and, holding it, listens on a local socket in a folder only this user
// can enter. A later start cannot take the lock: it hands its URLs or its "perform tool" request
// to the holder and prints the answer. Only the holder ever removes the socket or listens, and a
// client talks only to a listener of its own user.
class Instance : public QObject {
    Q_OBJECT

public:
    // The answer to a "perform tool" request: a Boolean result (or none) and a script error number
    // with, for some errors, a message.
    struct Reply {
        std::optional<bool> result;
        int errorNumber = 0;
        QString errorMessage;
    };

    // How a request ended.
    enum class Outcome {
        answered,
        notRunning, // no process holds the home
        noAnswer,   // one does, but no answer came within the time-out
        foreign,    // the socket or its folder belongs to someone else: nothing was sent
    };
    struct Exchange {
        Outcome outcome = Outcome::notRunning;
        QJsonObject reply;
    };

    // A connected client has this long to send its request; a silent one is dropped.
    static constexpr double clientLimit = 10.0;
    // Connections served at once; more are closed at once.
    static constexpr int maxClients = 16;
    // A request is one JSON object on one line, no longer than this.
    static constexpr qint64 maxRequest = 64 * 1024;

    Instance();
    ~Instance() override;

    // Takes the home's lock, kept until this object is destroyed. False when another process (or
    // another Instance) holds it. Safe in a freshly forked child: only system calls.
    bool acquire();
    bool holdsLock() const { return m_lockFd >= 0; }
    // Only while holding the lock: replaces whatever is at the socket path and listens.
    bool listen();
    // Connections being served now.
    int clientCount() const { return int(m_clients.size()); }

    // Handlers of the running instance; all run on the main thread.
    // URLs arrive as the text that was opened: their case matters to the handler.
    std::function<void(const QStringList&)> openUrls;
    // A plain second start of the app: it comes forward.
    std::function<void()> reopen;
    std::function<Reply(const QJsonValue& directParameter)> performTool;

    // The answer line to one request line.
    QByteArray respond(const QByteArray& line);

    // Client side: sends a request to the running instance and waits for its answer; the
    // time-out bounds the whole exchange, including waiting for an instance that is still starting.
    static Exchange send(const QJsonObject& request, int timeoutMs = 5000);

    // The private folder that holds the socket, the socket, and the lock file in the app home.
    static QString socketFolder();
    static QString socketPath();
    static QString lockPath();

private:
    class Connection;

    void acceptPending();
    void read(Connection* connection);
    void drop(Connection* connection);
    QJsonObject answer(const QJsonObject& request);

    QByteArray m_lockPath;
    int m_lockFd = -1;
    int m_listenFd = -1;
    std::unique_ptr<QSocketNotifier> m_listening;
    QSet<Connection*> m_clients;
};

} // namespace plat
