// The verb on a tool row's run button: a fixed table of tool ids, then rules by kind and group.

#include "app/Feature.h"

#include "capture/CaptureKeys.h"
#include "finder/FinderKeys.h"
#include "input/InputKeys.h"
#include "utilities/OrganizerKeys.h"
#include "utilities/ToolsKeys.h"
#include "windows/WindowKeys.h"
#include "workflows/StudioKeys.h"

#include <QHash>

#include <vector>

namespace {

// Builds the map inside a lambda on the first call and keeps it in a function-local static, so
// later calls hand back the same hash by reference without building it again.
const QHash<QString, QString>& verbTable()
{
    static const QHash<QString, QString> table = [] {
        // Vectors, not initializer lists: a list held in a pair would outlive its backing array.
        const std::pair<const char*, std::vector<QString>> rows[] = {
            {"Inspect…", {InputKeys::inspect}},
            {"Choose shortcut…", {InputKeys::sound}},
            {"Manage…", {InputKeys::manageSounds}},
            {"Toggle delay", {InputKeys::delay}},
            {"Increase", {InputKeys::up}},
            {"Decrease", {InputKeys::down}},
            {"Open latest", {CaptureKeys::screenshotsOpen}},
            {"Review pause…", {InputKeys::lockCat, InputKeys::lockClean}},
            {"Sleep now", {CaptureKeys::systemSleep}},
            {"Start now", {CaptureKeys::systemSaver}},
            {"Flush DNS…", {CaptureKeys::systemDns}},
            {"Open Settings",
             {CaptureKeys::systemEmail, CaptureKeys::systemRelay, CaptureKeys::systemVpn,
              CaptureKeys::sharingPreferences, CaptureKeys::sharingExtensions}},
            {"Clear all…", {CaptureKeys::notificationsClear}},
            {"Open top", {CaptureKeys::notificationsClick}},
            {"Review…",
             {WindowKeys::appsQuitAll, WindowKeys::appsQuitOthers, CaptureKeys::togglesLow, OrganizerKeys::eject,
              ToolsKeys::privacy, ToolsKeys::restore}},
            {"Empty Trash…", {OrganizerKeys::trash}},
            {"Move to Trash…", {FinderKeys::filesTrash}},
            {"Delete…", {FinderKeys::filesDelete}},
            {"Copy", {FinderKeys::filesPath, FinderKeys::filesNames, CaptureKeys::appleMail, CaptureKeys::appleNotes}},
            {"Move to…", {FinderKeys::filesMove}},
            {"Choose service…", {FinderKeys::filesShare}},
            {"Choose folder…", {CaptureKeys::screenshotsFolder, OrganizerKeys::folder}},
            {"Select area…", {CaptureKeys::text, StudioKeys::shot}},
            {"Start capture…", {StudioKeys::scroll}},
            {"Paste", {StudioKeys::next, StudioKeys::plain}},
        };
        // The rows read well grouped by verb, but the lookup goes by id, so the loops turn them
        // round. The "Review pause…" row becomes two entries, one for lockCat and one for
        // lockClean. An id repeated in a later row would take that row's verb, since insert
        // replaces the value.
        QHash<QString, QString> result;
        for (const auto& [verb, ids] : rows)
            for (const QString& id : ids)
                result.insert(id, QString::fromUtf8(verb));
        return result;
    }();
    return table;
}

} // namespace

// Tries the rules from the most specific to the most general and returns at the first match, so
// their order is part of the result.
QString Feature::verb() const
{
    if (id.startsWith(StudioKeys::recipePrefix))
        return QStringLiteral("Open workflow…");
    // The table is asked before kind and group, which lets one tool keep a verb of its own, such
    // as "Flush DNS…", whatever its kind.
    if (const auto it = verbTable().constFind(id); it != verbTable().constEnd())
        return it.value();
    // A config tool is settled here and never reaches the group rules below.
    if (kind.is(Kind::Case::config))
        return id.startsWith(StudioKeys::prefix) ? QStringLiteral("Open") : QStringLiteral("Set up…");
    if (group == Group::menuBar)
        return QStringLiteral("Open");
    if (group == Group::toggles)
        return QStringLiteral("Toggle");
    // Coming after the group rules, this prefix has no effect on a tool in the toggles group,
    // which already got "Toggle".
    if (id.startsWith(InputKeys::spotPrefix))
        return QStringLiteral("Open");
    return QStringLiteral("Run");
}
