#include "platform/Panel.h"
#include "platform/Screens.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

TEST(Panel, APanelMovableByItsBackgroundFollowsTheDragAndKeepsItsFrameTrue)
{
    plat::Panel panel;
    panel.setMovableByWindowBackground(true);
    auto* label = new QLabel("background text", &panel); // takes no clicks: part of the background
    label->setGeometry(10, 10, 120, 20);
    panel.setFrame(QRectF(100, 300, 200, 150));
    panel.show();

    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 25), label->mapToGlobal(QPointF(45, 25)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(label, &move);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(45, 25));
    // 40 right and 20 down in Qt's coordinates: 20 lower on the Mac's y-up screen.
    EXPECT_EQ(panel.frame(), QRectF(140, 280, 200, 150));

    panel.resize(260, 150);
    EXPECT_EQ(panel.frame().size(), QSizeF(260, 150));

    plat::Panel fixed;
    fixed.setFrame(QRectF(10.5, 20.25, 100, 50));
    fixed.show();
    QTest::mousePress(&fixed, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&fixed, QPoint(30, 30));
    EXPECT_EQ(fixed.frame(), QRectF(10.5, 20.25, 100, 50)); // placed by code alone
}

} // namespace
