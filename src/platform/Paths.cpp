#include "platform/Paths.h"

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace plat::Paths {

namespace {

QString ensured(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

// The Mac's top folders that live under `macRoot()`.
bool isMacFolder(QStringView macPath)
{
    static const QString folders[] = {QStringLiteral("/Applications"), QStringLiteral("/Library"),
                                      QStringLiteral("/System"),       QStringLiteral("/Users"),
                                      QStringLiteral("/Volumes"),      QStringLiteral("/private")};
    for (const QString& folder : folders)
        if (macPath == folder || macPath.startsWith(folder + QLatin1Char('/')))
            return true;
    return false;
}

std::optional<QString> below(const QString& root, const QString& localPath)
{
    if (localPath == root)
        return QStringLiteral("/");
    if (!localPath.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    QString mac = localPath.mid(root.size());
    return isMacFolder(mac) ? std::optional(mac) : std::nullopt;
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
    return isMacFolder(macPath) ? macRoot() + macPath : macPath;
}

std::optional<QString> macPath(const QString& localPath)
{
    const QString root = macRoot();
    if (std::optional<QString> mac = below(root, localPath))
        return mac;
    // The app's home may be reached through a link; a resolved path names the same place. (Qt's
    // resolution, not the file layer's: a perform-tool start reads the app's home and links Qt
    // Core alone.)
    const QString resolved = QFileInfo(root).canonicalFilePath();
    return resolved.isEmpty() || resolved == root ? std::nullopt : below(resolved, localPath);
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
