/*
 * Exercises the delegate from launch to quit on a simulated platform: window and Dock behaviour,
 * menus, title marks, note links, scripted tool runs and failed saves. Most tests store
 * preferences or prepare the simulator, then call launch(), which builds the center and the
 * delegate and runs the first turn. Results are read back from the simulator's logs, the
 * preferences and the center. Effects put off to the next turn appear only after the clock is
 * advanced, and permission answers are awaited with settle().
 */
#include "app/Center.h"
#include "app/PerformCommand.h"
#include "app/Pref.h"
#include "app/QuorvaDelegate.h"
#include "input/BindingCenter.h"
#include "input/InputRouter.h"
#include "platform/Application.h"
#include "platform/AudioSystem.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/Sim.h"
#include "shell/QuickPanelPopoverView.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "utilities/ToolsModule.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Shared by the note link tests, which put it in the link ahead of the final number.
const QString store = QStringLiteral("6F1C4E2A-0B3D-4C5E-8F90-1A2B3C4D5E6F");

// Launching is left to each test instead of SetUp, so that settings, running applications and
// permissions can be in place before the delegate starts.
class Delegate : public ::testing::Test {
protected:
    // The default arguments hold just the program name, which makes a normal launch with a window.
    void launch(QStringList arguments = {QStringLiteral("quorvantelis")})
    {
        center = std::make_unique<Center>();
        delegate = std::make_unique<QuorvaDelegate>(*center);
        delegate->didFinishLaunching(arguments);
        plat::Clock::advance(0);
    }

    // A window that exists but is hidden does not count as shown.
    bool windowShown() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("mainWindow") && widget->isVisible())
                return true;
        return false;
    }

    // Plain std::string values let the matchers compare and print the titles; a separator appears
    // as "-".
    std::vector<std::string> titles(const plat::MenuModel& menu) const
    {
        std::vector<std::string> result;
        for (const QString& title : menu.titles())
            result.push_back(title.toStdString());
        return result;
    }

    void TearDown() override
    {
        // The delegate goes first because it was built on the center.
        delegate.reset();
        center.reset();
    }

    std::unique_ptr<Center> center;
    std::unique_ptr<QuorvaDelegate> delegate;
    // The simulator exists apart from the delegate, so applications can be started before
    // launch().
    plat::SimWorkspace& workspace = plat::Sim::instance().workspace();
};

TEST_F(Delegate, BackgroundLaunchShowsNoWindowAndStaysOutOfTheDock)
{
    // The entry has 60 seconds left, so if it is not run, that is due to the background launch and
    // not to its age.
    Pref::defaults().set(
        "permissions.resume",
        QVariantMap{{"id", "capture.text"}, {"choice", ""}, {"expires", plat::Clock::now().addSecs(60)}});
    // The option has to be found even when another one stands before it.
    launch({"quorvantelis", "--other", "--background"});
    EXPECT_FALSE(windowShown());
    EXPECT_EQ(plat::Workspace::shared().activationPolicy(), plat::ActivationPolicy::accessory);
    EXPECT_FALSE(Pref::defaults().contains("permissions.resume")); // read and dropped, not run
    EXPECT_FALSE(center->pendingAccess().has_value());
}

TEST_F(Delegate, LoginItemLaunchCountsAsBackground)
{
    // No argument asks for the background here; the flag of the process alone has to do it.
    plat::Process::setLaunchedAsLoginItem(true);
    launch();
    EXPECT_TRUE(delegate->isBackgroundLaunch());
    EXPECT_FALSE(windowShown());
}

TEST_F(Delegate, NormalLaunchWithoutDockIconStillShowsTheWindow)
{
    // Hiding the Dock icon changes the activation policy, but must not turn a normal launch into a
    // background one.
    Pref::set("dock.show", false);
    launch();
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(plat::Workspace::shared().activationPolicy(), plat::ActivationPolicy::accessory);
    ASSERT_NE(delegate->statusItem(), nullptr);
    EXPECT_EQ(delegate->statusItem()->toolTip(), "Quorvantelis · Control Center\nRight-click for all tools");
}

