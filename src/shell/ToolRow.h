#pragma once

#include "app/Feature.h"
#include "app/PermissionKey.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class Center;

// What a tool row shows, decided from the entry, Center and the settings at each drawing.
namespace ToolRow {

// The icon's symbol on a page with this title: the entry's own icon, else its group's symbol
// on "Overview", "Search results" and "Pinned"; none (no icon) elsewhere.
std::optional<QString> iconSymbol(const Feature& entry, const QString& pageTitle);

// Actions, toggles and configs have the shortcut and pin buttons and the context menu.
bool hasTrailingButtons(const Feature& entry);
// Every trailing kind but the two tools that record shortcuts themselves.
bool hasShortcutButton(const Feature& entry);
// A user-defined custom action.
bool isCustom(const Feature& entry);
// The field settings edited as a list of applications.
bool isApplicationList(const Feature& entry);

// The stored pins, in order: Center::pinnedIds().
QStringList pinnedIds();
// The first position of the id in the pins.
std::optional<int> pinPosition(const QString& id);

// Points of padding before the icon: a setting that refines a tool is indented.
double leadingPadding(const Feature& entry);
inline constexpr double indentedPadding = 36;
inline constexpr double regularPadding = 16;

// "Used by " or "Applies when enabled • " and the titles of the entry's parents; none when the
// entry refines no tool.
std::optional<QString> parentLine(const Center& center, const Feature& entry);
inline const QString usedByPrefix = QStringLiteral("Used by ");
inline const QString appliesPrefix = QStringLiteral("Applies when enabled • ");

// One reason of the missing line for a permission in a state (none: not known).
QString reason(const PermissionKey& key, std::optional<PermissionState> state);
// The reasons of every missing permission, in order, joined by " + ".
QString missingReasons(const Center& center, const std::vector<PermissionKey>& missing);

// The keep-awake line of ToolsKeys::awake while keep-awake holds its power assertion: the time left
// until `end`, or "Active until turned off" without a limit; none otherwise.
std::optional<QString> awakeLine(const Feature& entry, std::uint32_t assertion, std::optional<QDateTime> end,
                                 const QDateTime& now);
inline const QString timeLeftPrefix = QStringLiteral("Time left  ");
inline const QString activeUntilOff = QStringLiteral("Active until turned off");
// A countdown as a timer shows it: "4:05", "1:02:03"; never below zero.
QString countdown(qint64 seconds);

// The label of the run button: its verb, or "Set up & run…" while a permission is missing.
QString runLabel(const Center& center, const Feature& entry);
inline const QString setUpAndRun = QStringLiteral("Set up & run…");
// Whether a choice option would need a permission that is not granted.
bool optionLocked(const Center& center, const Feature& entry, const QString& option);

} // namespace ToolRow
