/*
 * Shows the shelf's panel on simulated displays and checks where it lands, how it behaves as a
 * window and how long it lives. Screens, pointer, stored pins and the front application are shared
 * state outside the kit, so tests set what they rely on before showing the panel. The first show
 * makes and places the panel, a later one reuses it where it is, and stopping ends it so that the
 * next show makes a new one.
 */
#include "app/Center.h"
#include "platform/Defaults.h"
#include "platform/Sim.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimScreens.h"
#include "platform/sim/SimWorkspace.h"
#include "shelf/ShelfKit.h"
#include "shelf/ShelfPanelWindowView.h"
#include "support/FileFixtures.h"
#include "support/Settle.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioModule.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

namespace fx = testsupport::files;

// Frames have their origin at the bottom left with y going up, so cutting the menu bar off the
// height alone takes it from the top. The main display's 982 less 37 leaves a visible top edge at
// 945. The display with id 1 is the main one.
plat::Screen screen(quint32 id, const QRectF& frame, double menuBar)
{
    plat::Screen result;
    result.displayId = id;
    result.name = QStringLiteral("Display %1").arg(id);
    result.frame = frame;
    result.visibleFrame = QRectF(frame.x(), frame.y(), frame.width(), frame.height() - menuBar);
    result.menuBarHeight = menuBar;
    result.isMain = id == 1;
    return result;
}

// Null when the kit has no panel or one of another class, so callers assert on it before use.
ShelfPanelWindowView* panelOf(const ShelfKit& kit)
{
    return qobject_cast<ShelfPanelWindowView*>(kit.panel());
}

// Where the panel lands, in bottom-left screen coordinates, for a set of displays and a pointer.
struct Placement {
    const char* name;
    std::vector<plat::Screen> screens;
    // In the cases below x decides the display: 700 lies on the main one, 2000 on the second, -150
    // on the narrow one and 5000 on none.
    QPointF pointerTopLeft;
    // The panel's expected frame; x and y are its bottom-left corner.
    QRectF frame;
};

class ShelfPlacement : public testing::TestWithParam<Placement> {};

TEST_P(ShelfPlacement, TopRightOfTheVisibleFrameUnderThePointer)
{
    const Placement& p = GetParam();
    // Screens and pointer come before the show, which is when the place is chosen. A new kit for
    // each case matters too, since a panel that exists already keeps its frame.
    plat::Sim::instance().screens().set(p.screens);
    plat::Sim::instance().pointer().moveTo(p.pointerTopLeft);
    ShelfKit kit;
    kit.showPanel();
    ShelfPanelWindowView* panel = panelOf(kit);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->frame(), p.frame);
    EXPECT_TRUE(panel->isOnScreen());
}

// Main 1512 × 982 with a 37-point menu bar; a second 1920 × 1080 display to its right; a narrow
// 300-point display to the left of the main one.
const plat::Screen mainScreen = screen(1, QRectF(0, 0, 1512, 982), 37);
const plat::Screen second = screen(2, QRectF(1512, 0, 1920, 1080), 25);
// Its visible frame runs from y 100 to 875. The origin away from zero shows that the screen's own
// offset is added to the panel's place.
const plat::Screen narrow = screen(3, QRectF(-300, 100, 300, 800), 25);

