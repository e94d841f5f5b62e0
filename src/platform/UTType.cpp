#include "platform/UTType.h"

#include <QSet>

namespace plat::UTType {

bool isPackageExtension(const QString& extension)
{
    static const QSet<QString> packages = {
        QStringLiteral("app"),           QStringLiteral("appex"),        QStringLiteral("bundle"),
        QStringLiteral("framework"),     QStringLiteral("plugin"),       QStringLiteral("kext"),
        QStringLiteral("pkg"),           QStringLiteral("mpkg"),         QStringLiteral("rtfd"),
        QStringLiteral("pages"),         QStringLiteral("numbers"),      QStringLiteral("key"),
        QStringLiteral("photoslibrary"), QStringLiteral("musiclibrary"), QStringLiteral("xcodeproj"),
        QStringLiteral("xcworkspace"),   QStringLiteral("playground"),   QStringLiteral("scptd"),
        QStringLiteral("workflow"),      QStringLiteral("prefpane"),     QStringLiteral("qlgenerator"),
        QStringLiteral("mdimporter"),    QStringLiteral("saver"),        QStringLiteral("xpc"),
    };
    return !extension.isEmpty() && packages.contains(extension.toLower());
}

} // namespace plat::UTType
