/*
 * Records a window for each folder opened, or refuses the whole request with an error text.
 */
#include "platform/sim/apps/SimTerminal.h"

#include "platform/Sim.h"

#include <QDir>
#include <QFileInfo>

namespace plat {

QString SimTerminal::install()
{
    return Sim::instance().workspace().install(bundleId, name);
}

QString SimTerminal::open(const QStringList& paths)
{
    for (const QString& path : paths)
        if (!QFileInfo(path).isDir())
            return QStringLiteral("The document “%1” could not be opened.").arg(QFileInfo(path).fileName());
    // A second loop, so that one bad path leaves no windows from the paths before it.
    for (const QString& path : paths)
        m_windows.append(QDir::cleanPath(path));
    return {};
}

} // namespace plat
