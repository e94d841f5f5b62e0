// The verb on a tool row's run button: a fixed table of tool ids, then rules by kind and group.

#include "app/Feature.h"

#include <QHash>

#include <vector>

namespace {

const QHash<QString, QString>& verbTable()
{
    static const QHash<QString, QString> table = [] {
        // Vectors, not initializer lists: a list held in a pair would outlive its backing array.
        const std::pair<const char*, std::vector<const char*>> rows[] = {
            {"Inspect…", {"key.inspect"}},
            {"Choose shortcut…", {"key.sound"}},
            {"Manage…", {"key.sounds"}},
            {"Toggle delay", {"key.delay"}},
            {"Increase", {"key.up"}},
            {"Decrease", {"key.down"}},
            {"Open latest", {"screenshots.open"}},
            {"Review pause…", {"tools.lock.cat", "tools.lock.clean"}},
            {"Sleep now", {"system.sleep"}},
            {"Start now", {"system.saver"}},
            {"Flush DNS…", {"system.dns"}},
            {"Open Settings",
             {"system.email", "system.relay", "system.vpn", "sharing.preferences", "sharing.extensions"}},
            {"Clear all…", {"notifications.clear"}},
            {"Open top", {"notifications.click"}},
            {"Review…",
             {"apps.quitAll", "apps.quitOthers", "toggles.low", "organizer.eject", "tools.privacy", "tools.restore"}},
            {"Empty Trash…", {"organizer.trash"}},
            {"Move to Trash…", {"files.trash"}},
            {"Delete…", {"files.delete"}},
            {"Copy", {"files.path", "files.name", "apple.mail", "apple.notes"}},
            {"Move to…", {"files.move"}},
            {"Choose service…", {"files.share"}},
            {"Choose folder…", {"screenshots.folder", "organizer.folder"}},
            {"Select area…", {"capture.text", "studio.shot"}},
            {"Start capture…", {"studio.scroll"}},
            {"Paste", {"studio.next", "studio.plain"}},
        };
        QHash<QString, QString> result;
        for (const auto& [verb, ids] : rows)
            for (const char* id : ids)
                result.insert(QString::fromUtf8(id), QString::fromUtf8(verb));
        return result;
    }();
    return table;
}

} // namespace

QString Feature::verb() const
{
    if (id.startsWith(QLatin1String("studio.recipe.")))
        return QStringLiteral("Open workflow…");
    if (const auto it = verbTable().constFind(id); it != verbTable().constEnd())
        return it.value();
    if (kind.is(Kind::Case::config))
        return id.startsWith(QLatin1String("studio.")) ? QStringLiteral("Open") : QStringLiteral("Set up…");
    if (group == Group::menuBar)
        return QStringLiteral("Open");
    if (group == Group::toggles)
        return QStringLiteral("Toggle");
    if (id.startsWith(QLatin1String("key.spot.")))
        return QStringLiteral("Open");
    return QStringLiteral("Run");
}
