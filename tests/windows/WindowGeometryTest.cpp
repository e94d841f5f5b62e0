/*
 * Runs three pure rectangle functions of WindowGeometry against tables: a tolerance comparison,
 * the choice of a screen to fill, and a resize by dragging. A table row carries a name, the inputs
 * and the expected rectangle or flag. The parameterized test makes the call and compares, and the
 * row's name becomes the end of the test's name. The rows sit mostly on boundaries, so a change
 * from less-than to less-or-equal in the geometry shows up here.
 */
#include "windows/WindowGeometry.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NearCase {
    // Becomes part of the test name, so it must be unique in its table and hold no spaces or
    // punctuation.
    std::string name;
    QRectF a;
    QRectF b;
    bool near;
};

class NearTest : public ::testing::TestWithParam<NearCase> {};

TEST_P(NearTest, EachOfTheFourValuesDiffersByLessThanThree)
{
    EXPECT_EQ(WindowGeometry::near(GetParam().a, GetParam().b), GetParam().near);
    // Swapped arguments must give the same answer, which catches a comparison that forgets the
    // absolute value.
    EXPECT_EQ(WindowGeometry::near(GetParam().b, GetParam().a), GetParam().near);
}

const QRectF base(100, 200, 800, 600);

INSTANTIATE_TEST_SUITE_P(Table, NearTest,
                         ::testing::Values(NearCase{"Same", base, base, true},
                                           NearCase{"AllJustUnderThree", base, QRectF(102.9, 197.1, 802.9, 597.1),
                                                    true},
                                           NearCase{"WidthByExactlyThree", base, QRectF(100, 200, 803, 600), false},
                                           NearCase{"XByExactlyThree", base, QRectF(103, 200, 800, 600), false},
                                           NearCase{"YByFour", base, QRectF(100, 196, 800, 600), false},
                                           NearCase{"HeightByTen", base, QRectF(100, 200, 800, 610), false}),
                         [](const auto& info) { return info.param.name; });

struct FillCase {
    std::string name;
    QRectF window;
    std::vector<QRectF> screens;
    std::optional<QRectF> target;
};

class FillTargetTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTargetTest, PicksTheScreenHoldingMostOfTheWindow)
{
    EXPECT_EQ(WindowGeometry::fillTarget(GetParam().window, GetParam().screens), GetParam().target);
}

const QRectF left(0, 25, 1512, 957);
const QRectF right(1512, 0, 1920, 1056);

// Overlap decides, and order in the list breaks ties. A window from 1400 to 1800 has 112 points on
// the left screen and 288 on the right, so the right wins. From 1312 to 1712 it is 200 on both,
// and the earlier entry wins.
INSTANTIATE_TEST_SUITE_P(
    Table, FillTargetTest,
    ::testing::Values(FillCase{"NoScreens", QRectF(0, 0, 100, 100), {}, std::nullopt},
                      FillCase{"OnlyOnTheFirst", QRectF(100, 100, 400, 300), {left, right}, left},
                      FillCase{"LargerPartOnTheSecond", QRectF(1400, 100, 400, 300), {left, right}, right},
                      FillCase{"EqualPartsGoToTheEarlier", QRectF(1312, 100, 400, 300), {left, right}, left},
                      FillCase{"EqualPartsGoToTheEarlierReversed", QRectF(1312, 100, 400, 300), {right, left}, right},
                      FillCase{"EntirelyOffScreenGivesTheFirst", QRectF(-3000, -3000, 200, 200), {right, left}, right},
                      FillCase{"TouchingEdgeIsNoOverlap", QRectF(1312, 100, 200, 300), {right, left}, left}),
    [](const auto& info) { return info.param.name; });

struct ResizeCase {
    std::string name;
    QRectF frame;
    QPointF from;
    QPointF to;
    QRectF result;
};

class ResizeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeTest, TheOppositeEdgesStayPut)
{
    EXPECT_EQ(WindowGeometry::resize(GetParam().frame, GetParam().from, GetParam().to), GetParam().result);
}

const QRectF small(300, 300, 120, 80);  // middle at (360, 340)
const QRectF large(100, 100, 800, 600); // middle at (500, 400)

// The half of the frame holding the starting point picks the edges that move. Dragging the large
// frame's upper left by (1850, 1850) stops at 160 by 100, and with the right edge kept at 900 and
// the bottom at 700 the origin becomes (740, 600).
INSTANTIATE_TEST_SUITE_P(
    Table, ResizeTest,
    ::testing::Values(
        // Narrower than 160 and lower than 100 at the start: never shrinks below where it began.
        ResizeCase{"SmallLowerRightShrinksNoFurther", small, {400, 370}, {-100, -130}, small},
        ResizeCase{"SmallUpperLeftGrowsFromTheLowerRight", small, {310, 310}, {260, 290}, {250, 280, 170, 100}},
        ResizeCase{"LowerRightGrows", large, {850, 650}, {900, 700}, {100, 100, 850, 650}},
        ResizeCase{"UpperRightKeepsLeftAndBottom", large, {850, 150}, {800, 100}, {100, 50, 750, 650}},
        ResizeCase{"LowerLeftKeepsRightAndTop", large, {150, 650}, {200, 600}, {150, 100, 750, 550}},
        ResizeCase{"LargeStopsAtTheMinimum", large, {850, 650}, {0, 0}, {100, 100, 160, 100}},
        ResizeCase{
            "UpperLeftStopsAtTheMinimumKeepingTheFarEdges", large, {150, 150}, {2000, 2000}, {740, 600, 160, 100}},
        // Exactly on the middle counts as the right and lower half.
        ResizeCase{"MiddleCountsAsLowerRight", large, {500, 400}, {510, 420}, {100, 100, 810, 620}}),
    [](const auto& info) { return info.param.name; });

} // namespace
