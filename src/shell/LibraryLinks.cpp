#include "shell/LibraryLinks.h"

#include "app/Pref.h"

#include <QDir>

namespace LibraryLinks {

QString folderText(const QString& key, const QString& title)
{
    const QString stored = Pref::defaults().string(key);
    return title + separator + (stored.isEmpty() ? noFolder : abbreviated(stored));
}

QString abbreviated(const QString& path)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace LibraryLinks
