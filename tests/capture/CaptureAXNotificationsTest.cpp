// Notification Center on the virtual clock: clearing attempt by attempt behind the clock, opening
// the top notification, and dismissing the banners of running Shortcuts automations.

#include "capture/CaptureAX.h"

#include "app/Pref.h"
#include "capture/CaptureKeys.h"
#include "capture/CaptureModule.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"

#include <gtest/gtest.h>

namespace {

using NC = plat::SimNotificationCenter;
using Close = plat::SimNotificationCenter::Close;

const QString noneFound = QStringLiteral("No dismissible notifications found");

// A hair past each step, so that a sum of steps never falls short of a deadline by a rounding.
void advance(double seconds)
{
    plat::Clock::advance(seconds + 1e-9);
}
const QString noneFoundText = QStringLiteral("Menu labels and notification actions can vary with macOS and language.");

// Notification Center running and Control Center with its clock, Accessibility granted.
class Notifications : public ::testing::Test {
protected:
    Notifications()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        center.start();
        plat::Clock::advance(0); // the launch's notice
        // Count of timers pending before a test acts, taken after the launch's own work has run.
        // Tests compare with it at the end to prove that a task left no timer behind.
        idle = plat::Clock::pendingCount();
    }

    // Optional: tests that leave this out run without Control Center's clock, and `clock` then
    // stays 0.
    void withClock() { clock = plat::scene::controlCenter().item(QStringLiteral("com.apple.menuextra.clock")); }
    // How often the program pressed anything of Control Center's, and the clock among it.
    int presses(plat::SimAX::NodeId node = 0) const
    {
        // Counts successful presses in the journal. Node 0 means no particular node and counts
        // each press within Control Center's process, so presses(clock) counts only the clock once
        // withClock() has set it.
        int count = 0;
        for (const auto& call : sim.ax().journal())
            if (call.kind == plat::SimAX::Call::Kind::perform && call.status == plat::AX::success &&
                (node ? call.node == node : call.pid == controlCenterPid()))
                ++count;
        return count;
    }
    qint64 controlCenterPid() const
    {
        const auto running = plat::Workspace::shared().running(QStringLiteral("com.apple.controlcenter"));
        // With Control Center not running, -1 stands in for a process id, so that no real call is
        // counted.
        return running ? running->pid() : -1;
    }
    // Despite the name it clears nothing: it adds that many entries to the list, each with its own
    // close button labelled `title`. One press removes one entry.
    void clearAll(int stacks, const QString& title = QStringLiteral("Clear All"))
    {
        for (int i = 0; i < stacks; ++i)
            center.add({.texts = {QStringLiteral("Mail"), QStringLiteral("Message %1").arg(i)},
                        .close = Close::button,
                        .closeText = title});
    }
    const std::vector<plat::SimDialogs::Shown>& alerts() const { return sim.dialogs().shown(); }

    plat::Sim& sim = plat::Sim::instance();
    NC& center = sim.notificationCenter();
    plat::SimAX::NodeId clock = 0;
    int idle = 0;
};

TEST_F(Notifications, ClearingPressesOneClearAllPerAttemptUntilAnAttemptFindsNothing)
{
    withClock();
    // Three spellings of the same label, one entry each, so a comparison that minded case would
    // leave some behind.
    clearAll(1, QStringLiteral("Clear All"));
    clearAll(1, QStringLiteral("CLEAR ALL"));
    clearAll(1, QStringLiteral("clear all"));

    // The clock is pressed within the call itself, before any time passes; only the clearing
    // waits. The list then goes from 3 to 2 at the end of the opening pause, and to 1 and 0 after
    // one clearing pause each. A fourth attempt finds nothing and ends the task.
    CaptureAX::notify(CaptureKeys::notificationsClear);
    EXPECT_EQ(presses(clock), 1);
    EXPECT_TRUE(center.isOpen()) << "the clock opens Notification Center";
    advance(CaptureAX::clearingOpenPause - 0.01);
    EXPECT_EQ(center.listCount(), 3) << "nothing before the pause ends";
    advance(0.01);
    EXPECT_EQ(center.listCount(), 2);
    advance(CaptureAX::clearingPause - 0.01);
    EXPECT_EQ(center.listCount(), 2);
    advance(0.01);
    EXPECT_EQ(center.listCount(), 1);
    advance(CaptureAX::clearingPause);
    EXPECT_EQ(center.listCount(), 0);
    EXPECT_TRUE(center.isOpen());
    advance(CaptureAX::clearingPause);

    EXPECT_EQ(presses(clock), 2) << "the empty attempt ends the loop, and the clock closes the list";
    EXPECT_FALSE(center.isOpen());
    EXPECT_TRUE(alerts().empty());
    // Back at the starting count: the loop scheduled no further attempt after the empty one.
    EXPECT_EQ(plat::Clock::pendingCount(), idle);
    EXPECT_TRUE(center.opened().empty()) << "nothing was opened on the way";
}

