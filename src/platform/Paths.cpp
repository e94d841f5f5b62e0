#include "platform/Paths.h"

#include "platform/Files.h"

#include <QDir>
#include <QRegularExpression>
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
    // Only this user may read the settings; an older, wider folder is narrowed.
    const QString path = appHome() + QStringLiteral("/Preferences");
    Files::makePrivateFolder(path);
    return path;
}

QString macRoot()
{
    return appHome() + QStringLiteral("/Mac");
}

QString local(const QString& macPath)
{
    static const QString folders[] = {QStringLiteral("/Applications"), QStringLiteral("/Library"),
                                      QStringLiteral("/System"),       QStringLiteral("/Users"),
                                      QStringLiteral("/Volumes"),      QStringLiteral("/private")};
    for (const QString& folder : folders)
        if (macPath == folder || macPath.startsWith(folder + QLatin1Char('/')))
            return macRoot() + macPath;
    return macPath;
}

QString applications()
{
    return ensured(local(QStringLiteral("/Applications")));
}

QString home()
{
    // The login name when it is a plain one, so paths read as the user's own.
    static const QString name = [] {
        const QString login = qEnvironmentVariable("USER");
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,32}$"));
        return plain.match(login).hasMatch() && !login.startsWith(QLatin1Char('.')) ? login : QStringLiteral("user");
    }();
    return ensured(macRoot() + QStringLiteral("/Users/") + name);
}

QString desktop()
{
    return ensured(home() + QStringLiteral("/Desktop"));
}

QString documents()
{
    return ensured(home() + QStringLiteral("/Documents"));
}

QString downloads()
{
    return ensured(home() + QStringLiteral("/Downloads"));
}

QString applicationSupport()
{
    return ensured(home() + QStringLiteral("/Library/Application Support"));
}

QString temp()
{
    const QString path = appHome() + QStringLiteral("/Temporary");
    Files::makePrivateFolder(path);
    return path;
}

} // namespace plat::Paths
