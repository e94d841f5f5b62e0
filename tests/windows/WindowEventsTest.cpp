/*
 * Feeds mouse, scroll and key events to the window module and checks its answer as well as the
 * windows and applications afterwards. An answer of true means the event is swallowed. The module
 * carries state from one event to the next, which is what most of these tests probe: the current
 * drag, the button releases it still has to swallow, the scroll gesture in progress and a key
 * guard waiting for its second tap. Activating, hiding and quitting happen after the event has
 * been answered, so tests advance the clock before checking them.
 */
#include "WindowModuleFixture.h"

#include "platform/sim/WindowScenes.h"

#include <ostream>
#include <string>

namespace {

using namespace windowtest;
using Kind = plat::SimWorkspace::Request::Kind;

constexpr plat::EventFlags controlCommand = Flag::control | Flag::command;

// ---- The modifier drag ----

class WindowDragTest : public WindowModuleFixture {
public:
    // The drag setting is stored as the symbols of its modifiers, and the tests hold the same two
    // keys through controlCommand.
    WindowDragTest() { Pref::set(WindowKeys::drag, "⌃⌘"); }

    bool move(const QPointF& at, plat::EventFlags flags = controlCommand) { return send(Type::mouseMoved, at, flags); }
};

// The position follows from the point where the drag took hold, not from the last event. The grab
// is at (400, 400) with the window at (100, 100), so a pointer at (380, 450) puts the window at
// (80, 150).
TEST_F(WindowDragTest, HeldModifiersMoveTheWindowUnderThePointer)
{
    EXPECT_FALSE(move({400, 400})) << "a drag's events are never swallowed";
    EXPECT_EQ(sim.windows().frame(front), QRectF(100, 100, 800, 600)) << "the first move only takes hold";
    EXPECT_FALSE(move({430, 420}));
    EXPECT_EQ(sim.windows().frame(front), QRectF(130, 120, 800, 600));
    EXPECT_FALSE(move({380, 450}));
    EXPECT_EQ(sim.windows().frame(front), QRectF(80, 150, 800, 600));
    EXPECT_FALSE(safari.isActive());
}

TEST_F(WindowDragTest, AddingOptionStopsTheDrag)
{
    move({400, 400});
    move({410, 400});
    ASSERT_EQ(sim.windows().frame(front).topLeft(), QPointF(110, 100));
    move({450, 400}, controlCommand | Flag::alternate);
    EXPECT_FALSE(module.drag());
    // This move only takes hold again, with the window still at x = 110. Had the old grab at x =
    // 400 survived, the window would jump to 180.
    move({480, 400});
    EXPECT_EQ(sim.windows().frame(front).topLeft(), QPointF(110, 100)) << "back to ⌃⌘: a new drag takes hold";
    move({490, 400});
    EXPECT_EQ(sim.windows().frame(front).topLeft(), QPointF(120, 100));
}

struct QuarterCase {
    std::string name;
    // Where the pointer takes hold; it decides the quarter.
    QPointF grab;
    // How far the pointer moves once resizing has begun.
    QPointF by;
    QRectF frame;
};

// GoogleTest finds this through the type's namespace when it prints a parameter, so a failure
// shows the row's name instead of raw bytes.
void PrintTo(const QuarterCase& row, std::ostream* out)
{
    *out << row.name;
}

// WindowDragTest is already a test class, so only the parameter interface is added. TestWithParam
// would bring in a second test base.
class WindowResizeTest : public WindowDragTest, public ::testing::WithParamInterface<QuarterCase> {};

// Shift switches to resizing from the quarter the pointer is in: the opposite edges stay put.
TEST_P(WindowResizeTest, ShiftResizesFromTheNearestQuarter)
{
    const QuarterCase& row = GetParam();
    move(row.grab);
    // An ordinary drag comes first, to show that the switch to resizing starts from the moved
    // frame at (110, 100) and not from the original one.
    move(row.grab + QPointF(10, 0));
    ASSERT_EQ(sim.windows().frame(front), QRectF(110, 100, 800, 600));
    EXPECT_FALSE(send(Type::flagsChanged, row.grab, controlCommand | Flag::shift));
    EXPECT_FALSE(module.drag()) << "every flags change ends the drag";
    const QPointF at = row.grab + QPointF(10, 0);
    // Like the first move of a drag, this one just takes hold, now for resizing. The size changes
    // with the next move.
    move(at, controlCommand | Flag::shift);
    ASSERT_TRUE(module.drag() && module.drag()->resizing);
    move(at + row.by, controlCommand | Flag::shift);
    EXPECT_EQ(sim.windows().frame(front), row.frame);
}

// The window spans 110 to 910 across and 100 to 700 down when resizing starts, so its middle is
// (510, 400). For "TopLeft" the pointer moves by (-40, -30): the origin goes to (70, 70) and the
// size to 840 by 630, which keeps the right edge at 910 and the bottom at 700. "BottomRight"
// leaves the origin alone and shrinks the window to 700 by 550.
INSTANTIATE_TEST_SUITE_P(Table, WindowResizeTest,
                         ::testing::Values(QuarterCase{"TopLeft", {300, 250}, {-40, -30}, {70, 70, 840, 630}},
                                           QuarterCase{"TopRight", {800, 250}, {40, -30}, {110, 70, 840, 630}},
                                           QuarterCase{"BottomLeft", {300, 600}, {-40, 30}, {70, 100, 840, 630}},
                                           QuarterCase{"BottomRight", {800, 600}, {-100, -50}, {110, 100, 700, 550}}),
                         [](const auto& info) { return info.param.name; });

struct NoDragCase {
    std::string name;
    // Gets the whole fixture and may replace its front window, so the test reads the frame only
    // after this has run.
    std::function<void(WindowModuleFixture&)> arrange;
};

void PrintTo(const NoDragCase& row, std::ostream* out)
{
    *out << row.name;
}

class WindowNoDragTest : public WindowDragTest, public ::testing::WithParamInterface<NoDragCase> {};

TEST_P(WindowNoDragTest, IsNeverDragged)
{
    GetParam().arrange(*this);
    const QRectF before = sim.windows().frame(front);
    EXPECT_FALSE(move({400, 400}));
    EXPECT_FALSE(move({450, 450}));
    EXPECT_FALSE(module.drag());
    EXPECT_EQ(sim.windows().frame(front), before);
}

// Each row breaks one condition for a drag. "⌘" is a real modifier but not one of the choices, so
// it counts as no setting. The list "Mail, TextEdit" shows that a space after the comma does no
// harm.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowNoDragTest,
    ::testing::Values(
        NoDragCase{"DragOff", [](WindowModuleFixture&) { Pref::set(WindowKeys::drag, "Off"); }},
        NoDragCase{"UnknownChoice", [](WindowModuleFixture&) { Pref::set(WindowKeys::drag, "⌘"); }},
        NoDragCase{"FullScreen", [](WindowModuleFixture& f) { f.sim.windows().setFullScreen(f.front, true); }},
        NoDragCase{"ExcludedApp", [](WindowModuleFixture&) { Pref::set(WindowKeys::dragExclude, "Mail, TextEdit"); }},
        NoDragCase{"Unmovable",
                   [](WindowModuleFixture& f) {
                       SimWindows::Description description;
                       description.movable = false;
                       f.front = f.sim.windows().open(f.textEdit, description);
                   }},
        NoDragCase{"UnreadableSettable", [](WindowModuleFixture& f) { f.sim.ax().setLatency(f.textEdit.pid(), 1.0); }},
        NoDragCase{"AccessoryApp",
                   [](WindowModuleFixture& f) {
                       const plat::RunningApp agent =
                           f.sim.workspace().launch("com.example.Agent", "Agent", plat::ActivationPolicy::accessory);
                       // Covers the same area as TextEdit's window, so the pointer is over the
                       // accessory application's window.
                       f.front = f.open(agent, "Panel", {100, 100, 800, 600});
                   }},
        NoDragCase{"NothingUnderThePointer",
                   [](WindowModuleFixture& f) {
                       // Moved clear of both test points, (400, 400) and (450, 450). The other two
                       // windows are closed so that none of them lies there instead.
                       f.sim.windows().setFrame(f.front, {900, 500, 300, 200});
                       f.sim.windows().close(f.back);
                       f.sim.windows().close(f.safariWindow);
                   }}),
    [](const auto& info) { return info.param.name; });

