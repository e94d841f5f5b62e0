// The simulated menu bar's item: what counts as a click on it, and its tool tip.

#include "platform/StatusBarView.h"
#include "platform/StatusItem.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <vector>

namespace {

class StatusBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        item.setToolTip(QStringLiteral("Quorvantelis · Control Center\nRight-click for all tools"));
        QObject::connect(&item, &plat::StatusItem::clicked, [this](plat::StatusItem::Click c) { clicks.push_back(c); });
    }
    void TearDown() override { QToolTip::hideText(); }

    plat::StatusItem item;
    plat::StatusBarView view{item};
    std::vector<plat::StatusItem::Click> clicks;
};

TEST_F(StatusBar, AClickIsAPressAndAReleaseOnTheButton)
{
    const QPoint button = view.buttonArea().center();
    QTest::mouseClick(&view, Qt::RightButton, {}, button);
    QTest::mouseClick(&view, Qt::LeftButton, {}, button);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], plat::StatusItem::Click::right);
    EXPECT_EQ(clicks[1], plat::StatusItem::Click::left);
    // The press that closed a popup never reached the bar: its release alone is no click.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, button);
    // Pressed beside the button.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(StatusBar, ShowsItsToolTipOverTheButtonThoughTheBarIsNeverActive)
{
    EXPECT_TRUE(view.testAttribute(Qt::WA_AlwaysShowToolTips));
    QHelpEvent beside(QEvent::ToolTip, QPoint(5, 5), view.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&view, &beside);
    EXPECT_FALSE(QToolTip::isVisible()) << "the bar beside the item has no tool tip";
    const QPoint button = view.buttonArea().center();
    QHelpEvent over(QEvent::ToolTip, button, view.mapToGlobal(button));
    QApplication::sendEvent(&view, &over);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), item.toolTip());
}

} // namespace
