// Floating panels: key status without activating the application, leaving the screen when
// another application comes forward, moving by the background; and the display under the pointer.

#include "platform/Panel.h"

#include "platform/Screens.h"
#include "platform/Sim.h"
#include "platform/sim/WindowScenes.h"
#include "support/Settle.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Launches a second application and lets the simulation settle before each test, so there is
// always another application to bring forward.
class PanelTest : public ::testing::Test {
protected:
    PanelTest()
    {
        other = sim.workspace().launch("com.example.Other", "Other");
        testsupport::settle();
    }

    // Declared before `other` and bound before the constructor's body runs, which already launches
    // through it.
    plat::Sim& sim = plat::Sim::instance();
    plat::RunningApp other;
};

TEST_F(PanelTest, BecomesKeyOnlyWhenAllowedAndWithoutActivatingTheApp)
{
    // A panel left at its defaults refuses key status, and orderFrontAsKey() says so in its
    // result.
    plat::Panel plain;
    EXPECT_FALSE(plain.orderFrontAsKey());
    EXPECT_FALSE(plain.isKeyWindow());

    // With the other application in front, isActive() has to be false from here on; were it true
    // after orderFrontAsKey(), taking key status would have activated this application.
    sim.workspace().bringToFront(other);
    plat::Panel first, second;
    first.setCanBecomeKey(true);
    second.setCanBecomeKey(true);
    ASSERT_TRUE(first.orderFrontAsKey());
    EXPECT_TRUE(first.isKeyWindow());
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(plat::Workspace::shared().isActive()) << "this application stays in the background";

    // Nothing is called on `first` here: it loses key status only because `second` takes it.
    second.orderFrontAsKey();
    EXPECT_FALSE(first.isKeyWindow()) << "one key window at a time";
    EXPECT_TRUE(second.isKeyWindow());
    second.orderOut();
    EXPECT_FALSE(second.isKeyWindow()) << "off the screen, not key";
}

TEST_F(PanelTest, LeavesTheScreenWhenAnotherApplicationComesForwardOnlyWhenAsked)
{
    // The two panels differ in the hide setting, and only `hiding` is made key, so the one that
    // stays also shows that a panel need not be key to remain on the screen.
    plat::Panel hiding, staying;
    hiding.setCanBecomeKey(true);
    hiding.setHidesOnDeactivate(true);
    hiding.orderFrontAsKey();
    staying.orderFront();
    const plat::RunningApp third = sim.workspace().launch("com.example.Third", "Third");
    sim.workspace().bringToFront(third);
    // Going off the screen has to take key status along, just as an explicit orderOut() does.
    EXPECT_FALSE(hiding.isVisible());
    EXPECT_FALSE(hiding.isKeyWindow());
    EXPECT_TRUE(staying.isVisible());
}

TEST_F(PanelTest, MovesByItsBackgroundButNotByItsControls)
{
    plat::Panel panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* button = new QPushButton(QStringLiteral("Act"));
    layout->addWidget(button);
    layout->addStretch();
    panel.setFrame(QRectF(100, 500, 300, 120));
    panel.orderFront();

    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseMove(button, QPoint(60, 10));
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(panel.frame(), QRectF(100, 500, 300, 120)) << "not movable yet";

    panel.setMovableByBackground(true);
    // The stretch keeps the button at the top of the panel, so a point 100 down in a height of 120
    // lies on bare background.
    const QPoint background(150, 100);
    QTest::mousePress(&panel, Qt::LeftButton, {}, background);
    QTest::mouseMove(&panel, background + QPoint(40, 30));
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, background + QPoint(40, 30));
    // The drag goes 40 right and 30 down in Qt's coordinates, where y grows downwards. The frame's
    // y grows upwards, so x becomes 100 + 40 = 140 and y becomes 500 - 30 = 470, with the size
    // unchanged.
    EXPECT_EQ(panel.frame(), QRectF(140, 470, 300, 120)) << "30 points down is 30 lower in screen coordinates";
}

TEST_F(PanelTest, TheScreenUnderThePointer)
{
    // This display covers x from 1512 up to 3432. The pointer at 2000 is therefore on it, at 700
    // it is on display 1, and at -50 it is on neither, where withPointer() gives nothing.
    const plat::Screen second = plat::scene::secondDisplay(QRectF(1512, 0, 1920, 1080));
    sim.screens().add(second);
    auto& screens = plat::Screens::shared();
    sim.pointer().moveTo(QPointF(2000, 400));
    ASSERT_TRUE(screens.withPointer());
    EXPECT_EQ(screens.withPointer()->displayId, second.displayId);
    sim.pointer().moveTo(QPointF(700, 400));
    EXPECT_EQ(screens.withPointer()->displayId, 1u);
    sim.pointer().moveTo(QPointF(-50, 400));
    EXPECT_FALSE(screens.withPointer());

    EXPECT_TRUE(screens.isConnected(second));
    // `second` is still a valid value after this; isConnected() has to answer by the displays
    // present now, not by what it was handed.
    sim.screens().remove(second.displayId);
    EXPECT_FALSE(screens.isConnected(second));
}

TEST(Panel, APanelMovableByItsBackgroundFollowsTheDragAndKeepsItsFrameTrue)
{
    plat::Panel panel;
    panel.setMovableByBackground(true);
    auto* label = new QLabel("background text", &panel); // takes no clicks: part of the background
    label->setGeometry(10, 10, 120, 20);
    panel.setFrame(QRectF(100, 300, 200, 150));
    panel.show();

    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    // Built by hand to state the whole drag: the move itself changes no button, hence NoButton,
    // while the left one is still held down. The global position is worked out before the panel
    // moves. From (5, 5) to (45, 25) is 40 right and 20 down.
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 25), label->mapToGlobal(QPointF(45, 25)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(label, &move);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(45, 25));
    // 40 right and 20 down in Qt's coordinates: 20 lower on the Mac's y-up screen.
    EXPECT_EQ(panel.frame(), QRectF(140, 280, 200, 150));

    // A resize through Qt's own call, not setFrame(), has to show in frame() as well.
    panel.resize(260, 150);
    EXPECT_EQ(panel.frame().size(), QSizeF(260, 150));

    plat::Panel fixed;
    // Widget geometry in Qt holds whole numbers only, so frame() can give back 10.5 and 20.25 only
    // if the panel keeps the exact frame itself. The drag below must not replace it with a rounded
    // one.
    fixed.setFrame(QRectF(10.5, 20.25, 100, 50));
    fixed.show();
    QTest::mousePress(&fixed, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&fixed, QPoint(30, 30));
    EXPECT_EQ(fixed.frame(), QRectF(10.5, 20.25, 100, 50)); // placed by code alone
}

} // namespace