TEST_F(Delegate, TheAppsArePermissionCheckedOnceTheWindowHasDrawnItsFirstFrame)
{
    plat::SimPrivacy& privacy = plat::Sim::instance().privacy();
    const PermissionKey finder = PermissionKey::finder();
    // Finder is running and already granted, so the check has a definite answer that the loop
    // below can wait for.
    workspace.launch(finder.bundleIdentifier(), finder.title());
    privacy.setAutomation(finder.bundleIdentifier(), plat::SimPrivacy::Automation::granted);
    // Counts the checks made before the launch; the first paint must still find this number.
    const size_t before = privacy.checkThreads().size();
    // What the window's first paint finds asked.
    std::optional<size_t> askedAtFirstPaint;
    // Installed on the application, the filter sees the events of all its widgets and picks out
    // the first paint of the main window.
    struct FirstPaint : QObject {
        std::function<void()> seen;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::Paint && widget && widget->objectName() == QLatin1String("mainWindow") && seen)
                std::exchange(seen, {})();
            // Returning false passes the event on, so the window paints as usual.
            return false;
        }
    } watch;
    watch.seen = [&] { askedAtFirstPaint = privacy.checkThreads().size(); };
    // Goes in before launch(), or the first paint could be missed.
    qApp->installEventFilter(&watch);
    launch();
    ASSERT_TRUE(windowShown());
    // Waits for at most 100 turns, so a check that never comes ends in a failed expectation below
    // and not in a hang. Processing events allows the paint, and settling lets the answer arrive.
    for (int turn = 0; turn < 100 && center->state(finder) != PermissionState::granted; ++turn) {
        QApplication::processEvents();
        testsupport::settle();
    }
    qApp->removeEventFilter(&watch);
    // Stops if no paint of the window was seen, since the value is read next.
    ASSERT_TRUE(askedAtFirstPaint.has_value());
    EXPECT_EQ(*askedAtFirstPaint, before);
    EXPECT_EQ(center->state(finder), PermissionState::granted);
}

TEST_F(Delegate, StatusMenuListsPinsThenEveryGroup)
{
    Pref::set("pinned", QStringList{"tools.awake", "capture.text"});
    launch();
    const plat::MenuModel menu = delegate->statusMenu();
    // Context actions is listed although it is not pinned, ahead of the two pins in their stored
    // order. The capture tool lacks its permission and so carries the set-up suffix.
    EXPECT_THAT(titles(menu), ElementsAre("Open Quorvantelis", "-", "Context actions", "Keep awake",
                                          "Capture text  ·  Set up…", "-", "All tools", "Pause input rules",
                                          "Permissions…", "Settings…", "Simulated Mac", "-", "Quit Quorvantelis"));
    const plat::MenuItem* all = menu.find(QStringLiteral("All tools"));
    ASSERT_TRUE(all && all->submenu);
    std::vector<std::string> groups;
    // The expected titles come from the same group list the application uses, so adding a group
    // does not break the test, while leaving one out of the menu does.
    for (Group group : Groups::allCases())
        groups.push_back(Groups::title(group).toStdString());
    EXPECT_THAT(titles(*all->submenu), ElementsAreArray(groups));
    const plat::MenuItem* audio = menu.find({"All tools", "Audio"});
    ASSERT_TRUE(audio && audio->submenu);
    EXPECT_EQ(titles(*audio->submenu)[0], "Audio settings…");
    EXPECT_EQ(titles(*audio->submenu)[1], "-");
    // Skips separators and the row that stands for the group itself, whose object is "Audio". What
    // remains must be known features, and none of them a choice or a field.
    for (const plat::MenuItem& item : audio->submenu->items())
        if (!item.separator && item.representedObject.isValid() && item.representedObject.toString() != "Audio") {
            const auto entry = center->feature(item.representedObject.toString());
            ASSERT_TRUE(entry);
            EXPECT_FALSE(entry->kind.is(Feature::Kind::Case::choice) || entry->kind.is(Feature::Kind::Case::field));
        }
}

TEST_F(Delegate, PinnedStudioActionsStaysAtItsPinnedPlace)
{
    // Once pinned, the actions row takes its place among the pins and is not added at the front as
    // well, so it appears exactly once.
    Pref::set("pinned", QStringList{"tools.awake", "studio.actions"});
    launch();
    EXPECT_THAT(titles(delegate->statusMenu()), ElementsAre("Open Quorvantelis", "-", "Keep awake", "Context actions",
                                                            "-", "All tools", "Pause input rules", "Permissions…",
                                                            "Settings…", "Simulated Mac", "-", "Quit Quorvantelis"));
}