TEST_F(WindowDragTest, RaiseWhileMovingBringsABackgroundWindowForward)
{
    Pref::set(WindowKeys::raise, true);
    const QPointF onSafari(1200, 600); // Safari's window, clear of TextEdit's
    move(onSafari);
    plat::Clock::advance(1);
    EXPECT_TRUE(safari.isActive());
    // Raising happens when the drag takes hold.
    EXPECT_EQ(count(Kind::activate, safari), 1);
    move(onSafari + QPointF(-20, 0));
    // Bringing the window forward must not end the drag: the next move of 20 points to the left
    // still takes it from x = 700 to 680.
    EXPECT_EQ(sim.windows().frame(safariWindow), QRectF(680, 300, 600, 400));
}

// Goes through three ways to end a drag: a click, a changed setting and stopping the module. The
// drag is taken up again before each one, so that there is something to end.
TEST_F(WindowDragTest, AClickOrANewSettingEndsTheDrag)
{
    move({400, 400});
    ASSERT_TRUE(module.drag());
    send(Type::leftMouseDown, {400, 400});
    EXPECT_FALSE(module.drag());
    move({400, 400});
    ASSERT_TRUE(module.drag());
    module.changed(WindowKeys::drag);
    EXPECT_FALSE(module.drag());
    move({400, 400});
    module.stop();
    EXPECT_FALSE(module.drag());
}

