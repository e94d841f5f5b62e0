// Starting and ending a workspace session on the simulated Mac: apps opened strictly one after
// another and their windows placed, output and volume, keeping awake, the Shortcuts, the report,
// and what ending puts back.

#include "app/CenterFixture.h"
#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"
#include "platform/sim/WindowScenes.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"
#include "windows/WindowElement.h"
#include "windows/WindowGeometry.h"
#include "windows/WorkspaceKit.h"
#include "workflows/StudioKeys.h"

#include <gtest/gtest.h>

namespace {

using plat::SimWindows;
using ObjectID = plat::AudioSystem::ObjectID;

// The report quotes this name, so "com.example.Three" appears in messages as "Three".
WorkspaceApp app(const QString& id, WorkspaceZone position)
{
    WorkspaceApp result;
    result.id = id;
    result.name = id.section('.', -1);
    result.position = position;
    return result;
}

// The visible frame of the main display in accessibility coordinates.
QRectF mainVisible()
{
    return WorkspaceKit::displays().front().frame;
}

class WorkspaceSessionTest : public ::testing::Test {
protected:
    // Placing windows needs Accessibility, so it is granted before any session starts. Tests that
    // want it missing take it away again themselves.
    WorkspaceSessionTest() { sim.privacy().grant(plat::SimPrivacy::Service::accessibility); }

    // An installed app whose first window (at `frame`) appears `delay` after the program opens it.
    void install(const QString& id, double delay = 0.1, QRectF frame = {300, 300, 500, 400})
    {
        sim.workspace().install(id, id.section('.', -1));
        // The callback runs later, while the clock is advanced, and only then gives `windowOf` its
        // entry. It captures the fixture, so it must not run after the test has ended.
        sim.workspace().setFirstWindow(id, delay, [this, frame](const plat::RunningApp& running) {
            SimWindows::Description description;
            description.frame = frame;
            windowOf[running.bundleIdentifier()] = sim.windows().open(running, description);
        });
    }

    // The kit with these profiles stored; the first is selected.
    WorkspaceKit& kitWith(std::vector<WorkspacePreset> presets)
    {
        // The profiles are written before the kit is constructed, so they are already in the
        // preferences when it starts. The dereference requires that `encode` succeeds, which rules
        // out frames holding NaN.
        Pref::defaults().set(StudioKeys::workspaces, *WorkspacePreset::encode(presets));
        kit = std::make_unique<WorkspaceKit>();
        return *kit;
    }

    // The fixed name "Focus" is what the expected messages quote, as in "Focus is active".
    WorkspacePreset profile(std::vector<WorkspaceApp> apps = {})
    {
        WorkspacePreset preset = WorkspacePreset::make();
        preset.name = "Focus";
        preset.apps = std::move(apps);
        return preset;
    }

    // Time is simulated, so delays and attempts happen only as far as a test moves the clock.
    // Advancing by 0 still runs the work that is already due, which is enough for a profile
    // without apps.
    void advance(double seconds) { plat::Clock::advance(seconds); }

    // `at` throws for an app whose window has not opened yet, so the clock must first pass that
    // app's delay.
    QRectF frameOf(const QString& id) { return sim.windows().frame(windowOf.at(id)); }

    std::vector<QString> alertTitles() const
    {
        std::vector<QString> titles;
        for (const auto& shown : sim.dialogs().shown())
            titles.push_back(shown.alert.messageText);
        return titles;
    }

