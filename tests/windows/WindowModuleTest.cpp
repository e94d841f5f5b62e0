/*
 * Tests how WindowModule follows the settings and how it reacts when applications come to the
 * front. The event-type table writes preferences, builds a bare module and compares the types it
 * asks for. The other fixtures start from a running module on a simulated desktop: they send
 * events or bring an application forward, advance the simulated clock and then read the guards,
 * the windows or the active application. Two further tables cover the restoring of minimized
 * windows, with Finder as the special case.
 */
#include "WindowModuleFixture.h"

#include "platform/Workspace.h"
#include "platform/sim/WindowScenes.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

namespace {

using namespace windowtest;
using Kind = plat::SimWorkspace::Request::Kind;

// ---- The event types asked for ----

struct TypesCase {
    std::string name;
    QVariantMap settings;
    // A set, so a row does not depend on the order in which the module lists its types.
    std::set<Type> types;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it,
// the row would be printed as raw bytes.
void PrintTo(const TypesCase& row, std::ostream* out)
{
    *out << row.name;
}

// flagsChanged belongs here because macOS reports modifier keys such as Command through it and not
// as keyDown and keyUp.
const std::set<Type> keys{Type::keyDown, Type::keyUp, Type::flagsChanged};
const std::set<Type> leftClicks{Type::leftMouseDown, Type::leftMouseUp};

std::set<Type> with(std::set<Type> a, const std::set<Type>& b)
{
    // The first set is taken by value, so the shared constants stay as they are.
    a.insert(b.begin(), b.end());
    return a;
}

class WindowModuleTypesTest : public ::testing::TestWithParam<TypesCase> {};

TEST_P(WindowModuleTypesTest, FollowTheSettings)
{
    const TypesCase& row = GetParam();
    for (auto it = row.settings.begin(); it != row.settings.end(); ++it)
        Pref::set(it.key(), it.value());
    // Built after the preferences are written and never started: eventTypes() has to work from the
    // settings alone.
    WindowModule module;
    const std::vector<Type> types = module.eventTypes();
    EXPECT_EQ(std::set<Type>(types.begin(), types.end()), row.types);
    // The sets compared above hide repeats. A type listed twice would make the vector longer than
    // its set.
    EXPECT_EQ(std::set<Type>(types.begin(), types.end()).size(), types.size()) << "each type once";
}

// The last row reaches all eleven types with five settings: apps.restore brings the keys and left
// clicks, window.mission the right button, dock.middle the other buttons, window.drag the pointer
// moves and window.focus the scroll wheel. Three of them ask for flagsChanged, so this row also
// puts the check for repeats to work.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowModuleTypesTest,
    ::testing::Values(
        TypesCase{"EverythingOff", {}, {}},
        TypesCase{"ChoicesOffOrEmpty", {{"window.drag", "Off"}, {"window.red", ""}, {"apps.restore", "Off"}}, {}},
        TypesCase{"DragOnly", {{"window.drag", "⌃⌘"}}, {Type::mouseMoved, Type::flagsChanged}},
        TypesCase{"RestoreOnActivation", {{"apps.restore", "First"}}, with(keys, leftClicks)},
        TypesCase{"ProtectCommandW", {{"window.protect", "Hold"}}, keys},
        TypesCase{"ProtectCommandQ", {{"apps.protect", "Double tap"}}, keys},
        TypesCase{"QuitAfterLastWindow", {{"apps.quitLast", true}}, with(keys, leftClicks)},
        TypesCase{"MissionControl", {{"window.mission", true}}, with(keys, {Type::rightMouseDown, Type::rightMouseUp})},
        TypesCase{"RedButton", {{"window.red", "Block close"}}, leftClicks},
        TypesCase{"GreenButton", {{"window.green", true}}, leftClicks},
        TypesCase{"YellowButton", {{"window.yellow", true}}, leftClicks},
        TypesCase{"Poof", {{"window.poof", true}}, leftClicks},
        TypesCase{"DockActive", {{"dock.active", "Hide"}}, leftClicks},
        TypesCase{"DockNewAndFolder", {{"dock.new", true}, {"dock.folder", true}}, leftClicks},
        TypesCase{"DockFinder", {{"dock.finder", "Always new"}}, leftClicks},
        TypesCase{
            "DockMiddle", {{"dock.middle", "Quit"}}, with(leftClicks, {Type::otherMouseDown, Type::otherMouseUp})},
        TypesCase{"FocusOnScroll", {{"window.focus", true}}, {Type::scrollWheel}},
        TypesCase{"SwipeForExpose", {{"dock.expose", true}}, {Type::scrollWheel}},
        TypesCase{"EverythingOn",
                  {{"apps.restore", "All"},
                   {"window.mission", true},
                   {"dock.middle", "Hide"},
                   {"window.drag", "⌃⌥⌘"},
                   {"window.focus", true}},
                  {Type::keyDown, Type::keyUp, Type::flagsChanged, Type::rightMouseDown, Type::rightMouseUp,
                   Type::leftMouseDown, Type::leftMouseUp, Type::otherMouseDown, Type::otherMouseUp, Type::mouseMoved,
                   Type::scrollWheel}}),
    [](const auto& info) { return info.param.name; });

TEST(WindowModuleChoices, AChoiceIsOnUnlessMissingEmptyOrOff)
{
    // Nothing has been written yet, which covers the missing value.
    EXPECT_FALSE(WindowModule::enabled(WindowKeys::red));
    // The comparison is exact: "Off" turns the choice off, while "off" counts as on like any other
    // text.
    for (const auto& [value, on] : {std::pair{"", false}, {"Off", false}, {"off", true}, {"Hide on last", true}}) {
        Pref::set(WindowKeys::red, QString::fromUtf8(value));
        EXPECT_EQ(WindowModule::enabled(WindowKeys::red), on) << value;
    }
}

// ---- The active application and the activation observer ----

using WindowModuleActivationTest = WindowModuleFixture;

TEST_F(WindowModuleActivationTest, WhileThisAppIsInFrontTheOneBeforeIsActiveUntilItQuits)
{
    EXPECT_EQ(module.active(), textEdit);
    plat::Workspace::shared().activateSelf();
    plat::Clock::advance(1);
    // Without this check the next expectation could pass simply because TextEdit was still in
    // front.
    ASSERT_TRUE(sim.workspace().current().isActive());
    EXPECT_EQ(module.active(), textEdit);

    sim.workspace().terminate(textEdit);
    plat::Clock::advance(1);
    // Safari is still running but is not taken as a substitute: once the remembered application is
    // gone, there is no active one.
    EXPECT_EQ(module.active(), std::nullopt);
}

TEST_F(WindowModuleActivationTest, RunningListsOnlyOtherRegularApps)
{
    sim.workspace().launch("com.example.Agent", "Agent", plat::ActivationPolicy::accessory);
    const std::vector<plat::RunningApp> apps = WindowModule::running();
    // Comparing vectors fixes the order as well: Safari was launched first and comes first,
    // although TextEdit is in front.
    EXPECT_EQ(apps, (std::vector<plat::RunningApp>{safari, textEdit}));
}

TEST_F(WindowModuleActivationTest, AnAccessoryComingForwardClearsTheGuardsButIsNoTarget)
{
    Pref::set(WindowKeys::protect, "Hold");
    ASSERT_TRUE(sendKey(Type::keyDown, WindowGuards::closeKey, Flag::command));
    ASSERT_TRUE(module.guards().isHolding());

    const plat::RunningApp agent =
        sim.workspace().launch("com.example.Agent", "Agent", plat::ActivationPolicy::accessory);
    sim.workspace().bringToFront(agent);
    // No time passes here, so the hold cannot have run out; only the activation can have ended it.
    plat::Clock::advance(0);
    EXPECT_FALSE(module.guards().isHolding());
    EXPECT_EQ(module.guards().hud(), nullptr) << "the hold's panel went with it";
    // With this app in front, active() has to fall back on the application it remembered, which
    // shows whether the accessory replaced TextEdit.
    plat::Workspace::shared().activateSelf();
    plat::Clock::advance(1);
    EXPECT_EQ(module.active(), textEdit) << "the accessory never became the target";
}

TEST_F(WindowModuleActivationTest, WritingTheProtectChoiceCancelsAPendingHold)
{
    Pref::set(WindowKeys::protect, "Hold");
    ASSERT_TRUE(sendKey(Type::keyDown, WindowGuards::closeKey, Flag::command));
    ASSERT_NE(module.guards().hud(), nullptr);
    Pref::set(WindowKeys::protect, "Double tap");
    // The test reports the change itself, after the write, so the module already finds the new
    // value.
    module.changed(WindowKeys::protect);
    EXPECT_FALSE(module.guards().isHolding());
    EXPECT_EQ(module.guards().hud(), nullptr);
    // Goes past the full length of the hold, so a timer left running would have closed the front
    // window by now.
    plat::Clock::advance(WindowGuards::holdSeconds + 0.1);
    EXPECT_TRUE(sim.windows().isOpen(front)) << "the cancelled hold closes nothing";
}

struct RestoreCase {
    std::string name;
    QString choice;
    // First and second follow the module's window list, not the order of opening: first is
    // "Second", and second is "Start".
    bool firstRestored;
    bool secondRestored;
};

void PrintTo(const RestoreCase& row, std::ostream* out)
{
    *out << row.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class WindowModuleRestoreTest : public WindowModuleFixture, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(WindowModuleRestoreTest, ActivationRestoresMinimizedWindows)
{
    const RestoreCase& row = GetParam();
    Pref::set(WindowKeys::appsRestore, row.choice);
    const NodeId second = open(safari, "Second", {50, 80, 400, 300});
    // The list runs front first: "Second", then "Start".
    sim.windows().setMinimized(safariWindow, true);
    // Both windows are minimized before Safari comes forward, because the activation is what
    // triggers the restoring.
    sim.windows().setMinimized(second, true);
    sim.workspace().bringToFront(safari);
    plat::Clock::advance(1);
    EXPECT_EQ(!sim.windows().isMinimized(second), row.firstRestored);
    EXPECT_EQ(!sim.windows().isMinimized(safariWindow), row.secondRestored);
    if (row.choice == "First")
        EXPECT_EQ(sim.windows().focused(safari), second) << "the one restored is raised";
}

INSTANTIATE_TEST_SUITE_P(Table, WindowModuleRestoreTest,
                         ::testing::Values(RestoreCase{"Off", "Off", false, false},
                                           RestoreCase{"First", "First", true, false},
                                           RestoreCase{"All", "All", true, true}),
                         [](const auto& info) { return info.param.name; });

// Finder comes forward by itself when the app in front quits or hides; its minimized windows stay
// so unless the user asked for Finder.
struct FinderCase {
    std::string name;
    // What happens before Finder comes forward, given the fixture.
    std::function<void(WindowModuleFixture&, const plat::scene::Dock&)> before;
    bool restored;
};

void PrintTo(const FinderCase& row, std::ostream* out)
{
    *out << row.name;
}

class WindowModuleFinderTest : public WindowModuleFixture, public ::testing::WithParamInterface<FinderCase> {};

TEST_P(WindowModuleFinderTest, RestoresFinderOnlyWhenAskedFor)
{
    // "All" would restore any other application's windows, so the result depends only on how
    // Finder came to the front.
    Pref::set(WindowKeys::appsRestore, "All");
    const plat::RunningApp finder = sim.workspace().launch("com.apple.finder", "Finder");
    const NodeId finderWindow = open(finder, "Documents", {200, 200, 600, 400});
    sim.windows().setMinimized(finderWindow, true);
    // Puts TextEdit back in front, so that bringing Finder forward later is a real change of
    // application.
    sim.workspace().bringToFront(textEdit);
    const plat::scene::Dock dock = plat::scene::dock({textEdit, finder});
    plat::Clock::advance(1);

    GetParam().before(*this, dock);
    sim.workspace().bringToFront(finder);
    // Advancing by 0 keeps the age of the click or key press exactly as the row's step left it.
    plat::Clock::advance(0);
    EXPECT_EQ(!sim.windows().isMinimized(finderWindow), GetParam().restored);
}

// The rows close in on how long a request for Finder stays valid. A Dock click still counts after
// 0.5 seconds but not after 0.95; Command-Tab still counts 0.85 seconds after Command is released
// but not after 0.95. Changing the module's limits beyond these bounds breaks a row.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowModuleFinderTest,
    ::testing::Values(FinderCase{"ByItself", [](WindowModuleFixture&, const plat::scene::Dock&) {}, false},
                      FinderCase{"AfterADockClick",
                                 [](WindowModuleFixture& f, const plat::scene::Dock& dock) {
                                     // The press alone is enough to count as asking for Finder; no
                                     // mouse-up follows.
                                     f.send(Type::leftMouseDown, f.centre(dock.items[1]));
                                     plat::Clock::advance(0.5);
                                 },
                                 true},
                      FinderCase{"LongAfterADockClick",
                                 [](WindowModuleFixture& f, const plat::scene::Dock& dock) {
                                     f.send(Type::leftMouseDown, f.centre(dock.items[1]));
                                     plat::Clock::advance(0.95);
                                 },
                                 false},
                      FinderCase{"DuringCommandTab",
                                 [](WindowModuleFixture& f, const plat::scene::Dock&) {
                                     // Key code 48 is Tab. Command is not released in this row, so
                                     // the switch is still under way when Finder comes forward.
                                     static_cast<WindowModuleFinderTest&>(f).sendKey(Type::keyDown, 48, Flag::command);
                                 },
                                 true},
                      FinderCase{"SoonAfterCommandTab",
                                 [](WindowModuleFixture& f, const plat::scene::Dock&) {
                                     auto& test = f;
                                     test.sendKey(Type::keyDown, 48, Flag::command);
                                     // Key code 55 is Command, and flags of 0 mean that it has
                                     // been let go.
                                     test.sendKey(Type::flagsChanged, 55, 0);
                                     plat::Clock::advance(0.85);
                                 },
                                 true},
                      FinderCase{"LongAfterCommandTab",
                                 [](WindowModuleFixture& f, const plat::scene::Dock&) {
                                     auto& test = f;
                                     test.sendKey(Type::keyDown, 48, Flag::command);
                                     test.sendKey(Type::flagsChanged, 55, 0);
                                     plat::Clock::advance(0.95);
                                 },
                                 false}),
    [](const auto& info) { return info.param.name; });

} // namespace