// ---- Clicks and their ups ----

class WindowClickTest : public WindowModuleFixture {
public:
    WindowClickTest()
    {
        // Items 0 and 1 are Safari and TextEdit. The journal is cleared after the clock has moved,
        // so that counts start with the test's own events.
        dock = plat::scene::dock({safari, textEdit});
        plat::Clock::advance(1);
        sim.workspace().clearJournal();
    }
    QPointF button(SimWindows::Button which) const { return centre(sim.windows().button(front, which)); }
    plat::scene::Dock dock;
};

TEST_F(WindowClickTest, ADockMiddleClickItTakesIsSwallowedWithItsUp)
{
    Pref::set(WindowKeys::dockMiddle, "Hide");
    // The last argument is the button's number: 2 is the middle button, and the 3 further down is
    // another button that must pass.
    EXPECT_TRUE(send(Type::otherMouseDown, centre(dock.items[0]), 0, 2));
    EXPECT_TRUE(module.isHolding(Type::otherMouseUp));
    EXPECT_TRUE(send(Type::otherMouseUp, centre(dock.items[0]), 0, 2));
    EXPECT_FALSE(send(Type::otherMouseUp, centre(dock.items[0]), 0, 2)) << "one up per down";
    plat::Clock::advance(1);
    EXPECT_TRUE(safari.isHidden());

    // With the setting off the press passes, and its release has to pass as well. An application
    // that saw a press but no release would take the button as still held.
    Pref::set(WindowKeys::dockMiddle, "Off");
    EXPECT_FALSE(send(Type::otherMouseDown, centre(dock.items[0]), 0, 2));
    EXPECT_FALSE(send(Type::otherMouseUp, centre(dock.items[0]), 0, 2)) << "the up of a click not taken passes";
    Pref::set(WindowKeys::dockMiddle, "Hide");
    EXPECT_FALSE(send(Type::otherMouseDown, centre(dock.items[1]), 0, 3)) << "only the middle button";
}

TEST_F(WindowClickTest, ATitleBarClickIsSwallowedWithItsUp)
{
    Pref::set(WindowKeys::yellow, true);
    EXPECT_TRUE(send(Type::leftMouseDown, button(SimWindows::Button::minimize)));
    EXPECT_TRUE(send(Type::leftMouseUp, button(SimWindows::Button::minimize)));
    EXPECT_FALSE(send(Type::leftMouseUp, button(SimWindows::Button::minimize)));
    plat::Clock::advance(1);
    // With this setting on, the yellow button hides the application instead of minimizing its
    // window.
    EXPECT_TRUE(textEdit.isHidden());
}

struct ModifierCase {
    std::string name;
    plat::EventFlags flags;
    bool consumed;
};

void PrintTo(const ModifierCase& row, std::ostream* out)
{
    *out << row.name;
}

class WindowTitleBarModifierTest : public WindowClickTest, public ::testing::WithParamInterface<ModifierCase> {};

