/*
 * Runs the pointer module on simulated trackpad frames, mouse events and a simulated clock,
 * covering middle clicks made with several fingers and slides that change volume or brightness. A
 * test writes its settings, calls start(), sends frames with touch() spaced by after(), and then
 * reads the posted events, the simulated levels or the HUD. Fingers must rest before they count,
 * hence the recurring pair of equal touches 0.05 apart ahead of the step under test. Injected
 * events answer whether they passed, so false means that the module swallowed them.
 */
#include "app/QV.h"
#include "input/PointerBrightness.h"
#include "input/PointerFixture.h"

#include <cmath>
#include <functional>
#include <ostream>

namespace {

using namespace pointertest;
using plat::EventType;

// Keys of the settings the tests write. Their values are option texts such as "3 fingers", "Right
// edge" or "Click", and a text that differs from the option would not select it.
const QString middle = QStringLiteral("pointer.middle");
const QString method = QStringLiteral("pointer.method");
const QString volume = QStringLiteral("pointer.volume");
const QString brightness = QStringLiteral("pointer.brightness");

class PointerTrackpad : public PointerFixture {
protected:
    // Looks up the default output on every call, and needs one to exist. The case that removes the
    // default output therefore reads the HUD instead.
    float outputVolume() { return sim.audio().device(sim.audio().defaultOutput())->volume; }
    void setOutputVolume(float value) { sim.audio().device(sim.audio().defaultOutput())->volume = value; }

    // Three fingers rest long enough to count, then move to `y` in one frame.
    void threeFingerSlide(float from, float to)
    {
        touch(3, 0.5f, from);
        after(0.05);
        touch(3, 0.5f, from);
        after(0.02);
        // The whole move is one frame, so the per-frame limit applies: 0.2 to 0.25 changes a level
        // by 0.05, but 0.2 to 0.6 changes it by just 0.08 at normal sensitivity. The fingers stay
        // down afterwards, so a test that needs a second, separate slide has to lift them with
        // touch(0) first.
        touch(3, 0.5f, to);
    }

