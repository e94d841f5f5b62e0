/*
 * Builds script source as text and hands finished scripts to the simulated Mac to run.
 */
#include "platform/AppleScript.h"

#include "platform/Sim.h"

namespace plat::AppleScript {

Result run(const QString& source)
{
    return Sim::instance().appleScript().run(source);
}

QString tell(const QString& bundleId, const QString& statements)
{
    return QStringLiteral("tell application id ") + quoted(bundleId) + QLatin1Char('\n') + statements +
           QStringLiteral("\nend tell");
}

QString quoted(const QString& text)
{
    QString escaped = text;
    // Backslashes go first: done after the quotes, this would double the backslash each escaped
    // quote had just got.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace plat::AppleScript
