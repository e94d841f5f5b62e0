/*
 * Drives the input lock against a simulated platform: a lock tool is run, its confirmation is
 * answered, events are injected, and the tests check whether they get through. Here inject returns
 * true when an event passes and false when it was swallowed, so most checks read that result next
 * to isLocked and the visible panels. Time moves when a test advances the simulated clock, which
 * also lets queued work and the lock's watchdog run. Parameter tables cover the ways a lock ends,
 * where its card sits and why it may fail to start. The last fixture repeats the main path through
 * Center instead of driving the module directly.
 */
#include "KeyboardRig.h"

#include "app/Center.h"
#include "platform/Events.h"
#include "platform/Panel.h"
#include "platform/sim/SimScreens.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace keyboardtest;
using plat::EventType;
using ::testing::IsEmpty;

namespace {

constexpr plat::EventFlags command = plat::EventFlag::command;
constexpr std::uint16_t escape = 53;
constexpr std::uint16_t letterK = 40;
const QString inputStayedOn = "Input stayed on";

// A second display to the right of the 1512-point-wide built-in one. Its id of 2 is what the
// screen_removed case passes to remove, and its visible frame is 25 points shorter than the full
// frame, so a panel sized from the wrong one is noticed.
plat::Screen secondScreen()
{
    plat::Screen screen;
    screen.displayId = 2;
    screen.name = QStringLiteral("Studio Display");
    screen.frame = QRectF(1512, 0, 1920, 1080);
    screen.visibleFrame = QRectF(1512, 0, 1920, 1055);
    screen.scale = 1;
    return screen;
}

// The button number has to agree with the type: callers pass 1 for right-button events and 2 for
// other-button ones, while the default 0 serves left clicks and plain movement.
plat::Event mouse(EventType type, int button = 0)
{
    plat::Event event;
    event.type = type;
    event.buttonNumber = button;
    event.location = QPointF(200, 200);
    return event;
}

plat::Event scroll()
{
    plat::Event event = mouse(EventType::scrollWheel);
    event.scrollDeltaY = 3;
    return event;
}

// Media keys arrive as system-defined events rather than key events, with the key and its down
// state packed into data1, so the lock has to claim that type separately to swallow them.
plat::Event volumeUp()
{
    plat::Event event;
    event.type = EventType::systemDefined;
    event.subtype = plat::Events::MediaKey::subtype;
    event.data1 = plat::Events::MediaKey::data1(plat::Events::MediaKey::soundUp, plat::Events::MediaKey::keyDownState);
    return event;
}

// Hidden panels are left out, so an empty result means nothing of the lock is on screen, not that
// the widgets were destroyed. The order is that of Qt's top-level list, which is unspecified, so
// tests with two screens must not rely on it.
std::vector<plat::Panel*> lockPanels()
{
    std::vector<plat::Panel*> panels;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == InputLockView::panelName && widget->isVisible())
            panels.push_back(qobject_cast<plat::Panel*>(widget));
    return panels;
}

