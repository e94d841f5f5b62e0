/*
 * Checks the texts and small decisions that make up a tool's row: the line naming its parents, the
 * reasons a permission is wanting, its icon, the keep-awake countdown, the run button's label and
 * the locking of options. Broad rules are laid out as tables of cases run by parameterised tests,
 * single situations as plain tests. Where a center is needed, permissions are put into the
 * fixture's states before startCenter() or changed with setState() afterwards, and stored settings
 * are written once it runs. The remaining tests pass plain values to ToolRow and need no center.
 */
#include "shell/ToolRow.h"

#include "shell/ShellFixture.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

const PermissionKey ax = PermissionKey::accessibility();
const PermissionKey input = PermissionKey::input();
const PermissionKey finder = PermissionKey::finder();

// ---- The parent line -------------------------------------------------------------------------

struct ParentCase {
    // Becomes part of the generated test's name, so it has to be unique within its table and made
    // of letters and digits.
    const char* name;
    const char* id;
    QVariantMap settings; // written before the row is read
    // A permission left out counts as not granted, which the cases about a lacking permission rely
    // on.
    QHash<PermissionKey, PermissionState> granted;
    // Read as UTF-8, since the expected lines contain a bullet.
    const char* expected;
};

// Googletest finds this through the argument's namespace, so it has to stay beside the struct.
// Without it, a failing case would be printed as raw bytes.
void PrintTo(const ParentCase& c, std::ostream* os)
{
    *os << c.name;
}

// Uses WithParamInterface because ShellFixture already brings the test base class; TestWithParam
// would bring a second one.
class ParentLine : public ShellFixture, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(ParentLine, NamesItsParentsWithThePrefixOfTheirState)
{
    const ParentCase& c = GetParam();
    // Permissions are set before the center starts, settings after it, so the line has to follow
    // values that change while the center is running.
    states = c.granted;
    startCenter();
    for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
        Pref::set(it.key(), it.value());
    EXPECT_EQ(ToolRow::parentLine(*center, entry(c.id)), QString::fromUtf8(c.expected));
}

// A parent is in effect when its setting is away from its off value and its permissions are
// granted. One such parent is enough for "Used by", and the line still names both: with brightness
// at "3 fingers", sensitivity reads "Used by" once Accessibility and Input Monitoring are granted,
// but falls back to "Applies when enabled" with Accessibility alone.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParentLine,
    ::testing::Values(ParentCase{"KeepAwakeOff", "tools.duration", {}, {}, "Applies when enabled • Keep awake"},
                      ParentCase{"KeepAwakeOn", "tools.duration", {{"tools.awake", true}}, {}, "Used by Keep awake"},
                      ParentCase{"ParentOnButLacksAccessibility",
                                 "window.redApps",
                                 {{"window.red", "Hide on last"}},
                                 {},
                                 "Applies when enabled • Change the red button"},
                      ParentCase{"ParentOnWithAccessibility",
                                 "window.redApps",
                                 {{"window.red", "Hide on last"}},
                                 {{ax, PermissionState::granted}},
                                 "Used by Change the red button"},
                      ParentCase{"ParentAtItsDefaultIsNotInEffect",
                                 "window.redApps",
                                 {{"window.red", "Off"}},
                                 {{ax, PermissionState::granted}},
                                 "Applies when enabled • Change the red button"},
                      ParentCase{"OneOfTwoParentsInEffect",
                                 "pointer.sensitivity",
                                 {{"pointer.brightness", "3 fingers"}},
                                 {{ax, PermissionState::granted}, {input, PermissionState::granted}},
                                 "Used by Adjust output volume or Adjust display brightness"},
                      ParentCase{"ParentInEffectLackingInputMonitoring",
                                 "pointer.sensitivity",
                                 {{"pointer.brightness", "3 fingers"}},
                                 {{ax, PermissionState::granted}},
                                 "Applies when enabled • Adjust output volume or Adjust display brightness"}),
    [](const ::testing::TestParamInfo<ParentCase>& info) { return std::string(info.param.name); });

