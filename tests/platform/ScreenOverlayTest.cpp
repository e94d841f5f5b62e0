// The person's side of a capture in the app: over the simulated screen a drag selects a region
// in whole points, a click a window, Esc cancels; the sampler's crosshair gives a point.

#include "platform/ScreenOverlay.h"

#include "platform/Sim.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using plat::SimTools;
using Kind = SimTools::Selection::Kind;

// Visibility matters because a finished overlay is hidden first and deleted later, so an old one
// can still be in the list when the next opens. Gives null when none is showing.
QWidget* overlayWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == plat::ScreenOverlay::overlayName && widget->isVisible())
            return widget;
    return nullptr;
}

class ScreenOverlayTest : public ::testing::Test {
protected:
    // The window covers x 300 to 700 and y 200 to 500, so the click at (400, 300) hits it and the
    // one at (20, 700) misses.
    ScreenOverlayTest()
    {
        plat::SimWindows::Description description;
        description.frame = QRectF(300, 200, 400, 300);
        window = plat::Sim::instance().windows().open(
            plat::Sim::instance().workspace().launch("com.example.Editor", "Editor"), description);
    }
    // Deferred deletes wait for an event loop, which is not running here, so they are flushed by
    // hand; the overlay's callback holds this fixture and must not outlive it.
    ~ScreenOverlayTest() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void select()
    {
        overlay = plat::ScreenOverlay::select([this](const SimTools::Selection& s) { selections.push_back(s); });
    }

    plat::SimAX::NodeId window = 0;
    // Turns null by itself when the overlay is destroyed, which is how the drag test sees it go.
    QPointer<QObject> overlay;
    std::vector<SimTools::Selection> selections;
};

TEST_F(ScreenOverlayTest, ADragSelectsARegionInWholePoints)
{
    select();
    QWidget* view = overlayWindow();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 1512, 982)) << "over the display, in its points";
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(40, 50));
    QTest::mouseMove(view, QPoint(120, 90));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(240, 150));
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].kind, Kind::region);
    // Measured from press to release: 240 - 40 = 200 wide and 150 - 50 = 100 high; the move in
    // between does not count.
    EXPECT_EQ(selections[0].region, QRectF(40, 50, 200, 100));
    EXPECT_FALSE(view->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(overlay) << "it goes by itself";
}

TEST_F(ScreenOverlayTest, AClickSelectsTheWindowUnderItAndTheDesktopNothing)
{
    select();
    QWidget* view = overlayWindow();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 700));
    EXPECT_TRUE(selections.empty()) << "the desktop is no window";
    // The first click left the overlay open, so the same view takes this one.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(400, 300));
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].kind, Kind::window);
    EXPECT_EQ(selections[0].window, window);
}

TEST_F(ScreenOverlayTest, EscapeCancelsAndDeletingEndsWithoutACall)
{
    select();
    QTest::keyClick(overlayWindow(), Qt::Key_Escape);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].kind, Kind::cancel);

    select();
    delete overlay.data();
    EXPECT_EQ(overlayWindow(), nullptr);
    // Still the one from Escape: deleting the overlay reports nothing, not even a cancel.
    EXPECT_EQ(selections.size(), 1u);
}

TEST_F(ScreenOverlayTest, TheCrosshairGivesItsPointOrNone)
{
    std::vector<std::optional<QPointF>> points;
    plat::ScreenOverlay::pick([&](std::optional<QPointF> point) { points.push_back(point); });
    QTest::mouseClick(overlayWindow(), Qt::LeftButton, {}, QPoint(33, 44));
    plat::ScreenOverlay::pick([&](std::optional<QPointF> point) { points.push_back(point); });
    QTest::keyClick(overlayWindow(), Qt::Key_Escape);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], QPointF(33, 44));
    EXPECT_EQ(points[1], std::nullopt);
}

} // namespace
