// The area selection overlay: which gestures report an area and which leave it ready for another
// drag, whole points inside its bounds, the four cancels, the hint by width and what it draws.

#include "capture/RegionOverlayView.h"
#include "capture/RegionWindowView.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The overlay is 800 × 600 points; gestures are given in the widget's top-left points, results in
// the overlay's bottom-left ones.
constexpr int overlayWidth = 800;
// The vertical axis flips around this height: a widget y becomes 600 - y, so the lower edge of a
// drag gives the y of the reported area.
constexpr int overlayHeight = 600;

// The event goes straight to the widget through sendEvent, so its effect is complete when this
// returns. `button` is the one that changed and `held` the buttons down after the event: left and
// left for a press, none and left for a move, left and none for a release. Points stay fractional,
// which the rounding cases need.
void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

struct Gesture {
    const char* name;
    std::optional<QPointF> down; // none: the drag comes without a mouse down
    std::vector<QPointF> moves;
    QPointF up;
    // None means that `choose` must not be called at all, which differs from a cancel, where it is
    // called with an empty optional.
    std::optional<QRectF> reported;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Gesture. Failures then show the case by its name.
void PrintTo(const Gesture& g, std::ostream* os)
{
    *os << g.name;
}

class RegionOverlayGesture : public ::testing::TestWithParam<Gesture> {
protected:
    RegionOverlayGesture()
    {
        overlay.resize(overlayWidth, overlayHeight);
        // The callback only records, so a test can check how often it ran as well as what it was
        // given.
        overlay.choose = [this](std::optional<QRectF> area) { reports.push_back(area); };
    }

