/*
 * Drives the ⌘W and ⌘Q guards through simulated key events and simulated time. An injected event
 * enters the tap, route() turns it into a stroke for the module's guards, and the answer decides
 * whether the application sees it. When a guard is satisfied it posts a tagged key press of its
 * own, which passes through and closes the window or quits the application. Tests set the guard's
 * mode as a preference before pressing keys, then read the journal of posted events, the open
 * windows and the panel.
 */
#include "windows/WindowGuards.h"
#include "app/Pref.h"
#include "app/QV.h"
#include "platform/Clock.h"
#include "platform/EventTap.h"
#include "platform/Sim.h"
#include "windows/WindowKeys.h"
#include "windows/WindowModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using plat::SimWindows;
using plat::EventFlag::alternate;
using plat::EventFlag::command;
using plat::EventFlag::control;
using plat::EventFlag::shift;
constexpr std::uint16_t W = WindowGuards::closeKey;
constexpr std::uint16_t Q = WindowGuards::quitKey;

// The window module on the simulated Mac, its guards fed by an event tap the way the module's
// event handler feeds them: ⌘W and ⌘Q of the frontmost application, and a flags change without
// Command clears them. A text editor with two windows is in front.
class WindowGuardsTest : public ::testing::Test {
protected:
    WindowGuardsTest()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        editor = sim.workspace().launch("com.example.TextEdit", "TextEdit");
        other = sim.workspace().launch("com.apple.Notes", "Notes");
        // The second launch must not decide who is in front: route() hands the guards whatever
        // application is frontmost.
        sim.workspace().bringToFront(editor);
        first = open(editor, "First");
        // Opened last, so this is the window a ⌘W that gets through closes, while the first stays
        // open.
        second = open(editor, "Second");
        module.start();
        // Key-ups are needed to end a hold and to swallow the release of a swallowed press; flags
        // changes are needed to notice Command going up.
        const auto mask = plat::EventTap::maskBit(plat::EventType::keyDown) |
                          plat::EventTap::maskBit(plat::EventType::keyUp) |
                          plat::EventTap::maskBit(plat::EventType::flagsChanged);
        // The tap's callback returns true to let an event pass, the reverse of route(), hence the
        // negation.
        tap = plat::EventTap::create(mask, [this](plat::Event& event) { return !route(event); });
        tap->setEnabled(true);
    }

    // Stops the module while all members still exist, since a destructor's body runs before the
    // members are destroyed.
    ~WindowGuardsTest() override { module.stop(); }

    SimWindows::NodeId open(const plat::RunningApp& app, const QString& title)
    {
        SimWindows::Description description;
        description.title = title;
        return sim.windows().open(app, description);
    }

    // True swallows.
    bool route(const plat::Event& event)
    {
        // The guards' own posted keys come back through this tap. Without this check a posted ⌘W
        // would be guarded like a fresh press and never reach the application.
        if (event.userData == QV::eventTag)
            return false;
        // Modifier changes are observed but not swallowed, so the application keeps a true picture
        // of the modifiers.
        if (event.type == plat::EventType::flagsChanged) {
            if (!(event.flags & command))
                module.guards().clear();
            return false;
        }
        const auto front = plat::Workspace::shared().frontmostApplication();
        if ((event.keyCode != W && event.keyCode != Q) || !front)
            return false;
        const bool up = event.type == plat::EventType::keyUp;
        // The release is tested first, so the autorepeat flag matters for key-downs alone.
        const auto stroke = up                 ? WindowGuards::Stroke::up
                            : event.autorepeat ? WindowGuards::Stroke::repeated
                                               : WindowGuards::Stroke::down;
        return module.guards().handle(*front, event.keyCode, event.flags, stroke);
    }

    // The user's keys; whether each reached the application.
    bool down(std::uint16_t key, plat::EventFlags flags = command, bool repeat = false)
    {
        plat::Event event;
        event.type = plat::EventType::keyDown;
        event.keyCode = key;
        event.flags = flags;
        event.autorepeat = repeat;
        return sim.events().inject(event);
    }
    bool up(std::uint16_t key, plat::EventFlags flags = command)
    {
        plat::Event event;
        event.type = plat::EventType::keyUp;
        event.keyCode = key;
        event.flags = flags;
        return sim.events().inject(event);
    }
    void flags(plat::EventFlags value)
    {
        plat::Event event;
        event.type = plat::EventType::flagsChanged;
        event.keyCode = 55;
        event.flags = value;
        sim.events().inject(event);
    }
    void press(std::uint16_t key, plat::EventFlags modifiers = command)
    {
        down(key, modifiers);
        up(key, modifiers);
    }

    // The key presses the guards posted: each a tagged down and up with Command alone.
    int posted(std::uint16_t key) const
    {
        // Counts downs, so a posted down and up make one press. The tag and flags are checked on
        // all posted events, whatever key was asked for, and the count runs over the whole test so
        // far.
        int downs = 0;
        for (const auto& entry : sim.events().posted()) {
            EXPECT_EQ(entry.event.userData, QV::eventTag);
            EXPECT_EQ(entry.event.flags, command);
            downs += entry.event.keyCode == key && entry.event.type == plat::EventType::keyDown ? 1 : 0;
        }
        return downs;
    }
    int beeps() const
    {
        int count = 0;
        for (const auto& entry : sim.sounds().journal())
            count += entry.action == plat::SimSounds::Action::beep ? 1 : 0;
        return count;
    }
    // Moves simulated time, so the tests cover holds and tap windows without really waiting.
    static void advance(double seconds) { plat::Clock::advance(seconds); }

    plat::Sim& sim = plat::Sim::instance();
    plat::RunningApp editor, other;
    SimWindows::NodeId first = 0, second = 0;
    WindowModule module;
    // Declared after the module and therefore destroyed before it, because its callback reaches
    // into module.guards().
    std::unique_ptr<plat::EventTap> tap;
};

