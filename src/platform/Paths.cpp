#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace plat::Paths {

namespace {

QString ensured(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

} // namespace

QString appHome()
{
    const QString override = qEnvironmentVariable("QUORVANTELIS_HOME");
    if (!override.isEmpty())
        return ensured(QDir::cleanPath(override));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return ensured(config + QStringLiteral("/Quorvantelis"));
}

QString preferences()
{
    return ensured(appHome() + QStringLiteral("/Preferences"));
}

} // namespace plat::Paths
