/*
 * Chooses the entries and notices for the main window's pages. A typed query takes precedence over
 * the page; without one, fixed pages are tried first, and what remains is read as a group title.
 */
#include "shell/DashboardModel.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "input/BindingCenter.h"
#include "shell/ToolSearch.h"
#include "utilities/ToolsModule.h"
#include "workflows/StudioModule.h"

namespace DashboardModel {

namespace {

// Copies the matching entries without reordering them, which gives filtered pages their catalogue
// order.
template <class Keep> std::vector<Feature> catalogueWhere(const Center& center, Keep keep)
{
    std::vector<Feature> result;
    for (const Feature& entry : center.features())
        if (keep(entry))
            result.push_back(entry);
    return result;
}

// What search reads of the saved workflows: their ids and step titles.
std::vector<RecipeSearchInfo> storedRecipes(Center& center)
{
    std::vector<RecipeSearchInfo> result;
    for (const Recipe& recipe : center.studio().workshop.recipes()) {
        RecipeSearchInfo info{recipe.id, {}};
        for (const Recipe::Operation step : recipe.ordered())
            info.steps << Recipe::title(step);
        result.push_back(std::move(info));
    }
    return result;
}

} // namespace

QString title(const Center& center)
{
    return center.title();
}

std::vector<Feature> results(Center& center)
{
    // The workflows are gathered anew on each call, so the search reads their current steps.
    if (!center.query().isEmpty())
        return ToolSearch::ranked(center.query(), center.features(), storedRecipes(center));

    const QString page = center.page();
    if (page == Pages::pinned)
        return center.pinned();
    if (page == Pages::enabled)
        return center.active();
    // An entry counts as locked as soon as one thing is missing for it.
    if (page == Pages::lockedTools)
        return catalogueWhere(center, [&](const Feature& entry) { return !center.missing(entry).empty(); });
    if (page == Pages::shortcuts) {
        const auto& saved = center.bindings().saved();
        return catalogueWhere(center, [&](const Feature& entry) { return saved.contains(entry.id); });
    }
    // A title that names no group gives an empty list.
    const std::optional<Group> group = Groups::fromTitle(page);
    if (!group)
        return {};
    return catalogueWhere(center, [&](const Feature& entry) { return entry.group == *group; });
}

QStringList keptAside(Center& center, const QString& title)
{
    QStringList lines;
    const std::optional<Group> group = Groups::fromTitle(title);
    // An empty optional equals no group, so a title outside the groups is simply false here.
    const bool utilities = group == Group::utilities;
    if (utilities || title == Pages::workflows)
        lines.append(center.studio().workshop.notices());
    // Not an alternative to the branch above: "Utilities" can show workflow notices followed by
    // this line, while "Apps" can show only this line.
    if ((utilities || group == Group::apps) && center.tools().keepsUnreadable())
        lines.append(ToolsModule::keptAside);
    return lines;
}

} // namespace DashboardModel
