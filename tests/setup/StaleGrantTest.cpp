// The recovery panel and the help links against the simulated privacy database and System
// Settings: a switch left on an older copy, fixed in the pane with minus and plus, and the
// relaunch that Screen Recording needs; an app connection turned on in the Automation pane.

#include "SetupFixture.h"

#include "platform/Privacy.h"
#include "platform/Process.h"
#include "setup/AccessInstructions.h"
#include "setup/AccessInstructionsView.h"
#include "setup/PermissionsView.h"
#include "setup/SetupButtonView.h"
#include "shell/DashboardView.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TileButton.h"

using namespace setuptest;

namespace {

using Service = plat::SimPrivacy::Service;

// Works with the live probes in place of the scripted ones, so the fixture's states, requested and
// held play no part. A test changes a permission by editing the simulated privacy database, and
// Center learns of it through a survey or when the app comes back to the front.
class StaleGrant : public SetupFixture {
protected:
    void SetUp() override
    {
        // startCenter() and not start(), which would install the scripted client.
        startCenter();
        center->setProbes(PermissionClient::live());
        center->navigate(Pages::permissions);
        auto* view = new DashboardView(*center);
        show(view, 1030);
        window->resize(1030, 776);
        testsupport::settle();
    }

    plat::SimPrivacy& privacy() { return plat::Sim::instance().privacy(); }
    plat::SimSystemSettings& systemSettings() { return plat::Sim::instance().systemSettings(); }

    // The person leaves System Settings and clicks into this app's window.
    void returnToTheApp()
    {
        // Coming to the front is what makes Center look again: the Accessibility and Finder tests
        // read the new state right after this, without a checkAccess call.
        plat::Sim::instance().workspace().bringToFront(plat::Workspace::shared().current());
        testsupport::settle();
    }

    // Must differ from SimPrivacy::currentPath(), since a switch that is on for this path must not
    // count as a grant for the running copy.
    const QString oldCopy = QStringLiteral("/Applications/Quorvantelis 1.3.app");
};

TEST_F(StaleGrant, AccessibilityLeftOnAnOlderCopyIsFixedInThePane)
{
    // The last argument is the switch, here on. The database is edited behind Center's back, so a
    // forced survey follows before the screen is used.
    privacy().addOtherCopy(Service::accessibility, oldCopy, true);
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    // Each press opens what the next one needs: the row leads to the guide, the help link to the
    // recovery panel, and that panel holds the button to System Settings. click() settles every
    // time, so the next lookup finds the new widgets. A fatal failure inside click() leaves only
    // click(), not the test.
    click(child<TileButton>(PermissionsView::rowName(PermissionKey::accessibility())));
    click(child<PlainButton>(AccessInstructionsView::helpName));
    ASSERT_NE(find<QWidget>(AccessInstructionsView::recoveryName), nullptr);

    click(child<SoftButton>(AccessInstructionsView::openSettingsName));
    // An ASSERT, because the next line dereferences the value.
    ASSERT_TRUE(systemSettings().shown().has_value());
    EXPECT_EQ(systemSettings().shown()->anchor, "Privacy_Accessibility");
    EXPECT_FALSE(plat::Workspace::shared().isActive()) << "System Settings is in front";
    // The pane shows the old copy's switch on; this copy is not listed.
    const auto listed = privacy().entries(Service::accessibility);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, oldCopy);
    EXPECT_TRUE(listed[0].on);

    // Minus on the old entry, plus with the copy shown in Finder, switch on.
    privacy().removeEntry(Service::accessibility, oldCopy);
    // Listing the copy and turning its switch on are two steps, as in the pane.
    privacy().addEntry(Service::accessibility, plat::SimPrivacy::currentPath());
    privacy().setEntry(Service::accessibility, plat::SimPrivacy::currentPath(), true);
    returnToTheApp();
    EXPECT_EQ(center->state(PermissionKey::accessibility()), PermissionState::granted);
    // Nothing here turned the help off; it closes by itself once the permission is granted.
    EXPECT_FALSE(center->accessHelp());
    EXPECT_NE(find<QWidget>(AccessInstructionsView::verifiedName), nullptr);
}

