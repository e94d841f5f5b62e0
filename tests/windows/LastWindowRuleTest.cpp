/*
 * Checks the rule that quits an app once its last standard window has closed. A table of cases
 * launches an app, opens windows, announces the close to WindowGuards, closes the window and then
 * moves the simulated clock to either side of the delay. Whether the app quits is read from its
 * own state and from the terminate requests in the workspace journal. A separate test reaches the
 * same rule through a double-tapped ⌘W. The announcement has to come before the close, and
 * accessibility must be granted first.
 */
#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "windows/WindowGuards.h"
#include "windows/WindowKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using plat::SimWindows;

// Counts requests to any app, so one sent to the wrong app would show up as well.
int terminateRequests()
{
    int count = 0;
    for (const auto& request : plat::Sim::instance().workspace().journal())
        count += request.kind == plat::SimWorkspace::Request::Kind::terminate ? 1 : 0;
    return count;
}

// The rule as the close paths use it: `observeClose` just before the window goes.
struct RuleCase {
    // The defaults below describe an ordinary app with one standard window that keeps running, so
    // a row names just what differs from that.
    std::string name;
    QString bundleId = QStringLiteral("com.example.TextEdit");
    QString appName = QStringLiteral("TextEdit");
    int windows = 1;
    QString subrole = QStringLiteral("AXStandardWindow");
    // Runs after the windows are open and before the close is announced, so it can change what the
    // first look finds.
    std::function<void(plat::RunningApp)> arrange = {};
    // What happens in the 0.45 s before the second look.
    std::function<void(plat::RunningApp)> meanwhile = {};
    bool quits = false;
};

class LastWindowRuleTest : public ::testing::TestWithParam<RuleCase> {
protected:
    // The rule is on before the row's own arrangement runs, which lets a row switch it off again.
    void SetUp() override
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        Pref::set(WindowKeys::appsQuitLast, true);
    }

    plat::Sim& sim = plat::Sim::instance();
};

TEST_P(LastWindowRuleTest, QuitsARegularAppWhoseOnlyStandardWindowClosed)
{
    const RuleCase& c = GetParam();
    const plat::RunningApp app = sim.workspace().launch(c.bundleId, c.appName);
    sim.workspace().bringToFront(app);
    // Ends up as the window opened last, which is the one closed below.
    SimWindows::NodeId front = 0;
    for (int i = 0; i < c.windows; ++i) {
        SimWindows::Description description;
        description.subrole = c.subrole;
        front = sim.windows().open(app, description);
    }
    if (c.arrange)
        c.arrange(app);

    // Called while the window is still open, because the first look has to find it as the only
    // standard one.
    WindowGuards::observeClose(app);
    sim.windows().close(front);
    if (c.meanwhile)
        c.meanwhile(app);
    // With the delay of 0.45 s this stops at 0.44 s, where nothing may have happened yet. The next
    // step passes 0.46 s and adds the time a quit request takes.
    plat::Clock::advance(WindowGuards::lastWindowSeconds - 0.01);
    EXPECT_FALSE(app.isTerminated());
    EXPECT_EQ(terminateRequests(), 0);
    plat::Clock::advance(0.02 + plat::SimWorkspace::requestDelay);
    EXPECT_EQ(app.isTerminated(), c.quits);
    EXPECT_EQ(terminateRequests(), c.quits ? 1 : 0) << "an ordinary quit request, once";
}

// Only the first row quits. "Mail, textedit" matches TextEdit despite the different case. An
// answer that fails or comes too late, as with the 1.0 s latency, counts as a reason to leave the
// app running.
INSTANTIATE_TEST_SUITE_P(
    Table, LastWindowRuleTest,
    ::testing::Values(
        RuleCase{.name = "OnlyStandardWindowQuits", .quits = true},
        RuleCase{.name = "TwoWindowsKeepItRunning", .windows = 2},
        RuleCase{.name = "FinderStaysOpen", .bundleId = "com.apple.finder", .appName = "Finder"},
        RuleCase{.name = "ExceptionsStayOpen",
                 .arrange = [](plat::RunningApp) { Pref::set(WindowKeys::appsExceptLast, "Mail, textedit"); }},
        RuleCase{.name = "ADialogIsNotTheLastWindow", .subrole = "AXDialog"},
        RuleCase{.name = "RuleOff", .arrange = [](plat::RunningApp) { Pref::set(WindowKeys::appsQuitLast, false); }},
        RuleCase{.name = "RuleSwitchedOffMeanwhile",
                 .meanwhile = [](plat::RunningApp) { Pref::set(WindowKeys::appsQuitLast, false); }},
        RuleCase{.name = "ANewWindowMeanwhile",
                 .meanwhile = [](plat::RunningApp app) { plat::Sim::instance().windows().open(app, {}); }},
        RuleCase{.name = "UnreadableListMeanwhile",
                 .meanwhile =
                     [](plat::RunningApp app) {
                         // The window really is gone here, but a list that cannot be read is no
                         // proof of that.
                         auto& ax = plat::Sim::instance().ax();
                         ax.failReads(ax.application(app.pid()), "AXWindows", plat::AX::cannotComplete);
                     }},
        RuleCase{.name = "UnansweredFirstLook",
                 .arrange = [](plat::RunningApp app) { plat::Sim::instance().ax().setLatency(app.pid(), 1.0); }}),
    [](const auto& info) { return info.param.name; });

// Has no fixture, so it grants accessibility and switches the rule on itself.
TEST(LastWindowRule, DoubleTappedCommandWOfTheOnlyWindowQuitsTheApp)
{
    auto& sim = plat::Sim::instance();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    Pref::set(WindowKeys::appsQuitLast, true);
    Pref::set(WindowKeys::protect, "Double tap");
    const plat::RunningApp app = sim.workspace().launch("com.example.TextEdit", "TextEdit");
    sim.workspace().bringToFront(app);
    const SimWindows::NodeId window = sim.windows().open(app, {});

    // Double-tapped ⌘W: the guards fire the rule, then post the ⌘W that closes the window.
    WindowGuards guards;
    // Both strokes are taken by the guards. The first only starts the double tap; the second, 0.3
    // s later, completes it.
    EXPECT_TRUE(guards.handle(app, WindowGuards::closeKey, plat::EventFlag::command, WindowGuards::Stroke::down));
    plat::Clock::advance(0.3);
    EXPECT_TRUE(guards.handle(app, WindowGuards::closeKey, plat::EventFlag::command, WindowGuards::Stroke::down));
    // Closed within the second stroke, before the clock moves again.
    EXPECT_FALSE(sim.windows().isOpen(window));
    plat::Clock::advance(WindowGuards::lastWindowSeconds + plat::SimWorkspace::requestDelay);
    EXPECT_TRUE(app.isTerminated());
    EXPECT_EQ(terminateRequests(), 1);
}

} // namespace
