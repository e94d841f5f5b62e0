// The main window's frame across launches.

#include "shell/MainWindowView.h"
#include "shell/ShellFixture.h"

using namespace shelltest;

namespace {

class MainWindow : public ShellFixture {};

TEST_F(MainWindow, OpensAtItsSizeAndNeverSmallerThanTheDashboard)
{
    startCenter();
    MainWindowView window(*center);
    EXPECT_EQ(window.size(), MainWindowView::initialSize);
    EXPECT_GE(window.minimumWidth(), MainWindowView::minimumSize.width());
    EXPECT_GE(window.minimumHeight(), MainWindowView::minimumSize.height());
}

TEST_F(MainWindow, FrameIsRestoredAfterARestart)
{
    startCenter();
    const QRect frame(120, 90, 1100, 800);
    {
        MainWindowView window(*center);
        window.show();
        window.setGeometry(frame);
        QApplication::processEvents();
        window.close();
    }
    ASSERT_TRUE(Pref::defaults().synchronize());
    // A new process reads the stored settings afresh.
    plat::Defaults::resetStandard();
    MainWindowView reopened(*center);
    EXPECT_EQ(reopened.geometry(), frame);
}

} // namespace
