/*
 * Drives WindowIdle against the simulated Mac and its simulated clock, so minutes of background
 * time pass without waiting. A test stores rules in Pref, calls refresh() to take them up, moves
 * plat::Clock forward and reads the workspace's request journal or the idle clocks. The dialog
 * tests queue their answers first and then call configure(), which uses them up and leaves the
 * shown alert to inspect. The last two tests feed mutated rule data through the dialog and through
 * the coding.
 */
#include "windows/WindowIdle.h"
#include "app/Pref.h"
#include "platform/AudioSystem.h"
#include "platform/CameraSystem.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/Timer.h"
#include "platform/sim/Scenes.h"
#include "support/Mutator.h"
#include "support/QtPrinters.h"
#include "windows/WindowKeys.h"

#include <gtest/gtest.h>

namespace {

using plat::SimWorkspace;

// Keeps one application in the background, where its time counts, and another in front. Members
// are initialised before the constructor body runs, so idle exists before appsIdle is switched on;
// the timer tests therefore call refresh() after their last change of settings.
class WindowIdleTest : public ::testing::Test {
protected:
    WindowIdleTest()
    {
        editor = sim.workspace().launch("com.example.TextEdit", "TextEdit");
        front = sim.workspace().launch("com.example.Front", "Front");
        sim.workspace().bringToFront(front);
        Pref::set(WindowKeys::appsIdle, true);
    }

    // Adds to the stored rules, so two calls for different bundles leave two rules, and a second
    // call for the same bundle replaces the first. Data that does not decode counts as an empty
    // set. The bundle identifier also fills the rule's name field.
    void rule(const QString& bundle, int minutes, bool quit = false)
    {
        WindowIdleRules rules =
            WindowIdleRuleCoding::decode(Pref::defaults().data(WindowKeys::appsRules)).value_or(WindowIdleRules());
        rules[bundle] = {bundle, minutes, quit};
        Pref::set(WindowKeys::appsRules, *WindowIdleRuleCoding::encode(rules));
    }
    int hides(const plat::RunningApp& app) const { return requests(app, SimWorkspace::Request::Kind::hide); }
    int requests(const plat::RunningApp& app, SimWorkspace::Request::Kind kind) const
    {
        int count = 0;
        for (const auto& request : sim.workspace().journal())
            count += request.pid == app.pid() && request.kind == kind ? 1 : 0;
        return count;
    }
    // value() gives a default-constructed clock for a pid that has none, so a reading here does
    // not prove that a clock exists; the Finder test asks contains() for that.
    double elapsed(const plat::RunningApp& app) const { return idle.clocks().value(app.pid()).elapsed; }

