// The welcome's lit background: the first frame shows the plain canvas, and the glow, made off
// the main thread, comes in as soon as it is ready, exactly as worked out for the size and canvas.

#include "SetupFixture.h"

#include "platform/Appearance.h"
#include "setup/SetupWelcomeView.h"
#include "shell/kit/Color.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

using namespace setuptest;

namespace {

class WelcomeBackground : public SetupFixture {};

TEST_F(WelcomeBackground, TheFirstFrameShowsTheCanvasAndTheGlowFollows)
{
    start();
    for (auto mode : {plat::Appearance::Mode::light, plat::Appearance::Mode::dark}) {
        plat::Appearance::shared().setOverride(mode);
        SetupWelcomeView welcome(*center);
        welcome.resize(1030, 748);
        const QPoint lit(515, 2); // the glow's centre, above any content
        const QColor canvas = Color::canvas().resolved();
        EXPECT_EQ(welcome.grab().toImage().pixelColor(lit).rgb(), canvas.rgb());

        const QImage expected = SetupWelcomeView::background(welcome.size(), canvas);
        ASSERT_NE(expected.pixelColor(lit).rgb(), canvas.rgb());
        QElapsedTimer waited;
        waited.start();
        QImage drawn = welcome.grab().toImage();
        while (drawn.pixelColor(lit).rgb() != expected.pixelColor(lit).rgb() && waited.elapsed() < 20000) {
            QThread::msleep(2);
            QApplication::processEvents();
            drawn = welcome.grab().toImage();
        }
        EXPECT_EQ(drawn.pixelColor(lit).rgb(), expected.pixelColor(lit).rgb());
        // Wherever nothing lies on it, the background is the one worked out.
        for (const QPoint at : {QPoint(515, 2), QPoint(300, 3), QPoint(700, 1), QPoint(5, 2), QPoint(1020, 740)})
            EXPECT_EQ(drawn.pixelColor(at).rgb(), expected.pixelColor(at).rgb()) << at.x() << "," << at.y();

        // Another size is made anew.
        welcome.resize(1100, 748);
        EXPECT_EQ(welcome.grab().toImage().pixelColor(550, 2).rgb(), canvas.rgb());
    }
    plat::Appearance::shared().setOverride(std::nullopt);
}

} // namespace
