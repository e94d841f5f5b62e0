/*
 * Decides what the tool list shows, working on plain lists of entries without any widgets. A
 * page's results are first narrowed by `filtered`, then `content` picks the kind of display, and
 * `sections` or `byArea` puts the entries in order under their headings. Splitting entries into
 * commands and settings rests on `isCommand` alone, so the scope filter and the test for a mixed
 * page cannot disagree. The functions return copies and leave their input as it was.
 */
#include "shell/ToolList.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "input/InputKeys.h"
#include "workflows/StudioKeys.h"

#include <QHash>

#include <algorithm>

namespace ToolList {

namespace {

bool isSetting(const Feature& entry)
{
    return !isCommand(entry);
}

} // namespace

bool isCommand(const Feature& entry)
{
    using Case = Feature::Kind::Case;
    // A config entry counts as a command only if its id starts with the studio prefix; any other
    // config entry is a setting.
    return entry.kind.tag == Case::action ||
           (entry.kind.tag == Case::config && entry.id.startsWith(StudioKeys::prefix));
}

bool mixed(const QString& title, const std::vector<Feature>& results)
{
    // Pages that are not a group, such as the pinned page, are never mixed, so the scope does not
    // narrow them.
    if (!Groups::fromTitle(title))
        return false;
    // A setting is looked for only once a command was found.
    if (std::none_of(results.begin(), results.end(), isCommand))
        return false;
    return std::any_of(results.begin(), results.end(), isSetting);
}

std::vector<Feature> filtered(const QString& title, const QString& scope, const std::vector<Feature>& results)
{
    // On a page with toggles only, the scope "Actions" still returns the full list, so a scope
    // that does not fit cannot empty a page.
    if (!mixed(title, results) || scope == QLatin1String("All"))
        return results;
    const bool commands = scope == QLatin1String("Actions");
    std::vector<Feature> kept;
    for (const Feature& entry : results)
        if (isCommand(entry) == commands)
            kept.push_back(entry);
    return kept;
}

QString section(const QString& title, const Feature& entry)
{
    if (Groups::fromTitle(title))
        return entry.section;
    // One empty heading for all entries puts the pins in a single section without a title, in
    // their given order.
    if (title == Pages::pinned)
        return QString();
    return Groups::title(entry.group);
}

std::vector<Section> sections(const QString& title, const std::vector<Feature>& entries)
{
    std::vector<Section> result;
    for (const Feature& entry : entries) {
        const QString heading = section(title, entry);
        // Looks through all sections so far, not just the last, so headings A, B, A give A with
        // two entries and then B with one.
        auto found = std::find_if(result.begin(), result.end(), [&](const Section& s) { return s.title == heading; });
        if (found == result.end())
            result.push_back(Section{heading, {entry}});
        else
            found->entries.push_back(entry);
    }
    return result;
}

QString area(const Feature& entry)
{
    // The recipe prefix is tested first, so an id that matches both prefixes is listed under
    // Workflows.
    if (entry.id.startsWith(StudioKeys::recipePrefix))
        return QStringLiteral("Studio › Workflows");
    if (entry.id.startsWith(StudioKeys::prefix))
        return QStringLiteral("Studio");
    return Groups::title(entry.group);
}

std::vector<Feature> byArea(const std::vector<Feature>& ranked)
{
    // The hash has no order of its own, so `order` records each area when its first entry turns
    // up. Ranked areas Studio, Files, Studio come out as Studio, Studio, Files.
    QStringList order;
    QHash<QString, std::vector<const Feature*>> members;
    for (const Feature& entry : ranked) {
        const QString name = area(entry);
        auto& list = members[name];
        if (list.empty())
            order.append(name);
        // The pointers lead into `ranked`, which stays unchanged until the entries are copied out
        // below.
        list.push_back(&entry);
    }
    std::vector<Feature> gathered;
    gathered.reserve(ranked.size());
    for (const QString& name : order)
        for (const Feature* entry : members.value(name))
            gathered.push_back(*entry);
    return gathered;
}

Content content(const QString& query, const QString& title, const std::vector<Feature>& filteredList)
{
    // A query wins over the page, so a search started on the enabled page shows search results.
    if (!query.isEmpty())
        return Content::search;
    // Chosen even when the list is empty, because that page has its own line for it and may still
    // have other blocks to show.
    if (title == Pages::enabled)
        return Content::enabled;
    return filteredList.empty() ? Content::empty : Content::sections;
}

QString emptyTitle(const QString& title)
{
    return title == Pages::shortcuts ? QStringLiteral("No shortcuts assigned") : QStringLiteral("Nothing here yet");
}

std::vector<ShortcutGroup> shortcutChoices(const std::vector<Feature>& features)
{
    using Case = Feature::Kind::Case;
    std::vector<ShortcutGroup> result;
    for (Group group : Groups::allCases()) {
        ShortcutGroup choices{group, {}};
        for (const Feature& entry : features) {
            const Case kind = entry.kind.tag;
            if (entry.group != group || !(kind == Case::action || kind == Case::toggle || kind == Case::config))
                continue;
            // These two ids are kept out of the menu even when their kind would qualify.
            if (entry.id == InputKeys::inspect || entry.id == InputKeys::sound)
                continue;
            choices.entries.push_back(entry);
        }
        if (!choices.entries.empty())
            result.push_back(std::move(choices));
    }
    return result;
}

std::vector<Feature> suggestions(const Center& center)
{
    const QStringList pinned = Center::pinnedIds();
    std::vector<Feature> result;
    // An id that the catalogue does not hold gives no entry and is skipped, so the result may be
    // shorter than `suggestionIds`, or empty.
    for (const QString& id : suggestionIds)
        if (const auto entry = center.feature(id); entry && !pinned.contains(id))
            result.push_back(*entry);
    return result;
}

} // namespace ToolList
