// Work held for a window's first frame: it runs on the turn after the window's first paint, once,
// and never for a window that goes before it draws.

#include "platform/FirstFrame.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts the runs seen at each paint of a window.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget& window, const int& runs) : m_runs(runs) { window.installEventFilter(this); }
    std::vector<int> runsAtPaint;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            runsAtPaint.push_back(m_runs);
        return false;
    }

private:
    const int& m_runs;
};

TEST(FirstFrame, RunsOnTheTurnAfterTheFirstPaintAndOnce)
{
    int runs = 0;
    QWidget window;
    window.resize(200, 100);
    PaintWatch watch(window, runs);
    plat::afterFirstFrame(window, [&runs] { ++runs; });
    QApplication::processEvents();
    EXPECT_EQ(runs, 0) << "nothing drawn yet";

    window.show();
    for (int turn = 0; turn < 100 && watch.runsAtPaint.empty(); ++turn)
        QApplication::processEvents();
    ASSERT_FALSE(watch.runsAtPaint.empty());
    EXPECT_EQ(watch.runsAtPaint.front(), 0) << "the frame is not held by the work";
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);

    window.repaint();
    QApplication::processEvents();
    EXPECT_GT(watch.runsAtPaint.size(), 1u);
    EXPECT_EQ(runs, 1);
}

TEST(FirstFrame, NeverRunsForAWindowThatGoesFirst)
{
    int runs = 0;
    auto window = std::make_unique<QWidget>();
    plat::afterFirstFrame(*window, [&runs] { ++runs; });
    window->show();
    window.reset();
    QApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

} // namespace