// No preference is set here, so this also pins the default: ⌘W goes straight to the editor and
// nothing is posted.
TEST_F(WindowGuardsTest, WithoutAGuardCommandWPasses)
{
    EXPECT_TRUE(down(W));
    EXPECT_FALSE(sim.windows().isOpen(second));
    EXPECT_EQ(posted(W), 0);
}

TEST_F(WindowGuardsTest, DoubleTapFiresOnceForASecondPressWithinTheWindow)
{
    Pref::set(WindowKeys::protect, "Double tap");
    EXPECT_FALSE(down(W));
    EXPECT_FALSE(up(W)) << "the key-up of a swallowed press is swallowed too";
    EXPECT_TRUE(module.guards().isWaitingForSecondTap());
    // Within the 0.75 s limit, so the next key-down completes the double tap.
    advance(0.5);
    EXPECT_FALSE(down(W));
    EXPECT_FALSE(up(W));
    EXPECT_EQ(posted(W), 1);
    EXPECT_FALSE(sim.windows().isOpen(second)) << "the posted ⌘W reached the editor";
    EXPECT_TRUE(sim.windows().isOpen(first));
    EXPECT_FALSE(module.guards().isWaitingForSecondTap());
}

// The late press is not wasted: it counts as a new first tap. The third press comes 0.7 s after
// it, inside the limit, and gives the single posted ⌘W.
TEST_F(WindowGuardsTest, ALateSecondPressOnlyStartsAnew)
{
    Pref::set(WindowKeys::protect, "Double tap");
    press(W);
    advance(0.75); // not less than 0.75 s: too late
    press(W);
    EXPECT_EQ(posted(W), 0);
    EXPECT_TRUE(module.guards().isWaitingForSecondTap());
    advance(0.7);
    press(W);
    EXPECT_EQ(posted(W), 1);
}

TEST_F(WindowGuardsTest, ReleasingCommandBetweenThePressesStartsOver)
{
    Pref::set(WindowKeys::protect, "Double tap");
    press(W);
    // Goes through route(), which clears the guards when Command is missing from the flags.
    // Pressing Command again does not bring the first tap back.
    flags(0);
    EXPECT_FALSE(module.guards().isWaitingForSecondTap());
    flags(command);
    press(W);
    EXPECT_EQ(posted(W), 0);
}

