/*
 * Checks the arithmetic that places a panel under a button, in coordinates where y grows upward,
 * so a rect's y is its lower edge. The table cases build a placement from the button, the visible
 * frame and the safe top, then compare the available area, the anchor and the two size limits. The
 * window tests go a step further: popoverFrame gives the hanging rect, and keptInside turns that
 * rect into a corner within the available area.
 */
#include "shell/QuickPanelPlacement.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char* name;
    QRectF button;
    QRectF visible;
    double safeTop;
    QRectF available;
    QRectF anchor;
    double panelWidth;
    double visibleHeight;
};

// googletest finds this through the type's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, AvailableAnchorAndPanelSize)
{
    const PlacementCase& c = GetParam();
    const QuickPanelPlacement placement(c.button, c.visible, c.safeTop);
    EXPECT_EQ(placement.available, c.available);
    EXPECT_EQ(placement.anchor, c.anchor);
    // Both limits are the available size less 40 and at least 1. The width is also rounded down
    // and stops at 376: 330.7 gives 290, 30 gives 1, 1512 gives 376.
    EXPECT_EQ(placement.panelWidth(), c.panelWidth);
    EXPECT_EQ(placement.visibleHeight(), c.visibleHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        // The menu bar's bottom is the top: the button's bottom edge.
        PlacementCase{"BelowTheMenuBar",
                      {1200, 958, 40, 24},
                      {0, 0, 1512, 958},
                      982,
                      {0, 0, 1512, 958},
                      {1200, 958, 40, 24},
                      376,
                      918},
        // A notch whose safe area reaches lower than the visible top and the button: rounded down.
        PlacementCase{"NotchLowerThanBoth",
                      {1200, 958, 40, 24},
                      {0, 0, 1512, 958},
                      950.6,
                      {0, 0, 1512, 950},
                      {1200, 950, 40, 24},
                      376,
                      910},
        // A visible frame whose bottom lies above the top: no height, never below zero.
        PlacementCase{
            "NoRoomLeft", {1200, 958, 40, 24}, {0, 960, 300, 10}, 982, {0, 960, 300, 0}, {1200, 958, 40, 24}, 260, 1},
        // A narrow screen: the width shrinks below 376 and never below 1.
        PlacementCase{"NarrowScreen",
                      {300, 700, 30, 24},
                      {0, 0, 330.7, 700},
                      724,
                      {0, 0, 330.7, 700},
                      {300, 700, 30, 24},
                      290,
                      660},
        PlacementCase{
            "TinyScreen", {10, 700, 20, 24}, {0, 0, 30, 700}, 724, {0, 0, 30, 700}, {10, 700, 20, 24}, 1, 660}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlacementWindow, MovesAWindowPastTheRightEdgeBackInside)
{
    const QuickPanelPlacement placement({1480, 958, 30, 24}, {0, 0, 1512, 958}, 982);
    const QRectF hanging = placement.popoverFrame({376, 400});
    // The frame hangs from the anchor's lower edge, 958 - 400 = 558, and is not yet held to the
    // screen's sides.
    EXPECT_EQ(hanging.y(), 558);
    EXPECT_GT(hanging.right(), 1512);
    EXPECT_EQ(placement.keptInside(hanging), QPointF(1512 - 376, 558));
}

TEST(PlacementWindow, KeepsAWindowInsideAsItIs)
{
    const QuickPanelPlacement placement({700, 958, 30, 24}, {0, 0, 1512, 958}, 982);
    const QRectF hanging = placement.popoverFrame({376, 400});
    EXPECT_EQ(placement.keptInside(hanging), hanging.topLeft());
}

} // namespace
