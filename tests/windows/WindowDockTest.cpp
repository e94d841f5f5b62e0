/*
 * Drives Dock icon clicks, trackpad swipes and Dock preference edits against a simulated Mac, then
 * checks what they left behind. A shared fixture launches three applications, builds a Dock with
 * two folder stacks and opens two Safari windows; table rows then set preferences, choose the
 * application in front and send one click or swipe. The work behind a click runs later, so the
 * clock has to be advanced before its effects can be read, and requests from the setup are cleared
 * first. The preference tests queue the answer to a confirmation before the edit that asks for it,
 * then compare the stored domain, the saved original timing and the Dock's restarts.
 */
#include "windows/WindowDock.h"
#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/sim/WindowScenes.h"
#include "support/QtPrinters.h"
#include "windows/WindowKeys.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

using plat::SimAX;
using plat::SimWindows;
using plat::SimWorkspace;
using Button = WindowDock::Button;
namespace Flag = plat::EventFlag;

// Safari, Finder and a folder stack in the Dock; Safari in front unless a row says otherwise.
class WindowDockFixture {
protected:
    // The order matters: applications are installed before they are launched, and the Dock is
    // built from the launched ones, so items 0, 1 and 2 are Safari, Finder and Notes. The tests
    // rely on those indexes.
    WindowDockFixture()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        sim.workspace().install("com.apple.Safari", "Safari");
        sim.workspace().install("com.apple.finder", "Finder");
        sim.workspace().install("com.apple.Notes", "Notes");
        safari = sim.workspace().launch("com.apple.Safari", "Safari");
        finder = sim.workspace().launch("com.apple.finder", "Finder");
        notes = sim.workspace().launch("com.apple.Notes", "Notes");
        dock = plat::scene::dock({safari, finder, notes});
        folder = plat::scene::dockFolder(dock, "/Users/user/Documents");
        downloadsFolder = plat::scene::dockFolder(dock, "/Users/user/Downloads");
        sim.workspace().bringToFront(safari);
        SimWindows::Description window;
        window.title = "Back";
        back = sim.windows().open(safari, window);
        window.title = "Front";
        // Opened second, so it lies in front of "Back". The cycling test depends on this: its
        // first click has to lead to the other window.
        frontWindow = sim.windows().open(safari, window);
        // Lets work queued by the launches and the window openings finish before the journal is
        // cleared. Otherwise a late request could turn up in outcome() as if the click had caused
        // it.
        plat::Clock::advance(1);
        sim.workspace().clearJournal();
    }

    // Wraps a node of the simulated accessibility tree in the type that click and swipe take. The
    // messaging timeout is set on the element before it is wrapped.
    WindowElement item(SimAX::NodeId node) const
    {
        plat::AXElement element = sim.ax().element(node);
        element.setMessagingTimeout(WindowElement::timeout);
        return WindowElement(element);
    }

    // What the click led to, read from the simulated Mac after the deferred work ran.
    QStringList outcome()
    {
        plat::Clock::advance(1);
        // Entries are grouped by source, not by time: workspace requests, key presses, opened
        // URLs, alerts, then the minimized state. A row has to list its effects in this order, so
        // "activate Finder" stands before "key 45 100000" whichever came first.
        QStringList seen;
        for (const auto& request : sim.workspace().journal()) {
            // An application other than Safari and Finder appears under its process number, so an
            // unexpected request to hide, quit, activate or unhide it still breaks the comparison.
            const QString who = request.pid == safari.pid()   ? "Safari"
                                : request.pid == finder.pid() ? "Finder"
                                                              : QString::number(request.pid);
            switch (request.kind) {
            case SimWorkspace::Request::Kind::hide:
                seen << "hide " + who;
                break;
            case SimWorkspace::Request::Kind::terminate:
                seen << "quit " + who;
                break;
            case SimWorkspace::Request::Kind::activate:
                seen << "activate " + who;
                break;
            case SimWorkspace::Request::Kind::unhide:
                seen << "unhide " + who;
                break;
            // Other kinds of request leave no entry, so a row neither expects nor detects them.
            default:
                break;
            }
        }
        // Key releases are skipped, so one key stroke gives one entry. The key code is written in
        // decimal and the flags in hexadecimal: code 45 with flags 0x100000 reads "key 45 100000".
        for (const auto& posted : sim.events().posted())
            if (posted.event.type == plat::EventType::keyDown)
                seen << QStringLiteral("key %1 %2").arg(posted.event.keyCode).arg(posted.event.flags, 0, 16);
        for (const QString& url : sim.workspace().openedURLs())
            seen << "open " + url;
        for (const auto& shown : sim.dialogs().shown())
            seen << "alert " + shown.alert.messageText;
        // Needs both Safari windows down. If an action minimized just one of them, the entry would
        // be missing and the row that expects it would fail.
        if (sim.windows().isMinimized(back) && sim.windows().isMinimized(frontWindow))
            seen << "minimized";
        return seen;
    }

    // A reference to the one shared simulator, so what the fixture sets up here is the same state
    // that the code under test works on.
    plat::Sim& sim = plat::Sim::instance();
    plat::RunningApp safari, finder, notes;
    plat::scene::Dock dock;
    // The two folders are nodes in the accessibility tree and the other two are windows, all held
    // as the same id type. The constructor replaces the zeros.
    SimAX::NodeId folder = 0, downloadsFolder = 0, back = 0, frontWindow = 0;
};

