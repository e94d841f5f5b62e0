#pragma once

#include <QString>

#include <array>
#include <optional>

// The eighteen tool families. The title is the group's raw value: it is stored and shown.
enum class Group {
    audio,
    finder,
    files,
    windows,
    dock,
    apps,
    keyboard,
    pointer,
    capture,
    screenshots,
    clipboard,
    utilities,
    menuBar,
    notifications,
    sharing,
    apple,
    toggles,
    system,
};

namespace Groups {

// Every group in declared order.
const std::array<Group, 18>& allCases();
// The display title ("Mouse & Trackpad").
QString title(Group group);
// The system symbol name drawn for the group.
QString symbol(Group group);
// The group with exactly this title (case-sensitive); none for anything else.
std::optional<Group> fromTitle(const QString& title);

} // namespace Groups
