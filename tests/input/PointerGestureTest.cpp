/*
 * Plays scripted trackpad frames into a PointerGesture and checks which ones become middle clicks
 * and which become volume or brightness steps. A Player turns the relative times of a script into
 * a running clock, samples the gesture once per frame and filters the outcomes. The gesture keeps
 * its state between calls, so a test can play a script in parts and change a setting or flag in
 * between. Tables cover taps and slides, and separate tests cover physical clicks, a slide
 * followed by a lift, Shift and the setting texts.
 */
#include "input/PointerGesture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using A = PointerGesture::Assignment;
using Kind = PointerGesture::Outcome::Kind;
using Target = PointerGesture::Target;

// One frame of a script: seconds after the previous frame, fingers and their average position.
struct Step {
    // Relative to the frame before, so 0.05 is 50 ms later; the first step counts from the
    // Player's current time.
    double after;
    // 0 means that all fingers have lifted; the scripts then give the position as 0, 0.
    int fingers;
    float x;
    float y;
};

// Plays frames into a gesture and keeps every outcome.
class Player {
public:
    // The finger count a tap needs; 0 turns taps off.
    int tap = 3;
    bool shiftOK = true;
    A volume = A::off;
    A brightness = A::off;
    PointerGesture gesture;
    // Carries on from one play call to the next, so a second script continues the gesture the
    // first one left open.
    double now = 1000;

    std::vector<PointerGesture::Outcome> play(const std::vector<Step>& steps)
    {
        std::vector<PointerGesture::Outcome> outcomes;
        for (const Step& step : steps) {
            now += step.after;
            outcomes.push_back(gesture.sample({step.fingers, step.x, step.y}, now, tap, shiftOK, volume, brightness));
        }
        return outcomes;
    }

    // Really plays the steps, so a call moves the clock and the gesture on, and outcomes of other
    // kinds are lost to the caller.
    int clicks(const std::vector<Step>& steps)
    {
        int count = 0;
        for (const auto& outcome : play(steps))
            count += outcome.kind == Kind::middleClick;
        return count;
    }

    // Keeps the order of the level changes but not the frames they came from, since frames without
    // a change are dropped.
    std::vector<PointerGesture::Outcome> levels(const std::vector<Step>& steps)
    {
        std::vector<PointerGesture::Outcome> result;
        for (const auto& outcome : play(steps))
            if (outcome.kind == Kind::level)
                result.push_back(outcome);
        return result;
    }
};

// ---- Taps ----

struct TapCase {
    const char* name;
    int tap;
    std::vector<Step> steps;
    // Clicks over the whole script, so two taps in a row expect 2.
    int clicks;
};

