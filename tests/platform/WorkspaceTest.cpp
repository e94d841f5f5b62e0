/*
 * Drives the simulated desktop: sim() plays the user and the other apps, and Workspace::shared()
 * shows what this app sees of it. Requests made by a program take effect only after a delay, so
 * tests call Clock::advance before checking them, while what sim() does itself is relied on at
 * once. The pasteboard's change count and the mapping of Mac paths to local folders are checked as
 * well.
 */
#include "platform/Workspace.h"
#include "platform/Bundle.h"
#include "platform/Clock.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/Sim.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using plat::Clock;
using plat::Workspace;

namespace {

plat::SimWorkspace& sim()
{
    return plat::Sim::instance().workspace();
}

TEST(Workspace, BareMacRunsOnlyThisAppInFront)
{
    const auto apps = Workspace::shared().runningApplications();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_TRUE(apps[0].isCurrent());
    EXPECT_TRUE(Workspace::shared().isActive());
    EXPECT_EQ(Workspace::shared().current().pid(), qint64(::getpid()));
}

TEST(Workspace, ProgramRequestsLandAMomentLater)
{
    const auto safari = sim().launch("com.apple.Safari", "Safari");
    safari.activate();
    // Still false: the request is only waiting at this point. It takes effect once the clock has
    // moved by requestDelay, and this app then loses the front.
    EXPECT_FALSE(safari.isActive());
    Clock::advance(plat::SimWorkspace::requestDelay);
    EXPECT_TRUE(safari.isActive());
    EXPECT_FALSE(Workspace::shared().isActive());
}

TEST(Workspace, HidingThisAppBringsThePreviousAppForward)
{
    const auto finder = sim().launch("com.apple.finder", "Finder");
    sim().bringToFront(finder);
    // The order matters. Finder is brought forward first and this app after it, which makes Finder
    // the previous app that hiding falls back to.
    sim().bringToFront(Workspace::shared().current());
    std::vector<QString> activated;
    QObject context; // ends the connection with the test
    QObject::connect(&Workspace::shared(), &Workspace::didActivate, &context,
                     [&](const plat::RunningApp& app) { activated.push_back(app.bundleIdentifier()); });
    Workspace::shared().hideSelf();
    Clock::advance(1);
    EXPECT_TRUE(finder.isActive());
    EXPECT_TRUE(Workspace::shared().current().isHidden());
    // The list must hold exactly one entry, so a repeated signal or one for another app would fail
    // too.
    EXPECT_EQ(activated, std::vector<QString>{"com.apple.finder"});
}

TEST(Workspace, TerminatedAppKeepsItsHandleButNeverComesBack)
{
    const auto mail = sim().launch("com.apple.mail", "Mail");
    sim().bringToFront(mail);
    sim().terminate(mail);
    EXPECT_TRUE(mail.isTerminated());
    EXPECT_FALSE(mail.isActive());
    // The handle still answers for the ended app, but activating it has no effect, and looking the
    // app up by its identifier finds nothing.
    EXPECT_EQ(mail.localizedName(), "Mail");
    mail.activate();
    Clock::advance(1);
    EXPECT_FALSE(mail.isActive());
    EXPECT_FALSE(Workspace::shared().running("com.apple.mail").has_value());
}

TEST(Workspace, AccessoryAppsAreNeverFrontmost)
{
    const auto helper = sim().launch("com.example.helper", "Helper", plat::ActivationPolicy::accessory);
    // The request names an accessory app, so the front must stay with this app.
    sim().bringToFront(helper);
    EXPECT_TRUE(Workspace::shared().isActive());
}

TEST(Workspace, OnlyAnotherRunningRegularAppIsOneTheToolsActOn)
{
    const auto safari = sim().launch("com.apple.Safari", "Safari");
    const auto helper = sim().launch("com.example.Helper", "Helper", plat::ActivationPolicy::accessory);
    const auto agent = sim().launch("com.example.Agent", "Agent", plat::ActivationPolicy::prohibited);
    // Notes is launched like Safari and then ended, so having ended is what rules it out. The
    // helper and the agent are ruled out by their policy while still running.
    const auto notes = sim().launch("com.apple.Notes", "Notes");
    sim().terminate(notes);
    EXPECT_TRUE(safari.isOtherRegularApp());
    EXPECT_FALSE(helper.isOtherRegularApp());
    EXPECT_FALSE(agent.isOtherRegularApp());
    EXPECT_FALSE(notes.isOtherRegularApp());
    // A default-constructed handle stands for no app and must answer false.
    EXPECT_FALSE(plat::RunningApp().isOtherRegularApp());
    // This app counts not even with a Dock icon.
    ASSERT_TRUE(Workspace::shared().setActivationPolicy(plat::ActivationPolicy::regular));
    // The change of policy is accepted at once but checked only after the delay, like the other
    // requests.
    Clock::advance(plat::SimWorkspace::requestDelay);
    EXPECT_EQ(Workspace::shared().activationPolicy(), plat::ActivationPolicy::regular);
    EXPECT_FALSE(Workspace::shared().current().isOtherRegularApp());
}

TEST(Pasteboard, EveryWriteMovesTheChangeCountByOne)
{
    auto& board = plat::Pasteboard::general();
    // Counts are compared with this starting value, because the board is shared and may already
    // have been written to.
    const qint64 start = board.changeCount();
    board.setString("one");
    EXPECT_EQ(board.changeCount(), start + 1);
    // Clearing counts as a write too, and it returns the new count.
    EXPECT_EQ(board.clearContents(), start + 2);
    board.copyFromAnotherApp("two");
    EXPECT_EQ(board.changeCount(), start + 3);
    EXPECT_EQ(board.string(), "two");
    board.setWritesFail(true);
    EXPECT_FALSE(board.setString("three"));
    // The failed write must not move the count, or a reader watching it would look for content
    // that never arrived.
    EXPECT_EQ(board.changeCount(), start + 3);
}

} // namespace

namespace {

TEST(Workspace, InstalledApplicationsAreRealBundlesInTheSimulatedApplicationsFolder)
{
    auto& workspace = plat::Sim::instance().workspace();
    const QString macPath = workspace.install(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
    EXPECT_EQ(macPath, "/Applications/Safari.app");
    // The Mac path is a name inside the simulation, while local() gives the real folder on this
    // machine where the bundle can be opened.
    const QString local = plat::Paths::local(macPath);
    EXPECT_EQ(local, plat::Paths::applications() + "/Safari.app");
    EXPECT_EQ(plat::Bundle::identifier(local), "com.apple.Safari");
    EXPECT_TRUE(QFileInfo(local + "/Contents/MacOS/Safari").isExecutable());
    // Paths outside the simulated Mac's own folders are this machine's.
    EXPECT_EQ(plat::Paths::local("/tmp/x"), "/tmp/x");
    // The path begins with the same letters as /Applications but is another folder, so the match
    // must end at a whole path component.
    EXPECT_EQ(plat::Paths::local("/ApplicationsOther"), "/ApplicationsOther");
}

} // namespace