// The panel keeps 24 points from the right and 32 from the top of the visible frame. On the main
// display x is 1512 - 24 - 380 = 1108 and the bottom edge 945 - 32 - 430 = 483. On the narrow one
// the same sum gives -404, left of the screen, so x is held at -300.
INSTANTIATE_TEST_SUITE_P(
    Screens, ShelfPlacement,
    testing::Values(Placement{"PointerOnMain", {mainScreen, second}, {700, 400}, {1108, 945 - 32 - 430, 380, 430}},
                    Placement{"PointerOnSecond", {mainScreen, second}, {2000, 300}, {3028, 1055 - 32 - 430, 380, 430}},
                    // Narrower than 404 points: the panel starts at the screen's left edge.
                    Placement{"NarrowScreenStartsAtItsLeftEdge",
                              {mainScreen, narrow},
                              {-150, 500},
                              {-300, 100 + 775 - 32 - 430, 380, 430}},
                    // Off every display: the main screen.
                    Placement{
                        "PointerOffEveryScreen", {mainScreen, second}, {5000, 5000}, {1108, 945 - 32 - 430, 380, 430}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShelfPanel, NoScreenKeepsTheInitialOrigin)
{
    // An empty list of screens gives no position at all, so there is nothing to move the panel to.
    EXPECT_FALSE(ShelfWindow::topLeft({}, {10, 10}));
}

TEST(ShelfPanel, ASecondCallBringsTheSamePanelFrontWithoutMovingIt)
{
    plat::Sim::instance().screens().set({mainScreen, second});
    plat::Sim::instance().pointer().moveTo({2000, 300});
    ShelfKit kit;
    kit.showPanel();
    ShelfPanelWindowView* panel = panelOf(kit);
    ASSERT_NE(panel, nullptr);
    const QRectF first = panel->frame();

    // Hides the panel without destroying it. The pointer then goes to the other display, so a
    // panel placed anew would land at x 1108 and not at 3028.
    panel->orderOut(); // its close button
    plat::Sim::instance().pointer().moveTo({700, 400});
    kit.showPanel();
    EXPECT_EQ(panelOf(kit), panel);
    EXPECT_EQ(panel->frame(), first);
    EXPECT_TRUE(panel->isOnScreen());
}

TEST(ShelfPanel, SizesAndNeverTakesTheFocus)
{
    auto& workspace = plat::Sim::instance().workspace();
    // Another application has to be in front before the panel shows; otherwise the check that it
    // stays there would prove nothing.
    const plat::RunningApp finder = workspace.launch("com.apple.finder", "Finder");
    workspace.bringToFront(finder);
    ShelfKit kit;
    kit.showPanel();
    testsupport::settle();
    ShelfPanelWindowView* panel = panelOf(kit);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), QSize(380, 430));
    // The qualified call reads the limit that QWidget itself applies, whatever the panel class
    // declares under that name.
    EXPECT_EQ(panel->QWidget::minimumSize(), QSize(354, 302));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(panel->isMovableByBackground());
    EXPECT_TRUE(panel->joinsAllSpaces());
    EXPECT_EQ(panel->windowTitle(), "Quorvantelis Shelf");
    // The application in front stays in front: showing the panel activates nothing.
    ASSERT_TRUE(workspace.frontmost());
    EXPECT_EQ(workspace.frontmost()->pid(), finder.pid());
    // The journal would also reveal an activation that was undone before the check of the front
    // application.
    for (const auto& request : workspace.journal())
        EXPECT_NE(request.kind, plat::SimWorkspace::Request::Kind::activateSelf);
    // Smaller than the minimum both ways, so both sides are held at it.
    panel->resize(200, 100);
    EXPECT_EQ(panel->size(), QSize(354, 302));
}

TEST(ShelfPanel, PinsAreReadWhenAPanelIsMadeAndStopEndsIt)
{
    const QString kept = fx::root() + "/Kept";
    fx::folder(kept);
    const QString gone = fx::root() + "/Gone"; // deleted meanwhile: still a pin
    // Stored before the show, since the pins are read as the panel is made. They keep their order,
    // and a folder missing from disk is not dropped.
    plat::Defaults::standard().set(ShelfKit::pinKey, QVariantList{kept, gone});
    ShelfKit kit;
    kit.showPanel();
    EXPECT_EQ(kit.pins(), (QList<QUrl>{QUrl::fromLocalFile(kept), QUrl::fromLocalFile(gone)}));

    QPointer<QObject> first = kit.panel();
    kit.stop();
    // A deferred delete waits for the event loop, which isn't running here, so it is delivered by
    // hand. The QPointer then turns null by itself, which proves the object is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(kit.panel(), nullptr);

    // The stored pins change between the two panels, so the new list shows that they are read
    // again for the new one.
    plat::Defaults::standard().set(ShelfKit::pinKey, QVariantList{gone});
    plat::Sim::instance().pointer().moveTo({700, 400});
    kit.showPanel();
    ASSERT_NE(panelOf(kit), nullptr);
    EXPECT_EQ(kit.pins(), QList<QUrl>{QUrl::fromLocalFile(gone)});
    const QRectF visible = plat::Screens::shared().main().visibleFrame;
    // A new panel is placed afresh: 404 is its width of 380 plus the gap of 24, and 32 the gap at
    // the top.
    EXPECT_EQ(panelOf(kit)->frame().topLeft(),
              QPointF(visible.x() + visible.width() - 404, visible.y() + visible.height() - 32 - 430));
}

TEST(ShelfPanel, TheStudiosShelfToolShowsThePanelAndItsStopEndsIt)
{
    auto center = std::make_unique<Center>();
    ShelfKit& shelf = center->studio().shelf;
    center->studio().open(StudioKeys::shelf, {});
    ASSERT_NE(panelOf(shelf), nullptr);
    EXPECT_TRUE(panelOf(shelf)->isOnScreen());
    // Taken before the stop, to watch the object itself. The centre is still alive at the check,
    // so it is the studio's stop that ends the panel and not the destruction of its owner.
    QPointer<QObject> panel = shelf.panel();
    center->studio().stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
}

} // namespace
