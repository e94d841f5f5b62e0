/*
 * Sends one tool request to the running instance and turns the outcome into output and an exit
 * status. run() first asks problem() whether the request was taken and only then reads the tool's
 * own error or result. The status is 0 for success, 1 for an error from the tool, 2 for a request
 * not taken and 3 for a socket that belongs to someone else.
 */
#include "app/PerformClient.h"

#include <QJsonObject>
#include <QTextStream>

namespace PerformClient {

namespace {

QString notTaken(const QString& why)
{
    return QStringLiteral("Quorvantelis did not take the request: %1.").arg(why);
}

} // namespace

// An empty string means the request was taken. Only the answered outcome goes on to look for a
// refusal in the reply.
QString problem(const plat::Instance::Exchange& exchange)
{
    switch (exchange.outcome) {
    case plat::Instance::Outcome::notRunning:
        return QStringLiteral("Quorvantelis is not running.");
    case plat::Instance::Outcome::noAnswer:
        return QStringLiteral("Quorvantelis did not answer in time.");
    case plat::Instance::Outcome::foreign:
        return QStringLiteral("Quorvantelis’s socket belongs to someone else; nothing was sent.");
    case plat::Instance::Outcome::unavailable:
        return exchange.problem;
    case plat::Instance::Outcome::tooLong:
        return notTaken(QStringLiteral("request too long"));
    case plat::Instance::Outcome::answered:
        break;
    }
    // An answer that refuses the request ("bad request", "request too long", …).
    const QJsonValue error = exchange.reply.value(QStringLiteral("error"));
    return error.isString() ? notTaken(error.toString()) : QString();
}

int run(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(flag);
    // Expects the flag to be present: indexOf() gives -1 otherwise, and argument 0 would be sent.
    // With nothing after the flag the parameter is null.
    const QJsonValue parameter = at + 1 < arguments.size() ? QJsonValue(arguments[at + 1]) : QJsonValue();
    QTextStream out(stdout), err(stderr);
    const auto exchange = plat::Instance::send({{QStringLiteral("performTool"), parameter}});
    if (const QString failure = problem(exchange); !failure.isEmpty()) {
        err << failure << "\n";
        return exchange.outcome == plat::Instance::Outcome::foreign ? 3 : 2;
    }
    const QJsonObject& reply = exchange.reply;
    // A missing or non-numeric error number reads as 0, which counts as success.
    const int error = reply.value(QStringLiteral("errorNumber")).toInt();
    if (error != 0) {
        const QString message = reply.value(QStringLiteral("errorMessage")).toString();
        err << "error " << error << (message.isEmpty() ? QString() : QStringLiteral(": ") + message) << "\n";
        return 1;
    }
    const QJsonValue result = reply.value(QStringLiteral("result"));
    // A result that is not a boolean prints an empty line, still with status 0.
    out << (result.isBool() ? (result.toBool() ? "true" : "false") : "") << "\n";
    return 0;
}

} // namespace PerformClient
