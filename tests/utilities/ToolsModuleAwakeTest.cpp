// Keep awake on the virtual clock: which assertion it holds, how long, and how it ends.

#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/Power.h"
#include "platform/Sim.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"

#include <gtest/gtest.h>

namespace {

using plat::Sim;

// Puts the simulated keyboard into a known Option state. The module takes that state into account
// when a session starts, so this has to run before Keep awake is switched on. The released case
// sends flags of 0.
void holdOption(bool held)
{
    plat::Event event;
    event.type = plat::EventType::flagsChanged;
    event.keyCode = 58;
    event.flags = held ? plat::EventFlag::alternate : 0;
    Sim::instance().events().inject(event);
}

// Drives a module that has not been started: sessions begin and end through changed(), and the
// results are read from the simulated power service, the stored settings and the module's own
// accessors.
class KeepAwake : public ::testing::Test {
protected:
    // Writes a setting the way a catalogue row does: store, then tell the module.
    void change(const QString& key, const QVariant& value)
    {
        // changed() is handed only the key, so the new value must already be stored when the
        // module looks it up.
        Pref::set(key, value);
        tools.changed(key);
    }
    const std::vector<plat::SimPower::Assertion>& live() { return Sim::instance().power().live(); }

    ToolsModule tools;
};

// One row of the truth table: the Option state and display setting at the start, and the assertion
// type they must give.
struct AssertionCase {
    bool option;
    bool display;
    QString type;
};

class KeepAwakeAssertion : public KeepAwake, public ::testing::WithParamInterface<AssertionCase> {};

TEST_P(KeepAwakeAssertion, OptionInvertsTheDisplaySetting)
{
    // Stored without telling the module, since no session is running yet that could react to it.
    Pref::set(ToolsKeys::display, GetParam().display);
    holdOption(GetParam().option);
    change(ToolsKeys::awake, true);
    // Stops the test here if nothing is held, because the lines below index the first element.
    ASSERT_EQ(live().size(), 1u);
    EXPECT_EQ(live()[0].type, GetParam().type);
    EXPECT_EQ(live()[0].level, plat::Power::Level::on);
    EXPECT_EQ(live()[0].name, QStringLiteral("Quorvantelis • Keep awake"));
    EXPECT_EQ(tools.assertion(), live()[0].id);
}

const QString systemSleep = QStringLiteral("PreventUserIdleSystemSleep");
const QString displaySleep = QStringLiteral("PreventUserIdleDisplaySleep");

// The display type is expected exactly when the two flags differ: Option with the setting off
// gives display sleep, Option with it on gives system sleep.
INSTANTIATE_TEST_SUITE_P(Table, KeepAwakeAssertion,
                         ::testing::Values(AssertionCase{false, false, systemSleep},
                                           AssertionCase{false, true, displaySleep},
                                           AssertionCase{true, false, displaySleep},
                                           AssertionCase{true, true, systemSleep}));

TEST_F(KeepAwake, ADisplayChangeDuringTheSessionDropsTheInversion)
{
    holdOption(true);
    change(ToolsKeys::awake, true);
    ASSERT_EQ(live().at(0).type, displaySleep);
    // Option is still held, yet the result now follows the plain setting. The size check below
    // shows that the old assertion was replaced, not joined by a second one.
    change(ToolsKeys::display, false);
    ASSERT_EQ(live().size(), 1u);
    EXPECT_EQ(live()[0].type, systemSleep);
}

TEST_F(KeepAwake, EndsAtItsDeadlineAndWritesItselfOff)
{
    Pref::set(ToolsKeys::duration, QStringLiteral("15 minutes"));
    change(ToolsKeys::awake, true);
    ASSERT_TRUE(tools.awakeEnd());
    // The number in the choice text counts minutes: 15 × 60 = 900 seconds.
    EXPECT_EQ(plat::Clock::now().secsTo(*tools.awakeEnd()), 900);
    // A tenth of a second short of 900, so the session must still be whole; the next 0.1 reaches
    // the deadline exactly.
    plat::Clock::advance(899.9);
    EXPECT_EQ(live().size(), 1u);
    EXPECT_TRUE(Pref::defaults().boolean(ToolsKeys::awake));
    plat::Clock::advance(0.1);
    EXPECT_TRUE(live().empty());
    EXPECT_EQ(tools.assertion(), 0u);
    EXPECT_FALSE(Pref::defaults().boolean(ToolsKeys::awake));
    EXPECT_FALSE(tools.awakeEnd());
}

TEST_F(KeepAwake, AChangedDurationRestartsTheSessionFromNow)
{
    Pref::set(ToolsKeys::duration, QStringLiteral("15 minutes"));
    change(ToolsKeys::awake, true);
    const auto first = tools.assertion();
    plat::Clock::advance(600);
    // With 600 seconds already used, the new session still gets its full 1,800 and ends at 2,400
    // on the test's clock, not at 1,800.
    change(ToolsKeys::duration, QStringLiteral("30 minutes"));
    EXPECT_NE(tools.assertion(), first);
    EXPECT_EQ(live().size(), 1u);
    plat::Clock::advance(1799);
    EXPECT_TRUE(Pref::defaults().boolean(ToolsKeys::awake));
    plat::Clock::advance(1);
    EXPECT_FALSE(Pref::defaults().boolean(ToolsKeys::awake));
    EXPECT_TRUE(live().empty());
}

TEST_F(KeepAwake, UntilStoppedSetsNoTimerAndSwitchingOffReleases)
{
    // No duration is stored, and the default sets no end.
    change(ToolsKeys::awake, true);
    EXPECT_FALSE(tools.awakeTimer());
    EXPECT_FALSE(tools.awakeEnd());
    plat::Clock::advance(86400 * 3);
    EXPECT_EQ(live().size(), 1u);
    change(ToolsKeys::awake, false);
    EXPECT_TRUE(live().empty());
    EXPECT_EQ(tools.assertion(), 0u);
}

TEST_F(KeepAwake, ASessionLongerThanATimerHoldsReArmsUntilItsDeadline)
{
    // 100,000 minutes: longer than one arming of a timer can hold.
    Pref::set(ToolsKeys::duration, QStringLiteral("100000 minutes"));
    change(ToolsKeys::awake, true);
    // 100,000 minutes are 6,000,000 seconds. One interval may not exceed awakeSpan, so the
    // deadline has to outlive the timer that first serves it.
    ASSERT_TRUE(tools.awakeTimer());
    EXPECT_LE(tools.awakeTimer()->interval(), ToolsModule::awakeSpan);
    plat::Clock::advance(6'000'000 - 1);
    EXPECT_EQ(live().size(), 1u);
    EXPECT_TRUE(Pref::defaults().boolean(ToolsKeys::awake));
    plat::Clock::advance(1);
    EXPECT_TRUE(live().empty());
    EXPECT_FALSE(Pref::defaults().boolean(ToolsKeys::awake));
}

TEST_F(KeepAwake, MinutesWhoseSecondsOverflowKeepTheSessionGoing)
{
    // The largest qint64 number of minutes: multiplied by 60 it no longer fits, and a wrapped
    // product could put the end in the past. The end must land in the far future instead.
    Pref::set(ToolsKeys::duration, QStringLiteral("9223372036854775807 minutes"));
    change(ToolsKeys::awake, true);
    ASSERT_TRUE(tools.awakeEnd());
    EXPECT_GT(*tools.awakeEnd(), plat::Clock::now().addYears(1000));
    // Passes several timer spans, so a timer firing before the deadline must not end the session.
    plat::Clock::advance(ToolsModule::awakeSpan * 3);
    EXPECT_EQ(live().size(), 1u);
    EXPECT_TRUE(Pref::defaults().boolean(ToolsKeys::awake));
}

TEST_F(KeepAwake, ARefusedAssertionSwitchesOffAndSaysSo)
{
    Sim::instance().power().setRefuses(true);
    change(ToolsKeys::awake, true);
    EXPECT_FALSE(Pref::defaults().boolean(ToolsKeys::awake));
    EXPECT_EQ(tools.assertion(), 0u);
    ASSERT_EQ(Sim::instance().dialogs().shown().size(), 1u);
    EXPECT_EQ(Sim::instance().dialogs().shown()[0].alert.messageText, QStringLiteral("Couldn’t start Keep awake"));
    EXPECT_TRUE(Sim::instance().dialogs().shown()[0].alert.bringAppForward);
}

TEST_F(KeepAwake, StartSwitchesOffASessionLeftOnAndStopReleases)
{
    // Stored without changed(), as a setting left on by an earlier run would be; start() turns it
    // off and does not resume the session.
    Pref::set(ToolsKeys::awake, true);
    tools.start();
    EXPECT_FALSE(Pref::defaults().boolean(ToolsKeys::awake));
    EXPECT_TRUE(live().empty());

    Pref::set(ToolsKeys::duration, QStringLiteral("15 minutes"));
    change(ToolsKeys::awake, true);
    tools.stop();
    EXPECT_TRUE(live().empty());
    EXPECT_TRUE(Pref::defaults().boolean(ToolsKeys::awake)); // the next start writes it
    // Runs past the 900-second deadline: a timer that survived stop() would have written the
    // setting off.
    plat::Clock::advance(1000);
    EXPECT_TRUE(Pref::defaults().boolean(ToolsKeys::awake));
}

} // namespace