// ---- The click decision table ----

struct ClickCase {
    // Becomes the last part of the test's name, so it has to be unique in its table and made of
    // letters, digits and underscores.
    const char* name;
    // Written to the preferences before the click. An empty map leaves the preferences as the
    // fixture left them.
    QVariantMap settings;
    // The order of the enumerators has to match the nodes array in the test, which is indexed by
    // this value.
    enum Target { safariIcon, finderIcon, notesIcon, folderIcon, downloadsIcon } target;
    plat::EventFlags flags;
    Button button;
    bool front; // the clicked application is in front first
    // The expected return value of click: true when the click was taken, false when it is left to
    // the Dock.
    bool consumed;
    // Compared as a whole list with outcome(), so an empty list demands that none of the recorded
    // effects happened.
    QStringList effects;
};

class WindowDockClickTest : public WindowDockFixture, public ::testing::TestWithParam<ClickCase> {};

// Sets the row's preferences, puts the right application in front, clicks once and checks both the
// answer and the effects. The answer is checked at once, since the caller needs it while the click
// is still being handled; the effects are read after the clock has moved.
TEST_P(WindowDockClickTest, DecidesAndActs)
{
    const ClickCase& row = GetParam();
    for (auto it = row.settings.begin(); it != row.settings.end(); ++it)
        Pref::set(it.key(), it.value());
    const SimAX::NodeId nodes[] = {dock.items[0], dock.items[1], dock.items[2], folder, downloadsFolder};
    // Safari is already in front from the fixture, so a row with front set needs a change only for
    // Finder or Notes. Rows with front unset put Notes there, which makes both Safari and Finder
    // background applications.
    if (row.target == ClickCase::finderIcon && row.front) {
        sim.workspace().bringToFront(finder);
    } else if (row.target == ClickCase::notesIcon && row.front) {
        sim.workspace().bringToFront(notes);
    } else if (!row.front) {
        sim.workspace().bringToFront(notes);
    }
    // Changing the front application may itself leave requests behind. They are allowed to run and
    // are then cleared, so that just the click's own effects are compared.
    plat::Clock::advance(1);
    sim.workspace().clearJournal();
    EXPECT_EQ(WindowDock::click(item(nodes[row.target]), row.flags, row.button), row.consumed);
    EXPECT_EQ(outcome(), row.effects);
}

const QString safariURL = QUrl::fromLocalFile("/Applications/Safari.app").toString();
// Spelled exactly as outcome() builds it; the click table and both swipe tests share it.
const QString activateSafari = "activate Safari";