// Follows the same path as the Accessibility test up to the switch, then differs: the database
// already holds the grant, but the running process goes on reading missing until it is started
// again.
TEST_F(StaleGrant, ScreenRecordingTurnedOnInThePaneNeedsTheRelaunch)
{
    privacy().addOtherCopy(Service::screenRecording, oldCopy, true);
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    click(child<TileButton>(PermissionsView::rowName(PermissionKey::screen())));
    click(child<PlainButton>(AccessInstructionsView::helpName));
    click(child<SoftButton>(AccessInstructionsView::openSettingsName));
    EXPECT_EQ(systemSettings().shown()->anchor, "Privacy_ScreenCapture");

    privacy().addEntry(Service::screenRecording, plat::SimPrivacy::currentPath());
    privacy().setEntry(Service::screenRecording, plat::SimPrivacy::currentPath(), true);
    returnToTheApp();
    EXPECT_EQ(center->state(PermissionKey::screen()), PermissionState::missing) << "until this app starts again";

    // Queued before the click, because the dialog is raised and answered while the click is being
    // handled.
    plat::Sim::instance().dialogs().answerNext("Quit & Reopen");
    click(child<SoftButton>(AccessInstructionsView::reopenName));
    // The start is only recorded, not carried out. Its arguments carry this process's id, so the
    // new process can tell which one it follows.
    ASSERT_EQ(plat::Process::simulatedStarts().size(), 1);
    EXPECT_EQ(plat::Process::simulatedStarts()[0],
              (QStringList{"--reopen-after-setup", QString::number(plat::Process::pid())}));
    // The guide is saved for the new process, which finds the grant in effect.
    EXPECT_TRUE(Pref::defaults().contains("permissions.guide"));
    // Stands in for the new process. The Center object stays the same, so it has to be told to
    // check again before its state can change.
    plat::Sim::instance().relaunch();
    center->recheckPermissions();
    testsupport::settle();
    EXPECT_EQ(center->state(PermissionKey::screen()), PermissionState::granted);
}

// Screen Recording allowed at the system's prompt, or Input Monitoring switched back on in the pane
// after a refusal: either applies to a new process only, so the guide's main button relaunches.
class GrantForTheNextStart : public StaleGrant, public ::testing::WithParamInterface<bool> {};

// The parameter picks the route. With false, Screen Recording is allowed at the system's prompt;
// with true, Input Monitoring is refused first and then switched on in the pane. Both routes must
// end at the same button.
TEST_P(GrantForTheNextStart, MakesQuitAndReopenTheMainButton)
{
    const bool refusedFirst = GetParam();
    const PermissionKey key = refusedFirst ? PermissionKey::input() : PermissionKey::screen();
    const Service service = refusedFirst ? Service::inputMonitoring : Service::screenRecording;
    if (refusedFirst) {
        privacy().deny(service);
        // The refusal is in place before this simulated start, so the process reads denied from
        // its beginning.
        plat::Sim::instance().relaunch();
    }
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    click(child<TileButton>(PermissionsView::rowName(key)));
    auto* request = child<SetupButtonView>(AccessInstructionsView::requestName);
    ASSERT_NE(request, nullptr);
    // Sets the starting point: without it, a button that always offered the relaunch would pass
    // the check further down.
    EXPECT_NE(request->text(), AccessInstructions::reopenTitle) << "nothing is granted yet";
    if (refusedFirst) {
        EXPECT_NE(find<QWidget>(AccessInstructionsView::deniedName), nullptr);
        privacy().setEntry(service, plat::SimPrivacy::currentPath(), true);
        returnToTheApp();
        center->checkAccess(Center::Survey::whenDue); // the app's maintenance timer
        testsupport::settle();
    } else {
        // The answer has to be set before the click that brings up the prompt.
        privacy().setPromptAnswer(QStringLiteral("screen"), plat::SimPrivacy::PromptAnswer::allow);
        click(request);
        // First waits for the privacy checks still running, then settles so that their results
        // reach Center and the view.
        plat::Privacy::waitForChecks();
        testsupport::settle();
    }
    // The state reads the same as before the grant, so the button's new title can't come from the
    // state alone. The guide has to notice separately that a grant is waiting for the next start.
    EXPECT_EQ(center->state(key), refusedFirst ? PermissionState::denied : PermissionState::missing)
        << "not yet for this process";
    // Looked up again because the panel may have been rebuilt since, which would leave the earlier
    // pointer dangling.
    request = child<SetupButtonView>(AccessInstructionsView::requestName);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->text(), "Quit & Reopen…");
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::deniedName), nullptr) << "the switch is on now";
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::waitingName), nullptr) << "macOS has answered";

    plat::Sim::instance().dialogs().answerNext("Quit & Reopen");
    click(request);
    ASSERT_EQ(plat::Process::simulatedStarts().size(), 1);
    EXPECT_EQ(plat::Process::simulatedStarts()[0],
              (QStringList{"--reopen-after-setup", QString::number(plat::Process::pid())}));
    EXPECT_TRUE(Pref::defaults().contains("permissions.guide"));
}