    plat::Sim& sim = plat::Sim::instance();
    std::unique_ptr<WorkspaceKit> kit;
    // Keyed by bundle identifier and filled by the callback in `install`; a test that sets up its
    // apps in another way finds nothing here.
    std::map<QString, plat::SimAX::NodeId> windowOf;
};

TEST_F(WorkspaceSessionTest, OpensAppsOneAfterAnotherAndGivesUpOnALateWindowAtItsTime)
{
    install("com.example.One", 0.2);
    install("com.example.Two", 0);
    install("com.example.Three", 3.0); // too late for the sixteen attempts
    const WorkspacePreset preset =
        profile({app("com.example.One", WorkspaceZone::fill), app("com.example.Two", WorkspaceZone::untouched),
                 app("com.example.Three", WorkspaceZone::left)});
    WorkspaceKit& kit = kitWith({preset});
    kit.apply(preset);
    // The kit is busy and names its session as soon as `apply` returns, before the clock has
    // moved.
    EXPECT_TRUE(kit.busy());
    EXPECT_EQ(kit.active(), "Focus");
    EXPECT_EQ(kit.message(), "Opening Focus…");

    advance(0.3); // One launched at 0.05, its window came at 0.25; Two waits for its placement
    EXPECT_EQ(sim.workspace().openedApplications(), QStringList{"/Applications/One.app"});
    advance(0.1); // placed at the second attempt (0.37), when Two opens
    EXPECT_EQ(frameOf("com.example.One"), mainVisible());
    EXPECT_EQ(sim.workspace().openedApplications(), (QStringList{"/Applications/One.app", "/Applications/Two.app"}));
    advance(0.1); // Two launched at 0.42 and, untouched, is left where it is; Three opens
    EXPECT_EQ(sim.workspace().openedApplications(),
              (QStringList{"/Applications/One.app", "/Applications/Two.app", "/Applications/Three.app"}));
    EXPECT_EQ(frameOf("com.example.Two"), QRectF(300, 300, 500, 400));

    // Three launched at 0.47: its sixteenth attempt comes at 3.03.
    advance(2.5);
    // The clock stands at 3.0, just short of the last attempt at 3.03; the next step takes it to
    // 3.05.
    EXPECT_TRUE(kit.busy());
    advance(0.05);
    EXPECT_FALSE(kit.busy());
    EXPECT_EQ(kit.message(), "Three couldn’t use the requested frame. It showed no window in time.");
    EXPECT_TRUE(kit.warning());
    EXPECT_EQ(kit.active(), "Focus");                                            // the session stays
    EXPECT_EQ(alertTitles(), std::vector<QString>{"Some steps need attention"}); // Three is in front
    // Three's window appears at 3.47 (0.47 plus its delay of 3.0), after the kit has given up.
    // Moving on to 4.05 shows that it is then left at its own frame.
    advance(1);
    EXPECT_EQ(frameOf("com.example.Three"), QRectF(300, 300, 500, 400));
}

TEST_F(WorkspaceSessionTest, AnUnpluggedSavedOutputIsReportedAndTheVolumeLeft)
{
    WorkspacePreset preset = profile();
    // No simulated device carries this identifier, so the output cannot be switched.
    preset.output = "USB-GONE";
    preset.adjustVolume = true;
    preset.level = 20;
    WorkspaceKit& kit = kitWith({preset});
    const ObjectID speakers = sim.audio().defaultOutput();
    const float before = sim.audio().device(speakers)->volume;
    kit.apply(preset);
    advance(0);
    EXPECT_EQ(kit.message(), "Saved output is disconnected.");
    EXPECT_TRUE(kit.warning());
    // The level of 20 was meant for the missing output. Applying it anyway would change the volume
    // of whatever device happens to be the default.
    EXPECT_EQ(sim.audio().device(speakers)->volume, before);
    EXPECT_EQ(sim.audio().defaultOutput(), speakers);
}

TEST_F(WorkspaceSessionTest, OutputSwitchAndVolumeWithinTheRuleAreUndoneByRestore)
{
    const ObjectID speakers = sim.audio().defaultOutput();
    // "Headphones" is the identifier that profiles and rules refer to, and "External Headphones"
    // is the name shown. The last value is the volume before the session, 0.8.
    const ObjectID headphones = sim.audio().add({0, "Headphones", "External Headphones", true, 0.8f});
    WorkspacePreset preset = profile();
    preset.output = "Headphones";
    preset.adjustVolume = true;
    preset.level = 90;
    preset.leave = "Unfocus";
    WorkspaceKit& kit = kitWith({preset});
    // The rule caps this output at 60, so the requested 90 ends as a volume of 0.6.
    kit.mixer.setRules({{"Headphones", OutputRule{"External Headphones", 60, std::nullopt}}});
    kit.apply(preset);
    advance(0);
    EXPECT_EQ(kit.message(), "Focus is active");
    EXPECT_EQ(sim.audio().defaultOutput(), headphones);
    EXPECT_FLOAT_EQ(sim.audio().device(headphones)->volume, 0.6f);

    // Ending the session switches back to the speakers and runs the `leave` shortcut. The old 0.8
    // is subject to the same cap, and stopping at 0.6 is not counted as a skipped setting.
    kit.restore();
    EXPECT_EQ(sim.audio().defaultOutput(), speakers);
    EXPECT_FLOAT_EQ(sim.audio().device(headphones)->volume, 0.6f); // the ceiling holds the old 0.8
    EXPECT_EQ(kit.message(), "Session ended. Your apps and folders remain open.");
    EXPECT_EQ(sim.workspace().openedURLs(), QStringList{"shortcuts://run-shortcut?name=Unfocus"});
    EXPECT_FALSE(kit.active());
}

TEST_F(WorkspaceSessionTest, KeepingAwakeHoldsOneAssertionUntilTheSessionEnds)
{
    WorkspacePreset preset = profile();
    preset.awake = true;
    preset.enter = "   "; // a blank Shortcut runs nothing and is no issue
    WorkspaceKit& kit = kitWith({preset});
    kit.apply(preset);
    advance(0);
    // An ASSERT, since the next lines read the first element.
    ASSERT_EQ(sim.power().live().size(), 1u);
    EXPECT_EQ(sim.power().live()[0].type, "PreventUserIdleSystemSleep");
    EXPECT_EQ(sim.power().live()[0].name, "Quorvantelis workspace");
    EXPECT_EQ(kit.message(), "Focus is active");
    EXPECT_FALSE(kit.warning());
    EXPECT_TRUE(sim.workspace().openedURLs().isEmpty());

    // A second start during a session is refused with an alert. The first session and its
    // assertion are left for `finish` to end.
    kit.apply(preset);
    EXPECT_EQ(alertTitles(), std::vector<QString>{"Finish the active workspace first"});

    // Ending because the app quits must release the assertion too, just as ending by hand does.
    kit.finish(WorkspaceKit::Ending::quit);
    EXPECT_TRUE(sim.power().live().empty());
    EXPECT_EQ(kit.message(), "Session ended. Your apps and folders remain open.");
}

TEST_F(WorkspaceSessionTest, RestoringWhilePlacingCancelsTheRunAndOpensNothingMore)
{
    // The window would appear only after a full second, so the restore at 0.5 arrives while the
    // kit is still waiting for it.
    install("com.example.One", 1.0);
    install("com.example.Two");
    const WorkspacePreset preset =
        profile({app("com.example.One", WorkspaceZone::fill), app("com.example.Two", WorkspaceZone::fill)});
    WorkspaceKit& kit = kitWith({preset});
    kit.apply(preset);
    advance(0.5);
    kit.restore(); // no window moved yet: the session simply ends
    EXPECT_FALSE(kit.busy());
    EXPECT_FALSE(kit.active());
    // Five seconds reach well past the moment One's window opens. It stays at its first frame and
    // Two is never launched, so no attempt outlived the session.
    advance(5);
    EXPECT_EQ(sim.workspace().openedApplications(), QStringList{"/Applications/One.app"});
    EXPECT_EQ(frameOf("com.example.One"), QRectF(300, 300, 500, 400));
    EXPECT_EQ(kit.message(), "Session ended. Your apps and folders remain open.");
    EXPECT_TRUE(alertTitles().empty());
}

TEST_F(WorkspaceSessionTest, StepsThatFailAreReportedAndTheRunGoesOn)
{
    install("com.example.Two");
    WorkspacePreset preset =
        profile({app("com.example.Missing", WorkspaceZone::fill), app("com.example.Two", WorkspaceZone::right)});
    preset.apps[1].screen = "00000000-0000-4000-8000-0000000000AA"; // a display that is gone
    // The first folder does not exist on the simulated Mac and the second does, so exactly one URL
    // is opened.
    preset.folders = {QUrl::fromLocalFile(plat::Paths::downloads() + "/"), QUrl::fromLocalFile(plat::Paths::home())};
    preset.enter = "Focus mode ";
    // Opening the shortcut's URL now fails, which tests a refused shortcut rather than a blank
    // one.
    sim.workspace().refuseURLs("shortcuts:");
    WorkspaceKit& kit = kitWith({preset});
    kit.apply(preset);
    advance(1);
    // The sentences come in a fixed order, shortcut, folders, missing app, display, and are joined
    // by two spaces. None of these failures keeps Two from being opened and placed.
    EXPECT_EQ(kit.message(), "Couldn’t open the start shortcut.  A folder is unavailable.  Can’t find Missing.  "
                             "Two used the main display.");
    EXPECT_EQ(sim.workspace().openedURLs(), QStringList{QUrl::fromLocalFile(plat::Paths::home()).toString()});
    const QRectF visible = mainVisible();
    // The profile names a display that is not attached, so the right half is taken from the main
    // display instead.
    EXPECT_EQ(frameOf("com.example.Two"),
              QRectF(visible.center().x(), visible.top(), visible.width() / 2, visible.height()));
}

// Why a window was not placed, said in the report after the sentence every such failure shares.
struct UnplacedCase {
    const char* name;
    // Shapes the window the app opens; none: the app quits instead of opening one.
    std::optional<std::function<void(SimWindows::Description&)>> window;
    // Done once the window is open, before the first attempt.
    std::function<void(plat::Sim&, plat::SimAX::NodeId)> meanwhile;
    // The text after the shared sentence "One couldn’t use the requested frame.", in UTF-8 because
    // of its curly apostrophes.
    const char* reason;
};

// GoogleTest finds this overload by argument type and uses it when it prints a parameter. Without
// it, the raw bytes of the struct would be printed.
void PrintTo(const UnplacedCase& c, std::ostream* os)
{
    *os << c.name;
}

// The base fixture already derives from `testing::Test`, so only the parameter interface is added;
// `TestWithParam` would bring in that base a second time.
class WorkspaceUnplaced : public WorkspaceSessionTest, public ::testing::WithParamInterface<UnplacedCase> {};

TEST_P(WorkspaceUnplaced, TheReportSaysWhy)
{
    const UnplacedCase& c = GetParam();
    sim.workspace().install("com.example.One", "One");
    plat::SimAX::NodeId window = 0;
    // This does the work of `install` itself because a row may shape the window or make the app
    // quit. The lambda captures locals by reference, so it has to run before the test body ends;
    // with a delay of 0.01 it does so during the `advance` below.
    sim.workspace().setFirstWindow("com.example.One", 0.01, [&](const plat::RunningApp& running) {
        if (!c.window) {
            sim.workspace().terminate(running);
            return;
        }
        SimWindows::Description description;
        description.frame = {300, 300, 500, 400};
        (*c.window)(description);
        window = sim.windows().open(running, description);
        // Running the row's change inside the callback puts it between the opening of the window
        // and the first attempt to move it.
        c.meanwhile(sim, window);
    });
    const WorkspacePreset preset = profile({app("com.example.One", WorkspaceZone::fill)});
    WorkspaceKit& kit = kitWith({preset});
    kit.apply(preset);
    // Four seconds outlast the sixteen attempts, which take a little over two and a half, so rows
    // in which the kit keeps retrying have also finished.
    advance(4);
    EXPECT_EQ(kit.message(), QStringLiteral("One couldn’t use the requested frame. ") + QString::fromUtf8(c.reason));
    EXPECT_TRUE(kit.warning());
}

const auto nothing = [](plat::Sim&, plat::SimAX::NodeId) {};
const auto plainWindow = [](SimWindows::Description&) {};

INSTANTIATE_TEST_SUITE_P(
    Causes, WorkspaceUnplaced,
    ::testing::Values(UnplacedCase{"minimized", [](SimWindows::Description& d) { d.minimized = true; }, nothing,
                                   "Its window is in the Dock."},
                      UnplacedCase{
                          "fullScreen", plainWindow,
                          [](plat::Sim& sim, plat::SimAX::NodeId window) { sim.windows().setFullScreen(window, true); },
                          "Its window is in full screen."},
                      UnplacedCase{"fixed", [](SimWindows::Description& d) { d.movable = false; }, nothing,
                                   "Its window can’t be moved."},
                      UnplacedCase{"ownSize",
                                   [](SimWindows::Description& d) {
                                       // The largest size allowed equals the size the window
                                       // already has, so it can move but cannot grow to fill the
                                       // display.
                                       d.maxSize = {500, 400};
                                   },
                                   nothing, "Its window keeps a size of its own."},
                      UnplacedCase{"quit", std::nullopt, nothing, "It quit before its window was moved."},
                      UnplacedCase{"noAccess", plainWindow,
                                   [](plat::Sim& sim, plat::SimAX::NodeId) {
                                       // Access is withdrawn after the app has started, so the
                                       // failure arises while placing the window and not before
                                       // the run begins.
                                       sim.privacy().grant(plat::SimPrivacy::Service::accessibility, false);
                                   },
                                   "Moving windows needs Accessibility, which is off for Quorvantelis."}),
    [](const auto& info) { return std::string(info.param.name); });

// The Mac the app starts on: Notes running with its window, Safari quit since, Terminal installed
// and never opened. Each opens its window when the workspace opens it, and takes its zone.
TEST_F(WorkspaceSessionTest, OnTheSeededMacEveryAppIsPlaced)
{
    plat::scene::plausibleMac();
    // The dereference relies on the scene having Safari running. Quitting it gives the run an app
    // it must launch again, beside one that is already running.
    sim.workspace().terminate(*plat::Workspace::shared().running("com.apple.Safari"));
    WorkspaceApp safari = app("com.apple.Safari", WorkspaceZone::left);
    safari.name = "Safari";
    WorkspaceApp notes = app("com.apple.Notes", WorkspaceZone::right);
    notes.name = "Notes";
    WorkspaceApp terminal = app("com.apple.Terminal", WorkspaceZone::bottomRight);
    terminal.name = "Terminal";
    const WorkspacePreset preset = profile({safari, notes, terminal});
    WorkspaceKit& kit = kitWith({preset});
    kit.apply(preset);
    advance(6);
    EXPECT_EQ(kit.message(), "Focus is active");
    EXPECT_FALSE(kit.warning());
    const QRectF visible = mainVisible();
    // These apps come from the scene and not from `install`, so `windowOf` does not know them and
    // the window is looked up through the process instead. A missing app or window gives an empty
    // rectangle, which fails the comparison instead of crashing.
    const auto placed = [&](const QString& id) {
        const auto running = plat::Workspace::shared().running(id);
        const auto window = running ? WindowElement::front(running->pid()) : std::nullopt;
        return window ? window->rect().value_or(QRectF()) : QRectF();
    };
    const double half = visible.width() / 2;
    EXPECT_EQ(placed("com.apple.Safari"), QRectF(visible.left(), visible.top(), half, visible.height()));
    EXPECT_EQ(placed("com.apple.Notes"), QRectF(visible.center().x(), visible.top(), half, visible.height()));
    // A zone of half a point is rounded to the window server's whole points.
    EXPECT_TRUE(WindowGeometry::near(placed("com.apple.Terminal"),
                                     QRectF(visible.center().x(), visible.center().y(), half, visible.height() / 2)));
}

TEST(WorkspaceShortcut, TheURLCarriesTheTrimmedNamePercentEncoded)
{
    // The space at the end is trimmed, and the inner one becomes %20.
    EXPECT_EQ(WorkspaceKit::shortcutURL("Focus mode ")->toString(QUrl::FullyEncoded),
              "shortcuts://run-shortcut?name=Focus%20mode");
    // An unescaped "&" or "=" would be read as part of the query's structure and cut the name
    // short, so both are percent-encoded.
    EXPECT_EQ(WorkspaceKit::shortcutURL("A&B=C")->toString(QUrl::FullyEncoded),
              "shortcuts://run-shortcut?name=A%26B%3DC");
    // A blank name gives no URL, in keeping with a blank shortcut running nothing and raising no
    // issue.
    EXPECT_EQ(WorkspaceKit::shortcutURL(" \n"), std::nullopt);
}

// Two windows placed by a session, then one row's change by the user before restoring.
struct RestoreCase {
    const char* name;
    // Receives the fixture's `windowOf`, so a row can pick its window by bundle identifier.
    std::function<void(plat::Sim&, std::map<QString, plat::SimAX::NodeId>&)> meanwhile;
    // The number the closing message must report; 0 expects the plain message and no warning.
    int skipped;
    bool oneMovedBack; // the first window is back where it was
};

class WorkspaceRestore : public WorkspaceSessionTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(WorkspaceRestore, PutsBackOnlyWhatTheUserLeftAlone)
{
    // Kept in a variable because the end of the test compares One's frame with it.
    const QRectF oneBefore{300, 300, 500, 400};
    install("com.example.One", 0.1, oneBefore);
    install("com.example.Two", 0.1, {200, 500, 400, 300});
    const WorkspacePreset preset =
        profile({app("com.example.One", WorkspaceZone::left), app("com.example.Two", WorkspaceZone::right)});
    WorkspaceKit& kit = kitWith({preset});
    kit.apply(preset);
    advance(1);
    // Stops here unless both windows were placed, since a row's change makes sense only on windows
    // the session has moved.
    ASSERT_EQ(kit.message(), "Focus is active");