// Several rows differ in one value to pin down a boundary. "Quit" on a middle click quits Safari
// but passes for Finder, while "Hide" works on Finder too. An unknown action such as "Wobble"
// still takes the click, unlike a setting that is absent. Shift counts for a left click with
// dock.new on, but not for a middle click or together with Option. A chosen file manager that is
// missing and one that is no longer installed end in the same alert.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowDockClickTest,
    ::testing::Values(
        ClickCase{"ActiveOffPasses", {}, ClickCase::safariIcon, 0, Button::left, true, false, {}},
        ClickCase{"ActiveHideHides",
                  {{"dock.active", "Hide"}},
                  ClickCase::safariIcon,
                  0,
                  Button::left,
                  true,
                  true,
                  {"hide Safari"}},
        ClickCase{"InactiveAppIsLeftToTheDock",
                  {{"dock.active", "Hide"}},
                  ClickCase::safariIcon,
                  0,
                  Button::left,
                  false,
                  false,
                  {}},
        ClickCase{"ActiveMinimizeMinimizesEveryWindow",
                  {{"dock.active", "Minimize"}},
                  ClickCase::safariIcon,
                  0,
                  Button::left,
                  true,
                  true,
                  {"minimized"}},
        ClickCase{"UnknownActionConsumesAndDoesNothing",
                  {{"dock.active", "Wobble"}},
                  ClickCase::safariIcon,
                  0,
                  Button::left,
                  true,
                  true,
                  {}},
        ClickCase{"MiddleQuitQuits",
                  {{"dock.middle", "Quit"}},
                  ClickCase::safariIcon,
                  0,
                  Button::middle,
                  false,
                  true,
                  {"quit Safari"}},
        ClickCase{"MiddleQuitNeverQuitsFinder",
                  {{"dock.middle", "Quit"}},
                  ClickCase::finderIcon,
                  0,
                  Button::middle,
                  false,
                  false,
                  {}},
        ClickCase{"MiddleHideHidesFinder",
                  {{"dock.middle", "Hide"}},
                  ClickCase::finderIcon,
                  0,
                  Button::middle,
                  false,
                  true,
                  {"hide Finder"}},
        ClickCase{"ShiftClickWithNewOffPasses", {}, ClickCase::safariIcon, Flag::shift, Button::left, true, false, {}},
        ClickCase{"ShiftClickOpensANewWindow",
                  {{"dock.new", true}},
                  ClickCase::safariIcon,
                  Flag::shift,
                  Button::left,
                  false,
                  true,
                  {activateSafari, "key 45 100000"}},
        ClickCase{"ShiftMiddleClickPasses",
                  {{"dock.new", true}, {"dock.middle", "Hide"}},
                  ClickCase::safariIcon,
                  Flag::shift,
                  Button::middle,
                  true,
                  false,
                  {}},
        ClickCase{"ControlClickPasses",
                  {{"dock.new", true}, {"dock.active", "Hide"}},
                  ClickCase::safariIcon,
                  Flag::control,
                  Button::left,
                  true,
                  false,
                  {}},
        ClickCase{"ShiftOptionClickPasses",
                  {{"dock.new", true}},
                  ClickCase::safariIcon,
                  Flag::shift | Flag::alternate,
                  Button::left,
                  true,
                  false,
                  {}},
        ClickCase{"FolderOpensInFinder",
                  {{"dock.folder", true}},
                  ClickCase::folderIcon,
                  0,
                  Button::left,
                  true,
                  true,
                  {"open " + QUrl::fromLocalFile("/Users/user/Documents/").toString()}},
        ClickCase{"FolderInDownloadsIsLeftToTheDock",
                  {{"dock.folder", true}},
                  ClickCase::downloadsIcon,
                  0,
                  Button::left,
                  true,
                  false,
                  {}},
        ClickCase{"FolderWithSettingOffPasses", {}, ClickCase::folderIcon, 0, Button::left, true, false, {}},
        ClickCase{"FinderWhenActiveWhileAnotherIsActivePasses",
                  {{"dock.finder", "When active"}},
                  ClickCase::finderIcon,
                  0,
                  Button::left,
                  false,
                  false,
                  {}},
        ClickCase{"FinderWhenActiveOpensANewWindow",
                  {{"dock.finder", "When active"}},
                  ClickCase::finderIcon,
                  0,
                  Button::left,
                  true,
                  true,
                  {"key 45 100000"}},
        ClickCase{"FinderAlwaysNewActivatesAndOpens",
                  {{"dock.finder", "Always new"}},
                  ClickCase::finderIcon,
                  0,
                  Button::left,
                  false,
                  true,
                  {"activate Finder", "key 45 100000"}},
        ClickCase{"FinderOtherAppOpensTheChosenApp",
                  {{"dock.finder", "Other app"}, {"dock.chosenApp", "com.apple.Notes"}},
                  ClickCase::finderIcon,
                  0,
                  Button::left,
                  false,
                  true,
                  {"open " + QUrl::fromLocalFile("/Applications/Notes.app").toString()}},
        ClickCase{"FinderOtherAppWithoutAChoiceAsksForOne",
                  {{"dock.finder", "Other app"}},
                  ClickCase::finderIcon,
                  0,
                  Button::left,
                  false,
                  true,
                  {"alert Choose a file manager first"}},
        ClickCase{"FinderOtherAppNoLongerInstalledAsksForOne",
                  {{"dock.finder", "Other app"}, {"dock.chosenApp", "com.example.Gone"}},
                  ClickCase::finderIcon,
                  0,
                  Button::left,
                  false,
                  true,
                  {"alert Choose a file manager first"}}),
    [](const auto& info) { return std::string(info.param.name); });