void PrintTo(const TapCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointerGestureTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(PointerGestureTap, ClicksOnlyForAQuickStillTapOfTheChosenCount)
{
    // Volume and brightness stay off, so no slide takes part in these cases.
    Player player;
    player.tap = GetParam().tap;
    EXPECT_EQ(player.clicks(GetParam().steps), GetParam().clicks);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PointerGestureTap, ::testing::Values(
    TapCase{"ThreeFingersQuickAndStill", 3,
            {{0, 3, 0.5f, 0.5f}, {0.05, 3, 0.51f, 0.49f}, {0.1, 0, 0, 0}}, 1},
    TapCase{"DriftJustInsideTheLimits", 3,
            {{0, 3, 0.5f, 0.5f}, {0.05, 3, 0.539f, 0.537f}, {0.1, 0, 0, 0}}, 1},
    TapCase{"LiftedOneByOne", 3,
            {{0, 3, 0.5f, 0.5f}, {0.05, 2, 0.5f, 0.5f}, {0.05, 1, 0.5f, 0.5f}, {0.05, 0, 0, 0}}, 1},
    TapCase{"FourFingersForAThreeFingerTap", 3,
            {{0, 4, 0.5f, 0.5f}, {0.1, 0, 0, 0}}, 0},
    TapCase{"AFourthFingerJoins", 3,
            {{0, 3, 0.5f, 0.5f}, {0.03, 4, 0.5f, 0.5f}, {0.03, 3, 0.5f, 0.5f}, {0.03, 0, 0, 0}}, 0},
    TapCase{"HeldTooLong", 3,
            {{0, 3, 0.5f, 0.5f}, {0.15, 3, 0.5f, 0.5f}, {0.15, 0, 0, 0}}, 0},
    TapCase{"MovedAcross", 3,
            {{0, 3, 0.5f, 0.5f}, {0.05, 3, 0.545f, 0.5f}, {0.05, 0, 0, 0}}, 0},
    TapCase{"MovedUpOrDown", 3,
            {{0, 3, 0.5f, 0.5f}, {0.05, 3, 0.5f, 0.54f}, {0.05, 0, 0, 0}}, 0},
    TapCase{"ClickMethodHasNoTaps", 0,
            {{0, 3, 0.5f, 0.5f}, {0.05, 0, 0, 0}}, 0},
    TapCase{"LiftAfterAPauseIsANewGesture", 3,
            {{0, 3, 0.5f, 0.5f}, {0.2, 3, 0.5f, 0.5f}, {0.46, 0, 0, 0}}, 0},
    TapCase{"TwoTapsInARow", 3,
            {{0, 3, 0.5f, 0.5f}, {0.05, 0, 0, 0}, {0.05, 3, 0.5f, 0.5f}, {0.05, 0, 0, 0}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(PointerGesture, APhysicalClickSilencesTheGestureUntilAllFingersLift)
{
    Player player;
    player.volume = A::threeFingers;
    player.play({{0, 3, 0.5f, 0.3f}, {0.05, 3, 0.5f, 0.3f}});
    // Set in mid-gesture, once the fingers have settled. The rises of 0.1 per frame that follow
    // would otherwise be slides.
    player.gesture.clicked = true;
    EXPECT_TRUE(player.levels({{0.02, 3, 0.5f, 0.4f}, {0.02, 3, 0.5f, 0.5f}}).empty());
    EXPECT_EQ(player.clicks({{0.02, 0, 0, 0}}), 0);
    // Lifted: the next gesture works again.
    EXPECT_EQ(player.clicks({{0.02, 3, 0.5f, 0.5f}, {0.05, 0, 0, 0}}), 1);
}

TEST(PointerGesture, ASlideIsNeverAlsoATap)
{
    Player player;
    player.volume = A::threeFingers;
    // The rise from 0.3 to 0.36 must give a step first; without a slide under way, the missing
    // click below would prove nothing.
    const auto levels = player.levels({{0, 3, 0.5f, 0.3f}, {0.05, 3, 0.5f, 0.3f}, {0.02, 3, 0.5f, 0.36f}});
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(player.clicks({{0.02, 0, 0, 0}}), 0); // lifted well within the tap time
}

// ---- Slides ----

struct SlideCase {
    const char* name;
    A volume;
    A brightness;
    std::vector<Step> steps;
    // The expected steps in order, in units of y: positive for upwards, negative for downwards.
    std::vector<PointerGesture::Outcome> levels;
};

void PrintTo(const SlideCase& c, std::ostream* os)
{
    *os << c.name;
}

class PointerGestureSlide : public ::testing::TestWithParam<SlideCase> {};

// RightEdgeUp gives 0.36 - 0.3 = 0.06 and then 0.4 - 0.36 = 0.04. A jump from 0.2 to 0.5 is cut to
// 0.08. After a step at 0.35, the move to 0.354 is held back, and 0.358 then gives the whole
// 0.008, so small moves are not lost. A slide needs the fingers to settle first: movement 0.035 s
// after touching does nothing, at 0.041 s it counts. A rise of 0.044 is too short to start one.
TEST_P(PointerGestureSlide, ChangesTheMatchingLevelByTheVerticalMovement)
{
    Player player;
    player.tap = 0;
    player.volume = GetParam().volume;
    player.brightness = GetParam().brightness;
    const auto levels = player.levels(GetParam().steps);
    // The loop indexes both lists by the same i, so their sizes have to match before it runs.
    ASSERT_EQ(levels.size(), GetParam().levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].target, GetParam().levels[i].target) << "level change " << i;
        // Steps are differences of floats, so 0.36 - 0.3 is only close to 0.06.
        EXPECT_NEAR(levels[i].step, GetParam().levels[i].step, 1e-5) << "level change " << i;
    }
}

PointerGesture::Outcome vol(float step)
{
    return {Kind::level, Target::volume, step};
}

PointerGesture::Outcome bright(float step)
{
    return {Kind::level, Target::brightness, step};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PointerGestureSlide, ::testing::Values(
    SlideCase{"RightEdgeUp", A::rightEdge, A::off,
              {{0, 1, 0.95f, 0.3f}, {0.05, 1, 0.95f, 0.3f}, {0.02, 1, 0.94f, 0.36f}, {0.02, 1, 0.9f, 0.4f}},
              {vol(0.06f), vol(0.04f)}},
    SlideCase{"RightEdgeStartedTooFarIn", A::rightEdge, A::off,
              {{0, 1, 0.8f, 0.3f}, {0.05, 1, 0.8f, 0.3f}, {0.02, 1, 0.8f, 0.4f}}, {}},
    SlideCase{"RightEdgeLeftTheEdge", A::rightEdge, A::off,
              {{0, 1, 0.95f, 0.3f}, {0.05, 1, 0.95f, 0.3f}, {0.02, 1, 0.95f, 0.36f}, {0.02, 1, 0.84f, 0.5f}},
              {vol(0.06f)}},
    SlideCase{"LeftEdgeDown", A::leftEdge, A::off,
              {{0, 1, 0.05f, 0.6f}, {0.05, 1, 0.05f, 0.6f}, {0.02, 1, 0.06f, 0.54f}},
              {vol(-0.06f)}},
    SlideCase{"TwoFingersOnTheEdgeAreNoEdgeSlide", A::leftEdge, A::off,
              {{0, 2, 0.05f, 0.6f}, {0.05, 2, 0.05f, 0.6f}, {0.02, 2, 0.05f, 0.5f}}, {}},
    SlideCase{"ThreeFingersDriveBrightness", A::fourFingers, A::threeFingers,
              {{0, 3, 0.5f, 0.3f}, {0.05, 3, 0.5f, 0.3f}, {0.02, 3, 0.5f, 0.35f}},
              {bright(0.05f)}},
    SlideCase{"VolumeWinsWhenBothMatch", A::threeFingers, A::threeFingers,
              {{0, 3, 0.5f, 0.3f}, {0.05, 3, 0.5f, 0.3f}, {0.02, 3, 0.5f, 0.35f}},
              {vol(0.05f)}},
    SlideCase{"NotYetStable", A::threeFingers, A::off,
              {{0, 3, 0.5f, 0.3f}, {0.02, 3, 0.5f, 0.4f}, {0.015, 3, 0.5f, 0.5f}}, {}},
    SlideCase{"StableJustAfterTheSettleTime", A::threeFingers, A::off,
              {{0, 3, 0.5f, 0.3f}, {0.041, 3, 0.5f, 0.4f}},
              {vol(0.08f)}},
    SlideCase{"TooShortToStart", A::threeFingers, A::off,
              {{0, 3, 0.5f, 0.3f}, {0.05, 3, 0.5f, 0.3f}, {0.02, 3, 0.5f, 0.344f}}, {}},
    SlideCase{"TooDiagonalToStart", A::threeFingers, A::off,
              {{0, 3, 0.5f, 0.3f}, {0.05, 3, 0.5f, 0.3f}, {0.02, 3, 0.55f, 0.36f}}, {}},
    SlideCase{"OneFrameChangesAtMostTheLimit", A::threeFingers, A::off,
              {{0, 3, 0.5f, 0.2f}, {0.05, 3, 0.5f, 0.2f}, {0.02, 3, 0.5f, 0.5f}},
              {vol(0.08f)}},
    SlideCase{"TinyMovesWaitUntilTheyAddUp", A::threeFingers, A::off,
              {{0, 3, 0.5f, 0.3f}, {0.05, 3, 0.5f, 0.3f}, {0.02, 3, 0.5f, 0.35f}, {0.02, 3, 0.5f, 0.354f},
               {0.02, 3, 0.5f, 0.358f}},
              {vol(0.05f), vol(0.008f)}},
    SlideCase{"FewerFingersThanTheMostSeenDoNotSlide", A::threeFingers, A::off,
              {{0, 4, 0.5f, 0.3f}, {0.02, 3, 0.5f, 0.3f}, {0.05, 3, 0.5f, 0.3f}, {0.02, 3, 0.5f, 0.4f}}, {}},
    SlideCase{"OffNeverMatches", A::off, A::off,
              {{0, 3, 0.5f, 0.3f}, {0.05, 3, 0.5f, 0.3f}, {0.02, 3, 0.5f, 0.4f}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(PointerGesture, WithoutShiftNothingChangesAndShiftStartsFromWhereTheFingersAre)
{
    Player player;
    player.volume = A::threeFingers;
    // The fingers settle and slide from 0.2 to 0.4 without Shift, and they stay down for the rest
    // of the test.
    player.shiftOK = false;
    EXPECT_TRUE(player.levels({{0, 3, 0.5f, 0.2f}, {0.05, 3, 0.5f, 0.2f}, {0.02, 3, 0.5f, 0.3f}, {0.02, 3, 0.5f, 0.4f}})
                    .empty());
    player.shiftOK = true;
    // Measured from 0.4, where the fingers were when Shift allowed it, not from 0.2.
    EXPECT_TRUE(player.levels({{0.02, 3, 0.5f, 0.43f}}).empty());
    // 0.43 was only 0.03 from the base and too short to start. The step is now 0.46 - 0.4 = 0.06,
    // not 0.03, so a frame that starts nothing does not move the base.
    const auto levels = player.levels({{0.02, 3, 0.5f, 0.46f}});
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_NEAR(levels[0].step, 0.06f, 1e-5);
}

// A text that is not among the known choices, such as "6 fingers", reads as off instead of
// failing.
TEST(PointerGesture, AssignmentsReadTheSettingValues)
{
    EXPECT_EQ(PointerGesture::assignment(QStringLiteral("Left edge")), A::leftEdge);
    EXPECT_EQ(PointerGesture::assignment(QStringLiteral("Right edge")), A::rightEdge);
    EXPECT_EQ(PointerGesture::assignment(QStringLiteral("3 fingers")), A::threeFingers);
    EXPECT_EQ(PointerGesture::assignment(QStringLiteral("4 fingers")), A::fourFingers);
    EXPECT_EQ(PointerGesture::assignment(QStringLiteral("5 fingers")), A::fiveFingers);
    EXPECT_EQ(PointerGesture::assignment(QStringLiteral("Off")), A::off);
    EXPECT_EQ(PointerGesture::assignment(QString()), A::off);
    EXPECT_EQ(PointerGesture::assignment(QStringLiteral("6 fingers")), A::off);
}

} // namespace
