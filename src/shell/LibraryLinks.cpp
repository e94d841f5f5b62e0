/*
 * Builds the text of a folder line from its setting and shortens paths under the home folder.
 */
#include "shell/LibraryLinks.h"

#include "app/Pref.h"
#include "platform/Paths.h"

#include <QDir>

namespace LibraryLinks {

QString folderText(const QString& key, const QString& title)
{
    const QString stored = Pref::defaults().string(key);
    return title + separator + (stored.isEmpty() ? noFolder : abbreviated(stored));
}

QString abbreviated(const QString& path)
{
    // The simulated Mac's user home, where the user's folders are.
    const QString home = QDir::cleanPath(plat::Paths::home());
    if (path == home)
        return QStringLiteral("~");
    // The slash keeps siblings out: with home /Users/me, /Users/me2/a stays whole and /Users/me/a
    // becomes ~/a.
    if (path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace LibraryLinks