    void perform(const Gesture& gesture)
    {
        // Leaving out the press gives the overlay moves and a release without a starting point.
        if (gesture.down)
            send(&overlay, QEvent::MouseButtonPress, *gesture.down, Qt::LeftButton, Qt::LeftButton);
        for (const QPointF& point : gesture.moves)
            send(&overlay, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
        send(&overlay, QEvent::MouseButtonRelease, gesture.up, Qt::LeftButton, Qt::NoButton);
    }

    RegionOverlay overlay;
    // The length counts the calls of `choose`. An element without a value is a call that reported
    // no area.
    std::vector<std::optional<QRectF>> reports;
};

// Both sides have to exceed 64: 64 × 300 and 300 × 64 are discarded, while 65 × 65 is reported.
TEST_P(RegionOverlayGesture, ReportsOnlyAreasLargerThan64Points)
{
    const Gesture& gesture = GetParam();
    perform(gesture);
    if (!gesture.reported) {
        EXPECT_TRUE(reports.empty());
        EXPECT_FALSE(overlay.start()) << "ready for another drag";
        // …which then reports as a first one would.
        perform({"again", QPointF(100, 100), {QPointF(300, 250)}, QPointF(300, 250), {}});
        // Exactly one report shows that the discarded gesture neither reported late nor swallowed
        // the next one.
        ASSERT_EQ(reports.size(), 1u);
        // The drag covers y from 100 to 250 in the widget, so its bottom-left y is 600 - 250 = 350
        // and its size 200 × 150.
        EXPECT_EQ(reports[0], QRectF(100, 350, 200, 150));
        return;
    }
    ASSERT_EQ(reports.size(), 1u);
    // An empty optional would be dereferenced below, so the test stops here instead.
    ASSERT_TRUE(reports[0]);
    EXPECT_EQ(*reports[0], *gesture.reported);
    // For whole edges, growing outward and rounding to the nearest give the same rectangle.
    EXPECT_EQ(reports[0]->toAlignedRect(), reports[0]->toRect()) << "whole points";
    EXPECT_TRUE(QRectF(0, 0, overlayWidth, overlayHeight).contains(*reports[0]));
}

// In "fractions grow outward" y runs from 10.25 to 100.7, flips to 499.3 to 589.75 and grows to
// 499 to 590, so 91 high; x grows from 10.5 to 100.2 into 10 to 101. In "past the edge" the drag
// is held to 800 × 600 first: y from 500.6 to 600 flips to 0 to 99.4 and grows to 100. "Past the
// top left" keeps 0 to 150.5, which flips to 449.5 to 600 and grows to 449 to 600.
INSTANTIATE_TEST_SUITE_P(
    Table, RegionOverlayGesture,
    ::testing::Values(
        Gesture{"click", QPointF(100, 100), {}, QPointF(100, 100), std::nullopt},
        Gesture{"64x300", QPointF(100, 100), {QPointF(164, 400)}, QPointF(164, 400), std::nullopt},
        Gesture{"300x64", QPointF(100, 100), {QPointF(400, 164)}, QPointF(400, 164), std::nullopt},
        Gesture{"65x65", QPointF(100, 100), {QPointF(165, 165)}, QPointF(165, 165), QRectF(100, 435, 65, 65)},
        Gesture{"65x65 reversed", QPointF(165, 165), {QPointF(100, 100)}, QPointF(100, 100), QRectF(100, 435, 65, 65)},
        Gesture{"released without moves", QPointF(400, 300), {}, QPointF(100, 100), QRectF(100, 300, 300, 200)},
        Gesture{"fractions grow outward",
                QPointF(10.5, 10.25),
                {QPointF(100.2, 100.7)},
                QPointF(100.2, 100.7),
                QRectF(10, 499, 91, 91)},
        Gesture{"past the edge",
                QPointF(700.4, 500.6),
                {QPointF(950, 700)},
                QPointF(950.5, 700.5),
                QRectF(700, 0, 100, 100)},
        Gesture{"past the top left",
                QPointF(150.5, 150.5),
                {QPointF(-40, -30)},
                QPointF(-40, -30),
                QRectF(0, 449, 151, 151)},
        Gesture{
            "no mouse down", std::nullopt, {QPointF(100, 100), QPointF(400, 400)}, QPointF(400, 400), std::nullopt}));

// The gesture is 200 points high but only 50 wide, so it is discarded.
TEST(RegionOverlay, DragEventsAfterADiscardedGestureChangeNothing)
{
    RegionOverlay overlay;
    overlay.resize(overlayWidth, overlayHeight);
    int reports = 0;
    overlay.choose = [&](std::optional<QRectF>) { ++reports; };
    send(&overlay, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton);
    send(&overlay, QEvent::MouseMove, QPointF(150, 300), Qt::NoButton, Qt::LeftButton);
    send(&overlay, QEvent::MouseButtonRelease, QPointF(150, 300), Qt::LeftButton, Qt::NoButton);
    // The rectangle of the discarded drag is still readable, so it serves as the value that must
    // not change.
    const QRectF left = overlay.drag();
    // The event still claims a held left button. The overlay has to ignore it because no start
    // point is left, not because of the button state.
    send(&overlay, QEvent::MouseMove, QPointF(500, 500), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(overlay.drag(), left);
    EXPECT_FALSE(overlay.start());
    EXPECT_EQ(reports, 0);
}

// Every way of cancelling reports the absence of an area, once, also in the middle of a drag.
enum class Cancel { escape, rightClick, cancelCommand, cancelButton };

class RegionOverlayCancel : public ::testing::TestWithParam<Cancel> {};

TEST_P(RegionOverlayCancel, ReportsNothingOnce)
{
    RegionWindow window(QRectF(0, 0, overlayWidth, overlayHeight));
    RegionOverlay* overlay = window.overlay();
    std::vector<std::optional<QRectF>> reports;
    overlay->choose = [&](std::optional<QRectF> area) { reports.push_back(area); };
    window.orderFrontAsKey();
    overlay->setFocus();
    // The drag is 200 × 200, large enough to be reported as an area, so an empty report can only
    // come from the cancel.
    send(overlay, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton);
    send(overlay, QEvent::MouseMove, QPointF(300, 300), Qt::NoButton, Qt::LeftButton);
    switch (GetParam()) {
    case Cancel::escape:
        QTest::keyClick(overlay, Qt::Key_Escape);
        break;
    case Cancel::rightClick:
        // The left button is still held when the right one goes down, so both are in the button
        // state.
        send(overlay, QEvent::MouseButtonPress, QPointF(200, 200), Qt::RightButton, Qt::RightButton | Qt::LeftButton);
        break;
    case Cancel::cancelCommand:
        QTest::keyClick(overlay, Qt::Key_Period, Qt::MetaModifier);
        break;
    case Cancel::cancelButton:
        window.cancelButton()->click();
        break;
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0]);
}

INSTANTIATE_TEST_SUITE_P(Table, RegionOverlayCancel,
                         ::testing::Values(Cancel::escape, Cancel::rightClick, Cancel::cancelCommand,
                                           Cancel::cancelButton));

// No drag is under way here, and Return does not count as a confirmation.
TEST(RegionOverlay, OtherKeysReportNothing)
{
    RegionOverlay overlay;
    overlay.resize(overlayWidth, overlayHeight);
    int reports = 0;
    overlay.choose = [&](std::optional<QRectF>) { ++reports; };
    QTest::keyClick(&overlay, Qt::Key_A);
    QTest::keyClick(&overlay, Qt::Key_Return);
    EXPECT_EQ(reports, 0);
}

struct HintCase {
    double width;
    QString hint;
};

class RegionOverlayHint : public ::testing::TestWithParam<HintCase> {};

// The hint depends on the width alone, so no overlay has to be built.
TEST_P(RegionOverlayHint, ShortensOnNarrowScreens)
{
    EXPECT_EQ(RegionOverlay::hint(GetParam().width), GetParam().hint);
}

const QString longHint = QStringLiteral("Drag around the scrolling content. Esc or right-click cancels.");
const QString shortHint = QStringLiteral("Drag to select. Esc cancels.");

// The change lies at 574 points: 573.5 still gets the short text and 574 the long one.
INSTANTIATE_TEST_SUITE_P(Table, RegionOverlayHint,
                         ::testing::Values(HintCase{320, shortHint}, HintCase{573.5, shortHint},
                                           HintCase{574, longHint}, HintCase{1512, longHint}));

TEST(RegionOverlay, DimsTheScreenAroundAClearHoleWithAWhiteBorder)
{
    RegionOverlay overlay;
    overlay.resize(overlayWidth, overlayHeight);
    send(&overlay, QEvent::MouseButtonPress, QPointF(200, 200), Qt::LeftButton, Qt::LeftButton);
    send(&overlay, QEvent::MouseMove, QPointF(500, 400), Qt::NoButton, Qt::LeftButton);
    QImage drawn(overlayWidth, overlayHeight, QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent pixels, whatever is read below was painted by the overlay.
    drawn.fill(Qt::transparent);
    // Only DrawChildren is passed, without DrawWindowBackground, so no window background fills the
    // hole.
    overlay.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);

    // 0.38 × 255 is 96.9, rounded to 97. The point lies left of and below the dragged area, which
    // spans 200 to 500 by 200 to 400.
    EXPECT_EQ(drawn.pixelColor(100, 500), QColor(0, 0, 0, 97)) << "38 % black outside";
    EXPECT_EQ(drawn.pixelColor(350, 300).alpha(), 0) << "a clear hole";
    int border = 0; // the 1-point line straddles the hole's top edge
    // The line may fall on either side of y = 200, so the strongest of three rows counts. Taking
    // the smaller of alpha and red demands a pixel that is both opaque and bright.
    for (int y = 199; y <= 201; ++y)
        border = std::max(border, std::min(drawn.pixelColor(350, y).alpha(), drawn.pixelColor(350, y).red()));
    EXPECT_GT(border, 200) << "white";
    // The hint's plate near the top, centred.
    EXPECT_GT(drawn.pixelColor(overlayWidth / 2, 60).alpha(), 200);
    // This point lies between the plate and the hole, which begins at y = 200, so only the dimming
    // is there.
    EXPECT_EQ(drawn.pixelColor(overlayWidth / 2, 150), QColor(0, 0, 0, 97));
}

} // namespace
