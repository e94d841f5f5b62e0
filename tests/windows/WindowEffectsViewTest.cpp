/*
 * Checks two short-lived effects as real top-level widgets driven by the simulated clock: a burst
 * at the pointer and a panel that fills while a key or button is held. The burst is looked up
 * among the application's widgets, while the panel belongs to the pointer that the caller
 * receives. Along the way both are saved as pictures for a person to look at.
 */
#include "windows/WindowEffectsView.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "shell/kit/Fonts.h"
#include "support/LayoutCheck.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "windows/WindowEffects.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Counts visible bursts only, so one that is hidden but not yet deleted is taken as gone.
std::vector<WindowPoofView*> poofs()
{
    std::vector<WindowPoofView*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* poof = qobject_cast<WindowPoofView*>(widget); poof && poof->isVisible())
            found.push_back(poof);
    return found;
}

// The panel drawn over a light and a dark desktop, kept for a look.
void keep(QWidget& panel, const QString& name)
{
    const QImage drawn = panel.grab().toImage();
    for (const auto& [suffix, backdrop] :
         {std::pair{"-on-light.png", QColor(236, 236, 240)}, std::pair{"-on-dark.png", QColor(30, 34, 44)}}) {
        QImage image(drawn.size(), QImage::Format_ARGB32);
        image.fill(backdrop);
        QPainter(&image).drawImage(0, 0, drawn);
        const QString file = name + QString::fromLatin1(suffix);
        const QString folder = testsupport::FreshWorld::home() + QStringLiteral("/gallery");
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(QDir(folder).filePath(file)));
        // An optional second copy for whoever sets the variable. Its result is not checked, so a
        // folder that can't be written does not fail the test.
        if (const QString chosen = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !chosen.isEmpty()) {
            QDir().mkpath(chosen);
            image.save(QDir(chosen).filePath(file));
        }
    }
}

TEST(WindowEffects, PoofBurstsAtThePointerAndGoes)
{
    plat::Sim::instance().pointer().moveTo({400, 300});
    WindowEffects::poof();
    auto shown = poofs();
    ASSERT_EQ(shown.size(), 1u);
    const QPointF pointer = plat::Pointer::locationBottomLeft();
    // A square of 72 points centred on the pointer: with x = 400 it runs from 364 to 436.
    EXPECT_EQ(shown.front()->frame(), QRectF(pointer.x() - 36, pointer.y() - 36, 72, 72));
    EXPECT_TRUE(shown.front()->ignoresMouseEvents());
    EXPECT_EQ(shown.front()->level(), plat::Panel::Level::statusBar);

    plat::Clock::advance(0.165);
    EXPECT_NEAR(shown.front()->progress(), 0.5, 0.01);
    keep(*shown.front(), "window-poof");
    // Half the progress at 0.165 s means a run of 0.33 s. At 0.335 s the burst is complete but
    // still on screen; at 0.355 s it has to be gone.
    plat::Clock::advance(0.17);
    EXPECT_DOUBLE_EQ(shown.front()->progress(), 1);
    EXPECT_EQ(poofs().size(), 1u);
    plat::Clock::advance(0.02);
    EXPECT_TRUE(poofs().empty()) << "gone 0.35 s after the click";
    testsupport::settle();
}

TEST(WindowEffects, PoofDrawsNothingWithReducedMotion)
{
    plat::Appearance::shared().setReduceMotion(true);
    WindowEffects::poof();
    EXPECT_TRUE(poofs().empty());
}

TEST(WindowEffects, ProgressSitsAboveTheBottomOfTheMainScreenAndFillsInTheHoldTime)
{
    const plat::Screen& main = plat::Screens::shared().main();
    auto progress = WindowEffects::progress("Hold to close");
    ASSERT_TRUE(progress);
    auto* panel = dynamic_cast<WindowProgressView*>(progress.get());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isOnScreen());
    EXPECT_EQ(panel->objectName(), WindowProgressView::objectNameText);
    // Centred on the screen, as 95 is half the width of 190. The height is measured from the
    // visible frame, which leaves out the space the Dock takes.
    EXPECT_EQ(panel->frame(), QRectF(main.frame.center().x() - 95, main.visibleFrame.y() + 90, 190, 58));
    EXPECT_TRUE(panel->ignoresMouseEvents());
    EXPECT_TRUE(testsupport::layoutFaults(panel).isEmpty());
    // The label's text fits its 190-point line in both texts the guards show.
    const QFontMetricsF metrics(Fonts::system(13, Fonts::Weight::medium));
    EXPECT_LT(metrics.horizontalAdvance("Hold to close"), WindowProgressView::width);
    EXPECT_LT(metrics.horizontalAdvance("Hold to quit"), WindowProgressView::width);
    EXPECT_LE(metrics.height(), 18);

    EXPECT_DOUBLE_EQ(panel->filled(), 0);
    plat::Clock::advance(0.4);
    EXPECT_NEAR(panel->filled(), 0.5, 1e-9);
    for (auto mode : {plat::Appearance::Mode::light, plat::Appearance::Mode::dark}) {
        plat::Appearance::shared().setSystem(mode);
        keep(*panel, mode == plat::Appearance::Mode::light ? "window-hold-light" : "window-hold-dark");
    }
    // Half full after 0.4 s means full after 0.8 s. At 0.81 s the value has to stop at 1 and not
    // run past it.
    plat::Clock::advance(0.41);
    EXPECT_DOUBLE_EQ(panel->filled(), 1);
    progress->orderOut();
    EXPECT_FALSE(progress->isOnScreen());
}

TEST(WindowEffects, NoProgressWithoutAScreen)
{
    // With no screen there is no place for a panel, so callers have to cope with an empty result.
    plat::Sim::instance().screens().set({});
    EXPECT_FALSE(WindowEffects::progress("Hold to quit"));
}

} // namespace
