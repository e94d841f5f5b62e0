/*
 * Checks the widget that draws the simulated Mac and turns Qt mouse, wheel and key events into
 * input for it. Tests choose a point in display coordinates, convert it to a widget point, send a
 * Qt event there and then ask the simulator what happened. Changes made directly in the simulator
 * or on disk are followed by a refresh of the view before the next event, so that what is clicked
 * matches what is drawn. The view and the simulator thus meet in one coordinate mapping, and
 * rounding to whole pixels is why positions are compared with a tolerance.
 */
#include "platform/SimulatedMacView.h"

#include "platform/AX.h"
#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"
#include "support/FileFixtures.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

namespace fx = testsupport::files;
using plat::SimAX;
using plat::SimulatedMacView;
using plat::SimWindows;

class SimulatedMacViewTest : public ::testing::Test {
protected:
    // Sets up one folder with a single file, a running editor without windows, and a visible view.
    // Tests open the windows they need themselves.
    void SetUp() override
    {
        finder = &plat::scene::finder();
        folder = fx::root() + QStringLiteral("/Work");
        fx::write(folder + QStringLiteral("/a.txt"), "x");
        editor = sim().workspace().launch("com.example.TextEdit", "TextEdit");
        view.resize(1200, 800);
        view.show();
    }

    static plat::Sim& sim() { return plat::Sim::instance(); }

    // The view's point over a point of the simulated display (global top-left points).
    QPoint at(const QPointF& screen) const
    {
        // The display is drawn scaled inside the widget, so each axis is shifted and scaled on its
        // own. If a display 1440 points wide were drawn 720 pixels wide from x = 10, the point 400
        // would land at 10 + 400 * 720 / 1440 = 210.
        const QRectF shown = view.displayRect();
        const QRectF display = plat::Screens::flipped(plat::Screens::shared().main().frame);
        return QPointF(shown.left() + (screen.x() - display.left()) * shown.width() / display.width(),
                       shown.top() + (screen.y() - display.top()) * shown.height() / display.height())
            .toPoint();
    }

    plat::SimFinder* finder = nullptr;
    QString folder;
    plat::RunningApp editor;
    SimulatedMacView view;
};

TEST_F(SimulatedMacViewTest, AFileMadeBehindFindersBackShowsInItsWindowAndAClickSelectsIt)
{
    finder->openWindow(folder, plat::SimFinder::View::list);
    view.refresh();
    const QString made = folder + QStringLiteral("/New text file.txt");
    // Node id 0 means there is no such item. Checking it before the file exists proves that the
    // later row comes from the new file.
    ASSERT_EQ(finder->itemNode(made), SimAX::NodeId(0));
    fx::write(made, "");
    // The file was written straight to disk, so nothing told Finder about it; this refresh is what
    // makes the row appear.
    view.refresh();
    const SimAX::NodeId row = finder->itemNode(made);
    ASSERT_NE(row, SimAX::NodeId(0));

    QTest::mouseClick(&view, Qt::LeftButton, {}, at(plat::SimFinder::centre(row)));
    EXPECT_EQ(finder->selection(), QStringList{made});
    EXPECT_EQ(plat::Workspace::shared().frontmostApplication(), finder->app());
}

TEST_F(SimulatedMacViewTest, AClickOnASidebarPlaceShowsItsFolderInTheSameWindow)
{
    const SimAX::NodeId window = finder->openWindow(folder, plat::SimFinder::View::list);
    view.refresh();
    const SimAX::NodeId desktop = finder->sidebarRow(QStringLiteral("Desktop"));
    ASSERT_NE(desktop, SimAX::NodeId(0));
    QTest::mouseClick(&view, Qt::LeftButton, {}, at(plat::SimFinder::centre(desktop)));
    ASSERT_EQ(finder->windows().size(), 1u);
    // The same node as before the click: the window was kept and only its target changed.
    EXPECT_EQ(finder->front()->node, window);
    EXPECT_EQ(finder->front()->target, finder->desktop());
}

