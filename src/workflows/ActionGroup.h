#pragma once

#include <QString>

#include <array>
#include <optional>

// A group of the studio's selection actions that the user can keep out of the menus. The setting
// under its `id` holds true while the group is hidden; a key never written shows it.
enum class ActionGroup { media, workflows, shelf, text, app };

namespace ActionGroups {

// In declaration order, which is also the order of the page's rows.
inline constexpr std::array<ActionGroup, 5> allCases{ActionGroup::media, ActionGroup::workflows, ActionGroup::shelf,
                                                     ActionGroup::text, ActionGroup::app};

// The case name: "media", "workflows", "shelf", "text", "app".
QString rawValue(ActionGroup group);
// The group of exactly one of the five case names; none for any other text.
std::optional<ActionGroup> fromRawValue(const QString& raw);
// "context.hide." and the case name: the identity of the page's row and the settings key.
QString id(ActionGroup group);
// Whether the menus show the group: the negation of the stored Bool.
bool shown(ActionGroup group);

} // namespace ActionGroups
