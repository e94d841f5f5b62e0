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
        notRunning,  // no process holds the home
        noAnswer,    // one does, but no answer came within the time-out
        foreign,     // the socket or its folder belongs to someone else: nothing was sent
        unavailable, // no process can hold the home: its lock cannot be taken (`problem` says why)
        tooLong,     // the request is longer than an instance takes: nothing was sent
    };
    struct Exchange {
        Outcome outcome = Outcome::notRunning;
        QJsonObject reply;
        QString problem = {}; // with `unavailable`
    };

    // A connected client has this long to send its request; a silent one is dropped.
    static constexpr double clientLimit = 10.0;
    // Connections served at once; a newcomer beyond them closes the oldest that has not sent its
    // request yet, or is closed itself when every one is being answered.
    static constexpr int maxClients = 16;
    // A request is one JSON object on one line, no longer than this; a longer one is answered
    // {"error": "request too long"}.
    static constexpr qint64 maxRequest = 64 * 1024;

    Instance();
    ~Instance() override;

    // Takes the home's lock, kept until this object is destroyed. False when another process (or
    // another Instance) holds it, or when it cannot be taken at all (`lockProblem` then says why:
    // a folder or a link at its place, a home that takes no file). Safe in a freshly forked child.
    bool acquire();
    // Why the last `acquire` could not take the lock, when no other process holds it; else empty.
    const QString& lockProblem() const { return m_problem; }
    // The same, found without taking the lock or making its file: why no process could hold the
    // home now. Empty when one could (or does).
    static QString lockProblemNow();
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

    // Runs `work` on the main thread's next turn, after answering whatever requests are waiting on
    // the socket by then: a script's next call is not held up behind the work its last one started.
    void queue(std::function<void()> work);
    // Takes the connections waiting to be accepted and answers every request already whole,
    // without waiting for any.
    void serveWaiting();

    // Client side: sends a request to the running instance and waits for its answer; the
    // time-out bounds the whole exchange, including waiting for an instance that is still starting.
    // A request longer than `maxRequest` is not sent.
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
    QString m_problem;
    int m_listenFd = -1;
    std::unique_ptr<QSocketNotifier> m_listening;
    QSet<Connection*> m_clients;
    quint64 m_accepted = 0;
};

} // namespace plat