TEST_F(Notifications, AFirstPassButtonIsFoundByItsDescriptionToo)
{
    withClock();
    // The labels sit in the description instead of the title, and two different words are used, so
    // both must be known as clear words.
    center.add({.texts = {QStringLiteral("Messages")}, .close = Close::describedButton, .closeText = "Close"});
    center.add({.texts = {QStringLiteral("Reminders")}, .close = Close::describedButton, .closeText = "Dismiss"});
    CaptureAX::notify(CaptureKeys::notificationsClear);
    // Time for exactly two attempts, one for each entry.
    advance(CaptureAX::clearingOpenPause + CaptureAX::clearingPause);
    EXPECT_EQ(center.listCount(), 0);
}

TEST_F(Notifications, ACustomCloseActionClearsOnTheSecondPass)
{
    withClock();
    // A reply button is no clear word: the first pass leaves it alone.
    center.showBanner({.texts = {QStringLiteral("Messages"), QStringLiteral("Alex")},
                       .close = Close::action,
                       .closeText = QStringLiteral("Close")});
    const auto banner = center.showBanner({.texts = {QStringLiteral("Calendar")}, .close = Close::none});
    // The inner add makes a group inside the banner and the outer one puts the button into that
    // group, so the button is only found by searching below the banner's direct children.
    sim.ax().add(sim.ax().add(banner, "AXGroup"), "AXButton", {{plat::AX::Attribute::title, "Reply"}});

    CaptureAX::notify(CaptureKeys::notificationsClear);
    advance(CaptureAX::clearingOpenPause);

    // Messages is gone through its close action; Calendar stays, as it offers only the reply
    // button.
    EXPECT_EQ(center.bannerCount(), 1);
    QStringList performed;
    // Failed calls are collected as well, so the single entry expected below shows that the reply
    // button was not even tried.
    for (const auto& call : sim.ax().journal())
        if (call.kind == plat::SimAX::Call::Kind::perform && call.pid == center.app().pid())
            performed.append(call.name);
    EXPECT_EQ(performed, QStringList{"Name:Close Target:0x0 Selector:(null)"});
    // The second attempt finds nothing to clear and ends the task. There is no alert, because the
    // first attempt did clear something.
    advance(CaptureAX::clearingPause);
    EXPECT_EQ(presses(clock), 2) << "the list opened by the clock is closed again";
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Notifications, ClearingStopsAfterSixtyAttemptsWhateverRemains)
{
    withClock();
    // More entries than the task has attempts. With sixty attempts, one entry each, 65 - 60 = 5
    // are left.
    clearAll(65);
    CaptureAX::notify(CaptureKeys::notificationsClear);
    // Time for about a hundred attempts, so what remains is due to the bound on attempts and not
    // to a clock stopped too early.
    advance(CaptureAX::clearingOpenPause + 100 * CaptureAX::clearingPause);

    EXPECT_EQ(center.listCount(), 65 - CaptureAX::clearingAttempts);
    EXPECT_EQ(presses(clock), 2);
    EXPECT_FALSE(center.isOpen());
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(plat::Clock::pendingCount(), idle);
}

TEST_F(Notifications, NothingToClearClosesTheListAgainThenSaysSo)
{
    withClock();
    // Starts as true, the failing value: if the handler below did not run, the last check would
    // fail.
    bool openDuringAlert = true;
    // Runs while the alert is on screen, the one moment that tells whether the list was closed
    // before the alert or only after it.
    sim.dialogs().setWhileOpen([&](const plat::Alert&) { openDuringAlert = center.isOpen(); });
    // The id is written out here instead of taken from CaptureKeys, so a change to its text would
    // show up in this test.
    CaptureAX::notify(QStringLiteral("notifications.clear"));
    // One attempt is enough: when the first finds nothing, the task closes the list and reports at
    // once, without waiting for another.
    advance(CaptureAX::clearingOpenPause);

    EXPECT_EQ(presses(clock), 2);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].alert.messageText, noneFound);
    EXPECT_EQ(alerts()[0].alert.informativeText, noneFoundText);
    EXPECT_TRUE(alerts()[0].alert.bringAppForward);
    ASSERT_EQ(alerts()[0].alert.buttons.size(), 1u) << "the one default button";
    EXPECT_EQ(alerts()[0].alert.buttons[0].title, "OK");
    EXPECT_FALSE(openDuringAlert) << "closed before the alert";
}

