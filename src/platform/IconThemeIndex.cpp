/*
 * Scans the index line by line and answers from the first "Directories=" line, ignoring later
 * ones.
 */
#include "platform/IconThemeIndex.h"

namespace plat::IconThemeIndex {

QStringList scalableFolders(const QByteArray& index)
{
    const QByteArray key = "Directories=";
    for (const QByteArray& raw : index.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith(key))
            continue;
        QStringList folders;
        for (const QByteArray& entry : line.mid(key.size()).split(',')) {
            const QByteArray folder = entry.trimmed();
            // The slash matters: "scalable/apps, 48x48/apps, scalable-max/apps" yields only
            // "scalable/apps".
            if (folder.startsWith("scalable/"))
                folders.append(QString::fromUtf8(folder));
        }
        return folders;
    }
    return {};
}

} // namespace plat::IconThemeIndex