TEST_F(WindowGuardsTest, ASecondTapInAnotherApplicationIsAFirstTap)
{
    Pref::set(WindowKeys::protect, "Double tap");
    press(W);
    sim.workspace().bringToFront(other); // the activation clears the guards
    EXPECT_FALSE(module.guards().isWaitingForSecondTap());
    press(W);
    EXPECT_EQ(posted(W), 0);
}

// Five repeats 0.03 s apart fall well inside the double-tap window, so they would complete it if a
// repeat were taken for a second press.
TEST_F(WindowGuardsTest, AutoRepeatIsSwallowedAndPostsNothing)
{
    Pref::set(WindowKeys::protect, "Double tap");
    EXPECT_FALSE(down(W));
    for (int i = 0; i < 5; ++i) {
        advance(0.03);
        EXPECT_FALSE(down(W, command, true));
    }
    EXPECT_FALSE(up(W));
    EXPECT_EQ(posted(W), 0);
}

TEST_F(WindowGuardsTest, HoldingFiresOnceAfterTheHoldAndClosesThePanel)
{
    Pref::set(WindowKeys::protect, "Hold");
    flags(command); // Command goes down first
    EXPECT_FALSE(down(W));
    // Must stop the test on failure, because the next line dereferences the panel.
    ASSERT_TRUE(module.guards().hud());
    EXPECT_EQ(module.guards().hud()->text(), "Hold to close");
    EXPECT_TRUE(module.guards().hud()->isOnScreen());
    // Ten steps of 0.07 s make 0.7 s, still short of the 0.8 s hold. The repeats are swallowed and
    // neither restart the hold nor finish it early.
    for (int i = 0; i < 10; ++i) {
        advance(0.07);
        EXPECT_FALSE(down(W, command, true));
    }
    EXPECT_EQ(posted(W), 0);
    advance(0.11); // just past 0.8 s after the press
    EXPECT_EQ(posted(W), 1);
    EXPECT_FALSE(module.guards().hud());
    EXPECT_FALSE(module.guards().isHolding());
    EXPECT_FALSE(up(W));
    // The key-up has ended the press, and more time must not fire a second ⌘W.
    advance(2);
    EXPECT_EQ(posted(W), 1);
}

TEST_F(WindowGuardsTest, AHoldEndingWithoutCommandPostsNothing)
{
    Pref::set(WindowKeys::protect, "Hold");
    WindowGuards guards; // alone: nothing clears it when Command goes up
    flags(command);
    ASSERT_TRUE(guards.handle(editor, W, command, WindowGuards::Stroke::down));
    // Puts the key down in the simulation as well, so that Command going up is what stops the
    // separate guards from posting.
    down(W);
    flags(0);
    advance(1);
    EXPECT_EQ(posted(W), 0);
}

TEST_F(WindowGuardsTest, ReleasingTheKeyBeforeTheHoldEndsDropsThePress)
{
    Pref::set(WindowKeys::protect, "Hold");
    down(W);
    // Short of the 0.8 s hold, so the release cancels it: the panel goes at once and the later
    // second brings nothing.
    advance(0.5);
    EXPECT_FALSE(up(W));
    EXPECT_FALSE(module.guards().hud());
    advance(1);
    EXPECT_EQ(posted(W), 0);
    EXPECT_TRUE(sim.windows().isOpen(second));
}

TEST_F(WindowGuardsTest, SwitchingApplicationsDuringAHoldPostsNothing)
{
    Pref::set(WindowKeys::protect, "Hold");
    down(W);
    advance(0.3);
    sim.workspace().bringToFront(other);
    // The activation takes the panel down immediately, not when the hold would have run out.
    EXPECT_FALSE(module.guards().hud());
    advance(1);
    EXPECT_EQ(posted(W), 0);
}