TEST_F(Notifications, WithoutTheClockNothingIsPressedToCloseTheList)
{
    // Control Center runs but has only a sound extra, so the search for the clock meets a real
    // menu bar and still finds nothing.
    plat::scene::menuExtras(QStringLiteral("com.apple.controlcenter"), QStringLiteral("Control Center"),
                            {{QStringLiteral("com.apple.menuextra.sound"), QStringLiteral("Sound")}});
    center.showBanner({.texts = {QStringLiteral("Mail")}});
    center.showBanner({.texts = {QStringLiteral("Calendar")}, .close = Close::none});

    CaptureAX::notify(CaptureKeys::notificationsClear);
    advance(1);

    EXPECT_EQ(center.bannerCount(), 1) << "the banner that can be closed is";
    // Called without a node, so a press on the sound extra would count as well.
    EXPECT_EQ(presses(), 0) << "Notification Center keeps a window, yet the task never opened it";
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Notifications, WithoutTheClockOrAnythingToClearTheAlertStillComes)
{
    // Neither Control Center nor any notification was set up. The attempt must be made all the
    // same, and its empty result reported.
    CaptureAX::notify(CaptureKeys::notificationsClear);
    advance(1);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].alert.messageText, noneFound);
}

TEST_F(Notifications, TwoClearingsAtOnceEachGoTheirWay)
{
    withClock();
    // Banners and not list entries, because they can be cleared while the list is closed, as it is
    // after the second press of the clock.
    for (int i = 0; i < 4; ++i)
        center.showBanner({.texts = {QStringLiteral("Mail %1").arg(i)}});

    CaptureAX::notify(CaptureKeys::notificationsClear);
    // Shifts the second task by 0.05 s, so the attempts of the two interleave and can be told
    // apart: 4 banners become 3 at the end of the first task's opening pause and 2 just 0.05 s
    // later.
    advance(0.05);
    CaptureAX::notify(CaptureKeys::notificationsClear);
    // The second press of the clock closed the list the first opened: neither closes it again.
    advance(CaptureAX::clearingOpenPause - 0.05);
    EXPECT_EQ(center.bannerCount(), 3) << "the first task's first attempt";
    advance(0.05);
    EXPECT_EQ(center.bannerCount(), 2) << "the second task's first attempt";
    advance(2);

    EXPECT_EQ(center.bannerCount(), 0);
    // Still the two opening presses. A task that pressed the clock at its end without looking
    // whether the list was open would have opened it again.
    EXPECT_EQ(presses(clock), 2);
    EXPECT_TRUE(alerts().empty()) << "each cleared something on its first attempt";
    EXPECT_EQ(plat::Clock::pendingCount(), idle);
}

TEST_F(Notifications, OpeningTakesTheFirstNotificationThatOpens)
{
    center.add({.texts = {QStringLiteral("Calendar")}});
    center.add({.texts = {QStringLiteral("Messages")}});
    // Opened directly, not through the clock, so that the list's window and a banner are on screen
    // together.
    center.open();
    center.showBanner({.texts = {QStringLiteral("Mail")}});

    CaptureAX::notify(CaptureKeys::notificationsClick);

    ASSERT_EQ(center.opened().size(), 1u);
    EXPECT_EQ(center.opened()[0], QStringList{"Calendar"}) << "the list's window comes first";
    // Only the opened entry, Calendar, has left the list; Messages and the Mail banner are
    // untouched.
    EXPECT_EQ(center.listCount(), 1);
    EXPECT_EQ(center.bannerCount(), 1);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(plat::Clock::pendingCount(), idle) << "opening finishes within the call";
}

TEST_F(Notifications, NothingToOpenSaysSo)
{
    // Covers two ways of having nothing to open: first Notification Center runs but is empty, then
    // it does not run at all. Both must give the same alert, hence two in total.
    for (bool running : {true, false}) {
        if (!running)
            sim.workspace().terminate(center.app());
        CaptureAX::notify(CaptureKeys::notificationsClick);
    }
    ASSERT_EQ(alerts().size(), 2u);
    for (const auto& shown : alerts()) {
        EXPECT_EQ(shown.alert.messageText, "No visible notification to open");
        EXPECT_EQ(shown.alert.informativeText, "");
    }
}