    // Returns true if the event passed and false if it was swallowed. `continuous` tells trackpad
    // scrolling from the steps of a mouse wheel.
    bool scroll(bool continuous)
    {
        plat::Event event;
        event.type = EventType::scrollWheel;
        event.scrollDeltaY = 3;
        event.scrollIsContinuous = continuous;
        return sim.events().inject(event);
    }
};

// ---- Middle clicks ----

TEST_F(PointerTrackpad, AThreeFingerTapPostsOneMiddleClickThatOtherModulesSee)
{
    set(middle, QStringLiteral("3 fingers"));
    listener.types = {EventType::otherMouseDown, EventType::otherMouseUp};
    start();
    // A position away from the origin shows that the click lands where the pointer is, not at a
    // default location.
    pointer.moveTo({420, 230});

    touch(3);
    after(0.05);
    touch(3);
    after(0.05);
    // The lift completes the tap, after two frames in which the fingers neither moved nor clicked.
    touch(0);

    const auto downs = posted(EventType::otherMouseDown);
    const auto ups = posted(EventType::otherMouseUp);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    for (const plat::Event& event : {downs[0], ups[0]}) {
        EXPECT_EQ(event.location, QPointF(420, 230));
        EXPECT_EQ(event.buttonNumber, 2);
        EXPECT_EQ(event.clickState, 1);
        // The posted events carry a mark derived from QV::eventTag. The listener checks below make
        // sure that other modules receive them in spite of it.
        EXPECT_EQ(event.userData, std::int64_t(QV::eventTag) + 1);
    }
    ASSERT_EQ(listener.seen.size(), 2u);
    EXPECT_EQ(listener.seen[0].type, EventType::otherMouseDown);
    EXPECT_EQ(listener.seen[1].type, EventType::otherMouseUp);
}

TEST_F(PointerTrackpad, InClickModeARestingThreeFingerClickBecomesAMiddleClickAndItsUpIsSwallowed)
{
    set(middle, QStringLiteral("3 fingers"));
    set(method, QStringLiteral("Click"));
    start();
    touch(3);
    after(0.05);
    touch(3);

    pointer.moveTo({300, 200});
    EXPECT_FALSE(inject(EventType::leftMouseDown));
    ASSERT_EQ(posted(EventType::otherMouseDown).size(), 1u);
    EXPECT_EQ(posted(EventType::otherMouseDown)[0].location, QPointF(300, 200));
    // The middle up is posted together with the down, before the physical button is released. The
    // left up that follows has nothing left to do and must be swallowed, or the system would see
    // an up without its down.
    EXPECT_EQ(posted(EventType::otherMouseUp).size(), 1u);
    EXPECT_FALSE(inject(EventType::leftMouseUp));
    // Lifting the fingers is no tap in click mode, and the next plain click passes whole.
    touch(0);
    EXPECT_EQ(posted(EventType::otherMouseDown).size(), 1u);
    after(0.3);
    EXPECT_TRUE(inject(EventType::leftMouseDown));
    EXPECT_TRUE(inject(EventType::leftMouseUp));
}

TEST_F(PointerTrackpad, InClickModeARightClickSwallowsItsOwnUp)
{
    set(middle, QStringLiteral("4 fingers"));
    set(method, QStringLiteral("Click"));
    start();
    touch(4);
    after(0.05);
    touch(4);
    EXPECT_FALSE(inject(EventType::rightMouseDown, 1));
    // The swallowed down belonged to the right button, so a left up still passes. The pending
    // swallow is tied to one button, not to whichever up comes next.
    EXPECT_TRUE(inject(EventType::leftMouseUp));
    EXPECT_FALSE(inject(EventType::rightMouseUp, 1));
}

TEST_F(PointerTrackpad, AnUpThatNeverCameIsNotAwaitedByTheNextClick)
{
    set(middle, QStringLiteral("3 fingers"));
    set(method, QStringLiteral("Click"));
    start();
    touch(3);
    after(0.05);
    touch(3);
    EXPECT_FALSE(inject(EventType::leftMouseDown));
    router.paused = true; // the up passes while the tap lets everything through
    inject(EventType::leftMouseUp);
    router.paused = false;
    touch(0);
    after(0.5);
    // A new down has to clear the swallow still pending from the first click. Otherwise the up
    // below would be taken for the missing one, and the left button would stay down.
    EXPECT_TRUE(inject(EventType::leftMouseDown));
    EXPECT_TRUE(inject(EventType::leftMouseUp)); // not swallowed: the button is released
    EXPECT_EQ(sim.events().buttonsDown(), 0u);
}

TEST_F(PointerTrackpad, InTapModeThePhysicalClickPassesAndTheLiftIsNoTap)
{
    set(middle, QStringLiteral("3 fingers"));
    start();
    touch(3);
    after(0.05);
    touch(3);
    EXPECT_TRUE(inject(EventType::leftMouseDown));
    EXPECT_TRUE(inject(EventType::leftMouseUp));
    after(0.05);
    // The timing matches the plain three-finger tap, so only the physical click in between keeps
    // this lift from posting a middle click. Without that rule one press would give both a left
    // and a middle click.
    touch(0);
    EXPECT_TRUE(posted(EventType::otherMouseDown).empty());
}

TEST_F(PointerTrackpad, AClickLongAfterTheLastFrameOrWithOtherFingersIsPlain)
{
    set(middle, QStringLiteral("3 fingers"));
    set(method, QStringLiteral("Click"));
    start();
    touch(2);
    after(0.05);
    touch(2);
    // Two fingers rest here while the setting asks for three, so the click is left alone.
    EXPECT_TRUE(inject(EventType::leftMouseDown));
    EXPECT_TRUE(inject(EventType::leftMouseUp));
    touch(3);
    // The click comes exactly clickWindow after the last frame, and at that limit it is already
    // plain.
    after(PointerModule::clickWindow);
    EXPECT_TRUE(inject(EventType::leftMouseDown));
    EXPECT_TRUE(inject(EventType::leftMouseUp));
    EXPECT_TRUE(posted(EventType::otherMouseDown).empty());
}

TEST_F(PointerTrackpad, APhysicalClickStopsTheGestureUntilAllFingersLift)
{
    set(middle, QStringLiteral("3 fingers"));
    set(volume, QStringLiteral("3 fingers"));
    start();
    touch(3, 0.5f, 0.2f);
    after(0.05);
    touch(3, 0.5f, 0.2f);
    inject(EventType::leftMouseDown);
    inject(EventType::leftMouseUp);
    after(0.02);
    // This move of 0.2 would change the volume in a live gesture. The click has ended the gesture,
    // and keeping the same fingers down does not revive it.
    touch(3, 0.5f, 0.4f);
    EXPECT_FLOAT_EQ(outputVolume(), 0.5f);
    touch(0);
    // The full lift allows a new gesture, whose move of 0.05 takes the volume from 0.5 to 0.55.
    threeFingerSlide(0.2f, 0.25f);
    EXPECT_FLOAT_EQ(outputVolume(), 0.55f);
}

// ---- Levels ----

TEST_F(PointerTrackpad, ARightEdgeSlideRaisesTheVolumeAndShowsIt)
{
    set(volume, QStringLiteral("Right edge"));
    start();
    touch(1, 0.95f, 0.3f);
    after(0.05);
    touch(1, 0.95f, 0.3f);
    after(0.02);
    // The finger may drift sideways once the slide has begun at the edge. Only the rise counts:
    // 0.36 - 0.3 = 0.06, which takes the volume from 0.5 to 0.56.
    touch(1, 0.93f, 0.36f);
    EXPECT_FLOAT_EQ(outputVolume(), 0.56f);
    EXPECT_TRUE(module.hud().isShown());
    EXPECT_EQ(module.hud().text(), QStringLiteral("Volume  56%"));
    // The HUD is already hidden when exactly dismissDelay has passed since the last change.
    after(PointerHUD::dismissDelay);
    EXPECT_FALSE(module.hud().isShown());
}

TEST_F(PointerTrackpad, TheSameSlideStartedAwayFromTheEdgeDoesNothing)
{
    set(volume, QStringLiteral("Right edge"));
    start();
    // Timing and rest match the test above and the rise is larger, so the starting x of 0.8 is
    // what rules this slide out.
    touch(1, 0.8f, 0.3f);
    after(0.05);
    touch(1, 0.8f, 0.3f);
    after(0.02);
    touch(1, 0.8f, 0.4f);
    EXPECT_FLOAT_EQ(outputVolume(), 0.5f);
    EXPECT_FALSE(module.hud().isShown());
}

TEST_F(PointerTrackpad, TheVolumeStopsAtBothEnds)
{
    set(volume, QStringLiteral("3 fingers"));
    start();
    setOutputVolume(0.97f);
    // One frame adds at most 0.08, so 0.97 would become 1.05 and is held at 1. The downward slide
    // below would reach 0.03 - 0.08 = -0.05 and is held at 0.
    threeFingerSlide(0.2f, 0.3f);
    EXPECT_FLOAT_EQ(outputVolume(), 1.0f);
    // Lifting separates the two slides; otherwise the jump from 0.3 to 0.6 would count as movement
    // of the same gesture.
    touch(0);
    setOutputVolume(0.03f);
    threeFingerSlide(0.6f, 0.5f);
    EXPECT_FLOAT_EQ(outputVolume(), 0.0f);
    EXPECT_EQ(module.hud().text(), QStringLiteral("Volume  0%"));
}

struct OutputCase {
    const char* name;
    // Applied after start(), so the module has to look at the output when the slide happens and
    // not rely on what it found at the beginning.
    std::function<void(plat::SimAudio&)> arrange;
};

void PrintTo(const OutputCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointerFixedOutput : public PointerTrackpad, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(PointerFixedOutput, AVolumeThatCannotChangeShowsFixedOutput)
{
    set(volume, QStringLiteral("3 fingers"));
    start();
    GetParam().arrange(sim.audio());
    threeFingerSlide(0.2f, 0.3f);
    EXPECT_EQ(module.hud().text(), QStringLiteral("Fixed output"));
    // The message comes without a level, since there is none that the user could change.
    EXPECT_EQ(module.hud().value(), std::nullopt);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PointerFixedOutput, ::testing::Values(
    OutputCase{"Unsettable", [](plat::SimAudio& a) { a.device(a.defaultOutput())->volumeSettable = false; }},
    OutputCase{"NotANumber", [](plat::SimAudio& a) { a.device(a.defaultOutput())->volume = std::nanf(""); }},
    OutputCase{"NoDefaultOutput", [](plat::SimAudio& a) { a.setDefaultOutput(0); }}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(PointerTrackpad, BrightnessFollowsTheSlideButNeverBelowTheFloor)
{
    set(brightness, QStringLiteral("3 fingers"));
    start();
    auto& displays = sim.displays();
    displays.setBrightness(1, 0.5f);
    threeFingerSlide(0.5f, 0.55f);
    EXPECT_FLOAT_EQ(displays.brightness(1), 0.55f);
    EXPECT_EQ(module.hud().text(), QStringLiteral("Brightness  55%"));

    displays.setBrightness(1, 0.06f);
    // The fingers are still down at 0.55, so this continues the same slide through 0.48, 0.42 and
    // so on to 0.12. Each step stays under the per-frame limit of 0.08, and together they ask for
    // far more than the 0.06 that is left, so the brightness must come to rest on the floor.
    for (float y = 0.48f; y > 0.1f; y -= 0.06f) {
        after(0.02);
        touch(3, 0.5f, y);
    }
    EXPECT_FLOAT_EQ(displays.brightness(1), PointerBrightness::floor);

    displays.setUnsupported(1);
    after(0.02);
    // The move goes up from 0.12, so the floor cannot be the reason that nothing changes; the HUD
    // has to report the display.
    touch(3, 0.5f, 0.3f);
    EXPECT_EQ(module.hud().text(), QStringLiteral("Display unsupported"));
}

struct SensitivityCase {
    const char* name;
    QString value;
    // The expected rise of the volume after a single frame, starting from 0.5.
    float change;
};

void PrintTo(const SensitivityCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointerSensitivity : public PointerTrackpad, public ::testing::WithParamInterface<SensitivityCase> {};

TEST_P(PointerSensitivity, ScalesTheMostOneFrameCanChange)
{
    set(volume, QStringLiteral("3 fingers"));
    set(QStringLiteral("pointer.sensitivity"), GetParam().value);
    start();
    // The jump of 0.4 is well past every limit in the table, so the change that remains is the
    // limit itself, such as 0.04 for Fine and 0.16 for Fast.
    threeFingerSlide(0.2f, 0.6f);
    EXPECT_NEAR(outputVolume(), 0.5f + GetParam().change, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerSensitivity,
                         ::testing::Values(SensitivityCase{"Normal", "Normal", 0.08f},
                                           SensitivityCase{"Absent", QString(), 0.08f},
                                           SensitivityCase{"Fine", "Fine", 0.04f},
                                           SensitivityCase{"Fast", "Fast", 0.16f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTrackpad, WithRequireShiftLevelsMoveOnlyWhileShiftIsDown)
{
    set(volume, QStringLiteral("3 fingers"));
    set(QStringLiteral("pointer.shift"), true);
    start();
    threeFingerSlide(0.2f, 0.4f);
    EXPECT_FLOAT_EQ(outputVolume(), 0.5f);
    EXPECT_FALSE(module.hud().isShown());

    plat::Event shift;
    shift.type = EventType::flagsChanged;
    shift.flags = plat::EventFlag::shift;
    sim.events().inject(shift);
    // From where the fingers are now, not from where they started.
    after(0.02);
    // The fingers stood at 0.4 when shift went down. This rise of 0.03 is too small to move the
    // level yet, but it is held back, not lost: at 0.46 the full 0.06 from 0.4 is applied, giving
    // 0.56. The earlier move from 0.2 to 0.4 is never made up.
    touch(3, 0.5f, 0.43f);
    EXPECT_FLOAT_EQ(outputVolume(), 0.5f);
    after(0.02);
    touch(3, 0.5f, 0.46f);
    EXPECT_NEAR(outputVolume(), 0.56f, 1e-6);
}

TEST_F(PointerTrackpad, TrackpadScrollIsSwallowedOnlyDuringALevelSlide)
{
    set(volume, QStringLiteral("3 fingers"));
    start();
    EXPECT_TRUE(scroll(true));
    threeFingerSlide(0.2f, 0.3f);
    // The fingers that slide a level would also scroll the content beneath the pointer, so
    // continuous scrolling is held back meanwhile. A wheel event comes from another device and
    // passes.
    EXPECT_FALSE(scroll(true));
    EXPECT_TRUE(scroll(false)); // a mouse wheel
    // The block ends exactly scrollWindow after the last slide frame, even though the fingers have
    // not lifted.
    after(PointerModule::scrollWindow);
    EXPECT_TRUE(scroll(true));
}

TEST_F(PointerTrackpad, WhileInputIsLockedGesturesAreDroppedAndFramesDoNothing)
{
    bool locked = false;
    // Captures the local by reference, so changing `locked` takes effect from the next frame
    // without a restart.
    module.inputLocked = [&locked] { return locked; };
    set(volume, QStringLiteral("3 fingers"));
    set(middle, QStringLiteral("4 fingers"));
    start();
    touch(3, 0.5f, 0.2f);
    after(0.05);
    locked = true;
    touch(3, 0.5f, 0.2f);
    // The resting gesture is discarded by the first locked frame, not merely paused, so it cannot
    // resume after unlocking.
    EXPECT_TRUE(module.gestures().empty());
    after(0.02);
    touch(3, 0.5f, 0.4f);
    touch(4);
    touch(0);
    EXPECT_FLOAT_EQ(outputVolume(), 0.5f);
    EXPECT_TRUE(posted(EventType::otherMouseDown).empty());

    // Unlocked, the fingers start a fresh gesture that must settle first.
    locked = false;
    after(0.02);
    // The next move follows only 0.02 after this frame, less than the 0.05 rest that slides use
    // elsewhere, so the volume stays put.
    touch(3, 0.5f, 0.2f);
    after(0.02);
    touch(3, 0.5f, 0.4f);
    EXPECT_FLOAT_EQ(outputVolume(), 0.5f);
}

TEST_F(PointerTrackpad, ChangingAGestureSettingStartsTheTrackpadsFromScratch)
{
    set(volume, QStringLiteral("3 fingers"));
    start();
    touch(3, 0.5f, 0.2f);
    after(0.05);
    touch(3, 0.5f, 0.2f);
    ASSERT_FALSE(module.gestures().empty());
    const int starts = sim.multitouch().startCount();
    // Unlike the settings written before start(), this one changes under a running module. It must
    // restart the devices exactly once, forget the resting fingers, which were judged by the old
    // method, and raise no alert.
    change(QStringLiteral("pointer.method"), QStringLiteral("Click"));
    EXPECT_EQ(sim.multitouch().startCount(), starts + 1);
    EXPECT_TRUE(module.gestures().empty());
    EXPECT_TRUE(alertTitles().empty());
}

} // namespace