TEST_F(WindowGuardsTest, AHoldWhoseApplicationLostTheFrontPostsNothingEvenUncleared)
{
    // The guards alone, without the module that clears them on an activation.
    Pref::set(WindowKeys::protect, "Hold");
    WindowGuards guards;
    ASSERT_TRUE(guards.handle(editor, W, command, WindowGuards::Stroke::down));
    sim.workspace().bringToFront(other);
    down(W); // the key is down at the hardware
    advance(1);
    EXPECT_EQ(posted(W), 0);
}

TEST_F(WindowGuardsTest, ChangingTheChoiceCancelsAHold)
{
    Pref::set(WindowKeys::protect, "Hold");
    down(W);
    // Tells the module that the setting changed; the hold begun under the earlier choice is
    // dropped right there.
    module.changed(WindowKeys::protect);
    EXPECT_FALSE(module.guards().isHolding());
    advance(1);
    EXPECT_EQ(posted(W), 0);
}

TEST_F(WindowGuardsTest, AddShiftPostsCommandQWithoutShiftAndBeepsWithoutIt)
{
    Pref::set(WindowKeys::appsProtect, "Add Shift");
    EXPECT_FALSE(down(Q));
    EXPECT_EQ(beeps(), 1);
    EXPECT_FALSE(up(Q));
    EXPECT_FALSE(editor.isTerminated());
    EXPECT_EQ(posted(Q), 0);

    // Shift is the confirmation and is stripped from what gets posted, so the editor receives a
    // plain ⌘Q and quits. This happens on the key-down, with no waiting.
    EXPECT_FALSE(down(Q, command | shift));
    EXPECT_EQ(posted(Q), 1); // with Command alone
    EXPECT_TRUE(editor.isTerminated());
}

TEST_F(WindowGuardsTest, QuitGuardOnlyProtectsTheListedApplications)
{
    Pref::set(WindowKeys::appsProtect, "Double tap");
    // The list holds application names. TextEdit is not in it, so its ⌘Q passes although a mode is
    // chosen.
    Pref::set(WindowKeys::appsGuardApps, "Safari");
    EXPECT_TRUE(down(Q));
    EXPECT_TRUE(editor.isTerminated());
}

struct PassingCase {
    std::string name;
    plat::EventFlags flags;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class WindowGuardsPassTest : public WindowGuardsTest, public ::testing::WithParamInterface<PassingCase> {};

TEST_P(WindowGuardsPassTest, OtherModifiersAreNeverGuarded)
{
    // Both strokes must pass in all three modes. The absence of a beep matters for Add Shift,
    // which beeps at a plain ⌘W but must ignore Option or Control with Command.
    for (const char* mode : {"Double tap", "Hold", "Add Shift"}) {
        Pref::set(WindowKeys::protect, mode);
        EXPECT_TRUE(down(W, GetParam().flags)) << mode;
        EXPECT_TRUE(up(W, GetParam().flags)) << mode;
    }
    EXPECT_EQ(beeps(), 0);
    EXPECT_FALSE(module.guards().isHolding());
}

INSTANTIATE_TEST_SUITE_P(Table, WindowGuardsPassTest,
                         ::testing::Values(PassingCase{"OptionCommand", command | alternate},
                                           PassingCase{"ControlCommand", command | control},
                                           PassingCase{"NoModifier", 0}),
                         [](const auto& info) { return info.param.name; });

// Shift with Command is a different shortcut in the Double tap and Hold modes and reaches the
// application. In Add Shift it is the confirming stroke: swallowed, then replaced by one posted
// ⌘W.
TEST_F(WindowGuardsTest, ShiftCommandPassesUnlessShiftIsTheGuard)
{
    for (const char* mode : {"Double tap", "Hold"}) {
        Pref::set(WindowKeys::protect, mode);
        EXPECT_TRUE(down(W, command | shift)) << mode;
        up(W, command | shift);
    }
    Pref::set(WindowKeys::protect, "Add Shift");
    EXPECT_FALSE(down(W, command | shift | plat::EventFlag::alphaShift)) << "Caps Lock is no modifier here";
    EXPECT_EQ(posted(W), 1);
}

} // namespace
