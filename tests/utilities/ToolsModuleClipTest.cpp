// Clipboard auto-clear on the virtual clock: a minute after the last copy, at once on lock or
// sleep, and never while switched off.

#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Notices.h"
#include "platform/Pasteboard.h"
#include "platform/Sim.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"

#include <gtest/gtest.h>

namespace {

using plat::Clock;

// Every test starts with auto-clear armed on an empty-handed module that was never started; tests
// that need a copy from before arming switch it off first.
class ClipAutoClear : public ::testing::Test {
protected:
    void SetUp() override { arm(true); }
    void arm(bool on)
    {
        Pref::set(ToolsKeys::clipAuto, on);
        tools.changed(ToolsKeys::clipAuto);
    }
    static plat::Pasteboard& board() { return plat::Pasteboard::general(); }
    static void copy(const QString& text) { board().copyFromAnotherApp(text); }
    // Looks at the offered types, not the text, so content without a string still counts as
    // present.
    static bool isClear() { return board().types().isEmpty(); }
    // Advances in small steps until the clipboard is empty; the seconds that took (or -1).
    static double secondsUntilClear(double limit)
    {
        // The step bounds the error of the measured time, which is why the upper limits in the
        // tests add 0.01.
        const double step = 0.01;
        for (double waited = 0; waited <= limit; waited += step) {
            if (isClear())
                return waited;
            Clock::advance(step);
        }
        // A negative result fails the lower bound of 60, so a clipboard that is never cleared
        // cannot pass.
        return -1;
    }

    ToolsModule tools;
};

TEST_F(ClipAutoClear, WhatWasThereWhenArmedStays)
{
    // The copy is made while disarmed, so arming finds it already there and must not start a
    // countdown for it.
    arm(false);
    copy(QStringLiteral("before"));
    arm(true);
    Clock::advance(300);
    EXPECT_EQ(board().string(), QStringLiteral("before"));
}

class ClipCopyMoment : public ClipAutoClear, public ::testing::WithParamInterface<double> {};

TEST_P(ClipCopyMoment, ACopyIsClearedBetweenSixtyAndSixtyPointEightSecondsLater)
{
    // Shifts the copy against the module's polling. A copy is noticed up to 0.8 seconds late and
    // the minute runs from then: copied at 0.4 and noticed at 0.8, it goes 60.4 seconds after the
    // copy.
    Clock::advance(GetParam());
    copy(QStringLiteral("secret"));
    const double waited = secondsUntilClear(62);
    // The small tolerance absorbs rounding from adding 0.01 thousands of times.
    EXPECT_GE(waited, 60.0 - 1e-6);
    EXPECT_LE(waited, 60.8 + 0.01);
}

// Copies right after a poll, in the middle, and right on one.
INSTANTIATE_TEST_SUITE_P(Moments, ClipCopyMoment, ::testing::Values(0.0, 0.01, 0.4, 0.79, 0.8, 5.6));

TEST_F(ClipAutoClear, AnotherCopyMovesTheDeadline)
{
    copy(QStringLiteral("first"));
    Clock::advance(30);
    // Had the first deadline stood, the clipboard would empty about 30 seconds from here and fail
    // the lower bound.
    copy(QStringLiteral("second"));
    const double waited = secondsUntilClear(62);
    EXPECT_GE(waited, 60.0 - 1e-6);
    EXPECT_LE(waited, 60.8 + 0.01);
}

TEST_F(ClipAutoClear, LockAndSleepClearAtOnceEvenWithoutACopy)
{
    for (const bool lock : {true, false}) {
        // Copying while disarmed leaves no deadline pending, so only the lock or the sleep can
        // explain the clearing.
        arm(false);
        copy(QStringLiteral("kept until now"));
        arm(true);
        if (lock)
            plat::Notices::shared().simulateScreenLock(true);
        else
            plat::Notices::shared().simulateSleep();
        // Moves no time; it lets work that is already due run.
        Clock::advance(0);
        EXPECT_TRUE(isClear()) << (lock ? "lock" : "sleep");
        // The module has taken its own clearing into account, so the next poll does not see it as
        // a new copy.
        EXPECT_EQ(tools.generation(), board().changeCount());
        EXPECT_FALSE(tools.clipDeadline());
        // Unlocks again so that the next pass does not begin on a locked screen.
        plat::Notices::shared().simulateScreenLock(false);
    }
}

TEST_F(ClipAutoClear, OurOwnClearingIsNoCopy)
{
    copy(QStringLiteral("secret"));
    Clock::advance(61);
    ASSERT_TRUE(isClear());
    // A second clearing would raise the change count even though the clipboard looks equally
    // empty.
    const qint64 count = board().changeCount();
    Clock::advance(300);
    EXPECT_EQ(board().changeCount(), count);
}

TEST_F(ClipAutoClear, SwitchingOffCancelsThePendingClearAndLeavesNothingArmed)
{
    copy(QStringLiteral("secret"));
    Clock::advance(10);
    // Ten seconds are enough for a poll to notice the copy; without a deadline here the checks
    // after disarming would prove nothing.
    ASSERT_TRUE(tools.clipDeadline());
    arm(false);
    EXPECT_FALSE(tools.isClipArmed());
    EXPECT_FALSE(tools.clipDeadline());
    // Tries both triggers after disarming, the lock and then the passing of the old deadline.
    plat::Notices::shared().simulateScreenLock(true);
    Clock::advance(300);
    EXPECT_EQ(board().string(), QStringLiteral("secret"));
}

TEST_F(ClipAutoClear, ClearingByHandCancelsThePendingClear)
{
    copy(QStringLiteral("secret"));
    Clock::advance(10);
    tools.run(ToolsKeys::clipClear);
    EXPECT_TRUE(isClear());
    EXPECT_FALSE(tools.clipDeadline());
    const qint64 count = board().changeCount();
    // The cancelled clear had about 50 seconds left, so this goes well past it.
    Clock::advance(120);
    EXPECT_EQ(board().changeCount(), count);
}

TEST_F(ClipAutoClear, StartArmsFromTheSettingAndStopDisarms)
{
    // SetUp has left the setting on, so this second module arms from the stored value alone, with
    // no changed() call.
    ToolsModule fresh;
    fresh.start();
    EXPECT_TRUE(fresh.isClipArmed());
    fresh.stop();
    EXPECT_FALSE(fresh.isClipArmed());
}

} // namespace
