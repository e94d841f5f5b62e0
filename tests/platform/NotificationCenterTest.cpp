/*
 * Checks whom a notification centre calls, in what order and when. The first three tests each make
 * their own centre and count or record the calls made by observer blocks. The returned observation
 * carries the registration: removing it or letting it go out of scope ends the calls, so tests
 * that want calls hold it in a local. The last test uses the shared distributed centre, where a
 * posted notice is heard only after the clock has been advanced.
 */
#include "platform/NotificationCenter.h"
#include "platform/Clock.h"
#include "platform/Notices.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using plat::NotificationCenter;

TEST(NotificationCenter, ObserversRunInRegistrationOrderWithTheObject)
{
    NotificationCenter center;
    std::vector<std::string> calls;
    auto first =
        center.observe("QVPreferences", [&](const QString& key) { calls.push_back("1:" + key.toStdString()); });
    auto other = center.observe("Other", [&](const QString&) { calls.push_back("other"); });
    auto second =
        center.observe("QVPreferences", [&](const QString& key) { calls.push_back("2:" + key.toStdString()); });
    center.post("QVPreferences", "pinned");
    EXPECT_EQ(calls, (std::vector<std::string>{"1:pinned", "2:pinned"}));
}

TEST(NotificationCenter, RemovedObservationIsNotCalled)
{
    NotificationCenter center;
    int calls = 0;
    auto observation = center.observe("N", [&](const QString&) { ++calls; });
    observation.remove();
    EXPECT_FALSE(observation.isActive());
    center.post("N");
    {
        // Never removed by hand: the end of the block destroys the observation, and that alone has
        // to end the registration before the next post.
        auto scoped = center.observe("N", [&](const QString&) { ++calls; });
    }
    center.post("N");
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, ChangesDuringAPostApplyFromTheNextPost)
{
    NotificationCenter center;
    std::vector<std::string> calls;
    std::optional<NotificationCenter::Observation> late;
    NotificationCenter::Observation victim;
    // Registered before `victim`, so it runs first and removes `victim` before its turn. The
    // removal holds within the running post, while `late`, added in the same call, is first heard
    // in the next one.
    auto adder = center.observe("N", [&](const QString&) {
        calls.push_back("adder");
        victim.remove();
        // Without this check the second post would register `late` again and replace the
        // observation already held.
        if (!late)
            late = center.observe("N", [&](const QString&) { calls.push_back("late"); });
    });
    victim = center.observe("N", [&](const QString&) { calls.push_back("victim"); });
    center.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    center.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "late"}));
}

TEST(NotificationCenter, TheScreenLockIsPostedOnTheDistributedCentre)
{
    std::vector<QString> heard;
    auto locked = NotificationCenter::distributed().observe(plat::Notices::screenIsLockedNotice,
                                                            [&](const QString&) { heard.push_back("locked"); });
    auto unlocked = NotificationCenter::distributed().observe(plat::Notices::screenIsUnlockedNotice,
                                                              [&](const QString&) { heard.push_back("unlocked"); });
    plat::Notices::shared().simulateScreenLock(true);
    plat::Notices::shared().simulateScreenLock(false);
    EXPECT_TRUE(heard.empty()) << "delivered on a later turn";
    // Advancing by zero is enough to deliver both notices, in the order they were posted.
    plat::Clock::advance(0);
    EXPECT_EQ(heard, (std::vector<QString>{"locked", "unlocked"}));
}
