/*
 * Checks the level HUD in two parts: PointerHUD, which holds the text, level, frame and lifetime,
 * and PointerHUDView, the Qt panel that attach ties to it. The first tests use the HUD alone with
 * the simulated clock and screens. The last one follows a single panel from a level, through a
 * message without one, until the dismiss delay removes it.
 */
#include "input/PointerHUD.h"
#include "input/PointerHUDView.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

// Searches Qt's top-level widgets afresh on every call, so a test can see the panel come and go;
// null when there is none.
PointerHUDView* panel()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<PointerHUDView*>(widget))
            return view;
    return nullptr;
}

TEST(PointerHUD, ShowsTheTitleWithTheLevelAsAWholePercentage)
{
    PointerHUD hud;
    hud.show(QStringLiteral("Volume"), 0.45f);
    EXPECT_TRUE(hud.isShown());
    EXPECT_EQ(hud.text(), QStringLiteral("Volume  45%"));
    EXPECT_EQ(hud.value(), 0.45f);

    // 99.6 percent is rounded to 100; cutting off the fraction would give 99.
    hud.show(QStringLiteral("Brightness"), 0.996f);
    EXPECT_EQ(hud.text(), QStringLiteral("Brightness  100%"));

    hud.show(QStringLiteral("Fixed output"), std::nullopt);
    EXPECT_EQ(hud.text(), QStringLiteral("Fixed output"));
    EXPECT_EQ(hud.value(), std::nullopt);
}

TEST(PointerHUD, SitsCentredNearTheBottomOfTheMainScreen)
{
    PointerHUD hud;
    // Half of 1512 is 756, less half the width of 212 gives a left edge of 650.
    hud.show(QStringLiteral("Volume"), 0.5f);
    // The built-in display is 1512 wide, its visible frame starts at the bottom edge.
    EXPECT_EQ(hud.frame(), QRectF(756 - 106, 80, 212, 60));
}

TEST(PointerHUD, GoesAwayShortlyAfterTheLastChange)
{
    PointerHUD hud;
    hud.show(QStringLiteral("Volume"), 0.5f);
    plat::Clock::advance(0.7);
    hud.show(QStringLiteral("Volume"), 0.55f);
    // 1.4 s after the first show but only 0.7 s after the second, so the HUD stays only if the
    // second show restarted the delay.
    plat::Clock::advance(0.7);
    EXPECT_TRUE(hud.isShown());
    plat::Clock::advance(0.1);
    EXPECT_FALSE(hud.isShown());
}

TEST(PointerHUD, NothingWithoutAScreen)
{
    plat::Sim::instance().screens().set({});
    PointerHUD hud;
    hud.show(QStringLiteral("Volume"), 0.5f);
    EXPECT_FALSE(hud.isShown());
}

TEST(PointerHUDView, APanelFollowsTheHUD)
{
    PointerHUD hud;
    PointerHUDView::attach(hud);
    EXPECT_EQ(panel(), nullptr);

    hud.show(QStringLiteral("Volume"), 0.45f);
    PointerHUDView* view = panel();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->ignoresMouseEvents());
    EXPECT_EQ(view->level(), plat::Panel::Level::statusBar);
    EXPECT_EQ(view->frame(), hud.frame());
    auto* label = view->findChild<QLabel*>(PointerHUDView::labelName);
    auto* bar = view->findChild<QProgressBar*>(PointerHUDView::barName);
    ASSERT_TRUE(label && bar);
    EXPECT_EQ(label->text(), QStringLiteral("Volume  45%"));
    EXPECT_EQ(label->geometry(), QRect(0, 13, 212, 18));
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->geometry(), QRect(18, 39, 176, 8));
    EXPECT_EQ(double(bar->value()) / bar->maximum(), 0.45);

    hud.show(QStringLiteral("Display unsupported"), std::nullopt);
    EXPECT_EQ(panel(), view); // the same panel, updated
    EXPECT_EQ(label->text(), QStringLiteral("Display unsupported"));
    // Without the bar the label is centred in the panel's height of 60: (60 - 18) / 2 = 21.
    EXPECT_EQ(label->geometry(), QRect(0, 21, 212, 18));
    EXPECT_TRUE(bar->isHidden());

    plat::Clock::advance(PointerHUD::dismissDelay);
    EXPECT_EQ(panel(), nullptr);
}

} // namespace