    GetParam().meanwhile(sim, windowOf);
    // The answer is queued before `restore` so that a question asked during the call finds it
    // waiting.
    sim.dialogs().answerNext(QStringLiteral("End session"));
    kit.restore();
    if (GetParam().skipped == 0) {
        EXPECT_EQ(kit.message(), "Session ended. Your apps and folders remain open.");
        EXPECT_FALSE(kit.warning());
    } else {
        EXPECT_EQ(
            kit.message(),
            QStringLiteral("Session ended. %1 changed or unavailable settings were skipped.").arg(GetParam().skipped));
        EXPECT_TRUE(kit.warning());
    }
    // Two booleans are compared, so the same line covers rows where One must return to its old
    // frame and rows where it must not.
    EXPECT_EQ(frameOf("com.example.One") == oneBefore, GetParam().oneMovedBack);
    EXPECT_FALSE(kit.active());
}

// Two points of drift still count as left alone, ten points do not. A window that was closed
// counts as one skipped setting without keeping the other from returning, and with Accessibility
// off both windows are skipped.
INSTANTIATE_TEST_SUITE_P(
    Changes, WorkspaceRestore,
    ::testing::Values(
        RestoreCase{"leftAlone", [](plat::Sim&, auto&) {}, 0, true},
        RestoreCase{"nudgedTwoPoints",
                    [](plat::Sim& sim, auto& w) {
                        // Two is the window nudged, so a count of 0 shows that it was not taken
                        // for one the user had moved.
                        sim.windows().setFrame(w["com.example.Two"],
                                               sim.windows().frame(w["com.example.Two"]).translated(2, 2));
                    },
                    0, true},
        RestoreCase{"movedTenPoints",
                    [](plat::Sim& sim, auto& w) {
                        // The kit must leave One where the user put it, so it is counted and not
                        // moved back.
                        sim.windows().setFrame(w["com.example.One"],
                                               sim.windows().frame(w["com.example.One"]).translated(10, 0));
                    },
                    1, false},
        RestoreCase{"closed", [](plat::Sim& sim, auto& w) { sim.windows().close(w["com.example.Two"]); }, 1, true},
        RestoreCase{"accessibilityOffAndEnded",
                    [](plat::Sim& sim, auto&) { sim.privacy().grant(plat::SimPrivacy::Service::accessibility, false); },
                    2, false}),
    [](const auto& info) { return std::string(info.param.name); });

class WorkspaceSoundRestore : public WorkspaceSessionTest {
protected:
    // Speakers at 0.5 are the default; the session switches to headphones and sets 30 %.
    void start()
    {
        WorkspacePreset preset = profile();
        preset.output = "Headphones";
        preset.adjustVolume = true;
        preset.level = 30;
        WorkspaceKit& kit = kitWith({preset});
        kit.apply(preset);
        advance(0);
        // A failing ASSERT returns from `start` alone, and the calling test carries on after it.
        ASSERT_EQ(kit.message(), "Focus is active");
    }
    // Members are initialised in this order, after the base that holds `sim`, so the default
    // output is read before the other devices are added.
    ObjectID speakers = sim.audio().defaultOutput();
    ObjectID headphones = sim.audio().add({0, "Headphones", "External Headphones", true, 0.8f});
    ObjectID third = sim.audio().add({0, "Display", "Studio Display", true, 0.4f});
};

TEST_F(WorkspaceSoundRestore, AVolumeStillNearTheOneSetIsPutBack)
{
    start();
    // The session set 0.30, and 0.305 is close enough to count as unchanged, so the volume from
    // before the session, 0.8, comes back.
    sim.audio().device(headphones)->volume = 0.305f;
    kit->restore();
    EXPECT_FLOAT_EQ(sim.audio().device(headphones)->volume, 0.8f);
    EXPECT_EQ(sim.audio().defaultOutput(), speakers);
    EXPECT_FALSE(kit->warning());
}

TEST_F(WorkspaceSoundRestore, AVolumeTheUserChangedIsLeftAndCounted)
{
    start();
    // 0.4 is too far from the 0.3 the session set, so it is taken as the user's own choice.
    // Putting 0.8 back would overwrite it.
    sim.audio().device(headphones)->volume = 0.4f;
    kit->restore();
    EXPECT_FLOAT_EQ(sim.audio().device(headphones)->volume, 0.4f);
    EXPECT_EQ(kit->message(), "Session ended. 1 changed or unavailable settings were skipped.");
}

TEST_F(WorkspaceSoundRestore, AnOutputChosenByHandStaysAndIsCounted)
{
    start();
    // Neither the speakers from before nor the headphones of the session: the default no longer
    // matches what the session set, so `restore` leaves it. The total of one shows that the
    // headphones' volume adds nothing to the count.
    sim.audio().setDefaultOutput(third);
    kit->restore();
    EXPECT_EQ(sim.audio().defaultOutput(), third);
    EXPECT_EQ(kit->message(), "Session ended. 1 changed or unavailable settings were skipped.");
}

TEST_F(WorkspaceSessionTest, AWindowWhoseFormerDisplayIsGoneStaysAndIsCounted)
{
    const plat::Screen second = plat::scene::secondDisplay(QRectF(1512, 0, 1280, 800));
    // The start frame lies inside the second display, 100 points in from its left and top edges
    // and 300 from the others.
    const QRectF onSecond = WorkspaceKit::displays().back().frame.adjusted(100, 100, -300, -300);
    install("com.example.One", 0.1, onSecond);
    const WorkspacePreset preset = profile({app("com.example.One", WorkspaceZone::fill)});
    WorkspaceKit& kit = kitWith({preset});
    kit.apply(preset);
    advance(1);
    // The profile names no display, so filling brought the window over to the main one. That makes
    // its former frame belong to a different display from the one it is on now.
    ASSERT_EQ(frameOf("com.example.One"), mainVisible());
    // The old frame now lies on no attached display. Moving the window there could put it out of
    // reach, so it stays and is counted.
    sim.screens().remove(second.displayId);
    kit.restore();
    EXPECT_EQ(frameOf("com.example.One"), mainVisible());
    EXPECT_EQ(kit.message(), "Session ended. 1 changed or unavailable settings were skipped.");
}

using WorkspaceGate = centertest::CenterFixture;

// This fixture does not grant Accessibility in advance, which is what makes the start wait.
TEST_F(WorkspaceGate, AProfileEditedWhileItsStartWaitsForAccessDoesNotStart)
{
    plat::Sim& sim = plat::Sim::instance();
    sim.workspace().install("com.example.One", "One");
    WorkspacePreset preset = WorkspacePreset::make();
    preset.name = "Focus";
    preset.apps = {app("com.example.One", WorkspaceZone::fill)};
    Pref::defaults().set(StudioKeys::workspaces, *WorkspacePreset::encode({preset}));
    // Called after the profiles are stored, so they are in the preferences before the centre and
    // its kit are used.
    build();
    WorkspaceKit& kit = center->studio().workspace;
    kit.apply(preset);
    testsupport::settle();
    // The start is held as a pending request. An ASSERT, because the next line dereferences it.
    ASSERT_TRUE(center->pendingAccess());
    EXPECT_EQ(center->pendingAccess()->title, "Start Focus");

    // A copy keeps the profile's identifier, so this is the same profile with other contents and
    // not a new one. With `adjustVolume` off the level would not even change what starting does,
    // yet the edit is enough to drop the waiting start.
    WorkspacePreset edited = preset;
    edited.level = 55;
    kit.setPresets({edited});
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    // The forced check makes the centre notice the new access at once; without the edit, this is
    // where a waiting start could go ahead.
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    // A session launches its first app after about 0.05 seconds, so a full second would show one
    // that had started after all.
    plat::Clock::advance(1);
    EXPECT_FALSE(center->pendingAccess());
    EXPECT_FALSE(kit.active());
    EXPECT_TRUE(sim.workspace().openedApplications().isEmpty());
    // The waiting start is dropped silently, with no message left behind.
    EXPECT_EQ(kit.message(), "");
}

} // namespace
