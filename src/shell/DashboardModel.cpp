#include "shell/DashboardModel.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "input/BindingCenter.h"
#include "shell/ToolSearch.h"

namespace DashboardModel {

namespace {

template <class Keep> std::vector<Feature> catalogueWhere(const Center& center, Keep keep)
{
    std::vector<Feature> result;
    for (const Feature& entry : center.features())
        if (keep(entry))
            result.push_back(entry);
    return result;
}

// The workflow library keeps no workflows yet, so search has no step titles to match.
std::vector<RecipeSearchInfo> storedRecipes(Center&)
{
    return {};
}

} // namespace

QString title(const Center& center)
{
    return center.title();
}

std::vector<Feature> results(Center& center)
{
    if (!center.query().isEmpty())
        return ToolSearch::ranked(center.query(), center.features(), storedRecipes(center));

    const QString page = center.page();
    if (page == Pages::pinned)
        return center.pinned();
    if (page == Pages::enabled)
        return center.active();
    if (page == Pages::lockedTools)
        return catalogueWhere(center, [&](const Feature& entry) { return !center.missing(entry).empty(); });
    if (page == Pages::shortcuts) {
        const auto& saved = center.bindings().saved();
        return catalogueWhere(center, [&](const Feature& entry) { return saved.contains(entry.id); });
    }
    const std::optional<Group> group = Groups::fromTitle(page);
    if (!group)
        return {};
    return catalogueWhere(center, [&](const Feature& entry) { return entry.group == *group; });
}

} // namespace DashboardModel
