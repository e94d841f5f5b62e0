// The inactivity rules dialog's model: which applications it offers under which names, what it
// shows for each, and what "Save" makes of the input, all without a dialog.

#include "windows/WindowIdleSelection.h"

#include "platform/Sim.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Entry = WindowIdleSelection::Entry;
using Action = WindowIdleSelection::Action;
using Shown = WindowIdleSelection::Shown;

class WindowIdleSelectionTest : public ::testing::Test {
protected:
    // Reads the list anew at each call, so applications must be launched before the selection is
    // built from it.
    std::vector<plat::RunningApp> running() const { return plat::Workspace::shared().runningApplications(); }

    plat::SimWorkspace& workspace = plat::Sim::instance().workspace();
};

// Sorting goes by the shown name, ignoring case and comparing digits as numbers: "Zed 9" comes
// before "zed 10". An application without a name is shown and sorted by its bundle identifier.
TEST_F(WindowIdleSelectionTest, OffersRulesAndTheRunningAppsTheToolsActOnByNameInFinderOrder)
{
    workspace.launch("com.example.Zed", "zed 10");
    workspace.launch("com.example.Nine", "Zed 9");
    workspace.launch("com.example.Ruled", "Ruled Now");
    workspace.launch("com.example.Nameless", "");
    workspace.launch("com.apple.finder", "Finder");
    workspace.launch("com.example.Helper", "Helper", plat::ActivationPolicy::accessory);
    // One rule belongs to a running application and one to an application that is not running;
    // both must be offered so that either can be edited or removed.
    const WindowIdleRules rules{{"com.example.Ruled", {"Ruled Then", 5, false}},
                                {"com.example.Gone", {"Away", 20, true}}};
    const WindowIdleSelection selection(rules, running());
    // A running application's name replaces the stored one; Finder and accessories are never offered.
    EXPECT_EQ(selection.entries(), (std::vector<Entry>{{"com.example.Gone", "Away"},
                                                       {"com.example.Nameless", "com.example.Nameless"},
                                                       {"com.example.Ruled", "Ruled Now"},
                                                       {"com.example.Nine", "Zed 9"},
                                                       {"com.example.Zed", "zed 10"}}));
    // Titles follow the order of the entries, so a row's index serves for both. The action and
    // minutes are appended just where a rule exists.
    EXPECT_EQ(selection.titles(), QStringList({"Away  ·  Quit after 20 min", "com.example.Nameless",
                                               "Ruled Now  ·  Hide after 5 min", "Zed 9", "zed 10"}));
}

TEST_F(WindowIdleSelectionTest, ShowsTheChosenRuleOrProposesHidingAfterTenMinutes)
{
    workspace.launch("com.example.Plain", "Plain");
    const WindowIdleSelection selection({{"com.example.Quit", {"Quit", 45, true}}}, running());
    // Plain sorts before Quit, so index 0 is the application without a rule and index 1 the stored
    // one.
    EXPECT_EQ(selection.change(0), (Shown{Action::hide, WindowIdleRule::proposedMinutes}));
    EXPECT_EQ(selection.change(1), (Shown{Action::quit, 45}));
    EXPECT_EQ(selection.change(2), std::nullopt);
    // A Qt combo box reports -1 when nothing is selected, so this index has to give no values
    // instead of reading outside the list.
    EXPECT_EQ(selection.change(-1), std::nullopt);
}

struct MinutesCase {
    const char* name;
    const char* text;
    // Empty means the text is refused.
    std::optional<int> minutes;
};

class WindowIdleMinutesFieldTest : public ::testing::TestWithParam<MinutesCase> {};

TEST_P(WindowIdleMinutesFieldTest, TakesAWholeNumberWithinTheRuleBounds)
{
    EXPECT_EQ(WindowIdleSelection::minutes(GetParam().text), GetParam().minutes);
}

// The bounds 1 and 1440 are included. A plus sign and leading zeros are accepted, with "007" read
// as decimal 7, but a leading blank is not. The eleven-digit number does not fit an int and must
// be refused, not wrapped into range.
INSTANTIATE_TEST_SUITE_P(
    Fields, WindowIdleMinutesFieldTest,
    ::testing::Values(MinutesCase{"Lowest", "1", 1}, MinutesCase{"Highest", "1440", 1440},
                      MinutesCase{"Signed", "+15", 15}, MinutesCase{"LeadingZeros", "007", 7},
                      MinutesCase{"Zero", "0", std::nullopt}, MinutesCase{"AboveTheDay", "1441", std::nullopt},
                      MinutesCase{"Negative", "-5", std::nullopt}, MinutesCase{"Blank", " 5", std::nullopt},
                      MinutesCase{"Fraction", "2.5", std::nullopt}, MinutesCase{"Empty", "", std::nullopt},
                      MinutesCase{"Words", "ten", std::nullopt}, MinutesCase{"Huge", "99999999999", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowIdleSelectionTexts, TellTheRuleBounds)
{
    // The gallery test looks for this same text in the real dialog, so a change of wording has to
    // be made in both.
    EXPECT_EQ(WindowIdleSelection::fieldLabel(), "minutes in the background (1–1440)");
    EXPECT_EQ(WindowIdleSelection::rangeRefusal(), "Enter a whole number between 1 and 1440");
    EXPECT_EQ(WindowIdleSelection::actionTitles(), QStringList({"Hide", "Quit normally", "Remove rule"}));
}

// The selection supplies the chosen application, while the rules to change are passed to save()
// separately. Here the selection was built with no rules, and the result still holds the one
// written since.
TEST_F(WindowIdleSelectionTest, SavingAppliesTheChoiceToTheRulesAsTheyAreThen)
{
    workspace.launch("com.example.Editor", "Editor");
    const WindowIdleSelection selection({}, running());
    // Another rule written while the dialog was open stays.
    const WindowIdleRules now{{"com.example.Other", {"Other", 3, false}}};

    // The input is the application's index, the action's index and the raw text of the minutes
    // field.
    auto saved = selection.save(now, {0, int(Action::quit), "25"});
    ASSERT_TRUE(saved.rules);
    EXPECT_EQ(*saved.rules, (WindowIdleRules{{"com.example.Editor", {"Editor", 25, true}},
                                             {"com.example.Other", {"Other", 3, false}}}));
    EXPECT_TRUE(saved.refusal.isEmpty());

    // One above the upper bound: no rules come back, so nothing can be stored by mistake, and the
    // refusal carries the text for the user.
    saved = selection.save(now, {0, int(Action::hide), "1441"});
    EXPECT_FALSE(saved.rules);
    EXPECT_EQ(saved.refusal, WindowIdleSelection::rangeRefusal());

    // Removing needs no minutes, and removing what is not there stores the rules unchanged.
    saved = selection.save(now, {0, int(Action::remove), "nonsense"});
    ASSERT_TRUE(saved.rules);
    EXPECT_EQ(*saved.rules, now);

    // Editor is the sole entry, so index 1 names no application. That gives neither rules nor a
    // refusal, which callers must tell apart from bad minutes.
    saved = selection.save(now, {1, int(Action::hide), "5"});
    EXPECT_FALSE(saved.rules);
    EXPECT_TRUE(saved.refusal.isEmpty());
}

} // namespace