// One banner and whether it must go. Subrole and identifier are separate fields because either can
// mark an element as a banner, and the cases leave them empty in turn.
struct BannerCase {
    const char* name;
    QString subrole;
    QString identifier;
    QStringList texts;
    bool dismissed;
};

void PrintTo(const BannerCase& c, std::ostream* os)
{
    *os << c.name;
}

class AutomationBanners : public Notifications, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(AutomationBanners, AreDismissedOnlyForARunningShortcutsAutomation)
{
    center.showBanner({.texts = GetParam().texts, .subrole = GetParam().subrole, .identifier = GetParam().identifier});
    CaptureAX::dismissAutomation();
    // One banner is shown per case, so the count is 0 if it was dismissed and 1 if it was left.
    EXPECT_EQ(center.bannerCount(), GetParam().dismissed ? 0 : 1);
    // Dismissing must not go through the press that opens a notification.
    EXPECT_TRUE(center.opened().empty());
}

// Starts with the words looked for and goes on with an automation's name; the match is on the
// beginning, so the name does not matter.
const QString running = QStringLiteral("Running your automation “Morning”");

// Three things must come together, all without regard to case or order: a text that is exactly
// "Shortcuts", a text that begins with "running your automation", and a banner or alert subrole or
// an identifier containing "banner". Each false case spoils one of them: "Shortcuts app" is not
// the exact word, and "Still running your automation" has the phrase in the wrong place.
INSTANTIATE_TEST_SUITE_P(
    Banners, AutomationBanners,
    ::testing::Values(
        BannerCase{"banner", NC::bannerSubrole, {}, {"Shortcuts", running}, true},
        BannerCase{"alert", NC::alertSubrole, {}, {"Shortcuts", running}, true},
        BannerCase{"anyCase", NC::bannerSubrole, {}, {"SHORTCUTS", "running your automation"}, true},
        BannerCase{"textsInAnyOrder", NC::bannerSubrole, {}, {running, "Shortcuts"}, true},
        BannerCase{"bannerInTheIdentifier", {}, "com.apple.notification.Banner.7", {"Shortcuts", running}, true},
        BannerCase{"shortcutsAlone", NC::bannerSubrole, {}, {"Shortcuts", "Your shortcut finished"}, false},
        BannerCase{"runningWithoutTheWordShortcuts", NC::bannerSubrole, {}, {"Shortcuts app", running}, false},
        BannerCase{"runningInTheMiddle", NC::bannerSubrole, {}, {"Shortcuts", "Still running your automation"}, false},
        BannerCase{"notABanner", {}, {}, {"Shortcuts", running}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Notifications, EveryAutomationBannerGoesInOneCallAndOthersStay)
{
    // All three carry the running text, so only the application's name sets Mail apart. Both
    // Shortcuts banners must go in a single call, which leaves 1 of 3.
    for (const QString& app : {QStringLiteral("Shortcuts"), QStringLiteral("Mail"), QStringLiteral("Shortcuts")})
        center.showBanner({.texts = {app, running}});
    // The same texts as a banner that would be dismissed, but placed in the list, where they must
    // stay.
    center.add({.texts = {QStringLiteral("Shortcuts"), running}});
    center.open();
    CaptureAX::dismissAutomation();
    EXPECT_EQ(center.bannerCount(), 1);
    EXPECT_EQ(center.listCount(), 1) << "the list's window is no banner";
}

TEST_F(Notifications, BannersStayWithoutAccessibility)
{
    center.showBanner({.texts = {QStringLiteral("Shortcuts"), running}});
    // Withdrawn after the banner is up, and the journal is cleared after that, so any call
    // recorded later comes from dismissAutomation().
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility, false);
    sim.ax().clearJournal();
    CaptureAX::dismissAutomation();
    EXPECT_EQ(center.bannerCount(), 1);
    EXPECT_TRUE(sim.ax().journal().empty()) << "nothing is even asked";
}

TEST_F(Notifications, TheModulesTimerDismissesWhileTheSwitchIsOn)
{
    // Set before start(), so the module finds the switch on when it begins.
    Pref::set(CaptureKeys::notificationsDismiss, true);
    CaptureModule module;
    module.start();
    center.showBanner({.texts = {QStringLiteral("Shortcuts"), running}});
    // dismissAutomation() is not called here: one interval of the module's own timer has to bring
    // it about.
    advance(CaptureModule::dismissInterval);
    EXPECT_EQ(center.bannerCount(), 0);
    module.stop();
}

} // namespace