// A missing label gives a marker text instead of a null dereference, so the comparison fails with
// a readable message.
QString text(const QWidget* panel, const QString& name)
{
    const auto* label = panel->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

// The helpers are public because the lambdas in the tables are not members and reach them through
// a Lock reference.
class Lock : public KeyboardRig {
public:
    void SetUp() override
    {
        KeyboardRig::SetUp();
        start();
    }

    void begin(bool clean = false)
    {
        // The answer is queued before the tool runs, since the confirmation opens and is answered
        // inside run. The ASSERT below leaves just this helper when it fails, not the calling
        // test.
        sim().dialogs().answerNext("Pause input");
        module->run(clean ? "tools.lock.clean" : "tools.lock.cat");
        ASSERT_TRUE(module->isLocked());
    }

    // Ended for good: no panel left, the routes back to what the settings ask, input flows.
    void expectEnded()
    {
        // These two checks come before the clock moves, so the lock and its panels must already be
        // gone by then. Dropping the event routes may be deferred, which is why a zero advance
        // precedes the tap checks.
        EXPECT_FALSE(module->isLocked());
        EXPECT_THAT(lockPanels(), IsEmpty());
        plat::Clock::advance(0);
        EXPECT_TRUE(module->eventTypes().empty());
        EXPECT_FALSE(router.hasTap());
        EXPECT_TRUE(inject(keyDown(letterK)));
        EXPECT_TRUE(inject(mouse(EventType::leftMouseDown)));
    }

    // Presses and releases Command once.
    void tapCommand()
    {
        inject(flagsChanged(command));
        inject(flagsChanged(0));
    }
};

TEST_F(Lock, TheConfirmationSaysWhatHappensAndReturnConfirmsNothing)
{
    // Return must not pick the first button, even though that is the one that starts the lock. A
    // stray key press on the dialog therefore leaves input on.
    sim().dialogs().pressNextReturn();
    module->run("tools.lock.clean");
    EXPECT_FALSE(module->isLocked());
    const auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    const plat::Alert& alert = shown[0];
    EXPECT_EQ(alert.messageText, "Start Cleaning mode?");
    EXPECT_EQ(alert.informativeText,
              "All displays will go dark. Clicks, scrolling and typing will pause for two minutes. Press Escape or "
              "tap Command six times to resume immediately.");
    ASSERT_EQ(alert.buttons.size(), 2u);
    EXPECT_EQ(alert.buttons[0].title, "Pause input");
    EXPECT_EQ(alert.buttons[1].title, "Cancel");
    EXPECT_TRUE(alert.bringAppForward);
}

TEST_F(Lock, EscapeOnTheConfirmationCancels)
{
    sim().dialogs().pressNextEscape();
    module->run("tools.lock.cat");
    EXPECT_FALSE(module->isLocked());
    // The first 31 characters are exactly the sentence that sets this mode apart from cleaning
    // mode, which says the displays go dark.
    EXPECT_EQ(alerts()[0].informativeText.left(31), "Your screens will stay visible.");
    // Response 1 is the index of Cancel in the button list, so Escape counts as pressing that
    // button.
    EXPECT_EQ(sim().dialogs().shown()[0].response, std::optional<int>(1));
}

TEST_F(Lock, ASecondLockDuringTheConfirmationOrTheLockDoesNothing)
{
    bool again = false;
    sim().dialogs().setWhileOpen([this, &again](const plat::Alert&) {
        // The exchange returns the old value: false on the first dialog, which lets one nested run
        // through, and true afterwards. Without it, a nested dialog would open another one and
        // recurse without end.
        if (std::exchange(again, true))
            return;
        module->run("tools.lock.clean");
    });
    begin();
    // One alert in total proves the nested run was dropped without asking. The same count after
    // the next run shows that an active lock ignores it too.
    EXPECT_EQ(alerts().size(), 1u);
    module->run("tools.lock.clean");
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(lockPanels().size(), 1u);
}

TEST_F(Lock, EveryKindOfInputIsSwallowed)
{
    begin();
    // None of these may end the lock by itself, so Escape and Command are left out. The flag
    // change to 0 is the release of Shift.
    const std::vector<plat::Event> input{keyDown(letterK),
                                         keyUp(letterK),
                                         flagsChanged(plat::EventFlag::shift),
                                         flagsChanged(0),
                                         mouse(EventType::leftMouseDown),
                                         mouse(EventType::leftMouseUp),
                                         mouse(EventType::leftMouseDragged),
                                         mouse(EventType::rightMouseDown, 1),
                                         mouse(EventType::rightMouseUp, 1),
                                         mouse(EventType::rightMouseDragged, 1),
                                         mouse(EventType::otherMouseDown, 2),
                                         mouse(EventType::otherMouseUp, 2),
                                         mouse(EventType::otherMouseDragged, 2),
                                         scroll(),
                                         mouse(EventType::mouseMoved),
                                         volumeUp()};
    for (const plat::Event& event : input)
        EXPECT_FALSE(inject(event)) << int(event.type);
    // Checks the far end as well as the return values: nothing reached the simulated system's list
    // of delivered events.
    EXPECT_TRUE(sim().events().delivered().empty());
    EXPECT_TRUE(module->isLocked());
}

TEST_F(Lock, ToolsDoNotRunWhileLocked)
{
    begin();
    // Fifteen matches the sixteen events of the swallowing test, where flagsChanged appears twice.
    EXPECT_EQ(module->eventTypes().size(), 15u);
    Pref::defaults().set("key.hyper", true); // settings play no part while locked
    EXPECT_EQ(module->eventTypes().size(), 15u);
}

// One way out of a lock. The name becomes part of the test's name, so it must be unique and use
// letters, digits and underscores.
struct ExitCase {
    const char* name;
    bool twoScreens;
    std::function<void(Lock&)> exit;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the struct's raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

class LockExits : public Lock, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(LockExits, EndTheLock)
{
    // The screen is added before the lock starts so that it gets a panel of its own. Added
    // afterwards it would be a change of screens, which ends the lock, as the screen_added case
    // shows.
    if (GetParam().twoScreens)
        sim().screens().add(secondScreen());
    begin(true);
    GetParam().exit(*this);
    expectEnded();
}

// Escape, six Command presses and stopping the module end the lock within the call itself. Changes
// to screens, panels, access or a stopped tap are noticed on a watchdog tick, so those cases
// advance the clock by one interval before the shared checks run.
INSTANTIATE_TEST_SUITE_P(
    Table, LockExits,
    ::testing::Values(ExitCase{"escape", false, [](Lock&) { EXPECT_FALSE(inject(keyDown(escape))); }},
                      ExitCase{"six_command_presses", false,
                               [](Lock& t) {
                                   for (int i = 0; i < 6; ++i)
                                       t.tapCommand();
                               }},
                      ExitCase{"time_limit", false, [](Lock&) { plat::Clock::advance(120.0); }},
                      ExitCase{"screen_removed", true,
                               [](Lock&) {
                                   sim().screens().remove(2);
                                   plat::Clock::advance(InputLockSafety::watchdogInterval);
                               }},
                      ExitCase{"screen_added", false,
                               [](Lock&) {
                                   sim().screens().add(secondScreen());
                                   plat::Clock::advance(InputLockSafety::watchdogInterval);
                               }},
                      ExitCase{"panel_hidden", true,
                               [](Lock&) {
                                   // With two panels up, hiding one is enough to end the lock,
                                   // because a screen without its card would leave the user no
                                   // instructions there.
                                   lockPanels().back()->hide();
                                   plat::Clock::advance(InputLockSafety::watchdogInterval);
                               }},
                      ExitCase{"panel_off_the_active_space", false,
                               [](Lock&) {
                                   lockPanels().front()->setOnActiveSpace(false);
                                   plat::Clock::advance(InputLockSafety::watchdogInterval);
                               }},
                      ExitCase{"screen_moved_away_from_its_panel", false,
                               [](Lock&) {
                                   auto screen = plat::SimScreens::builtIn();
                                   // The number of screens stays at one, so a plain count would
                                   // notice nothing. The new id and the shift to x 5000 leave the
                                   // panel away from the screen it should cover.
                                   screen.displayId = 7;
                                   screen.frame.moveLeft(5000);
                                   screen.visibleFrame.moveLeft(5000);
                                   sim().screens().set({screen});
                                   plat::Clock::advance(InputLockSafety::watchdogInterval);
                               }},
                      ExitCase{"accessibility_revoked", false,
                               [](Lock&) {
                                   sim().privacy().grant(plat::SimPrivacy::Service::accessibility, false);
                                   plat::Clock::advance(InputLockSafety::watchdogInterval);
                               }},
                      ExitCase{"tap_disabled_by_the_system", false,
                               [](Lock& t) {
                                   sim().events().disableTaps(false);
                                   plat::Clock::advance(0);
                                   // The rules stay suspended until the user resumes them.
                                   t.router.suspended = false;
                               }},
                      ExitCase{"tap_gone", false,
                               [](Lock& t) {
                                   t.router.stop();
                                   plat::Clock::advance(InputLockSafety::watchdogInterval);
                               }},
                      ExitCase{"quit", false,
                               [](Lock& t) {
                                   t.router.stop(); // as Center stops: the tap first, then the modules
                                   t.module->stop();
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lock, EscapeItselfIsSwallowed)
{
    begin();
    EXPECT_FALSE(inject(keyDown(escape)));
    // The key press ended the lock, so its release already flows through as ordinary input.
    EXPECT_TRUE(inject(keyUp(escape)));
}

TEST_F(Lock, HoldingCommandCountsOnce)
{
    begin();
    // Four taps count 4 and the held press makes 5. Adding and dropping Shift changes the flags
    // but not the state of Command, so the count stays at 5 until a release and a new press bring
    // the sixth.
    for (int i = 0; i < 4; ++i)
        tapCommand();
    inject(flagsChanged(command));
    inject(flagsChanged(command | plat::EventFlag::shift)); // still held
    inject(flagsChanged(command));
    EXPECT_TRUE(module->isLocked());
    EXPECT_EQ(module->session()->presses, 5);
    inject(flagsChanged(0));
    inject(flagsChanged(command));
    EXPECT_FALSE(module->isLocked());
}

TEST_F(Lock, ACommandHeldAtTheStartCountsOnlyOnceReleased)
{
    // The lock reads the state of Command when it begins, so this press belongs to no tap. The
    // repeated flag event and the release after it count nothing; five taps then leave the lock on
    // and the sixth ends it.
    inject(flagsChanged(command)); // held while confirming
    begin();
    EXPECT_TRUE(module->session()->commandDown);
    inject(flagsChanged(command));
    inject(flagsChanged(0));
    for (int i = 0; i < 5; ++i)
        tapCommand();
    EXPECT_TRUE(module->isLocked());
    tapCommand();
    EXPECT_FALSE(module->isLocked());
}

TEST_F(Lock, ItEndsBetween120And120Point5SecondsAfterItBegan)
{
    begin();
    plat::Clock::advance(119.9);
    EXPECT_TRUE(module->isLocked());
    // The total is now 120.5 seconds, the latest moment allowed, which leaves room for a watchdog
    // tick that falls just after the limit.
    plat::Clock::advance(0.6);
    EXPECT_FALSE(module->isLocked());
}

// The limit is also checked when an event arrives, so a late watchdog cannot keep swallowing
// input. The event that finds the time expired ends the lock and is let through.
TEST_F(Lock, TheFirstEventAfterTheLimitPassesWhenTheWatchdogMissedIt)
{
    bool reached = false;
    begin();
    // Due at the same moment as the watchdog's tick, but first in line.
    plat::after(InputLockSafety::length, nullptr, [&] { reached = inject(keyDown(letterK)); });
    plat::Clock::advance(InputLockSafety::length);
    EXPECT_TRUE(reached);
    EXPECT_FALSE(module->isLocked());
}

TEST_F(Lock, TheStatusLineCountsDownInWholeSeconds)
{
    begin();
    ASSERT_EQ(lockPanels().size(), 1u);
    const QWidget* panel = lockPanels().front();
    EXPECT_EQ(text(panel, InputLockView::statusName), "Cat mode  ·  Input paused  ·  2:00");
    EXPECT_EQ(text(panel, InputLockView::instructionName), "Press Esc to resume");
    EXPECT_EQ(text(panel, InputLockView::secondInstructionName), "Or tap Command six times");
    plat::Clock::advance(3.0);
    EXPECT_EQ(text(panel, InputLockView::statusName), "Cat mode  ·  Input paused  ·  1:57");
    // 62.5 seconds have passed and 57.5 remain, shown as 0:58: a part second is not cut off, so
    // the line does not run ahead of the real end.
    plat::Clock::advance(59.5);
    EXPECT_EQ(text(panel, InputLockView::statusName), "Cat mode  ·  Input paused  ·  0:58");
}

TEST_F(Lock, CleaningModeDarkensEveryScreenWithItsOwnCard)
{
    sim().screens().add(secondScreen());
    begin(true);
    const auto panels = lockPanels();
    ASSERT_EQ(panels.size(), 2u);
    // In cleaning mode a panel covers the full frame, including the strip outside the visible
    // frame. The comparison ignores order because lockPanels gives none.
    EXPECT_THAT((std::vector<QRectF>{panels[0]->frame(), panels[1]->frame()}),
                ::testing::UnorderedElementsAre(plat::SimScreens::builtIn().frame, secondScreen().frame));
    for (plat::Panel* panel : panels) {
        EXPECT_EQ(panel->level(), plat::Panel::Level::screenSaver);
        // The panel lets the mouse through; swallowing clicks is the job of the event tap, not of
        // the window.
        EXPECT_TRUE(panel->ignoresMouseEvents());
        EXPECT_TRUE(panel->autoFillBackground());
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(panel->findChildren<QWidget*>(InputLockView::cardName).size(), 1);
        EXPECT_EQ(text(panel, InputLockView::statusName), "Cleaning mode  ·  Input paused  ·  2:00");
    }
}

// A visible frame and the card expected in it, in coordinates where y grows upwards.
struct CardCase {
    const char* name;
    QRectF visibleFrame;
    QRectF card;
};

void PrintTo(const CardCase& c, std::ostream* os)
{
    *os << c.name;
}

class LockCards : public Lock, public ::testing::WithParamInterface<CardCase> {};

TEST_P(LockCards, SitNearTheTopOfTheVisibleFrame)
{
    plat::Screen screen = plat::SimScreens::builtIn();
    screen.visibleFrame = GetParam().visibleFrame;
    sim().screens().set({screen});
    // Lets work queued by the screen change run before the lock picks its screens.
    plat::Clock::advance(0);
    begin(false); // Cat mode: the panel is the card
    ASSERT_EQ(lockPanels().size(), 1u);
    EXPECT_EQ(lockPanels().front()->frame(), GetParam().card);
    EXPECT_FALSE(lockPanels().front()->autoFillBackground());
}

// The card is 436 wide, or the visible width less 8 on each side if that is smaller, and its top
// edge sits 20 below the visible top. Wide: (1512 - 436) / 2 = 538 and 945 - 20 - 96 = 829. At 452
// both width rules give 436. Narrow: 400 - 16 = 384, x is 100 + 8, and y is 50 + 500 - 20 - 96 =
// 434.
INSTANTIATE_TEST_SUITE_P(Table, LockCards,
                         ::testing::Values(CardCase{"wide", QRectF(0, 0, 1512, 945), QRectF(538, 829, 436, 96)},
                                           CardCase{"exactly_452", QRectF(0, 0, 452, 945), QRectF(8, 829, 436, 96)},
                                           CardCase{"narrow", QRectF(100, 50, 400, 500), QRectF(108, 434, 384, 96)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lock, TheHyperKeyIsNotHeldAcrossALock)
{
    sim().hid().plugKeyboard(101);
    set("key.hyper", true);
    ASSERT_TRUE(module->hyper().isActive());
    inject(keyDown(90));
    ASSERT_TRUE(module->hyper().chord().held);
    begin();
    // Starting the lock drops the chord, because the key's release would be swallowed and the
    // chord would otherwise stay held after the lock.
    EXPECT_FALSE(module->hyper().chord().held);
    // A press during the lock must not reach the hyper key either, so nothing is held once Escape
    // has ended it.
    inject(keyDown(90));
    inject(keyDown(escape));
    EXPECT_FALSE(module->hyper().chord().held);
}

// Failures: the lock never starts, or is undone at once and says so.

struct FailureCase {
    const char* name;
    std::function<void(Lock&)> arrange;
    const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class LockFailures : public Lock, public ::testing::WithParamInterface<FailureCase> {};

// The confirmation is shown even when the lock cannot start, so two alerts are expected: the
// question first, then the reason. No panel or route may be left behind from a partial start.
TEST_P(LockFailures, LeaveInputOnAndSaySo)
{
    GetParam().arrange(*this);
    sim().dialogs().answerNext("Pause input");
    module->run("tools.lock.clean");
    EXPECT_FALSE(module->isLocked());
    ASSERT_EQ(alerts().size(), 2u);
    EXPECT_EQ(alerts()[1].messageText, inputStayedOn);
    EXPECT_EQ(alerts()[1].informativeText, GetParam().reason);
    EXPECT_TRUE(alerts()[1].bringAppForward);
    EXPECT_THAT(lockPanels(), IsEmpty());
    plat::Clock::advance(0);
    EXPECT_TRUE(module->eventTypes().empty());
    EXPECT_TRUE(inject(keyDown(letterK)));
}

const char* const checkAccess = "Check Accessibility access and try again.";
const char* const cannotShow = "Quorvantelis couldn’t show the exit instructions or verify input access.";

// The reason depends on the stage. Missing access or having no screen gives the access message; a
// refused tap, no way to show cards or suspended rules gives the one about exit instructions.
INSTANTIATE_TEST_SUITE_P(
    Table, LockFailures,
    ::testing::Values(FailureCase{"no_accessibility",
                                  [](Lock&) { sim().privacy().grant(plat::SimPrivacy::Service::accessibility, false); },
                                  checkAccess},
                      FailureCase{"no_screen", [](Lock&) { sim().screens().set({}); }, checkAccess},
                      FailureCase{"tap_refused", [](Lock&) { sim().events().setTapCreationFails(true); }, cannotShow},
                      FailureCase{"no_way_to_show_cards", [](Lock& t) { t.module->showCards = nullptr; }, cannotShow},
                      FailureCase{"rules_suspended", [](Lock& t) { t.router.suspended = true; }, cannotShow}),
    [](const auto& info) { return std::string(info.param.name); });

// Through Center: the app's own road.

class LockInTheApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim().privacy().grant(plat::SimPrivacy::Service::accessibility);
        center = std::make_unique<Center>();
        center->reload();
        // The view is attached before Center starts, since a module that cannot show its cards
        // refuses to lock.
        InputLockView::attach(center->input());
        center->start();
        plat::Clock::advance(0);
    }

    void TearDown() override
    {
        // Center is stopped while it still exists and destroyed afterwards. GoogleTest runs this
        // even when an assertion ended the test early.
        center->stop();
        center.reset();
    }

    std::unique_ptr<Center> center;
};

TEST_F(LockInTheApp, NoToolRunsWhileLockedAndTheSystemDisablingTheTapEndsIt)
{
    sim().dialogs().answerNext("Pause input");
    center->perform("tools.lock.cat");
    // Center carries out an action after a delay, so the lock is checked once that has passed.
    plat::Clock::advance(Center::restoreDelay);
    ASSERT_TRUE(center->input().isLocked());
    ASSERT_TRUE(center->router().hasTap());

    // Clears earlier posts so that the list shows what the next action does. The same delay is
    // waited out again, otherwise an empty list would prove nothing.
    sim().events().clearPosted();
    center->perform("key.up");
    plat::Clock::advance(Center::restoreDelay);
    EXPECT_TRUE(sim().events().posted().empty());

    sim().events().disableTaps(true);
    plat::Clock::advance(0);
    EXPECT_FALSE(center->input().isLocked());
    EXPECT_THAT(lockPanels(), IsEmpty());
    // Losing the tap ends the lock and also leaves Center's input rules suspended, yet typing
    // still gets through.
    EXPECT_TRUE(center->inputSuspended());
    EXPECT_TRUE(inject(keyDown(letterK)));
}

} // namespace