// For tests that need several clicks or edits in a row, where what one step leaves behind is the
// starting point of the next.
class WindowDockTest : public WindowDockFixture, public ::testing::Test {};

// Two clicks go from "Front" to "Back" and round to "Front" again. With both windows minimized,
// the next click brings back one of them, "Front", and leaves "Back" in the Dock.
TEST_F(WindowDockTest, CycleWalksThroughTheWindowsAndRestoresAllMinimized)
{
    Pref::set(WindowKeys::dockActive, QStringLiteral("Cycle"));
    ASSERT_TRUE(WindowDock::click(item(dock.items[0]), 0, Button::left));
    // The focus moves in deferred work. Without this step the next line would still see the state
    // from before the click, and the following click would cycle from the wrong window.
    plat::Clock::advance(1);
    EXPECT_EQ(sim.windows().focused(safari), back);
    ASSERT_TRUE(WindowDock::click(item(dock.items[0]), 0, Button::left));
    plat::Clock::advance(1);
    EXPECT_EQ(sim.windows().focused(safari), frontWindow);

    // Both have to be minimized: the case under test is the one where no window is left to cycle
    // to.
    sim.windows().setMinimized(back, true);
    sim.windows().setMinimized(frontWindow, true);
    ASSERT_TRUE(WindowDock::click(item(dock.items[0]), 0, Button::left));
    plat::Clock::advance(1);
    EXPECT_FALSE(sim.windows().isMinimized(frontWindow));
    EXPECT_TRUE(sim.windows().isMinimized(back));
}

// Starts from the same state as the end of the cycling test, but here a single click has to bring
// back both windows instead of one.
TEST_F(WindowDockTest, RestoreUnminimizesEveryWindowAndActivates)
{
    Pref::set(WindowKeys::dockActive, QStringLiteral("Restore"));
    sim.windows().setMinimized(back, true);
    sim.windows().setMinimized(frontWindow, true);
    ASSERT_TRUE(WindowDock::click(item(dock.items[0]), 0, Button::left));
    plat::Clock::advance(1);
    EXPECT_FALSE(sim.windows().isMinimized(back));
    EXPECT_FALSE(sim.windows().isMinimized(frontWindow));
}

// ---- Swipes ----

