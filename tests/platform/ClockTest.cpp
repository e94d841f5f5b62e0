/*
 * Checks the program's clock and the work scheduled on it with after, post and Timer. Except in
 * the last test, time is virtual: it moves only through Clock::advance, which also runs the work
 * that falls due on the way. The clock is shared by the whole process, so tests compare against a
 * start value they read themselves instead of expecting absolute times. The last test switches to
 * real time and must switch back.
 */
#include "platform/Clock.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QtConcurrent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using plat::Clock;

TEST(Clock, AdvanceMovesNowAndUptimeTogether)
{
    const QDateTime start = Clock::now();
    const double up = Clock::uptime();
    Clock::advance(300);
    EXPECT_DOUBLE_EQ(Clock::uptime() - up, 300);
    // advance and uptime count in seconds, while the date is compared in milliseconds.
    EXPECT_EQ(start.msecsTo(Clock::now()), 300'000);
}

TEST(Clock, SetWallJumpsTheDateButNotUptime)
{
    const double up = Clock::uptime();
    const QDateTime jump = QDateTime(QDate(2030, 1, 1), QTime(8, 0));
    Clock::setWall(jump);
    EXPECT_EQ(Clock::now(), jump);
    EXPECT_DOUBLE_EQ(Clock::uptime(), up);
    // The date runs on from where it was set: 1.5 seconds later it is 1500 ms past the jump.
    Clock::advance(1.5);
    EXPECT_EQ(Clock::now(), jump.addMSecs(1500));
}

TEST(Clock, DueWorkFiresInDeadlineOrderThenSchedulingOrder)
{
    std::vector<std::string> fired;
    QObject owner;
    plat::after(0.5, &owner, [&] { fired.push_back("b@0.5"); });
    plat::after(0.2, &owner, [&] { fired.push_back("a@0.2"); });
    plat::after(0.5, &owner, [&] { fired.push_back("c@0.5"); });
    plat::post(&owner, [&] { fired.push_back("posted"); });
    plat::after(0.9, &owner, [&] { fired.push_back("late"); });

    // Posted work is due at once and comes first, then 0.2, then the two at 0.5 in the order they
    // were scheduled. The one at 0.9 waits for the next 0.4 seconds.
    Clock::advance(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"posted", "a@0.2", "b@0.5", "c@0.5"}));
    Clock::advance(0.4);
    EXPECT_EQ(fired.back(), "late");
}

TEST(Clock, WorkSeesTheTimeItWasDueAt)
{
    const double start = Clock::uptime();
    double seenAt = 0;
    QObject owner;
    plat::after(0.22, &owner, [&] { seenAt = Clock::uptime() - start; });
    // One large step, yet the work sees 0.22 and not 10: the clock stops at each deadline before
    // it goes on.
    Clock::advance(10);
    EXPECT_NEAR(seenAt, 0.22, 1e-9);
}