    plat::Sim& sim = plat::Sim::instance();
    WindowIdle idle;
    plat::RunningApp editor, front;
};

TEST_F(WindowIdleTest, HidesAfterItsMinutesOfCountedBackgroundTimeAndNotAgain)
{
    rule("com.example.TextEdit", 1);
    idle.refresh();
    ASSERT_TRUE(idle.isRunning());
    // The first tick only sees the application; 60 s of counting follow from there.
    plat::Clock::advance(WindowIdle::tickSeconds * 8);
    EXPECT_EQ(hides(editor), 0);
    // Of the eight ticks seven count and give 56 s, so a tick is 8 s; the ninth brings 64 s and
    // passes the rule's 60 s.
    EXPECT_DOUBLE_EQ(elapsed(editor), 56);
    plat::Clock::advance(WindowIdle::tickSeconds);
    EXPECT_EQ(hides(editor), 1);
    EXPECT_TRUE(idle.clocks().value(editor.pid()).triggered);
    plat::Clock::advance(WindowIdle::tickSeconds * 20);
    EXPECT_EQ(hides(editor), 1);
}

TEST_F(WindowIdleTest, AQuitRuleAsksToQuitNormally)
{
    rule("com.example.TextEdit", 1, true);
    idle.refresh();
    plat::Clock::advance(WindowIdle::tickSeconds * 10);
    EXPECT_EQ(requests(editor, SimWorkspace::Request::Kind::terminate), 1);
    EXPECT_TRUE(editor.isTerminated());
}

TEST_F(WindowIdleTest, ComingToTheFrontStartsTheCountOver)
{
    rule("com.example.TextEdit", 1);
    idle.refresh();
    // Four counted ticks, 32 s, are in hand when the editor comes to the front. Were they kept,
    // the five ticks after it goes back could bring the sum to 72 s and hide it too early.
    plat::Clock::advance(WindowIdle::tickSeconds * 5);
    sim.workspace().bringToFront(editor);
    plat::Clock::advance(WindowIdle::tickSeconds);
    EXPECT_EQ(elapsed(editor), 0);
    sim.workspace().bringToFront(front);
    plat::Clock::advance(WindowIdle::tickSeconds * 5);
    EXPECT_EQ(hides(editor), 0);
    plat::Clock::advance(WindowIdle::tickSeconds * 4);
    EXPECT_EQ(hides(editor), 1);
}

TEST_F(WindowIdleTest, AStalledTimerAddsAtMostFifteenSeconds)
{
    // Ten minutes are 600 s, so a stall of 3600 s counted in full would hide the editor at once; a
    // capped step stays far below.
    rule("com.example.TextEdit", 10);
    idle.refresh();
    plat::Clock::advance(WindowIdle::tickSeconds * 2);
    const double before = elapsed(editor);
    {
        // A modal alert holds the timer, as a sleep would: one late tick follows.
        plat::ModalScope modal;
        plat::Clock::advance(3600);
    }
    // Adds no time: it only lets the tick that came due inside the modal scope run, now that the
    // scope has ended.
    plat::Clock::advance(0);
    EXPECT_DOUBLE_EQ(elapsed(editor), before + WindowIdle::longestStep);
    EXPECT_EQ(hides(editor), 0);
}

// Each source of activity pauses every count; the active application is still reset meanwhile.
struct Busy {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores; two sources may not share one.
    const char* name;
    std::function<void(plat::Sim&)> arrange;
};

class WindowIdleBusyTest : public WindowIdleTest, public ::testing::WithParamInterface<Busy> {};

TEST_P(WindowIdleBusyTest, PausesTheCount)
{
    rule("com.example.TextEdit", 1);
    idle.refresh();
    plat::Clock::advance(WindowIdle::tickSeconds * 2);
    // One counted tick, 8 s, is on the clock by now. Comparing with it, and not with zero, shows
    // that activity freezes the count without resetting it.
    const double before = elapsed(editor);
    GetParam().arrange(sim);
    plat::Clock::advance(WindowIdle::tickSeconds * 20);
    EXPECT_DOUBLE_EQ(elapsed(editor), before);
    EXPECT_EQ(hides(editor), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, WindowIdleBusyTest,
    ::testing::Values(
        Busy{"Microphone",
             [](plat::Sim& sim) {
                 const auto recorder = sim.workspace().launch("com.example.Recorder", "Recorder");
                 sim.audio().setRecording(sim.audio().play(recorder), true);
             }},
        Busy{"UnreadableProcessList",
             [](plat::Sim& sim) {
                 // A list that cannot be read counts as activity: the failed read pauses the count
                 // instead of passing for nobody recording. The camera list below is held to the
                 // same.
                 sim.audio().setFault(plat::AudioSystem::systemObject, plat::AudioSystem::Selector::processObjectList,
                                      plat::SimAudio::PropertyFault::refused);
             }},
        Busy{"Camera", [](plat::Sim& sim) { sim.camera().setInUse(sim.camera().add("FaceTime HD Camera"), true); }},
        Busy{"UnreadableCameraList",
             [](plat::Sim& sim) {
                 sim.camera().failReads(plat::CameraSystem::systemObject, plat::CameraSystem::Selector::devices,
                                        plat::AudioSystem::illegalOperationError);
             }},
        Busy{"ScreenSharing",
             [](plat::Sim& sim) {
                 // Screen sharing is recognised by an item in the menu bar, read through
                 // Accessibility; without this grant the item goes unnoticed and the count would
                 // run on.
                 sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
                 plat::scene::menuExtras("com.apple.controlcenter", "Control Center",
                                         {{"com.apple.menuextra.screensharing", "Screen Sharing"}});
             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowIdleTest, ScreenSharingIsNotSeenWithoutAccessibility)
{
    plat::scene::menuExtras("com.apple.controlcenter", "Control Center",
                            {{"com.apple.menuextra.screen-sharing", "Sharing Your Screen"}});
    rule("com.example.TextEdit", 1);
    idle.refresh();
    plat::Clock::advance(WindowIdle::tickSeconds * 10);
    EXPECT_EQ(hides(editor), 1);
}

TEST_F(WindowIdleTest, FinderIsNeverHiddenByARule)
{
    const auto finder = sim.workspace().launch("com.apple.finder", "Finder");
    rule("com.apple.finder", 1);
    idle.refresh();
    plat::Clock::advance(WindowIdle::tickSeconds * 20);
    EXPECT_EQ(hides(finder), 0);
    EXPECT_FALSE(idle.clocks().contains(finder.pid()));
}

// The timer needs both the switch and at least one rule. The first half has the switch on and no
// rule, the second a rule and the switch off.
TEST_F(WindowIdleTest, NoTimerWhileOffOrWithoutRules)
{
    idle.refresh();
    EXPECT_FALSE(idle.isRunning());
    rule("com.example.TextEdit", 1);
    Pref::set(WindowKeys::appsIdle, false);
    idle.refresh();
    EXPECT_FALSE(idle.isRunning());
}

TEST_F(WindowIdleTest, AStoredRuleOutsideTheRangeDoesNothing)
{
    // Zero minutes taken literally would be reached at the first tick. The dialog accepts 1 to
    // 1440, and a value that got into the preferences another way is ignored on use.
    rule("com.example.TextEdit", 0);
    idle.refresh();
    plat::Clock::advance(WindowIdle::tickSeconds * 20);
    EXPECT_EQ(hides(editor), 0);
}

// ---- The rules dialog ----

TEST_F(WindowIdleTest, WithoutAnyApplicationTheDialogAsksToOpenOne)
{
    sim.workspace().terminate(editor);
    sim.workspace().terminate(front);
    idle.configure();
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    EXPECT_EQ(sim.dialogs().shown()[0].alert.messageText, "Open an app to add a rule");
}

TEST_F(WindowIdleTest, SavingARuleStoresItAndListsItInTheTitle)
{
    // Answers have to be queued before configure(), which shows the dialog and takes them before
    // it returns. The strings pick the pop-up rows by title: first the application, then the
    // action.
    sim.dialogs().typeNext("25");
    sim.dialogs().answerNext("Save", QStringList{"TextEdit", "Quit normally"});
    idle.configure();
    const auto rules = WindowIdleRuleCoding::decode(Pref::defaults().data(WindowKeys::appsRules));
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->at("com.example.TextEdit"), (WindowIdleRule{"TextEdit", 25, true}));

    sim.dialogs().answerNextClosed();
    idle.configure();
    const auto& alert = sim.dialogs().shown().back().alert;
    EXPECT_EQ(alert.popUpRows[0].items, QStringList({"Front", "TextEdit  ·  Quit after 25 min"}));
}

TEST_F(WindowIdleTest, ChoosingAnApplicationShowsItsRuleOrProposesTenMinutes)
{
    rule("com.example.TextEdit", 30, true);
    idle.refresh();
    sim.dialogs().answerNext("Cancel", QStringList{"TextEdit  ·  Quit after 30 min"});
    idle.configure();
    // Only the application was picked by the queued answer; the action pop-up and the field, which
    // then holds 30, follow the rule of that application on their own.
    EXPECT_EQ(sim.dialogs().shown().back().rowsSelected, (std::vector<int>{1, 1}));
    EXPECT_EQ(sim.dialogs().shown().back().fieldText, "30");
    EXPECT_EQ(sim.dialogs().shown().back().alert.field->value, "10"); // "Front" comes first, without a rule
    sim.dialogs().answerNextClosed();
    idle.configure();
}

class WindowIdleMinutesTest : public WindowIdleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowIdleMinutesTest, ABadNumberKeepsThePreviousRule)
{
    rule("com.example.TextEdit", 30);
    idle.refresh();
    const QByteArray before = Pref::defaults().data(WindowKeys::appsRules);
    sim.dialogs().typeNext(GetParam());
    sim.dialogs().answerNext("Save", QStringList{"TextEdit  ·  Hide after 30 min", "Hide"});
    idle.configure();
    EXPECT_EQ(sim.dialogs().shown().back().alert.messageText, "Enter a whole number between 1 and 1440");
    EXPECT_EQ(Pref::defaults().data(WindowKeys::appsRules), before);
}

// 0 and 1441 sit just outside the accepted 1 to 1440. The others do not read as a whole number,
// and " 5" shows that a leading blank is not trimmed away.
INSTANTIATE_TEST_SUITE_P(Fields, WindowIdleMinutesTest, ::testing::Values("0", "1441", "ten", "", " 5", "2.5"));

TEST_F(WindowIdleTest, RemoveRuleDropsOnlyThatRule)
{
    rule("com.example.TextEdit", 30);
    rule("com.example.Front", 5);
    idle.refresh();
    sim.dialogs().answerNext("Save", QStringList{"TextEdit  ·  Hide after 30 min", "Remove rule"});
    idle.configure();
    const auto rules = WindowIdleRuleCoding::decode(Pref::defaults().data(WindowKeys::appsRules));
    ASSERT_TRUE(rules);
    EXPECT_FALSE(rules->contains("com.example.TextEdit"));
    EXPECT_TRUE(rules->contains("com.example.Front"));
}

TEST_F(WindowIdleTest, RulesThatDoNotReadAreKeptAsideWhenARuleIsAddedAndTheDialogSaysSo)
{
    const QByteArray later("bplist00 from a later version");
    Pref::defaults().set(WindowKeys::appsRules, later);
    idle.refresh();
    EXPECT_TRUE(idle.rules().empty());
    sim.dialogs().typeNext("25");
    sim.dialogs().answerNext("Save", QStringList{"TextEdit", "Hide"});
    idle.configure();
    EXPECT_TRUE(sim.dialogs().shown().back().alert.informativeText.endsWith("\n\n" + WindowIdle::keptAside));
    EXPECT_EQ(Pref::defaults().data(WindowKeys::appsRules + ".unreadable"), later);
    ASSERT_EQ(idle.rules().size(), 1u);

    sim.dialogs().answerNext("Save", QStringList{"Front", "Hide"});
    idle.configure();
    EXPECT_EQ(idle.rules().size(), 2u);
    // The second save starts from rules that read, so it has nothing to set aside: the first copy
    // stays as it was and no numbered one joins it.
    EXPECT_EQ(Pref::defaults().data(WindowKeys::appsRules + ".unreadable"), later);
    EXPECT_FALSE(Pref::defaults().isStored(WindowKeys::appsRules + ".unreadable-2"));
    EXPECT_TRUE(sim.dialogs().shown().back().alert.informativeText.endsWith(WindowIdle::keptAside));
}

TEST_F(WindowIdleTest, ReadableRulesAreSimplyReplacedAndTheDialogSaysNothingOfThem)
{
    rule("com.example.Front", 5);
    idle.refresh();
    sim.dialogs().answerNext("Save", QStringList{"TextEdit", "Hide"});
    idle.configure();
    EXPECT_FALSE(sim.dialogs().shown().back().alert.informativeText.contains(WindowIdle::keptAside));
    EXPECT_FALSE(Pref::defaults().isStored(WindowKeys::appsRules + ".unreadable"));
    EXPECT_EQ(idle.rules().size(), 2u);
}

TEST_F(WindowIdleTest, TheFirstRuleSavedOverDamagedRulesLosesNothing)
{
    const QByteArray seed =
        *WindowIdleRuleCoding::encode({{"com.example.A", {"A", 10, false}}, {"com.example.B", {"B", 1440, true}}});
    testsupport::Mutator mutator({seed}, 37);
    const QString aside = WindowKeys::appsRules + QStringLiteral(".unreadable");
    testsupport::fuzz(mutator, 400, [&](const QByteArray& bytes) {
        // Clears the copy of the round before, so what lies under this key afterwards comes from
        // this round's bytes alone.
        Pref::defaults().remove(aside);
        Pref::defaults().set(WindowKeys::appsRules, bytes);
        WindowIdle fresh;
        fresh.refresh();
        const auto before = fresh.rules();
        sim.dialogs().typeNext("7");
        sim.dialogs().answerNext("Save", QStringList{"TextEdit", "Hide"});
        fresh.configure();
        WindowIdleRules expected = before;
        expected["com.example.TextEdit"] = {"TextEdit", 7, false};
        // decode() returns an optional, and an empty one equals no set of rules, so stored data
        // that does not read fails the round too.
        if (WindowIdleRuleCoding::decode(Pref::defaults().data(WindowKeys::appsRules)) != expected)
            return false;
        const QVariant kept = Pref::defaults().object(aside);
        // Readable bytes must leave no copy behind, unreadable ones must be kept byte for byte.
        return WindowIdleRuleCoding::decode(bytes) ? !kept.isValid() : kept == QVariant(bytes);
    });
}

TEST(WindowIdleRuleCodingTest, StoredRulesSurviveAnyMutationWithoutCrashing)
{
    const QByteArray seed =
        *WindowIdleRuleCoding::encode({{"com.example.A", {"A", 10, false}}, {"com.example.B", {"B", 1440, true}}});
    // Input that does not decode counts as a success below, so a seed that was itself unreadable
    // would leave the run proving very little.
    EXPECT_EQ(WindowIdleRuleCoding::decode(seed)->size(), 2u);
    testsupport::Mutator mutator({seed}, 36);
    testsupport::fuzz(mutator, 4000, [](const QByteArray& bytes) {
        const auto rules = WindowIdleRuleCoding::decode(bytes);
        // Whatever decodes, encodes again to the same rules.
        return !rules || WindowIdleRuleCoding::decode(*WindowIdleRuleCoding::encode(*rules)) == rules;
    });
}

} // namespace
