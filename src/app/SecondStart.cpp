#include "app/SecondStart.h"

#include <QJsonArray>

namespace SecondStart {

namespace {
const QString scheme = QStringLiteral("quorvantelis:");
const QString background = QStringLiteral("--background");
} // namespace

QStringList urls(const QStringList& arguments)
{
    QStringList found;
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

} // namespace SecondStart