// What opens at a point of the display (a Finder menu at the pointer) opens where the window shows
// that point; with the window closed, at the point itself.
TEST_F(SimulatedMacViewTest, APointOfTheDisplayIsFoundOnTheDesktopWhereTheWindowShowsIt)
{
    const QPointF point(400, 300);
    // The fixture's own view is already visible here, yet the point comes back unchanged: only the
    // window opened by present() counts.
    EXPECT_EQ(SimulatedMacView::onDesktop(point), point.toPoint());
    SimulatedMacView::present();
    SimulatedMacView* shown = nullptr;
    // present() returns nothing to the test, so its window is looked up among the top-level
    // widgets, leaving out the fixture's view.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<SimulatedMacView*>(widget); window && window != &view)
            shown = window;
    ASSERT_NE(shown, nullptr);
    shown->resize(700, 500); // drawn smaller than the display, so the two differ
    QApplication::processEvents();
    // A round trip: display point to desktop, desktop to widget, widget back to display. In a
    // window this small one pixel covers more than one display point, hence the tolerance of 3.
    const QPointF back = shown->toScreen(shown->mapFromGlobal(SimulatedMacView::onDesktop(point)));
    EXPECT_NEAR(back.x(), point.x(), 3);
    EXPECT_NEAR(back.y(), point.y(), 3);
    // The presented window does not belong to the fixture, so the test closes it itself.
    shown->close();
}

TEST_F(SimulatedMacViewTest, AWindowMovesByItsTitleBarAndNotByItsContent)
{
    SimWindows::Description description;
    description.title = QStringLiteral("Notes");
    description.frame = QRectF(300, 200, 500, 300);
    const SimAX::NodeId window = sim().windows().open(editor, description);
    view.refresh();

    // The window's top is at 200, so a press at 300 is 100 points down, in the content. The drag
    // must leave the frame exactly as it was.
    QTest::mousePress(&view, Qt::LeftButton, {}, at({400, 300}));
    QTest::mouseMove(&view, at({500, 400}));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at({500, 400}));
    EXPECT_EQ(sim().windows().frame(window), description.frame) << "grabbed below the title bar";

    // Now 10 points below the top edge, in the title bar. The drag of 100 points each way takes
    // the corner from (300, 200) to (400, 300).
    QTest::mousePress(&view, Qt::LeftButton, {}, at({400, 210}));
    QTest::mouseMove(&view, at({500, 310}));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at({500, 310}));
    const QRectF moved = sim().windows().frame(window);
    EXPECT_NEAR(moved.left(), 400, 2);
    EXPECT_NEAR(moved.top(), 300, 2);
    EXPECT_EQ(moved.size(), description.frame.size());
}

TEST_F(SimulatedMacViewTest, AFinderWindowMovesByItsTitleBarWithEverythingInIt)
{
    const SimAX::NodeId window = finder->openWindow(folder, plat::SimFinder::View::list);
    view.refresh();
    const QString file = folder + QStringLiteral("/a.txt");
    const QPointF corner = sim().ax().attribute(window, plat::AX::Attribute::position).toPointF();
    // Taken before the drag, so the old place of the row can be tested against its new one.
    const QPointF row = plat::SimFinder::centre(finder->itemNode(file));

    QTest::mousePress(&view, Qt::LeftButton, {}, at(corner + QPointF(200, 10)));
    QTest::mouseMove(&view, at(corner + QPointF(300, 110)));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at(corner + QPointF(300, 110)));

    const QPointF moved = sim().ax().attribute(window, plat::AX::Attribute::position).toPointF();
    EXPECT_NEAR(moved.x() - corner.x(), 100, 2);
    EXPECT_NEAR(moved.y() - corner.y(), 100, 2);
    // The rows went along: the file is found, and clicked, where it is drawn now.
    EXPECT_EQ(finder->itemAt(row + (moved - corner)), file);
    // The old place must no longer lead to the file; otherwise the hit test would still be using
    // positions from before the move.
    EXPECT_NE(finder->itemAt(row), file);
    QTest::mouseClick(&view, Qt::LeftButton, {}, at(row + (moved - corner)));
    EXPECT_EQ(finder->selection(), QStringList{file});
}

