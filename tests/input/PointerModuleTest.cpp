/*
 * Runs a whole PointerModule on the simulated Mac of PointerFixture and checks its effects:
 * hiding, revealing and centring the pointer, starting gestures, keeping one swipe to one level
 * and asking for event types. Tests store settings silently with set, or use change, which also
 * tells the module and refreshes the router. They move the simulated clock with after, which lets
 * idle ticks and queued work come due. Results are read from the module and from the simulated
 * pointer, trackpad and alerts, so a state the module merely believes in does not pass.
 */
#include "input/PointerFixture.h"
#include "platform/Notices.h"
#include "platform/Pointer.h"
#include "platform/Process.h"

#include <functional>
#include <ostream>

namespace {

using namespace pointertest;
using plat::EventType;

const QString idle = QStringLiteral("pointer.idle");
const QString middle = QStringLiteral("pointer.middle");
const QString method = QStringLiteral("pointer.method");
const QString volume = QStringLiteral("pointer.volume");
const QString brightness = QStringLiteral("pointer.brightness");

// The middle of the built-in 1512 × 982 display, top-left origin.
const QPointF centre(756, 491);

// ---- Hiding when idle ----

class PointerIdle : public PointerFixture {
protected:
    // The delay is stored before start, so the module begins with it and needs no announcement.
    PointerIdle()
    {
        set(idle, QStringLiteral("2 seconds"));
        start();
    }
};

TEST_F(PointerIdle, HidesOnceTheDelayPassedSinceTheLastPointerEvent)
{
    // One second more than the delay of 2 s, because hiding happens at a tick and not at the exact
    // moment.
    after(3);
    ASSERT_TRUE(module.isHidden());
    EXPECT_TRUE(pointer.isHidden(1));

    pointer.moveTo({300, 300});
    after(PointerModule::hiddenTick);
    ASSERT_FALSE(module.isHidden());
    EXPECT_FALSE(pointer.isHidden(1));
    // 1.9 s after the reveal is short of the delay; the further 0.5 s makes 2.4 s and passes it.
    after(1.9);
    EXPECT_FALSE(module.isHidden());
    after(0.5);
    EXPECT_TRUE(module.isHidden());
}

TEST_F(PointerIdle, NeverEarlierThanTheDelayAfterItWasLastRevealed)
{
    after(3);
    ASSERT_TRUE(module.isHidden());
    module.run(QStringLiteral("pointer.hide")); // shown again, with no pointer event for ages
    // The last pointer event is already 3 s old, so only counting from the reveal keeps the
    // pointer visible here. 1.95 s is short of the delay of 2 s, and 2.35 s is past it.
    after(1.95);
    EXPECT_FALSE(module.isHidden());
    after(0.4);
    EXPECT_TRUE(module.isHidden());
}

TEST_F(PointerIdle, NeverWhileAButtonIsHeld)
{
    inject(EventType::leftMouseDown);
    // Five times the delay without any further event, so only the held button keeps the pointer
    // visible.
    after(10);
    EXPECT_FALSE(module.isHidden());
    inject(EventType::leftMouseUp);
    after(PointerModule::shownTick);
    EXPECT_TRUE(module.isHidden());
}

TEST_F(PointerIdle, AChangedDelayShowsThePointerAndStartsOver)
{
    after(3);
    ASSERT_TRUE(module.isHidden());
    // The pointer has to be back as soon as the change is handled, without waiting for a tick.
    change(idle, QStringLiteral("5 seconds"));
    EXPECT_FALSE(module.isHidden());
    // Past the old delay of 2 s and short of the new one of 5 s, so the old timing must be gone.
    after(4.9);
    EXPECT_FALSE(module.isHidden());
    change(idle, QStringLiteral("Off"));
    after(60);
    EXPECT_FALSE(module.isHidden());
}

TEST_F(PointerIdle, AHideTheSystemRefusesIsTriedAgainAtTheNextTick)
{
    pointer.setHideFails(true);
    after(3);
    EXPECT_FALSE(module.isHidden());
    // At least two failures within 3 s show that the module keeps trying after a refusal.
    // Meanwhile it must not report the pointer as hidden, since the user still sees it.
    EXPECT_GE(pointer.journal().count(QStringLiteral("hide 1 failed")), 2);
    pointer.setHideFails(false);
    after(PointerModule::shownTick);
    EXPECT_TRUE(module.isHidden());
    EXPECT_TRUE(pointer.isHidden(1));
}

TEST_F(PointerIdle, ACursorThatWouldNotShowIsShownAtTheNextChance)
{
    after(3);
    ASSERT_TRUE(module.isHidden());
    pointer.setShowFails(true);
    pointer.moveTo({300, 300});
    after(PointerModule::hiddenTick);
    // Not taken for shown: the user would be left without a pointer.
    EXPECT_TRUE(module.isHidden());
    EXPECT_TRUE(pointer.isHidden(1));
    // The pointer is not moved again, so the next fast tick has to finish the reveal that failed
    // before.
    pointer.setShowFails(false);
    after(PointerModule::hiddenTick);
    EXPECT_FALSE(module.isHidden());
    EXPECT_FALSE(pointer.isHidden(1));
}

// What reveals a hidden pointer within one fast tick, and what does not.
struct Activity {
    const char* name;
    std::function<void(plat::Sim&)> act;
    bool reveals;
};

void PrintTo(const Activity& a, std::ostream* os)
{
    *os << a.name;
}

// Takes the 2 second delay from PointerIdle. WithParamInterface adds only the parameter;
// TestWithParam would bring in a second Test base class.
class PointerReveal : public PointerIdle, public ::testing::WithParamInterface<Activity> {};

// The cases include a warp, which moves the pointer without an event, so event times alone are not
// enough to notice activity. When the location cannot be read, the pointer is revealed as well,
// rather than kept hidden with no way to notice movement.
TEST_P(PointerReveal, PointerActivityRevealsButTypingDoesNot)
{
    after(3);
    ASSERT_TRUE(module.isHidden());
    GetParam().act(sim);
    after(PointerModule::hiddenTick);
    EXPECT_EQ(!module.isHidden(), GetParam().reveals);
    // Compared apart from the module's own answer, so the two cannot drift apart unnoticed.
    EXPECT_EQ(!pointer.isHidden(1), GetParam().reveals);
}

void key(plat::Sim& sim, EventType type)
{
    plat::Event event;
    event.type = type;
    event.keyCode = 0;
    sim.events().inject(event);
}

// Uses the pointer's present location, so the event brings no movement and the reveal has to come
// from the event itself.
void atPointer(plat::Sim& sim, EventType type)
{
    plat::Event event;
    event.type = type;
    event.location = sim.pointer().location();
    sim.events().inject(event);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PointerReveal, ::testing::Values(
    Activity{"Typing", [](plat::Sim& s) { key(s, EventType::keyDown); key(s, EventType::keyUp); }, false},
    Activity{"OnePixelMove", [](plat::Sim& s) {
        s.pointer().moveTo(s.pointer().location() + QPointF(1, 0)); }, true},
    Activity{"ClickInPlace", [](plat::Sim& s) { atPointer(s, EventType::leftMouseDown); }, true},
    Activity{"ScrollInPlace", [](plat::Sim& s) { atPointer(s, EventType::scrollWheel); }, true},
    Activity{"MovedWithoutAnEvent", [](plat::Sim&) { plat::Pointer::warp({10, 10}); }, true},
    Activity{"LocationUnreadable", [](plat::Sim& s) { s.events().setCreationFails(true); }, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- Actions ----

class PointerActions : public PointerFixture {
protected:
    // Starts without an idle delay; a test that wants one stores it and calls schedule itself, as
    // the stop test does.
    PointerActions() { start(); }
};

TEST_F(PointerActions, HideTwiceHidesThenShows)
{
    module.run(QStringLiteral("pointer.hide"));
    EXPECT_TRUE(module.isHidden());
    EXPECT_TRUE(pointer.isHidden(1));
    module.run(QStringLiteral("pointer.hide"));
    EXPECT_FALSE(module.isHidden());
    EXPECT_FALSE(pointer.isHidden(1));
}

TEST_F(PointerActions, AHiddenPointerReturnsWithTheNextMovementEvenWithoutAnIdleDelay)
{
    module.run(QStringLiteral("pointer.hide"));
    // Nothing moved for 5 s, so a hide asked for by the user does not run out by itself.
    after(5);
    EXPECT_TRUE(module.isHidden());
    pointer.moveTo(pointer.location() + QPointF(0, 1));
    after(PointerModule::hiddenTick);
    EXPECT_FALSE(module.isHidden());
    EXPECT_FALSE(pointer.isHidden(1));
}

TEST_F(PointerActions, CentreShowsAHiddenPointerBeforeMovingIt)
{
    module.run(QStringLiteral("pointer.hide"));
    module.run(QStringLiteral("pointer.center"));
    // Comparing the whole journal fixes the order, show before warp, and rules out extra hides or
    // shows.
    EXPECT_EQ(pointer.journal(), (QStringList{"hide 1", "show 1", "warp 756,491"}));
    EXPECT_EQ(pointer.location(), centre);
    EXPECT_FALSE(module.isHidden());
    // Warping is no pointer activity: nothing reveals or hides by itself afterwards.
    after(5);
    EXPECT_FALSE(pointer.isHidden(1));
}

TEST_F(PointerActions, UnknownIdsDoNothing)
{
    // A known id, but of a setting and not of an action, so running it must have no effect either.
    module.run(QStringLiteral("pointer.idle"));
    module.run(QStringLiteral("input.lock"));
    EXPECT_TRUE(pointer.journal().isEmpty());
}

TEST_F(PointerActions, StopShowsThePointerAndEndsEverything)
{
    set(QStringLiteral("pointer.centerWake"), true);
    set(idle, QStringLiteral("2 seconds"));
    // The settings above were stored after start without telling the module, so the idle timing is
    // scheduled by hand.
    module.schedule();
    module.run(QStringLiteral("pointer.hide"));
    module.stop();
    EXPECT_FALSE(pointer.isHidden(1));
    // Five times the stored delay: a timer that outlived stop would have hidden the pointer again.
    after(10);
    EXPECT_FALSE(pointer.isHidden(1));
    // Centring on wake is switched on, so a module still listening would warp the pointer here.
    plat::Notices::shared().simulateWake();
    after(0);
    EXPECT_TRUE(pointer.warps().empty());
}

// ---- Wake and unlock ----

struct WakeCase {
    const char* name;
    // True sends the unlock notice, false the wake notice; both must have the same effect.
    bool unlock;
    bool centerWake;
};

void PrintTo(const WakeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointerWake : public PointerFixture, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(PointerWake, ShowsThePointerCentresItWhenAskedAndRestartsTheTrackpads)
{
    set(QStringLiteral("pointer.centerWake"), GetParam().centerWake);
    set(middle, QStringLiteral("3 fingers"));
    start();
    // The trackpad must already be running, so that the one extra start counted below is a
    // restart.
    ASSERT_TRUE(module.devicesActive());
    const int starts = sim.multitouch().startCount();
    // Hidden beforehand, so that the wake or unlock has something to show again.
    module.run(QStringLiteral("pointer.hide"));

    if (GetParam().unlock)
        plat::Notices::shared().simulateScreenLock(false);
    else
        plat::Notices::shared().simulateWake();
    // Advancing by 0 lets work that is already due run before the checks.
    after(0);

    EXPECT_FALSE(module.isHidden());
    EXPECT_FALSE(pointer.isHidden(1));
    EXPECT_EQ(pointer.warps(), GetParam().centerWake ? std::vector<QPointF>{centre} : std::vector<QPointF>{});
    EXPECT_EQ(sim.multitouch().startCount(), starts + 1);
    EXPECT_TRUE(module.devicesActive());
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerWake,
                         ::testing::Values(WakeCase{"WakeCentred", false, true}, WakeCase{"WakeInPlace", false, false},
                                           WakeCase{"UnlockCentred", true, true},
                                           WakeCase{"UnlockInPlace", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- One swipe, one level ----

struct ReassignCase {
    const char* name;
    // The setting the user changes; the test derives the other level's key from it.
    QString key;
    QString value;
    QString otherBefore;
    QString otherAfter;
    // Whether an alert tells the user that the other level was switched off.
    bool told;
};

void PrintTo(const ReassignCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointerReassign : public PointerFixture, public ::testing::WithParamInterface<ReassignCase> {};

TEST_P(PointerReassign, TheSameSwipeDrivesOnlyOneLevel)
{
    const ReassignCase& c = GetParam();
    const QString other = c.key == volume ? brightness : volume;
    start();
    set(other, c.otherBefore);
    // The other level was stored silently, so the clash first appears with this change. The latest
    // choice wins: picking "Right edge" for brightness turns a volume of "Right edge" to "Off".
    // Two levels that are both "Off" do not clash.
    change(c.key, c.value);
    EXPECT_EQ(Pref::defaults().string(other), c.otherAfter);
    EXPECT_EQ(Pref::defaults().string(c.key), c.value);
    if (c.told) {
        // Also makes sure that an alert exists before the lines below take the first one.
        ASSERT_EQ(alertTitles(), std::vector<QString>{PointerModule::reassignedTitle});
        EXPECT_EQ(sim.dialogs().shown()[0].alert.informativeText, PointerModule::reassignedText);
        EXPECT_TRUE(sim.dialogs().shown()[0].alert.bringAppForward);
    } else {
        EXPECT_TRUE(alertTitles().empty());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PointerReassign, ::testing::Values(
    ReassignCase{"VolumeTakesThreeFingers", volume, "3 fingers", "3 fingers", "Off", true},
    ReassignCase{"BrightnessTakesTheRightEdge", brightness, "Right edge", "Right edge", "Off", true},
    ReassignCase{"DifferentSwipesStay", volume, "Left edge", "3 fingers", "3 fingers", false},
    ReassignCase{"BothOff", volume, "Off", "Off", "Off", false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- When gestures cannot start ----

struct StartCase {
    const char* name;
    // Runs after the fixture has granted both permissions and added a trackpad, so a case changes
    // only the condition it is about.
    std::function<void(plat::Sim&)> arrange;
    bool starts;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointerGestureStart : public PointerFixture, public ::testing::WithParamInterface<StartCase> {};

// Each case goes from no gesture to a three finger middle click. The supported systems are bounded
// on both sides: 27.1 starts, while 25.4 and 28 do not.
TEST_P(PointerGestureStart, TheUserHearsOfAMissingTrackpadOnlyAfterChoosingAGesture)
{
    GetParam().arrange(sim);
    start();
    EXPECT_TRUE(alertTitles().empty());
    // Goes through change and not set, because the alert belongs to a choice made while the module
    // runs.
    change(middle, QStringLiteral("3 fingers"));
    EXPECT_EQ(module.devicesActive(), GetParam().starts);
    if (GetParam().starts) {
        EXPECT_TRUE(alertTitles().empty());
    } else {
        ASSERT_EQ(alertTitles(), std::vector<QString>{PointerModule::noTrackpadTitle});
        EXPECT_EQ(sim.dialogs().shown()[0].alert.informativeText, PointerModule::noTrackpadText);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PointerGestureStart, ::testing::Values(
    StartCase{"AllThere", [](plat::Sim&) {}, true},
    StartCase{"System27", [](plat::Sim&) { plat::Process::setSystemVersion(QVersionNumber(27, 1)); }, true},
    StartCase{"NoAccessibility", [](plat::Sim& s) {
        s.privacy().grant(plat::SimPrivacy::Service::accessibility, false); }, false},
    StartCase{"NoInputMonitoring", [](plat::Sim& s) {
        s.privacy().deny(plat::SimPrivacy::Service::inputMonitoring); s.relaunch(); }, false},
    StartCase{"OlderSystem", [](plat::Sim&) { plat::Process::setSystemVersion(QVersionNumber(25, 4)); }, false},
    StartCase{"NewerSystem", [](plat::Sim&) { plat::Process::setSystemVersion(QVersionNumber(28)); }, false},
    StartCase{"NoFramework", [](plat::Sim& s) { s.multitouch().setFrameworkMissing(true); }, false},
    StartCase{"NoTrackpad", [](plat::Sim& s) { s.multitouch().reset(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(PointerFixture, TurningEveryGestureOffRaisesNoAlertAndReleasesTheTrackpads)
{
    set(middle, QStringLiteral("3 fingers"));
    start();
    ASSERT_TRUE(sim.multitouch().isRunning(trackpad));
    change(middle, QStringLiteral("Off"));
    EXPECT_FALSE(sim.multitouch().isRunning(trackpad));
    // Checked besides the running state, since a stopped trackpad could still have the module's
    // callback registered.
    EXPECT_EQ(sim.multitouch().callbackCount(trackpad), 0);
    EXPECT_TRUE(alertTitles().empty());
}

TEST_F(PointerFixture, WaitingForTrustRetriesOnTheNextRoutedEvent)
{
    // Taken away before start, so the chosen gesture cannot begin and the module is left waiting.
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility, false);
    set(middle, QStringLiteral("3 fingers"));
    start();
    EXPECT_TRUE(module.retryWhenTrusted());
    EXPECT_FALSE(module.devicesActive());

    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    // The grant alone is not announced to the module; it takes an event handed on by the refreshed
    // router to set off the retry.
    router.update();
    EXPECT_TRUE(inject(EventType::leftMouseDown)); // passes on, and schedules the retry
    // The waiting flag drops with the event itself, while the retry runs only once the queued work
    // gets its turn below.
    EXPECT_FALSE(module.retryWhenTrusted());
    after(0);
    EXPECT_TRUE(module.devicesActive());
}

// ---- The event types asked for ----

struct TypesCase {
    const char* name;
    QString middle;
    QString volume;
    QString brightness;
    std::vector<EventType> types;
};

void PrintTo(const TypesCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointerEventTypes : public PointerFixture, public ::testing::WithParamInterface<TypesCase> {};

TEST_P(PointerEventTypes, FollowTheGestureSettings)
{
    set(middle, GetParam().middle);
    set(volume, GetParam().volume);
    set(brightness, GetParam().brightness);
    // The module is not started here, so the answer has to come from the stored settings. Vectors
    // compare in order, so the sequence of the types counts too.
    EXPECT_EQ(module.eventTypes(), GetParam().types);
}

// What the middle-click gesture needs; a volume or brightness slide asks only for the scroll
// wheel.
const std::vector<EventType> clicks{EventType::leftMouseDown, EventType::leftMouseUp, EventType::rightMouseDown,
                                    EventType::rightMouseUp};

// Appends to a copy, so clicks stays as it is for the middle-click case, and puts the scroll wheel
// last as the comparison expects.
std::vector<EventType> clicksAndScroll()
{
    auto types = clicks;
    types.push_back(EventType::scrollWheel);
    return types;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PointerEventTypes, ::testing::Values(
    TypesCase{"AllOff", "Off", "Off", "Off", {}},
    TypesCase{"NothingStored", "", "", "", {}},
    TypesCase{"MiddleClick", "4 fingers", "Off", "Off", clicks},
    TypesCase{"VolumeOnly", "Off", "Left edge", "Off", {EventType::scrollWheel}},
    TypesCase{"BrightnessOnly", "Off", "Off", "5 fingers", {EventType::scrollWheel}},
    TypesCase{"Everything", "3 fingers", "Right edge", "4 fingers", clicksAndScroll()}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(PointerFixture, WithEveryGestureOffNoEventIsRoutedToTheModule)
{
    start();
    // The listener asks for no types either, so the router has nothing to tap and its mask stays
    // empty.
    EXPECT_FALSE(router.hasTap());
    EXPECT_EQ(router.mask(), 0u);
}

} // namespace
