#include "app/PerformClient.h"

#include <QJsonObject>
#include <QTextStream>

namespace PerformClient {

QString problem(plat::Instance::Outcome outcome)
{
    switch (outcome) {
    case plat::Instance::Outcome::notRunning:
        return QStringLiteral("Quorvantelis is not running.");
    case plat::Instance::Outcome::noAnswer:
        return QStringLiteral("Quorvantelis did not answer in time.");
    case plat::Instance::Outcome::foreign:
        return QStringLiteral("Quorvantelis’s socket belongs to someone else; nothing was sent.");
    case plat::Instance::Outcome::answered:
        break;
    }
    return {};
}

int run(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(flag);
    const QJsonValue parameter = at + 1 < arguments.size() ? QJsonValue(arguments[at + 1]) : QJsonValue();
    QTextStream out(stdout), err(stderr);
    const auto exchange = plat::Instance::send({{QStringLiteral("performTool"), parameter}});
    if (exchange.outcome != plat::Instance::Outcome::answered) {
        err << problem(exchange.outcome) << "\n";
        return exchange.outcome == plat::Instance::Outcome::foreign ? 3 : 2;
    }
    const QJsonObject& reply = exchange.reply;
    const int error = reply.value(QStringLiteral("errorNumber")).toInt();
    if (error != 0) {
        const QString message = reply.value(QStringLiteral("errorMessage")).toString();
        err << "error " << error << (message.isEmpty() ? QString() : QStringLiteral(": ") + message) << "\n";
        return 1;
    }
    const QJsonValue result = reply.value(QStringLiteral("result"));
    out << (result.isBool() ? (result.toBool() ? "true" : "false") : "") << "\n";
    return 0;
}

} // namespace PerformClient