class Rows : public ShellFixture {};

TEST_F(Rows, AToolOfItsOwnHasNoParentLine)
{
    startCenter();
    // No line is nullopt, not an empty string.
    EXPECT_EQ(ToolRow::parentLine(*center, entry("tools.awake")), std::nullopt);
}

// ---- Missing-line reasons --------------------------------------------------------------------

struct ReasonCase {
    const char* name;
    PermissionKey key;
    // Empty when the permission was never measured, which is a different input from a measured
    // "unknown" but leads to the same kind of text.
    std::optional<PermissionState> state;
    const char* expected;
};

void PrintTo(const ReasonCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs no fixture, as the reason depends on the key and the state alone.
class MissingReason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(MissingReason, FollowsThePermissionState)
{
    EXPECT_EQ(ToolRow::reason(GetParam().key, GetParam().state), QString::fromUtf8(GetParam().expected));
}

// Missing, unknown, denied and unmeasured all ask for a review; only a target that is closed or
// not installed gets a wording of its own. Finder and Spotify appear by name, while an app that is
// not recognised is shown by its bundle identifier.
INSTANTIATE_TEST_SUITE_P(
    Rows, MissingReason,
    ::testing::Values(ReasonCase{"AccessibilityMissing", ax, PermissionState::missing, "Review Accessibility"},
                      ReasonCase{"AccessibilityUnknown", ax, PermissionState::unknown, "Review Accessibility"},
                      ReasonCase{"NeverMeasured", PermissionKey::screen(), std::nullopt, "Review Screen Recording"},
                      ReasonCase{"AutomationMissing", finder, PermissionState::missing, "Review Finder automation"},
                      ReasonCase{"AutomationDenied", finder, PermissionState::denied, "Review Finder automation"},
                      ReasonCase{"TargetNotRunning", finder, PermissionState::notRunning, "Finder is closed"},
                      ReasonCase{"TargetNotInstalled", PermissionKey::automation("com.spotify.client"),
                                 PermissionState::notInstalled, "Spotify isn’t installed"},
                      ReasonCase{"UnknownTargetByBundle", PermissionKey::automation("com.example.App"),
                                 PermissionState::missing, "Review com.example.App automation"}),
    [](const ::testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

TEST_F(Rows, MissingLineListsEveryReasonInRequirementOrder)
{
    // Only Finder's state is given. Accessibility is left ungranted, which supplies the first of
    // the two reasons; they are joined by " + ".
    states.insert(finder, PermissionState::notRunning);
    startCenter();
    const Feature menu = entry("finder.menu");
    EXPECT_EQ(ToolRow::missingReasons(*center, center->missing(menu)), "Review Accessibility + Finder is closed");
}

// ---- Icons -----------------------------------------------------------------------------------

struct IconCase {
    const char* name;
    const char* icon;
    const char* page;
    // Empty means that the row shows no icon at all.
    std::optional<const char*> expected;
};

void PrintTo(const IconCase& c, std::ostream* os)
{
    *os << c.name;
}

class RowIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(RowIcon, OwnIconOrTheGroupSymbolOnThePagesThatMixGroups)
{
    // Built by hand in the utilities group, so the expected fallback is that group's symbol
    // whatever tools the app has.
    Feature tool{"tools.sample", Group::utilities, "Sample", "", Feature::Kind::action(), GetParam().icon};
    const auto symbol = ToolRow::iconSymbol(tool, QString::fromUtf8(GetParam().page));
    if (GetParam().expected)
        EXPECT_EQ(symbol, QString::fromUtf8(*GetParam().expected));
    else
        EXPECT_EQ(symbol, std::nullopt);
}

// A tool's own icon is used wherever it is listed. Without one, the group's symbol steps in on
// Overview, Search results and Pinned, but not on Utilities or Enabled.
INSTANTIATE_TEST_SUITE_P(Rows, RowIcon,
                         ::testing::Values(IconCase{"OwnIconOnGroupPage", "timer", "Utilities", "timer"},
                                           IconCase{"OwnIconInSearch", "timer", "Search results", "timer"},
                                           IconCase{"NoIconOnOverview", "", "Overview", "wrench.and.screwdriver"},
                                           IconCase{"NoIconInSearch", "", "Search results", "wrench.and.screwdriver"},
                                           IconCase{"NoIconOnPinned", "", "Pinned", "wrench.and.screwdriver"},
                                           IconCase{"NoIconOnGroupPage", "", "Utilities", std::nullopt},
                                           IconCase{"NoIconOnEnabled", "", "Enabled", std::nullopt}),
                         [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

// ---- Keep-awake line -------------------------------------------------------------------------

TEST(KeepAwakeLine, CountsDownToTheEndOrSaysItRunsUntilTurnedOff)
{
    const Feature awake{"tools.awake", Group::utilities, "Keep awake", "", Feature::Kind::toggle()};
    // The current time is passed in and fixed, so the countdown can be checked to the second.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    // The second argument decides first: at 0 there is no line, even with an end a minute ahead.
    EXPECT_EQ(ToolRow::awakeLine(awake, 0, now.addSecs(60), now), std::nullopt);
    EXPECT_EQ(ToolRow::awakeLine(awake, 7, std::nullopt, now), "Active until turned off");
    EXPECT_EQ(ToolRow::awakeLine(awake, 7, now.addSecs(15 * 60), now), "Time left  15:00");
    // 3661.2 seconds are left. A part of a second counts as a whole one, giving 3662 seconds or
    // 1:01:02; rounding down or to the nearest would show 1:01:01.
    EXPECT_EQ(ToolRow::awakeLine(awake, 7, now.addMSecs(3'661'200), now), "Time left  1:01:02");
    // An end already past shows zero, not a negative time.
    EXPECT_EQ(ToolRow::awakeLine(awake, 7, now.addSecs(-3), now), "Time left  0:00");

    // The same arguments gave "Active until turned off" for the keep-awake tool; another tool gets
    // no line.
    const Feature other{"tools.duration", Group::utilities, "Session duration", "", Feature::Kind::choice({"A"})};
    EXPECT_EQ(ToolRow::awakeLine(other, 7, std::nullopt, now), std::nullopt);
}

// ---- Run-button label ------------------------------------------------------------------------

TEST_F(Rows, RunButtonAsksToSetUpWhileAPermissionIsMissing)
{
    startCenter();
    const Feature isolate = entry("window.isolate");
    EXPECT_EQ(ToolRow::runLabel(*center, isolate), "Set up & run…");
    // The same copy of the tool is used before and after the grant, so the label must come from
    // the center's present permissions, not from anything stored in the tool.
    setState(ax, PermissionState::granted);
    EXPECT_EQ(ToolRow::runLabel(*center, isolate), "Run");
}

TEST_F(Rows, ChoiceOptionIsLockedUntilItsAutomationIsGranted)
{
    // Accessibility is granted from the start, so that only the automation permission of each
    // player can lock an option.
    states.insert(ax, PermissionState::granted);
    startCenter();
    const Feature player = entry("audio.player");
    EXPECT_FALSE(ToolRow::optionLocked(*center, player, "Default"));
    EXPECT_TRUE(ToolRow::optionLocked(*center, player, "Music"));
    // The lock is per app: granting automation of Music frees that option and leaves Spotify
    // locked.
    setState(PermissionKey::automation("com.apple.Music"), PermissionState::granted);
    EXPECT_FALSE(ToolRow::optionLocked(*center, player, "Music"));
    EXPECT_TRUE(ToolRow::optionLocked(*center, player, "Spotify"));
}

} // namespace