// Option alone lets a click through to the red button but still works with the yellow one, so that
// row expects false, false and true. Caps Lock is ignored. Command, or Shift with Option, lets all
// the clicks pass.
TEST_P(WindowTitleBarModifierTest, OnlyNoneOrOptionAloneReachTheButtons)
{
    set({{"window.red", "Block close"}, {"window.yellow", true}});
    EXPECT_EQ(send(Type::leftMouseDown, button(SimWindows::Button::close), GetParam().flags), GetParam().consumed);
    EXPECT_EQ(send(Type::leftMouseUp, button(SimWindows::Button::close), GetParam().flags), GetParam().consumed);
    EXPECT_EQ(send(Type::leftMouseDown, button(SimWindows::Button::minimize), GetParam().flags),
              GetParam().consumed || GetParam().flags == Flag::alternate);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowTitleBarModifierTest,
                         ::testing::Values(ModifierCase{"None", 0, true},
                                           ModifierCase{"CapsLockIsNoModifier", Flag::alphaShift, true},
                                           ModifierCase{"OptionBypassesRed", Flag::alternate, false},
                                           ModifierCase{"ShiftOption", Flag::shift | Flag::alternate, false},
                                           ModifierCase{"Command", Flag::command, false}),
                         [](const auto& info) { return info.param.name; });

// An up that never arrived (the tap was off, settings changed, an earlier module took it) must not
// swallow the up of the next ordinary click: the button would stay down in the application.
TEST_F(WindowClickTest, ANewPressDropsAnUpStillHeldForItsButton)
{
    Pref::set(WindowKeys::yellow, true);
    ASSERT_TRUE(send(Type::leftMouseDown, button(SimWindows::Button::minimize)));
    // Its up never comes; the next click lands on the window's body.
    EXPECT_FALSE(send(Type::leftMouseDown, {400, 400}));
    EXPECT_FALSE(send(Type::leftMouseUp, {400, 400}));

    // The same rule for the middle button: a new press forgets the release that was still owed to
    // the last one.
    Pref::set(WindowKeys::dockMiddle, "Hide");
    ASSERT_TRUE(send(Type::otherMouseDown, centre(dock.items[0]), 0, 2));
    EXPECT_FALSE(send(Type::otherMouseDown, {400, 400}, 0, 2));
    EXPECT_FALSE(send(Type::otherMouseUp, {400, 400}, 0, 2));
}

TEST_F(WindowClickTest, StartAndStopDropTheHeldUps)
{
    Pref::set(WindowKeys::yellow, true);
    Pref::set(WindowKeys::dockMiddle, "Hide");
    // The first round only stops the module, the second starts it again at once. In both, releases
    // owed from before the stop must pass.
    for (const bool restart : {false, true}) {
        ASSERT_TRUE(send(Type::leftMouseDown, button(SimWindows::Button::minimize)));
        ASSERT_TRUE(send(Type::otherMouseDown, centre(dock.items[0]), 0, 2));
        module.stop();
        if (restart)
            module.start();
        EXPECT_FALSE(module.isHolding(Type::leftMouseUp));
        EXPECT_FALSE(send(Type::leftMouseUp, {400, 400}));
        EXPECT_FALSE(send(Type::otherMouseUp, {400, 400}, 0, 2));
        // Makes sure the module runs for the next round, also when that round's restart was
        // skipped.
        module.start();
        plat::Clock::advance(1);
        // The clicks hid both TextEdit and Safari. TextEdit has to be back in front, or the next
        // round's click on its yellow button would not land.
        sim.workspace().bringToFront(textEdit);
        plat::Clock::advance(1);
    }
}

// ---- Scrolling ----

class WindowScrollTest : public WindowClickTest {
public:
    // Builds a smooth, purely vertical scroll, the kind a trackpad sends, and hands it straight to
    // the module.
    bool scroll(const QPointF& at, double deltaY, plat::EventFlags flags = 0)
    {
        plat::Event event;
        event.type = Type::scrollWheel;
        event.location = at;
        event.flags = flags;
        event.scrollDeltaY = deltaY;
        event.scrollIsContinuous = true;
        return module.handle(Type::scrollWheel, event);
    }
    // Lies on Safari's window and to the right of TextEdit's, which is in front.
    const QPointF onSafari{1200, 600};
};