TEST_F(Delegate, CustomItemsFollowTheFrontmostApplication)
{
    // The last field lists application names separated by commas and compared without regard to
    // case, so "MAIL" matches Mail. An empty list matches any application.
    Pref::set("custom.items", CustomItem::encode({{"custom.A", "Clean up", std::nullopt, "safari, MAIL"},
                                                  {"custom.B", "Everywhere", std::nullopt, ""}}));
    Pref::set("pinned", QStringList{"custom.A", "custom.B"});
    launch();
    // Builds the menu anew on each call, so each reading sees the application in front at that
    // moment.
    auto listed = [this] { return titles(delegate->statusMenu()); };
    EXPECT_THAT(listed(), ::testing::Not(::testing::Contains("Clean up")));
    EXPECT_THAT(listed(), ::testing::Contains("Everywhere"));
    workspace.bringToFront(workspace.launch("com.apple.mail", "Mail"));
    EXPECT_THAT(listed(), ::testing::Contains("Clean up"));
    // The Dock menu does not filter.
    EXPECT_THAT(titles(plat::Application::shared().dockMenu()), ::testing::Contains("Clean up"));
}

TEST_F(Delegate, LockedToolLooksLockedAndGoesThroughTheGate)
{
    Pref::set("pinned", QStringList{"window.fill"});
    launch();
    const plat::MenuModel menu = delegate->statusMenu();
    // Found by its feature identifier because the title carries a suffix. The pointer leads into
    // menu, which therefore has to stay alive while it is used.
    const plat::MenuItem* fill = nullptr;
    for (const auto& item : menu.items())
        if (item.representedObject == QVariant("window.fill"))
            fill = &item;
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->symbol, "lock.fill");
    EXPECT_TRUE(fill->symbolTintRed);
    EXPECT_EQ(fill->toolTip, "Requires Accessibility");
    EXPECT_TRUE(fill->title.endsWith("  ·  Set up…"));

    // Calls the row's action as choosing it would; a locked tool then has to ask for access
    // instead of running.
    fill->action(*fill);
    EXPECT_FALSE(center->pendingAccess().has_value()); // on the next turn, after the menu closed
    plat::Clock::advance(0);
    ASSERT_TRUE(center->pendingAccess().has_value());
    EXPECT_EQ(center->pendingAccess()->feature.id, "window.fill");
}

TEST_F(Delegate, ShortcutShowsAfterTheTitle)
{
    Pref::set("pinned", QStringList{"tools.awake"});
    launch();
    // Key code 0 is the A key. The shortcut is printed with control before command, whatever the
    // order they are combined in here.
    ASSERT_TRUE(center->bindings().assign(Chord{0, Chord::command | Chord::control}, "tools.awake"));
    // Index 3 follows the open row, the separator and the context actions.
    EXPECT_EQ(titles(delegate->statusMenu())[3], "Keep awake   ⌃⌘A");
}

TEST_F(Delegate, DockMenuWithoutPins)
{
    // The empty list is stored explicitly, so the result does not depend on any default pins. The
    // menu still begins with its separator.
    Pref::set("pinned", QStringList{});
    launch();
    EXPECT_THAT(titles(plat::Application::shared().dockMenu()), ElementsAre("-", "Permissions…", "Settings…"));
}

