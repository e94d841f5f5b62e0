// A panel that joins all spaces on a real X server: run under Xvfb by the CTest
// "Program.APanelCanBeOnEveryDesktop" (QUORVA_TEST_PLATFORM=xcb); skipped elsewhere.

#include "platform/Panel.h"
#include "platform/X11Desktops.h"

#include <QApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Skipping in SetUp() keeps the test bodies from running at all where there is no X server to ask.
class PanelX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!plat::x11::isAvailable())
            GTEST_SKIP() << "needs an X server";
    }
    // Reads what the X server holds for the panel's window. Pending events are handled first so
    // the showing has gone through. The panel must have been shown before, since windowHandle() is
    // null until a native window exists.
    static plat::x11::DesktopState stateOf(plat::Panel& panel)
    {
        QApplication::processEvents();
        plat::x11::DesktopState state;
        EXPECT_TRUE(plat::x11::readDesktopState(*panel.windowHandle(), state));
        return state;
    }
};

TEST_F(PanelX11, JoiningAllSpacesPutsItOnEveryDesktopFromItsNextShowing)
{
    plat::Panel panel;
    panel.setFrame({100, 100, 200, 120});
    panel.setJoinsAllSpaces(true);
    panel.orderFront();
    plat::x11::DesktopState state = stateOf(panel);
    EXPECT_TRUE(state.hasDesktop);
    // All 32 bits set is the window manager convention for a window that belongs to every desktop.
    EXPECT_EQ(state.desktop, 0xFFFFFFFFu);
    EXPECT_TRUE(state.sticky);

    // The setting is changed while the panel is off the screen; the next showing has to clear both
    // marks the first one left.
    panel.orderOut();
    panel.setJoinsAllSpaces(false);
    panel.orderFront();
    state = stateOf(panel);
    EXPECT_FALSE(state.hasDesktop);
    EXPECT_FALSE(state.sticky);
}

TEST_F(PanelX11, APanelThatNeverJoinedLeavesItsWindowAlone)
{
    plat::Panel panel;
    panel.setFrame({100, 100, 200, 120});
    panel.orderFront();
    const plat::x11::DesktopState state = stateOf(panel);
    EXPECT_FALSE(state.hasDesktop);
    EXPECT_FALSE(state.sticky);
}

} // namespace
