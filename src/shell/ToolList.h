#pragma once

#include "app/Feature.h"
#include "app/Group.h"
#include "audio/AudioKeys.h"
#include "finder/FinderKeys.h"
#include "utilities/ToolsKeys.h"
#include "windows/WindowKeys.h"

#include <QString>

#include <optional>
#include <vector>

class Center;

// What the main window's tool list shows for a title: the scope filter, the sections and which
// content goes under them. Computed afresh from Center; keeps nothing.
namespace ToolList {

// A command runs once: an action, or a studio config entry. Everything else is a setting.
bool isCommand(const Feature& entry);
// True on a group page whose entries hold at least one command and one setting.
bool mixed(const QString& title, const std::vector<Feature>& results);
// The results narrowed by the scope ("All", "Actions", anything else means settings); only
// mixed group pages are ever narrowed.
std::vector<Feature> filtered(const QString& title, const QString& scope, const std::vector<Feature>& results);

// The heading an entry is listed under on a page.
QString section(const QString& title, const Feature& entry);

struct Section {
    QString title; // empty: no heading
    std::vector<Feature> entries;
};
// The distinct sections of a list in order of first occurrence, each with its entries in order.
std::vector<Section> sections(const QString& title, const std::vector<Feature>& entries);

// The heading area of a search result: "Studio › Workflows", "Studio" or the group's title.
QString area(const Feature& entry);
// Ranked search results gathered by area, so that each area's heading shows once: the areas in the
// order of their best result, each area's results in rank order.
std::vector<Feature> byArea(const std::vector<Feature>& ranked);

enum class Content { search, enabled, sections, empty };
Content content(const QString& query, const QString& title, const std::vector<Feature>& filteredList);

// The empty state's line for a title.
QString emptyTitle(const QString& title);

// The "Choose a tool…" menu of the Shortcuts page: per group in declared order, the entries that
// may hold a global shortcut; groups without any are left out.
struct ShortcutGroup {
    Group group;
    std::vector<Feature> entries;
};
std::vector<ShortcutGroup> shortcutChoices(const std::vector<Feature>& features);

// The tools the overview proposes, in order: those the catalogue holds and that are not pinned.
std::vector<Feature> suggestions(const Center& center);
inline const QStringList suggestionIds{
    FinderKeys::cut,  WindowKeys::green, WindowKeys::dockActive,  AudioKeys::limit,
    ToolsKeys::awake, FinderKeys::open,  WindowKeys::appsProtect,
};

} // namespace ToolList
