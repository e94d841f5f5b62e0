#pragma once

#include <QJsonObject>
#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace plat {

// One running instance per user and app home. The first process listens on a local socket only
// its own user can reach; a later start hands its URLs or its "perform tool" request to it and
// prints the answer.
class Instance : public QObject {
    Q_OBJECT

public:
    // The answer to a "perform tool" request: a Boolean result (or none) and a script error number.
    struct Reply {
        std::optional<bool> result;
        int errorNumber = 0;
    };

    Instance();
    ~Instance() override;

    // False when another instance already listens.
    bool listen();

    // Handlers of the running instance; both run on the main thread.
    // URLs arrive as the text that was opened: their case matters to the handler.
    std::function<void(const QStringList&)> openUrls;
    std::function<Reply(const QJsonValue& directParameter)> performTool;

    // Client side: sends a request to the running instance and waits for its answer; none when no
    // instance runs or it does not answer.
    static std::optional<QJsonObject> send(const QJsonObject& request, int timeoutMs = 5000);
    static QString serverName();

private:
    void serve(class QLocalSocket* socket);
    QJsonObject answer(const QJsonObject& request);

    std::unique_ptr<QLocalServer> m_server;
};

} // namespace plat
