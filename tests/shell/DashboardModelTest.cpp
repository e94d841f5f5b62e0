/*
 * Checks which title and which entries DashboardModel gives for the center's current page and
 * search text. The fixture fills the center with fake tools, and a test changes the page, query,
 * pins, settings, permissions or shortcuts and then asks the model again. A typed query takes
 * priority over the page. Without one, the page name decides between the special lists and a tool
 * group. Real modules add entries of their own, so most comparisons first filter the results down
 * to the fake ids.
 */
#include "shell/DashboardModel.h"

#include "app/CenterFixture.h"
#include "shell/ToolSearch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace centertest;

namespace {

// A catalogue of fake tools spread over modules, so that catalogue order crosses modules. The
// real audio, pointer and organizer modules add their entries too; lists are read for these ids.
class DashboardModelTest : public CenterFixture {
protected:
    void SetUp() override
    {
        // The final true marks an entry that needs Accessibility, which starts out missing. Screen
        // Capture gets one entry from the capture module and one from the studio module, so its
        // page has to gather across modules.
        build([](Fakes& f) {
            f.windowModule->entries = {entry("window.locked", Group::windows, Kind::action(), "Fill", true)};
            f.captureModule->entries = {entry("capture.grab", Group::capture, Kind::action(), "Grab")};
            f.toolsModule->entries = {
                entry("tools.on", Group::utilities, Kind::toggle(), "On"),
                entry("tools.locked", Group::utilities, Kind::toggle(), "Locked", true),
                entry("tools.plain", Group::utilities, Kind::action(), "Plain"),
            };
            f.studioModule->entries = {entry("studio.snap", Group::capture, Kind::action(), "Snap")};
        });
    }

    // Keeps the order of the list and drops ids from the real modules. The prefixes end in a dot
    // and none begins another, so an id matches at most one and is added once.
    std::vector<std::string> fakeIds(const std::vector<Feature>& list) const
    {
        static const QStringList prefixes{"window.", "capture.", "tools.", "studio."};
        std::vector<std::string> result;
        for (const Feature& f : list)
            for (const QString& prefix : prefixes)
                if (f.id.startsWith(prefix))
                    result.push_back(f.id.toStdString());
        return result;
    }

