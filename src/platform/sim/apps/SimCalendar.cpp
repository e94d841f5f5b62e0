/*
 * Stands in for Calendar by recording the path and contents of files opened with it.
 */
#include "platform/sim/apps/SimCalendar.h"

#include "platform/Files.h"
#include "platform/Sim.h"

namespace plat {

namespace {
constexpr qint64 readLimit = 64 * 1024 * 1024;
} // namespace

QString SimCalendar::install()
{
    return Sim::instance().workspace().install(bundleId, name);
}

QString SimCalendar::open(const QStringList& paths)
{
    // A set error refuses the whole request, so none of its files are recorded.
    if (!m_error.isEmpty())
        return m_error;
    for (const QString& path : paths)
        m_imported.push_back({path, Files::readRegular(path, readLimit).bytes});
    return {};
}

} // namespace plat