TEST_F(SimulatedMacViewTest, ADockTileBringsAHiddenApplicationBack)
{
    editor.hide();
    // Hiding is a request like quitting and needs the delay to pass. Without this step the editor
    // would still be visible and the test would prove nothing.
    plat::Clock::advance(plat::SimWorkspace::requestDelay);
    ASSERT_TRUE(editor.isHidden());
    const auto tiles = SimulatedMacView::dockTiles();
    const auto tile = std::find_if(tiles.begin(), tiles.end(), [&](const auto& t) { return t.app == editor; });
    ASSERT_NE(tile, tiles.end());
    // The clock is not advanced after this click: the application must be back as soon as the
    // click is handled.
    QTest::mouseClick(&view, Qt::LeftButton, {}, at(tile->frame.center()));
    EXPECT_FALSE(editor.isHidden());
    EXPECT_EQ(plat::Workspace::shared().frontmostApplication(), editor);
}

TEST_F(SimulatedMacViewTest, ADockTileBringsTheApplicationsWindowsInFrontOfTheOthers)
{
    SimWindows::Description description;
    description.title = QStringLiteral("Notes");
    description.frame = QRectF(300, 200, 500, 300);
    const SimAX::NodeId notes = sim().windows().open(editor, description);
    const SimAX::NodeId folderWindow = finder->openWindow(folder, plat::SimFinder::View::list);
    view.refresh();
    // The precondition: the Finder window, opened later, covers the point that also lies inside
    // the editor's window. Only then does the last check show a change of order.
    ASSERT_EQ(sim().screens().windowAt({400, 300}), folderWindow);

    const auto tiles = SimulatedMacView::dockTiles();
    const auto tile = std::find_if(tiles.begin(), tiles.end(), [&](const auto& t) { return t.app == editor; });
    ASSERT_NE(tile, tiles.end());
    QTest::mouseClick(&view, Qt::LeftButton, {}, at(tile->frame.center()));
    EXPECT_EQ(sim().screens().windowAt({400, 300}), notes);
}

TEST_F(SimulatedMacViewTest, ClicksAndKeysReachTheSystemAsTheUsersInput)
{
    SimWindows::Description description;
    description.frame = QRectF(300, 200, 500, 300);
    const SimAX::NodeId window = sim().windows().open(editor, description);
    // The key command further down goes to the frontmost application, so the editor must be in
    // front before any input is sent.
    sim().workspace().bringToFront(editor);
    view.refresh();

    QTest::mouseClick(&view, Qt::RightButton, Qt::AltModifier, at({400, 300}));
    const auto& delivered = sim().events().delivered();
    const auto right = std::find_if(delivered.begin(), delivered.end(),
                                    [](const plat::Event& e) { return e.type == plat::EventType::rightMouseDown; });
    // The iterator is used below, so a missing event has to end the test here.
    ASSERT_NE(right, delivered.end());
    EXPECT_TRUE(right->flags & plat::EventFlag::alternate);
    EXPECT_NEAR(right->location.x(), 400, 2);
    EXPECT_NEAR(right->location.y(), 300, 2);

    // ⌘W (the Super key here) closes the frontmost application's window.
    QTest::keyClick(&view, Qt::Key_W, Qt::MetaModifier);
    EXPECT_FALSE(sim().windows().isOpen(window));
}

TEST_F(SimulatedMacViewTest, TheWheelScrollsThePageUnderThePointer)
{
    SimWindows::Description description;
    description.frame = QRectF(300, 200, 500, 300);
    // The page is far taller than the window's 300 points, so the scrolling below never reaches
    // its end and the offsets stay exact.
    QImage page(500, 2000, QImage::Format_RGB32);
    page.fill(Qt::gray);
    description.content.page = page;
    const SimAX::NodeId window = sim().windows().open(editor, description);
    view.refresh();

    const auto wheel = [&](const QPointF& screen, int notches) {
        const QPointF point = at(screen);
        // Qt counts 120 units per wheel notch, with positive values towards the start of the page.
        // The event is sent synchronously, so a local object is enough.
        QWheelEvent event(point, view.mapToGlobal(point), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    };
    wheel({500, 400}, -3); // three notches towards the end of the page
    // Each notch moves the page by 40: three notches down give 120, and one back up leaves 80.
    EXPECT_EQ(sim().windows().content(window)->pageOffset, 120);
    wheel({500, 400}, 1);
    EXPECT_EQ(sim().windows().content(window)->pageOffset, 80);
    // The window spans 300 to 800 across and 200 to 500 down, so this point misses it and the
    // offset must stay at 80.
    wheel({100, 700}, -3); // over the desktop
    EXPECT_EQ(sim().windows().content(window)->pageOffset, 80);
}

} // namespace