TEST_F(WindowScrollTest, FocusOnScrollActivatesTheBackgroundWindowAndTheScrollGoesOn)
{
    Pref::set(WindowKeys::focus, true);
    EXPECT_FALSE(scroll(onSafari, -3));
    EXPECT_FALSE(safari.isActive()) << "nothing inside the tap callback";
    plat::Clock::advance(1);
    EXPECT_TRUE(safari.isActive());
    EXPECT_EQ(count(Kind::activate, safari), 1);

    // Puts Safari back into the background and clears the count, so that an activation by the
    // second scroll could not go unnoticed.
    sim.workspace().bringToFront(textEdit);
    sim.workspace().clearJournal();
    plat::Clock::advance(1);
    EXPECT_FALSE(scroll(onSafari, -3, Flag::command)) << "a modifier held: nothing here";
    plat::Clock::advance(1);
    EXPECT_EQ(count(Kind::activate, safari), 0);
}

// The pause is measured from the previous event. Three gaps of 0.2 s add up to 0.6 s and still
// belong to one gesture.
TEST_F(WindowScrollTest, ABurstWithShortPausesIsOneGesture)
{
    Pref::set(WindowKeys::focus, true);
    scroll(onSafari, -3);
    for (int i = 0; i < 3; ++i) {
        plat::Clock::advance(0.2);
        // TextEdit returns to the front before each further event. If one of them focused Safari
        // again, it would show up as another activation.
        sim.workspace().bringToFront(textEdit);
        // Runs the work that is already due without letting time pass, which would lengthen the
        // pause.
        plat::Clock::advance(0);
        EXPECT_FALSE(scroll(onSafari, -3));
    }
    plat::Clock::advance(1);
    EXPECT_EQ(count(Kind::activate, safari), 1) << "only the gesture's first event focuses";

    plat::Clock::advance(0.3);
    sim.workspace().bringToFront(textEdit);
    scroll(onSafari, -3);
    plat::Clock::advance(1);
    EXPECT_EQ(count(Kind::activate, safari), 2) << "a pause of 0.3 s starts a new gesture";
}

// The first event decides for the whole gesture. After the swipe of -4 is taken, an event of +2
// only 0.2 s later is swallowed too; the same +2 after a gap of 0.3 s is judged afresh and passes.
TEST_F(WindowScrollTest, AGestureTheDockSwipeTookIsSwallowedWhole)
{
    Pref::set(WindowKeys::dockExpose, true);
    EXPECT_TRUE(scroll(centre(dock.items[0]), -4));
    plat::Clock::advance(0.2);
    EXPECT_TRUE(scroll(centre(dock.items[0]), 2)) << "the rest of the gesture, whatever it does";
    plat::Clock::advance(0.3);
    EXPECT_FALSE(scroll(centre(dock.items[0]), 2)) << "a new gesture that is no swipe";
}

// ---- Keys ----

TEST_F(WindowClickTest, CommandWWithoutAGuardArmsTheLastWindowRuleOnce)
{
    Pref::set(WindowKeys::appsQuitLast, true);
    // Leaves TextEdit with one window, so that the next one to close is its last.
    sim.windows().close(back);
    EXPECT_FALSE(sendKey(Type::keyDown, WindowGuards::closeKey, Flag::command));
    // The last argument marks the repeats of a key held down. They pass like the first press and
    // must not arm the rule again.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(sendKey(Type::keyDown, WindowGuards::closeKey, Flag::command, true));
    EXPECT_FALSE(sendKey(Type::keyUp, WindowGuards::closeKey, Flag::command));
    sim.windows().close(front); // what the ⌘W that went on did
    plat::Clock::advance(1);
    EXPECT_TRUE(textEdit.isTerminated());
    // Four key-down events led to a single request to quit.
    EXPECT_EQ(count(Kind::terminate, textEdit), 1);
}

// The first ⌘W is swallowed and waits for a second. Adding Shift keeps it waiting, because Command
// is still held; letting go of all modifiers cancels it, so a later ⌘W counts as a first tap
// again.
TEST_F(WindowClickTest, ReleasingCommandClearsAPendingGuard)
{
    Pref::set(WindowKeys::protect, "Double tap");
    EXPECT_TRUE(sendKey(Type::keyDown, WindowGuards::closeKey, Flag::command));
    EXPECT_TRUE(module.guards().isWaitingForSecondTap());
    EXPECT_FALSE(send(Type::flagsChanged, {}, Flag::command | Flag::shift));
    EXPECT_TRUE(module.guards().isWaitingForSecondTap()) << "Command still down";
    EXPECT_FALSE(send(Type::flagsChanged, {}, 0));
    EXPECT_FALSE(module.guards().isWaitingForSecondTap());
}

} // namespace