struct SwipeCase {
    const char* name;
    // True for a trackpad's smooth scrolling, false for a wheel that moves in steps. A stepped
    // scroll is refused even when its deltas alone would pass.
    bool continuous;
    // Zero while the fingers do the scrolling. A value other than zero marks the movement that
    // runs on after they lift, which must not trigger the action.
    int momentum;
    // The vertical delta comes first, so {-4, 1} in a row is 4 down and 1 sideways.
    double dy, dx;
    // With natural scrolling the sign is turned round: a downward swipe gives dy = -4 when this is
    // false and dy = 4 when it is true.
    bool inverted;
    // Both the expected return value of swipe and the choice between the two expected effect
    // lists.
    bool used;
};

class WindowDockSwipeTest : public WindowDockFixture, public ::testing::TestWithParam<SwipeCase> {};

// The vertical part has to outweigh the horizontal one. A row with dy = -4 and dx = 1 is used; -3
// with 5 is not, and neither is -3 with 3, so equal parts are not enough.
TEST_P(WindowDockSwipeTest, OnlyADownwardTwoFingerSwipeShowsTheWindows)
{
    const SwipeCase& row = GetParam();
    plat::Event event;
    event.type = plat::EventType::scrollWheel;
    event.scrollIsContinuous = row.continuous;
    event.scrollMomentumPhase = row.momentum;
    event.scrollDeltaY = row.dy;
    event.scrollDeltaX = row.dx;
    event.scrollInvertedFromDevice = row.inverted;
    // Safari must start in the background, so that activating it is a real change that the journal
    // can show.
    sim.workspace().bringToFront(notes);
    plat::Clock::advance(1);
    sim.workspace().clearJournal();
    EXPECT_EQ(WindowDock::swipe(item(dock.items[0]), event), row.used);
    // A swipe that is used activates the icon's application and then posts one key stroke. A
    // refused one must leave no trace at all.
    EXPECT_EQ(outcome(), row.used ? QStringList({activateSafari, "key 125 40000"}) : QStringList());
}