// One row of the table: the settings and mute states to apply, and the exact text expected after
// the status item's icon, leading spaces included.
struct MarkCase {
    const char* name;
    bool awake;
    const char* indicator;
    bool outputMuted;
    bool inputMuted;
    const char* marks;
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs neither a center nor a delegate, since stateMarks() is called on the class and reads just
// the settings and the devices.
class TitleMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(TitleMarks, FollowTheSettingsAndTheDevices)
{
    const MarkCase& c = GetParam();
    using namespace plat::AudioSystem;
    Pref::set("tools.awake", c.awake);
    Pref::set("audio.indicator", QString(c.indicator));
    auto& audio = plat::Sim::instance().audio();
    // Both devices are set in each case, so a mark taken from the wrong one shows up. In
    // microphone_live the output is muted and the input is not, and the expected mark is the live
    // dot.
    audio.device(audio.defaultOutput())->muted = c.outputMuted;
    audio.device(audio.defaultInput())->muted = c.inputMuted;
    EXPECT_EQ(QuorvaDelegate::stateMarks().toStdString(), c.marks);
}

// Each mark brings its own leading space, and the cup comes before the sound mark, as in " ☕︎ ×".
// In the first row both devices are muted, yet nothing shows because the indicator is off.
INSTANTIATE_TEST_SUITE_P(
    Table, TitleMarks,
    ::testing::Values(MarkCase{"nothing", false, "Off", true, true, ""},
                      MarkCase{"awake_and_output_muted", true, "Output muted", true, false, " ☕︎ ×"},
                      MarkCase{"output_muted_but_audible", false, "Output muted", false, false, ""},
                      MarkCase{"output_audible", false, "Output audible", false, true, " ●"},
                      MarkCase{"microphone_live", false, "Microphone live", true, false, " ●"},
                      MarkCase{"microphone_live_but_muted", false, "Microphone live", false, true, ""},
                      MarkCase{"microphone_muted", false, "Microphone muted", false, true, " ×"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Delegate, DeviceWithoutMuteShowsNoSoundMark)
{
    Pref::set("audio.indicator", QStringLiteral("Output muted"));
    plat::Sim::instance().audio().setDefaultOutput(999); // a device that cannot be read
    // A mute state that cannot be read must not be taken as muted.
    EXPECT_EQ(QuorvaDelegate::stateMarks(), "");
}

TEST_F(Delegate, MaintenanceTimerRedrawsOnlyWhileTheIndicatorIsOn)
{
    launch();
    auto& audio = plat::Sim::instance().audio();
    audio.device(audio.defaultOutput())->muted = true;
    // The output is muted, but with the indicator off two seconds of timer time must leave the
    // title empty.
    plat::Clock::advance(2);
    EXPECT_EQ(delegate->statusItem()->title(), "");
    Pref::set("audio.indicator", QStringLiteral("Output muted"));
    // Changing the setting redraws at once, without the clock being advanced.
    EXPECT_EQ(delegate->statusItem()->title(), " ×");
    audio.device(audio.defaultOutput())->muted = false;
    // Unmuting the device is checked after the same two seconds, by which time the mark has to be
    // gone.
    plat::Clock::advance(2);
    EXPECT_EQ(delegate->statusItem()->title(), "");
}

TEST_F(Delegate, NoteLinkOpensAtOnceWhenNotesMayBeAsked)
{
    launch();
    workspace.launch("com.apple.Notes", "Notes");
    // With Notes running and permission granted, nothing has to be asked, so the script goes out
    // and no prompt is left.
    plat::Sim::instance().privacy().setAutomation("com.apple.Notes", plat::SimPrivacy::Automation::granted);
    delegate->openUrls({"quorvantelis://note/" + store + "/3"});
    testsupport::settle();
    ASSERT_EQ(plat::Sim::instance().appleScript().sent().size(), 1);
    EXPECT_FALSE(center->pendingAccess().has_value());
}

TEST_F(Delegate, NoteLinkWaitsAsOpenNoteAndReplacesAnEarlierPrompt)
{
    launch();
    // A locked tool leaves a waiting prompt, which the link has to replace.
    center->perform("window.fill");
    ASSERT_TRUE(center->pendingAccess().has_value());
    // The link differs from the next one just in the case of its scheme, and that is enough for it
    // to be dropped and the earlier prompt to stay.
    delegate->openUrls({"QUORVANTELIS://note/" + store + "/3"});
    EXPECT_EQ(center->pendingAccess()->feature.id, "window.fill"); // malformed: ignored
    delegate->openUrls({"quorvantelis://note/" + store + "/3"});
    testsupport::settle();
    ASSERT_TRUE(center->pendingAccess().has_value());
    EXPECT_EQ(center->pendingAccess()->title, "Open note");
}

TEST_F(Delegate, PerformToolRunsRunnableToolsOnly)
{
    launch();
    // The reply comes before the tool has run: it says true while the setting is still off, and
    // the next turn switches it on.
    auto reply = PerformCommand::perform(*center, QJsonValue("tools.awake"));
    EXPECT_EQ(reply.result, true);
    EXPECT_FALSE(Pref::defaults().boolean("tools.awake"));
    plat::Clock::advance(0);
    EXPECT_TRUE(Pref::defaults().boolean("tools.awake"));

    // This identifier belongs to a setting that holds a value, so it is refused with the same
    // error as a name that does not exist.
    reply = PerformCommand::perform(*center, QJsonValue("tools.duration"));
    EXPECT_EQ(reply.result, false);
    EXPECT_EQ(reply.errorNumber, PerformCommand::coercionError);
    reply = PerformCommand::perform(*center, QJsonValue("no.such.tool"));
    EXPECT_EQ(reply.errorNumber, PerformCommand::coercionError);
    // An argument that is not a string gives no result and no error number, unlike an unknown
    // name, which gives the coercion error.
    reply = PerformCommand::perform(*center, QJsonValue(QJsonArray{"tools.awake"}));
    EXPECT_FALSE(reply.result.has_value());
    EXPECT_EQ(reply.errorNumber, 0);
}

// A preferences folder that takes no files: a regular file stands where it should be.
void blockPreferences()
{
    // Closing the file at the end of the scope leaves it on disk, and no file can be created
    // beneath a path that is not a directory. A failed ASSERT here ends just this helper, not the
    // calling test.
    QFile blocker(testsupport::FreshWorld::home() + QStringLiteral("/Preferences"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

// Lists the alerts in the order they were shown, so comparing with a list of one also proves that
// no second alert came up.
std::vector<QString> alertTitles()
{
    std::vector<QString> titles;
    for (const auto& shown : plat::Sim::instance().dialogs().shown())
        titles.push_back(shown.alert.messageText);
    return titles;
}

TEST_F(Delegate, SettingsThatCannotBeSavedAreToldOncePlainly)
{
    // Blocked before the launch, so that no save can succeed first.
    blockPreferences();
    launch();
    Pref::set("menu.classic", true);
    plat::Clock::advance(0);
    // A second change makes a second failing save, for which no further alert may appear.
    Pref::set("menu.classic", false);
    plat::Clock::advance(0);
    EXPECT_EQ(alertTitles(), std::vector<QString>{Center::saveFailureTitle});
    EXPECT_TRUE(plat::Sim::instance().dialogs().shown().front().alert.informativeText.contains(
        testsupport::FreshWorld::home() + QStringLiteral("/Preferences")));
}

TEST_F(Delegate, ASettingTooLargeToStoreIsToldAndTheOthersStay)
{
    launch();
    Pref::set("menu.classic", true);
    // The value alone is as large as the whole file may be, so it cannot fit together with its key
    // and the other settings.
    Pref::set("big", QByteArray(plat::Defaults::maxFileSize, 'x'));
    plat::Clock::advance(0);
    EXPECT_FALSE(Pref::defaults().isStored("big"));
    EXPECT_TRUE(Pref::defaults().boolean("menu.classic"));
    ASSERT_EQ(alertTitles(), std::vector<QString>{Center::saveFailureTitle});
    // The alert names the key in quotation marks, so the user can tell which setting was lost.
    EXPECT_TRUE(plat::Sim::instance().dialogs().shown().front().alert.informativeText.contains("“big”"));
}

TEST_F(Delegate, PerformToolDoesNotReportAToggleItCannotSaveAsDone)
{
    blockPreferences();
    launch();
    // The failure has to be known before replying, although a toggle that can be saved is switched
    // just on the next turn.
    const auto reply = PerformCommand::perform(*center, QJsonValue("tools.awake"));
    EXPECT_EQ(reply.result, false);
    EXPECT_EQ(reply.errorNumber, PerformCommand::writePermissionError);
    EXPECT_FALSE(reply.errorMessage.isEmpty());
    // Gives a wrongly queued toggle its chance to run before the setting is checked.
    plat::Clock::advance(0);
    EXPECT_FALSE(Pref::defaults().boolean("tools.awake")); // not flipped behind the script's back
    EXPECT_EQ(alertTitles(), std::vector<QString>{Center::saveFailureTitle});
    // Actions store nothing and still run.
    EXPECT_EQ(PerformCommand::perform(*center, QJsonValue("ui.open")).result, true);
}

TEST_F(Delegate, QuittingStopsTheModules)
{
    launch();
    // Makes sure all nine modules were registered, so that the quit has something to stop.
    ASSERT_TRUE(center->router().modules.size() == 9);
    plat::Application::shared().terminate();
    // Read after the quit, so changes made while shutting down do not count; a surviving observer
    // would raise it on the next setting change.
    const int revision = center->revision();
    Pref::set("menu.classic", true);
    EXPECT_EQ(center->revision(), revision); // the settings observer is gone
}

TEST_F(Delegate, ActivationPolicyFollowsTheWindow)
{
    launch();
    using plat::ActivationPolicy;
    EXPECT_EQ(plat::Workspace::shared().activationPolicy(), ActivationPolicy::regular);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("mainWindow"))
            widget->close();
    // Without its window the application leaves the Dock, even though the Dock icon is still
    // allowed.
    EXPECT_EQ(plat::Workspace::shared().activationPolicy(), ActivationPolicy::accessory);
    // The window alone is not enough: with the icon turned off, showing it keeps the accessory
    // policy, and turning the icon on again brings back the regular one.
    Pref::set("dock.show", false);
    delegate->show();
    EXPECT_EQ(plat::Workspace::shared().activationPolicy(), ActivationPolicy::accessory);
    Pref::set("dock.show", true);
    delegate->show();
    EXPECT_EQ(plat::Workspace::shared().activationPolicy(), ActivationPolicy::regular);
}

TEST_F(Delegate, ClosingTheWindowDropsTheWaitingPromptAndTheRecording)
{
    launch();
    center->perform("window.fill");
    ASSERT_TRUE(center->pendingAccess().has_value());
    // Starts a recording for the tool, so that closing the window has both a prompt and a
    // recording to drop.
    center->listen("tools.awake");
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("mainWindow"))
            widget->close();
    EXPECT_FALSE(center->pendingAccess().has_value());
    EXPECT_FALSE(center->recording().has_value());
}

// Unlike windowShown(), this also finds a window that is closed or minimized. It returns null when
// none has been created.
QWidget* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("mainWindow"))
            return widget;
    return nullptr;
}

TEST_F(Delegate, ClosingTheWindowDuringTheWelcomeGoesToTheOverview)
{
    launch();
    center->navigate("Audio");
    mainWindow()->close();
    EXPECT_EQ(center->page(), "Audio") << "closing in any other state keeps the page";

    // The first close hid the window, so it has to be shown again before it can be closed a second
    // time.
    delegate->show();
    center->navigate("Permissions");
    center->setWelcome(true);
    mainWindow()->close();
    // The last page was Permissions, so Overview can come just from closing during the welcome,
    // which also ends it.
    EXPECT_EQ(center->page(), "Overview");
    EXPECT_FALSE(center->welcome());
}

TEST_F(Delegate, ShowingTheWindowClosesTheQuickPanel)
{
    launch({"quorvantelis", "--background"});
    delegate->statusItem()->simulateClick(plat::StatusItem::Click::left);
    plat::Clock::advance(0);
    ASSERT_TRUE(delegate->popover() && delegate->popover()->isVisible());
    delegate->show();
    // Accepts both ways of being closed: the popover may be gone or merely hidden.
    EXPECT_FALSE(delegate->popover() && delegate->popover()->isVisible());
    EXPECT_TRUE(windowShown());
}

TEST_F(Delegate, DeminiaturizingWhileHiddenKeepsTheAppOutOfTheDock)
{
    using plat::ActivationPolicy;
    launch();
    QWidget* window = mainWindow();
    window->showMinimized();
    EXPECT_EQ(plat::Workspace::shared().activationPolicy(), ActivationPolicy::accessory);
    // Hides the whole application while its window is minimized, so restoring the window must not
    // bring the Dock icon back.
    plat::Workspace::shared().current().hide();
    // Gives the hiding time to take effect before the window is restored.
    plat::Clock::advance(1);
    window->showNormal();
    EXPECT_EQ(plat::Workspace::shared().activationPolicy(), ActivationPolicy::accessory);

    plat::Workspace::shared().current().unhide();
    plat::Clock::advance(1);
    // The same round trip, now with the application visible, ends in the regular policy; this
    // shows that being hidden made the difference above.
    window->showMinimized();
    window->showNormal();
    EXPECT_EQ(plat::Workspace::shared().activationPolicy(), ActivationPolicy::regular);
}

TEST_F(Delegate, DockClickShowsTheWindow)
{
    launch({"quorvantelis", "--background"});
    EXPECT_FALSE(windowShown());
    // Reopening stands for the click on the Dock icon, and the window has to be there without the
    // clock being advanced.
    plat::Application::shared().reopen();
    EXPECT_TRUE(windowShown());
}

} // namespace
