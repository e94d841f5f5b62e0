// The rules by which the tool list groups its entries and what the Shortcuts page offers.

#include "shell/ToolList.h"
#include "app/Pref.h"
#include "shell/DashboardModel.h"
#include "shell/ShellFixture.h"
#include "shell/ToolListView.h"
#include "shell/kit/TextBlock.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"
#include "workflows/StudioKeys.h"
#include "workflows/Workshop.h"

#include <gmock/gmock.h>

using namespace shelltest;
using ::testing::ElementsAre;

namespace {

class ToolListRules : public ShellFixture {
protected:
    // Returns the section titles in list order, as std::string so that they compare with plain
    // literals and print readably when a match fails.
    std::vector<std::string> headings(const QString& title, const std::vector<Feature>& entries) const
    {
        std::vector<std::string> result;
        for (const auto& section : ToolList::sections(title, entries))
            result.push_back(section.title.toStdString());
        return result;
    }

    // Keeps the order of the ids given, which the tests use to set up mixed lists. The center must
    // be started and know each id, because the lookup is dereferenced directly.
    std::vector<Feature> pick(std::initializer_list<const char*> ids) const
    {
        std::vector<Feature> result;
        for (const char* id : ids)
            result.push_back(*center->feature(id));
        return result;
    }
};

// Starts the center three times on stored data that gets worse: nothing unreadable, then workflows
// and custom items, then folder rules as well. Each page must show the notices for its own kind of
// data, and Utilities those of both workflows and custom items.
TEST_F(ToolListRules, ListPagesSayWhenStoredWorkflowsRulesOrActionsAreKeptAside)
{
    // Navigates before building the view, and builds a new one for each page. The notices are
    // found by their object name, so other text on the page is not picked up.
    auto linesOn = [this](const QString& page) {
        center->navigate(page);
        auto* list = show(new ToolListView(*center));
        QStringList lines;
        for (const TextBlock* line : list->findChildren<TextBlock*>(ToolListView::keptAsideName))
            lines.append(line->text());
        return lines;
    };
    startCenter();
    EXPECT_EQ(linesOn("Utilities"), QStringList());
    // The window goes before the center, because views are built with a reference to it. The
    // stored values are then changed while no center exists, so the next start meets them as data
    // already there.
    window.reset();
    center->stop();
    center.reset();

    // Two ways of being unreadable: this value is valid JSON whose entry carries nothing but a
    // name, while the next one is not JSON at all.
    Pref::defaults().set(StudioKeys::recipes, QByteArray(R"([{"name":"From a later version"}])"));
    Pref::defaults().set(ToolsKeys::customItems, QByteArray("{not a list"));
    startCenter();
    EXPECT_EQ(linesOn("Utilities"), (QStringList{Workshop::keptAside, ToolsModule::keptAside}));
    EXPECT_EQ(linesOn("Workflows"), QStringList{Workshop::keptAside});
    EXPECT_EQ(linesOn("Apps"), QStringList{ToolsModule::keptAside});
    EXPECT_EQ(linesOn("Windows"), QStringList());
    window.reset();
    center->stop();
    center.reset();

    // The two earlier values are still stored, so Workflows keeps its first notice and gains a
    // second.
    Pref::defaults().set(StudioKeys::jobs, QByteArray(R"([{"id":"from a later version"}])"));
    startCenter();
    EXPECT_EQ(linesOn("Workflows"), (QStringList{Workshop::keptAside, FolderRules::keptAside}));
}

TEST_F(ToolListRules, SectionsFollowThePage)
{
    startCenter();
    // The utility stands between window tools on purpose: a list that started a heading at each
    // change of group would give "Windows" twice.
    const auto mixed = pick({"window.fill", "window.mission", "tools.awake", "window.left"});
    // A group page groups by the entry's section, in order of first occurrence.
    EXPECT_THAT(headings("Windows", pick({"window.fill", "window.mission", "window.isolate"})),
                ElementsAre("Organize", "Spaces"));
    // "Pinned" lists in pin order under no heading.
    EXPECT_THAT(headings("Pinned", mixed), ElementsAre(""));
    // Every other list groups by the entry's group.
    for (const char* title : {"Search results", "Enabled", "Locked tools", "Shortcuts"})
        EXPECT_THAT(headings(title, mixed), ElementsAre("Windows", "Utilities")) << title;
}

// Ranked results of one area may stand apart (an app tool, a window tool, another app tool); the
// list gathers them, so each area is headed once, in the order of its best result.
TEST_F(ToolListRules, SearchResultsHeadEachAreaOnce)
{
    startCenter();
    center->setQuery(QStringLiteral("app"));
    const std::vector<Feature> ranked = DashboardModel::results(*center);
    QStringList rankedAreas;
    for (const Feature& entry : ranked)
        rankedAreas.append(ToolList::area(entry));
    // Collapses neighbours of the same area: Apps, Windows, Apps stays three runs, though it has
    // only two distinct areas.
    QStringList runs;
    for (const QString& name : rankedAreas)
        if (runs.isEmpty() || runs.last() != name)
            runs.append(name);
    // More runs than distinct areas means some area is split. Without that, the checks below would
    // pass even if byArea() returned its input unchanged.
    ASSERT_GT(runs.size(), QSet<QString>(runs.begin(), runs.end()).size()) << "the ranking interleaves areas";

    const std::vector<Feature> gathered = ToolList::byArea(ranked);
    ASSERT_EQ(gathered.size(), ranked.size());
    QStringList order;
    for (const QString& name : rankedAreas)
        if (!order.contains(name))
            order.append(name);
    // Builds the expected order independently: areas by first appearance, entries within an area
    // still by rank. Ranked as app 1, window 1, app 2, the result is app 1, app 2, window 1.
    QStringList expected;
    for (const QString& name : order)
        for (const Feature& entry : ranked)
            if (ToolList::area(entry) == name)
                expected.append(entry.id);
    QStringList ids;
    for (const Feature& entry : gathered)
        ids.append(entry.id);
    EXPECT_EQ(ids, expected);

    // On screen: one heading per area, each above its own results.
    auto* list = show(new ToolListView(*center));
    QStringList headings;
    for (const Feature& entry : gathered) {
        auto* holder = list->findChild<QWidget*>(ToolListView::resultName(entry.id));
        // Results without a visible holder are passed over, so only headings that are on screen
        // get counted.
        if (!holder || !holder->isVisibleTo(list))
            continue;
        // Looks at direct children only, so that a text deeper inside a result that happens to
        // equal the area's name is not taken for a heading.
        for (const TextBlock* block : holder->findChildren<TextBlock*>(Qt::FindDirectChildrenOnly))
            if (block->isVisibleTo(list) && block->text() == ToolList::area(entry))
                headings.append(block->text());
    }
    // With no headings found, the comparison that follows would be 0 against 0 and pass.
    ASSERT_FALSE(headings.isEmpty());
    EXPECT_EQ(headings.size(), QSet<QString>(headings.begin(), headings.end()).size())
        << headings.join(", ").toStdString();
    EXPECT_EQ(headings.count(QStringLiteral("Apps")), 1);
}

TEST_F(ToolListRules, ShortcutMenuOffersRunnableToolsByGroupInDeclaredOrder)
{
    startCenter();
    const auto choices = ToolList::shortcutChoices(center->features());
    ASSERT_FALSE(choices.empty());
    // Groups are compared by their enum values, so the menu's order is tied to the order in which
    // Group declares them.
    size_t previous = 0;
    for (const auto& group : choices) {
        EXPECT_GE(size_t(group.group), previous);
        previous = size_t(group.group);
        EXPECT_FALSE(group.entries.empty()) << Groups::title(group.group).toStdString();
        for (const Feature& entry : group.entries) {
            EXPECT_EQ(entry.group, group.group);
            EXPECT_FALSE(entry.kind.is(Feature::Kind::Case::choice) || entry.kind.is(Feature::Kind::Case::field))
                << entry.id.toStdString();
            EXPECT_NE(entry.id, "key.inspect");
            EXPECT_NE(entry.id, "key.sound");
        }
    }
}

// Of the four tools only tools.awake may be offered. The group of the two key tools must vanish
// altogether, not remain as an empty entry.
TEST_F(ToolListRules, GroupsWithoutRunnableToolsHaveNoSubmenu)
{
    startCenter();
    std::vector<Feature> features{*center->feature("key.inspect"), *center->feature("key.sound"),
                                  *center->feature("tools.duration"), *center->feature("tools.awake")};
    const auto choices = ToolList::shortcutChoices(features);
    // An ASSERT, because the lines below index the first element.
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].group, Group::utilities);
    ASSERT_EQ(choices[0].entries.size(), 1u);
    EXPECT_EQ(choices[0].entries[0].id, "tools.awake");
}

} // namespace