    // The center stays on this page afterwards, so a test can call DashboardModel::results
    // directly for the unfiltered list.
    std::vector<std::string> resultsOn(const QString& page)
    {
        center->navigate(page);
        return fakeIds(DashboardModel::results(*center));
    }
};

struct TitleCase {
    const char* name;
    QString page;
    QString query;
    // The title is compared exactly, capitals and ampersand included.
    QString expected;
};

void PrintTo(const TitleCase& c, std::ostream* os)
{
    *os << c.name;
}

class DashboardModelTitle : public DashboardModelTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(DashboardModelTitle, IsSearchResultsWhileAQueryIsTypedElseThePage)
{
    center->navigate(GetParam().page);
    center->setQuery(GetParam().query);
    EXPECT_EQ(DashboardModel::title(*center), GetParam().expected);
}

// A query of a single space still counts as typed, so the test for a query is whether it is empty,
// not whether it has visible characters.
INSTANTIATE_TEST_SUITE_P(Pages, DashboardModelTitle,
                         ::testing::Values(TitleCase{"page_without_query", "Pinned", "", "Pinned"},
                                           TitleCase{"group_page_without_query", "Mouse & Trackpad", "",
                                                     "Mouse & Trackpad"},
                                           TitleCase{"query_over_a_page", "Pinned", "grab", "Search results"},
                                           TitleCase{"blank_query_still_searches", "Overview", " ", "Search results"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DashboardModelTest, QueryListsTheRankedSearchWhateverThePage)
{
    center->navigate("Pinned");
    // The pinned tool is the decoy: if the page still mattered, tools.plain would show up among
    // the results.
    Pref::set("pinned", QStringList{"tools.plain"});
    center->setQuery("Snap");
    const auto results = DashboardModel::results(*center);
    EXPECT_THAT(fakeIds(results), ElementsAre("studio.snap"));
    // The filter hides hits from the real modules, so the full count is compared with a direct
    // search for the same text.
    EXPECT_EQ(results.size(), ToolSearch::ranked("Snap", center->features(), {}).size());

    // A query that matches nothing gives an empty list and does not fall back to the page, which
    // still has a pin.
    center->setQuery("?!");
    EXPECT_THAT(DashboardModel::results(*center), IsEmpty());
}

TEST_F(DashboardModelTest, PinnedListsPinsInPinOrder)
{
    EXPECT_THAT(resultsOn("Pinned"), IsEmpty());
    // The pins are set in an order that differs from the catalogue, where window.locked comes
    // before tools.plain, so a list sorted by catalogue would fail.
    center->pin("studio.snap");
    center->pin("tools.plain");
    center->pin("window.locked");
    EXPECT_THAT(resultsOn("Pinned"), ElementsAre("studio.snap", "tools.plain", "window.locked"));
}

TEST_F(DashboardModelTest, EnabledListsToolsInEffectWithTheirPermissions)
{
    Pref::set("tools.on", true);
    Pref::set("tools.locked", true); // in effect but lacking Accessibility
    // tools.locked is switched on but its permission is missing, so it is left out. Being on is
    // not enough for this page.
    EXPECT_THAT(resultsOn("Enabled"), ElementsAre("tools.on"));
}

TEST_F(DashboardModelTest, LockedToolsListsEntriesMissingAPermissionInCatalogueOrder)
{
    // Neither entry is switched on here, so a missing permission alone puts a tool on this page.
    EXPECT_THAT(resultsOn("Locked tools"), ElementsAre("window.locked", "tools.locked"));

    plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::accessibility);
    // The grant changes the simulated system, and the forced survey makes the center read it again
    // before the list is checked.
    center->checkAccess(Center::Survey::forced);
    EXPECT_THAT(resultsOn("Locked tools"), IsEmpty());
}

TEST_F(DashboardModelTest, ShortcutsListsOnlyEntriesWithASavedChordInCatalogueOrder)
{
    EXPECT_THAT(resultsOn("Shortcuts"), IsEmpty());
    // The later entry gets its chord first, so the expected order below can come from the
    // catalogue but not from the order of assignment.
    ASSERT_TRUE(center->bindings().assign(Chord{3, Chord::command | Chord::option}, "studio.snap"));
    ASSERT_TRUE(center->bindings().assign(Chord{5, Chord::command | Chord::option}, "capture.grab"));
    EXPECT_THAT(resultsOn("Shortcuts"), ElementsAre("capture.grab", "studio.snap"));
    // Counts the unfiltered list, which shows that no entry of a real module without a saved chord
    // slipped in.
    EXPECT_EQ(DashboardModel::results(*center).size(), 2u);
}

struct GroupPageCase {
    const char* name;
    QString page;
    // Holds fake ids only. An empty list makes a stronger claim, that the page has no entries from
    // any module.
    std::vector<std::string> expected;
};

void PrintTo(const GroupPageCase& c, std::ostream* os)
{
    *os << c.name;
}

class DashboardModelGroupPage : public DashboardModelTest, public ::testing::WithParamInterface<GroupPageCase> {};

TEST_P(DashboardModelGroupPage, ListsTheGroupsEntriesInCatalogueOrder)
{
    EXPECT_EQ(resultsOn(GetParam().page), GetParam().expected);
    // An empty filtered list could still hide entries of the real modules, so the whole result is
    // checked on the page that resultsOn just opened.
    if (GetParam().expected.empty())
        EXPECT_THAT(DashboardModel::results(*center), IsEmpty());
}

// Group pages match by exact title, so "screen capture" in lower case finds nothing. Overview and
// Workflows are pages without a group behind them, and they too give an empty list instead of the
// full catalogue.
INSTANTIATE_TEST_SUITE_P(
    Pages, DashboardModelGroupPage,
    ::testing::Values(GroupPageCase{"group_across_modules", "Screen Capture", {"capture.grab", "studio.snap"}},
                      GroupPageCase{"another_group", "Utilities", {"tools.on", "tools.locked", "tools.plain"}},
                      GroupPageCase{"title_match_is_exact", "screen capture", {}},
                      GroupPageCase{"overview_is_no_group", "Overview", {}},
                      GroupPageCase{"studio_page_is_no_group", "Workflows", {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