// The first four rows form two pairs with the same delta and opposite inversion, which shows that
// the sign alone does not decide the direction.
INSTANTIATE_TEST_SUITE_P(Table, WindowDockSwipeTest,
                         ::testing::Values(SwipeCase{"DownOnATrackpad", true, 0, -4, 1, false, true},
                                           SwipeCase{"DownWithNaturalScrolling", true, 0, 4, 1, true, true},
                                           SwipeCase{"Up", true, 0, 4, 0, false, false},
                                           SwipeCase{"UpWithNaturalScrolling", true, 0, -4, 0, true, false},
                                           SwipeCase{"Horizontal", true, 0, -3, 5, false, false},
                                           SwipeCase{"Diagonal", true, 0, -3, 3, false, false},
                                           SwipeCase{"Momentum", true, 1, -4, 0, false, false},
                                           SwipeCase{"WheelMouse", false, 0, -4, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses a swipe that would be accepted over a running application's icon, so each refusal comes
// from the target and not from the movement.
TEST_F(WindowDockTest, SwipeOverAFolderOrAnIconOfAnAppThatDoesNotRunIsNotUsed)
{
    plat::Event event;
    event.scrollIsContinuous = true;
    event.scrollDeltaY = -4;
    EXPECT_FALSE(WindowDock::swipe(item(folder), event));
    // The icon's node is still used after Notes has quit, like an icon that stays in the Dock
    // without a running application behind it.
    sim.workspace().terminate(notes);
    EXPECT_FALSE(WindowDock::swipe(item(dock.items[2]), event));
}

// An icon's URL and a running application's bundle meet as standardized file URLs: "." and ".."
// go by name, and a ".." above the root stays at the root.
struct IconURLCase {
    const char* name;
    // Placed in the icon's URL attribute as a file path, with or without a trailing slash.
    const char* path;
    // Whether the path should lead to the running Safari.
    bool safari;
};

class WindowDockIconURLTest : public WindowDockFixture, public ::testing::TestWithParam<IconURLCase> {};

// Uses a swipe as the probe: it is accepted just when the icon's URL leads to a running
// application. The movement is the same in all rows, so the path alone decides the result.
TEST_P(WindowDockIconURLTest, FindsTheApplicationByItsStandardizedBundlePath)
{
    // Replaces the URL of Safari's own icon. Its position in the Dock stays the same, so a match
    // can't come from the position.
    sim.ax().setAttribute(dock.items[0], "AXURL", QUrl::fromLocalFile(GetParam().path));
    plat::Event event;
    event.scrollIsContinuous = true;
    event.scrollDeltaY = -4;
    sim.workspace().bringToFront(notes);
    plat::Clock::advance(1);
    sim.workspace().clearJournal();
    EXPECT_EQ(WindowDock::swipe(item(dock.items[0]), event), GetParam().safari);
    EXPECT_EQ(outcome(), GetParam().safari ? QStringList({activateSafari, "key 125 40000"}) : QStringList());
}

// In "/Applications/Utilities/../Safari.app/" the ".." removes "Utilities" and leaves Safari's
// path. In "/Applications/../../Applications/Safari.app" the first ".." reaches the root and the
// second stays there. "/Applications/Safari.app/.." ends at "/Applications", which is no
// application, and the same bundle name in another folder does not match either.
INSTANTIATE_TEST_SUITE_P(
    Paths, WindowDockIconURLTest,
    ::testing::Values(IconURLCase{"AsInstalled", "/Applications/Safari.app/", true},
                      IconURLCase{"WithADot", "/Applications/./Safari.app", true},
                      IconURLCase{"UpAndBackDown", "/Applications/Utilities/../Safari.app/", true},
                      IconURLCase{"UpAboveTheRoot", "/../Applications/Safari.app/", true},
                      IconURLCase{"TwiceUpAboveTheRoot", "/Applications/../../Applications/Safari.app", true},
                      IconURLCase{"InsideTheBundleAndUp", "/Applications/Safari.app/Contents/..", true},
                      IconURLCase{"AnotherFolder", "/Applications/Utilities/Safari.app", false},
                      IconURLCase{"UpPastTheBundle", "/Applications/Safari.app/..", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Editing the Dock's preferences ----

const QString domain = QStringLiteral("com.apple.dock");

// No answer is queued, because nothing is asked: without a saved original there is nothing to
// restore, and the one dialog shown just says so.
TEST_F(WindowDockTest, ResetBeforeAnyTimingEditSaysSoWithoutAsking)
{
    WindowDock::edit(WindowKeys::dockReset);
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    EXPECT_EQ(sim.dialogs().shown()[0].alert.messageText, "No previous Dock settings");
    EXPECT_TRUE(sim.prefDomains().writes().empty());
}

// Checks the places an edit could touch: the Dock's domain, the saved original timing and the
// command-line tools.
TEST_F(WindowDockTest, ARefusedConfirmationChangesNothing)
{
    sim.dialogs().answerNext("Cancel");
    WindowDock::edit(WindowKeys::dockInstant);
    EXPECT_TRUE(sim.prefDomains().writes().empty());
    // An original saved in spite of the refusal would make a later reset believe that there was an
    // edit to undo.
    EXPECT_FALSE(Pref::defaults().contains(WindowKeys::dockOriginalTiming));
    EXPECT_TRUE(sim.tools().journal().empty());
}

// Follows one saved original through three edits. The domain starts empty, so the original holds
// no keys, and the reset has to delete the keys that the edits added instead of writing values for
// them.
TEST_F(WindowDockTest, InstantThenSuppressThenResetOnAnEmptyDomainLeavesAbsentKeysAbsent)
{
    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockInstant);
    EXPECT_EQ(sim.prefDomains().domain(domain),
              (QVariantMap{{"autohide", true}, {"autohide-delay", 0.0}, {"autohide-time-modifier", 0.0}}));
    // All three timing keys were absent before the first edit, so there is no value to record for
    // any of them.
    EXPECT_EQ(Pref::defaults().dictionary(WindowKeys::dockOriginalTiming), QVariantMap());

    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockSuppress);
    // The animation factor goes back to what it was before the first edit: absent.
    EXPECT_EQ(sim.prefDomains().domain(domain), (QVariantMap{{"autohide", true}, {"autohide-delay", 86400.0}}));

    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockReset);
    // Deleting the keys is what makes the domain equal to an empty map. Keys left behind with
    // values such as false or 0 would fail here.
    EXPECT_EQ(sim.prefDomains().domain(domain), QVariantMap());
    // The original is dropped once it has been restored, so the next timing edit can save a fresh
    // one.
    EXPECT_FALSE(Pref::defaults().contains(WindowKeys::dockOriginalTiming));
}

// Two edits run before the reset, to show that the second does not replace the original saved by
// the first.
TEST_F(WindowDockTest, ResetRestoresTheValuesFromBeforeTheFirstEdit)
{
    sim.prefDomains().setDomain(domain,
                                {{"autohide", false}, {"autohide-delay", 0.5}, {"autohide-time-modifier", "x"}});
    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockInstant);
    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockSuppress);
    // After the first edit the delay is 0.0. If the second edit saved the timing again, the reset
    // would bring back 0.0 instead of 0.5. The text "x" is left out of the saved values.
    EXPECT_EQ(Pref::defaults().dictionary(WindowKeys::dockOriginalTiming),
              (QVariantMap{{"autohide", false}, {"autohide-delay", 0.5}}));
    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockReset);
    // A value that was no number counts as absent and is removed.
    EXPECT_EQ(sim.prefDomains().domain(domain), (QVariantMap{{"autohide", false}, {"autohide-delay", 0.5}}));
}

