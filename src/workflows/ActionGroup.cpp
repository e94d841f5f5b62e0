/*
 * Maps each action group to a fixed text and builds its settings key from that text, while the
 * reverse lookup tries the same mapping group by group.
 */
#include "workflows/ActionGroup.h"

#include "app/Pref.h"

namespace ActionGroups {

QString rawValue(ActionGroup group)
{
    switch (group) {
    case ActionGroup::media:
        return QStringLiteral("media");
    case ActionGroup::workflows:
        return QStringLiteral("workflows");
    case ActionGroup::shelf:
        return QStringLiteral("shelf");
    case ActionGroup::text:
        return QStringLiteral("text");
    case ActionGroup::app:
        return QStringLiteral("app");
    }
    return {};
}

std::optional<ActionGroup> fromRawValue(const QString& raw)
{
    for (ActionGroup group : allCases)
        if (rawValue(group) == raw)
            return group;
    return std::nullopt;
}

QString id(ActionGroup group)
{
    // Renaming a raw value changes this key too, so a choice stored under the old key is no longer
    // found.
    return QStringLiteral("context.hide.") + rawValue(group);
}

bool shown(ActionGroup group)
{
    return !Pref::defaults().boolean(id(group));
}

} // namespace ActionGroups