TEST(Clock, WorkScheduledWhileFiringRunsWithinTheSameAdvanceWhenDue)
{
    std::vector<int> fired;
    QObject owner;
    plat::after(1, &owner, [&] {
        fired.push_back(1);
        plat::post(&owner, [&] { fired.push_back(2); });
        // Counted from the moment of firing, so it is due at 1 + 5 = 6 seconds. The first advance
        // ends at 2; the second ends at exactly 6 and includes it.
        plat::after(5, &owner, [&] { fired.push_back(3); });
    });
    Clock::advance(2);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    Clock::advance(4);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

TEST(Clock, CancelledOrOrphanedWorkNeverRuns)
{
    int runs = 0;
    auto owner = std::make_unique<QObject>();
    // Stays alive to the end, so the job tied to it can only be stopped by cancel(), while the
    // other two are stopped by their owner's end.
    QObject keeper;
    plat::Job cancelled = plat::after(1, &keeper, [&] { ++runs; });
    plat::after(1, owner.get(), [&] { ++runs; });
    plat::post(owner.get(), [&] { ++runs; });
    EXPECT_TRUE(cancelled.isPending());
    cancelled.cancel();
    owner.reset();
    Clock::advance(5);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(cancelled.isPending());
    // Counts the work of the whole clock, so neither the cancelled job nor the orphaned ones may
    // stay queued.
    EXPECT_EQ(Clock::pendingCount(), 0);
}

TEST(Clock, RepeatingTimerFiresOncePerIntervalUntilStopped)
{
    plat::Timer timer;
    int fires = 0;
    timer.start(2.0, plat::Repeat::repeating, [&] { ++fires; });
    Clock::advance(7);
    // Fires at 2, 4 and 6 seconds. At 7 the next one is due at 8, hence the 1000 ms below.
    EXPECT_EQ(fires, 3);
    ASSERT_TRUE(timer.fireDate().has_value());
    EXPECT_EQ(Clock::now().msecsTo(*timer.fireDate()), 1000);
    timer.stop();
    Clock::advance(10);
    EXPECT_EQ(fires, 3);
    EXPECT_FALSE(timer.isActive());
}

TEST(Clock, DestroyedTimerNeverFires)
{
    int fires = 0;
    {
        plat::Timer timer;
        timer.start(1, plat::Repeat::once, [&] { ++fires; });
    }
    Clock::advance(2);
    EXPECT_EQ(fires, 0);
}

TEST(Clock, TimerMayDestroyItselfFromItsCallback)
{
    auto timer = std::make_unique<plat::Timer>();
    int fires = 0;
    timer->start(1, plat::Repeat::repeating, [&] {
        ++fires;
        // Destroys the timer while its own callback runs. It comes last because the closure may go
        // with the timer, and the repeat must not be scheduled again: one firing in five seconds.
        timer.reset();
    });
    Clock::advance(5);
    EXPECT_EQ(fires, 1);
}

TEST(Clock, SingleShotTimerIsInactiveAfterFiring)
{
    plat::Timer timer;
    int fires = 0;
    timer.start(1, plat::Repeat::once, [&] { ++fires; });
    EXPECT_TRUE(timer.isActive());
    Clock::advance(1);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(timer.fireDate().has_value());
}

TEST(Clock, DefaultModeTimersWaitForAModalToEndCommonOnesDoNot)
{
    plat::Timer held;
    plat::Timer common;
    common.setMode(plat::TimerMode::Common);
    int heldFires = 0, commonFires = 0, afterFires = 0;
    held.start(1, plat::Repeat::once, [&] { ++heldFires; });
    common.start(1, plat::Repeat::once, [&] { ++commonFires; });
    QObject owner;
    plat::after(1, &owner, [&] { ++afterFires; });
    {
        plat::ModalScope modal;
        Clock::advance(2);
        // Both timers and the plain job were due at 1 second, inside the modal. Only the
        // default-mode timer is held back; work from plat::after is not.
        EXPECT_EQ(heldFires, 0);
        EXPECT_EQ(commonFires, 1);
        EXPECT_EQ(afterFires, 1);
    }
    // The held timer is late, not lost: an advance of 0 runs it without moving the time.
    Clock::advance(0);
    EXPECT_EQ(heldFires, 1);
}

TEST(Clock, PostFromAWorkerRunsOnTheMainThread)
{
    QObject owner;
    std::atomic<bool> ran = false;
    QThread* ranOn = nullptr;
    auto future = QtConcurrent::run([&] {
        plat::post(&owner, [&] {
            ranOn = QThread::currentThread();
            ran = true;
        });
    });
    // Waits only until the worker has handed the work over; the work itself still has to run on
    // this thread.
    future.waitForFinished();
    // The hop onto the main thread goes through its event queue, then the virtual queue.
    QCoreApplication::processEvents();
    Clock::advance(0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST(Clock, RealTimeRunsPostedWorkOnTheEventLoop)
{
    Clock::useReal();
    QObject owner;
    bool ran = false;
    plat::post(&owner, [&] { ran = true; });
    // Even in real time, post never runs the work inside the call; it needs the event loop, which
    // qWaitFor turns for up to 5 seconds.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    // The mode is shared, and tests that call advance depend on virtual time.
    Clock::useVirtual();
}