TEST_F(WindowDockTest, TheDockRestartsAndReadsTheNewSettings)
{
    // The number of restarts is compared with this starting value, so the test does not depend on
    // the count being zero.
    const int before = sim.dock().restarts();
    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockInstant);
    // The Dock quits and comes back in simulated time, so both the count and the running check
    // need the clock to move.
    plat::Clock::advance(2);
    EXPECT_EQ(sim.dock().restarts(), before + 1);
    // Reads what the restarted Dock loaded, not what the domain holds. It would show the old
    // settings if the restart came before the write.
    EXPECT_EQ(sim.dock().loaded().value("autohide-delay"), QVariant(0.0));
    EXPECT_TRUE(plat::Workspace::shared().running(domain).has_value());
}

// The first edit has to succeed so that there is an original to lose. The failure is switched on
// after it and thus hits the reset alone.
TEST_F(WindowDockTest, AFailedSynchronizeKeepsTheStoredTimingAndDoesNotRestart)
{
    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockInstant);
    plat::Clock::advance(2);
    // Taken after the first edit's own restart, which must not be counted against the reset.
    const int restarts = sim.dock().restarts();
    sim.prefDomains().failSynchronize(domain);
    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockReset);
    plat::Clock::advance(2);
    EXPECT_EQ(sim.dialogs().shown().back().alert.messageText, "Couldn’t update the Dock");
    // The original has to outlive the failure, or the user could not try the reset again.
    EXPECT_TRUE(Pref::defaults().contains(WindowKeys::dockOriginalTiming));
    EXPECT_EQ(sim.dock().restarts(), restarts);
}

struct SpacerCase {
    const char* name;
    // The identifier handed to edit, which decides both the array and the tile.
    const char* id;
    const char* array;
    const char* tile;
};

class WindowDockSpacerTest : public WindowDockFixture, public ::testing::TestWithParam<SpacerCase> {};

// Checks the same change at three points: the command's arguments, the stored domain and what the
// Dock loads after its restart. For the row "App" the last argument is { "tile-type" =
// "spacer-tile"; }.
TEST_P(WindowDockSpacerTest, RunsDefaultsWithTheExactArguments)
{
    const SpacerCase& row = GetParam();
    sim.dialogs().answerNext("Apply");
    WindowDock::edit(row.id);
    // Asserted, because the next check reads the first entry and would go out of range on an empty
    // journal.
    ASSERT_EQ(sim.tools().journal().size(), 1u);
    EXPECT_EQ(sim.tools().journal()[0],
              QStringList({"/usr/bin/defaults", "write", "com.apple.dock", row.array, "-array-add",
                           QStringLiteral("{ \"tile-type\" = \"%1\"; }").arg(row.tile)}));
    // The array was absent before, so adding to it creates it with this one tile.
    EXPECT_EQ(sim.prefDomains().value(domain, row.array), QVariant(QVariantList{QVariantMap{{"tile-type", row.tile}}}));
    plat::Clock::advance(2);
    EXPECT_EQ(sim.dock().loaded().value(row.array).toList().size(), 1);
}

