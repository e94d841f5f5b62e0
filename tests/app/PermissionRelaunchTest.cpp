/*
 * Drives PermissionRelaunch::handle() without real processes or waiting. A World holds the
 * scripted facts and counts sleeps and reopenings; its environment() hands handle() four callbacks
 * that read and change that World. Each test sets the World up, calls handle() once with a command
 * line, then reads the counters to see whether it waited and whether it reopened the app.
 */
#include "app/PermissionRelaunch.h"

#include <gtest/gtest.h>

namespace {

// A helper's world: who its parent is over time, which pids live, what it reopened.
struct World {
    qint64 parent = 0;
    qint64 parentAfterSleeps = 0;
    int sleepsUntilChange = -1; // -1: the parent never changes
    // Answers for whichever pid is asked about, as the callback ignores its argument.
    bool oldAlive = true;
    int sleeps = 0;
    int reopened = 0;

    // The callbacks capture this, so the World must outlive the environment made from it.
    PermissionRelaunch::Environment environment()
    {
        // The parent changes by counting sleeps, not by time. With sleepsUntilChange at 3, the
        // reads after 0, 1 and 2 sleeps give parent, and from the third sleep on they give
        // parentAfterSleeps.
        return {[this] { return sleepsUntilChange >= 0 && sleeps >= sleepsUntilChange ? parentAfterSleeps : parent; },
                [this](qint64) { return oldAlive; }, [this](double) { ++sleeps; }, [this] { ++reopened; }};
    }
};

struct ArgumentCase {
    const char* name;
    QStringList arguments;
    bool helper;
};

void PrintTo(const ArgumentCase& c, std::ostream* os)
{
    *os << c.name;
}

class RelaunchArguments : public ::testing::TestWithParam<ArgumentCase> {};

// The return value tells only whether the command line has the helper's form, the flag plus one
// argument. A bad pid still returns true, but nothing is reopened and no sleep is spent.
TEST_P(RelaunchArguments, InvalidOnesReopenNothing)
{
    World world;
    world.parent = 4242;
    EXPECT_EQ(PermissionRelaunch::handle(GetParam().arguments, world.environment()), GetParam().helper);
    EXPECT_EQ(world.reopened, 0);
    EXPECT_EQ(world.sleeps, 0);
}

const QString app = QStringLiteral("/usr/bin/quorvantelis");
const QString flag = QStringLiteral("--reopen-after-setup");

// 2147483648 is one more than a signed 32-bit integer holds. In "unrelated_parent" 999 is a valid
// pid, but the parent is 4242 and 999 still counts as alive, so it is refused at once.
INSTANTIATE_TEST_SUITE_P(Table, RelaunchArguments,
                         ::testing::Values(ArgumentCase{"normal_launch", {app}, false},
                                           ArgumentCase{"background", {app, "--background"}, false},
                                           ArgumentCase{"flag_without_pid", {app, flag}, false},
                                           ArgumentCase{"extra_argument", {app, flag, "4242", "x"}, false},
                                           ArgumentCase{"other_flag", {app, "--reopen", "4242"}, false},
                                           ArgumentCase{"non_numeric", {app, flag, "abc"}, true},
                                           ArgumentCase{"one", {app, flag, "1"}, true},
                                           ArgumentCase{"negative", {app, flag, "-7"}, true},
                                           ArgumentCase{"overflowing", {app, flag, "2147483648"}, true},
                                           ArgumentCase{"empty", {app, flag, ""}, true},
                                           ArgumentCase{"unrelated_parent", {app, flag, "999"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parent turns into process 1 after three sleeps, which is enough to reopen although oldAlive
// stays true. The pid is also accepted with a leading plus sign.
TEST(PermissionRelaunch, WaitsForTheOldInstanceThenReopens)
{
    World world;
    world.parent = 4242;
    world.sleepsUntilChange = 3;
    world.parentAfterSleeps = 1;
    EXPECT_TRUE(PermissionRelaunch::handle({app, flag, "+4242"}, world.environment()));
    EXPECT_EQ(world.sleeps, 3);
    EXPECT_EQ(world.reopened, 1);
}

// The parent stays 4242 throughout, so the wait ends at its limit of waitRounds sleeps and no
// second copy is opened beside the living one.
TEST(PermissionRelaunch, GivesUpWhenTheOldInstanceOutlivesTheWait)
{
    World world;
    world.parent = 4242;
    EXPECT_TRUE(PermissionRelaunch::handle({app, flag, "4242"}, world.environment()));
    EXPECT_EQ(world.sleeps, PermissionRelaunch::waitRounds);
    EXPECT_EQ(world.reopened, 0);
}

// The parent does not match the given pid here either, but that pid is dead, so the helper reopens
// without sleeping.
TEST(PermissionRelaunch, AnOrphanAdoptedBySubreaperReopensOnceTheOldInstanceIsGone)
{
    World world;
    world.parent = 871; // a session's sub-reaper, not process 1
    world.oldAlive = false;
    EXPECT_TRUE(PermissionRelaunch::handle({app, flag, "4242"}, world.environment()));
    EXPECT_EQ(world.reopened, 1);
    EXPECT_EQ(world.sleeps, 0);
}

} // namespace
