/*
 * Reduces the arguments of a second start to one JSON request and sends it to the running
 * instance. handOver() asks request(), which asks urls() first, so links are passed on even when
 * the background flag is present.
 */
#include "app/SecondStart.h"

#include "app/PerformClient.h"
#include "platform/Dialogs.h"
#include "platform/Instance.h"

#include <QJsonArray>
#include <QTextStream>

namespace SecondStart {

namespace {
const QString scheme = QStringLiteral("quorvantelis:");
const QString background = QStringLiteral("--background");
} // namespace

QStringList urls(const QStringList& arguments)
{
    QStringList found;
    // The first argument is the program path and is skipped.
    for (const QString& argument : arguments.mid(1))
        if (argument.startsWith(scheme, Qt::CaseInsensitive))
            found.append(argument);
    return found;
}

QJsonObject request(const QStringList& arguments)
{
    const QStringList links = urls(arguments);
    if (!links.isEmpty())
        return {{QStringLiteral("urls"), QJsonArray::fromStringList(links)}};
    if (arguments.mid(1).contains(background))
        return {};
    return {{QStringLiteral("reopen"), true}};
}

int handOver(const QStringList& arguments, const QString& problem, QTextStream& err)
{
    if (!problem.isEmpty()) {
        err << problem << "\n";
        // Flushed before the alert, so the text is already out while the alert is on screen.
        err.flush();
        plat::Dialogs::showMessage(cannotStartTitle, problem);
        return 1;
    }
    // A background start without links yields an empty request: nothing is sent and it ends with
    // 0.
    if (const QJsonObject handed = request(arguments); !handed.isEmpty()) {
        const auto exchange = plat::Instance::send(handed);
        if (const QString failure = PerformClient::problem(exchange); !failure.isEmpty())
            err << failure << "\n";
    }
    return 0;
}

} // namespace SecondStart