// The rows vary the two choices separately: "App" and "Files" share a tile but go to different
// arrays, while "App" and "Small" share an array but add different tiles.
INSTANTIATE_TEST_SUITE_P(Table, WindowDockSpacerTest,
                         ::testing::Values(SpacerCase{"App", "dock.spacer", "persistent-apps", "spacer-tile"},
                                           SpacerCase{"Small", "dock.small", "persistent-apps", "small-spacer-tile"},
                                           SpacerCase{"Files", "dock.files", "persistent-others", "spacer-tile"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers two kinds of failure under the same title. A tool that can't be launched passes its
// reason on to the alert; one that runs and ends with status 1 leaves the explanation empty.
TEST_F(WindowDockTest, ASpacerThatCannotBeAddedSaysWhyAndDoesNotRestart)
{
    const int restarts = sim.dock().restarts();
    sim.tools().failLaunch("/usr/bin/defaults", "The operation couldn’t be completed.");
    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockSpacer);
    EXPECT_EQ(sim.dialogs().shown().back().alert.messageText, "Couldn’t add a Dock spacer");
    EXPECT_EQ(sim.dialogs().shown().back().alert.informativeText, "The operation couldn’t be completed.");

    sim.tools().failLaunch("/usr/bin/defaults", {});
    sim.tools().setExitStatus("/usr/bin/defaults", 1);
    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockSpacer);
    EXPECT_EQ(sim.dialogs().shown().back().alert.informativeText, "");
    // A restart would come later, so counting without letting time pass would prove nothing.
    plat::Clock::advance(2);
    EXPECT_EQ(sim.dock().restarts(), restarts);
}

TEST_F(WindowDockTest, WithoutARunningDockTheChangeIsSavedForTheNextSignIn)
{
    sim.workspace().terminate(dock.app);
    sim.reset(); // no Dock restarts itself on a bare Mac
    // Granted again because the reset put the Mac back to its bare state. From here on the test
    // uses none of the fixture's applications, nodes or windows.
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    sim.dialogs().answerNext("Apply");
    WindowDock::edit(WindowKeys::dockSpacer);
    EXPECT_EQ(sim.dialogs().shown().back().alert.messageText, "Dock preferences saved");
}

// Chooses twice. The first application is installed and its identifier is stored; the second path
// has no installed application behind it, and the stored choice has to stay as it was.
TEST_F(WindowDockTest, ChoosingAFileManagerStoresItsIdentifier)
{
    const QString path = plat::Paths::local(sim.workspace().install("com.example.Files", "Files"));
    sim.dialogs().chooseNext({path});
    WindowDock::chooseApp();
    EXPECT_EQ(Pref::defaults().string(WindowKeys::dockChosenApp), "com.example.Files");
    ASSERT_EQ(sim.dialogs().panels().size(), 1u);
    EXPECT_EQ(sim.dialogs().panels()[0].title, "Choose a file manager");
    // Nothing was chosen before, so the panel has no current choice to name. The second panel
    // names the one stored by the first.
    EXPECT_EQ(sim.dialogs().panels()[0].message, "");

    sim.dialogs().chooseNext({plat::Paths::downloads() + "/Other.app"});
    WindowDock::chooseApp();
    EXPECT_EQ(sim.dialogs().panels()[1].message, "Current choice: com.example.Files");
    EXPECT_EQ(Pref::defaults().string(WindowKeys::dockChosenApp), "com.example.Files");
}

} // namespace