// The parameter's value becomes the end of the test's name, so false runs as
// ScreenAllowedAtThePrompt and true as InputSwitchedBackOn.
INSTANTIATE_TEST_SUITE_P(Permissions, GrantForTheNextStart, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "InputSwitchedBackOn" : "ScreenAllowedAtThePrompt";
});

TEST_F(StaleGrant, ASettingsLinkFallsBackToThePrivacyPane)
{
    // The refusal is registered before the click that follows the link. System Settings must still
    // come up, through another address than the refused one.
    plat::Sim::instance().workspace().refuseURLs("x-apple.systempreferences:com.apple.preference.security?");
    privacy().deny(Service::inputMonitoring);
    plat::Sim::instance().relaunch();
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    click(child<TileButton>(PermissionsView::rowName(PermissionKey::input())));
    // For a denied permission the button that otherwise makes the request opens the settings
    // instead, since macOS does not ask again after a refusal.
    auto* open = child<SetupButtonView>(AccessInstructionsView::requestName);
    EXPECT_EQ(open->text(), "Open System Settings");
    click(open);
    ASSERT_TRUE(systemSettings().shown().has_value());
    EXPECT_EQ(systemSettings().shown()->anchor, "");
}

TEST_F(StaleGrant, AnAppConnectionTurnedOnInTheAutomationPane)
{
    auto& workspace = plat::Sim::instance().workspace();
    // Finder has to be installed and running, so that its connection can read denied and not one
    // of the states for an app that is absent or closed.
    workspace.install("com.apple.finder", "Finder");
    workspace.launch("com.apple.finder", "Finder");
    privacy().setAutomation("com.apple.finder", plat::SimPrivacy::Automation::denied);
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    ASSERT_EQ(center->state(PermissionKey::finder()), PermissionState::denied);
    // The Finder row belongs to the app connections, so these are opened before the row is
    // clicked.
    center->setConnections(true);
    testsupport::settle();
    click(child<TileButton>(PermissionsView::rowName(PermissionKey::finder())));
    click(child<PlainButton>(AccessInstructionsView::helpName));
    // No relaunch is offered for an app connection; further down the grant takes effect in the
    // running process.
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::reopenName), nullptr);
    click(child<SoftButton>(AccessInstructionsView::openSettingsName));
    EXPECT_EQ(systemSettings().shown()->anchor, "Privacy_Automation");
    // Each pair is an app and its switch: Finder is listed once, with the switch off.
    EXPECT_EQ(privacy().automationTargets(), (std::vector<std::pair<QString, bool>>{{"com.apple.finder", false}}));

    privacy().setAutomation("com.apple.finder", plat::SimPrivacy::Automation::granted);
    returnToTheApp();
    EXPECT_EQ(center->state(PermissionKey::finder()), PermissionState::granted);
    EXPECT_NE(find<QWidget>(AccessInstructionsView::verifiedName), nullptr);
}

} // namespace
