/*
 * Drives the real delegate through simulated status item clicks and checks what opens, closes and
 * runs as a result. Each test gets a fresh center and delegate launched in the background, clicks
 * through one helper that also runs the work queued for the next turn, then reads the popover, the
 * menu log or the preferences. The simulated clock is moved by hand, so a delay can be checked
 * just before and just after it ends.
 */
#include "app/Center.h"
#include "app/Pref.h"
#include "app/QuorvaDelegate.h"
#include "platform/Clock.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "shell/QuickPanelPopoverView.h"
#include "shell/QuickPanelView.h"
#include "support/Settle.h"
#include "workflows/StudioModule.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class DelegatePanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = std::make_unique<Center>();
        delegate = std::make_unique<QuorvaDelegate>(*center);
        // A background launch brings up no main window; showing that window would close the panel
        // under test.
        delegate->didFinishLaunching({QStringLiteral("quorvantelis"), QStringLiteral("--background")});
        // Advancing by zero moves no time but runs what the launch queued for the next turn.
        plat::Clock::advance(0);
    }
    void TearDown() override
    {
        // The delegate was built on the center, so it is destroyed while the center still exists.
        delegate.reset();
        center.reset();
    }

    // Runs the queued work after the click, so a test can check the outcome on its next line.
    void click(plat::StatusItem::Click c)
    {
        delegate->statusItem()->simulateClick(c);
        plat::Clock::advance(0);
    }
    // A popover that does not exist and one that is hidden both count as closed.
    bool panelOpen() const { return delegate->popover() && delegate->popover()->isVisible(); }
    // This is a running total, so tests compare it with an earlier reading instead of with zero.
    std::size_t menus() const { return plat::Sim::instance().statusBar().menusShown().size(); }

    std::unique_ptr<Center> center;
    std::unique_ptr<QuorvaDelegate> delegate;
};

TEST_F(DelegatePanel, LeftClickOpensThePanelAndASecondClosesIt)
{
    const auto before = menus();
    click(plat::StatusItem::Click::left);
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(menus(), before);
    click(plat::StatusItem::Click::left);
    EXPECT_FALSE(panelOpen());
}

TEST_F(DelegatePanel, ClosingThePanelLetsTheMixerStopPolling)
{
    MixerKit& mixer = center->studio().workspace.mixer;
    ASSERT_TRUE(mixer.running());
    click(plat::StatusItem::Click::left);
    ASSERT_TRUE(panelOpen());
    mixer.panelVisible = true; // as the panel's application levels do when they show
    // The flag and this call together start the polling that closing the panel has to end.
    mixer.schedule();
    ASSERT_TRUE(mixer.isPolling());
    click(plat::StatusItem::Click::left);
    EXPECT_FALSE(panelOpen());
    // Closing must both clear the flag set by hand above and stop the timer; the test does not
    // call schedule() again.
    EXPECT_FALSE(mixer.panelVisible);
    EXPECT_FALSE(mixer.isPolling());
}

TEST_F(DelegatePanel, RightClickOrClassicModeOpensTheMenu)
{
    const auto before = menus();
    click(plat::StatusItem::Click::right);
    EXPECT_EQ(menus(), before + 1);
    EXPECT_FALSE(panelOpen());
    Pref::set(QStringLiteral("menu.classic"), true);
    // In classic mode the left button opens the menu too, so the total reaches before + 2: one
    // from the right click, one from this.
    click(plat::StatusItem::Click::left);
    EXPECT_EQ(menus(), before + 2);
    EXPECT_FALSE(panelOpen());
}

TEST_F(DelegatePanel, TileRunsAfterTheDelayOnTheApplicationCapturedAtOpening)
{
    auto& workspace = plat::Sim::instance().workspace();
    workspace.bringToFront(workspace.launch("com.apple.mail", "Mail"));
    plat::Clock::advance(0);
    click(plat::StatusItem::Click::left);
    ASSERT_TRUE(panelOpen());
    const QuickPanel& panel = delegate->popover()->panelView()->panel();
    // Notes comes to the front while the panel is open; the name captured at opening must not
    // follow it.
    workspace.bringToFront(workspace.launch("com.apple.Notes", "Notes"));
    EXPECT_EQ(panel.activeApp, "Mail");

    // The tile flips a setting, so the test compares with the earlier value, whichever it was.
    const bool before = Pref::defaults().boolean(QStringLiteral("audio.preview"));
    panel.perform(QStringLiteral("audio.preview"));
    EXPECT_FALSE(panelOpen());
    // Stops 0.01 seconds short of the delay, where nothing may have changed yet; the last 0.01
    // makes the tile run.
    plat::Clock::advance(QuorvaDelegate::tileDelay - 0.01);
    EXPECT_EQ(Pref::defaults().boolean(QStringLiteral("audio.preview")), before);
    plat::Clock::advance(0.01);
    EXPECT_NE(Pref::defaults().boolean(QStringLiteral("audio.preview")), before);
}

TEST_F(DelegatePanel, TheActionsTileOpensTheMenuOfTheApplicationInFrontWhenThePanelOpened)
{
    auto& workspace = plat::Sim::instance().workspace();
    workspace.bringToFront(workspace.launch("com.apple.mail", "Mail"));
    plat::Clock::advance(0);
    click(plat::StatusItem::Click::left);
    ASSERT_TRUE(panelOpen());
    const QuickPanel& panel = delegate->popover()->panelView()->panel();
    workspace.bringToFront(workspace.launch("com.apple.Notes", "Notes"));
    plat::Clock::advance(0);

    // These are the menus of the dialogs log, not those the fixture's menus() counts. The list is
    // held by reference and grows, so its size is copied before the tile runs.
    const auto& menus = plat::Sim::instance().dialogs().menus();
    const auto before = menus.size();
    panel.perform(QStringLiteral("studio.actions"));
    plat::Clock::advance(QuorvaDelegate::tileDelay);
    ASSERT_EQ(menus.size(), before + 1);
    // The first row carries the application the menu was built for: Mail, although Notes is in
    // front by now.
    EXPECT_EQ(menus.back().menu.titles().front(), "[Mail]");
}

// The panel opens while this application is in front: its actions row names the application the
// studio acts on, the one that was in front before.
TEST_F(DelegatePanel, TheContextActionsRowNamesTheStudiosPreviousApplication)
{
    auto& workspace = plat::Sim::instance().workspace();
    workspace.bringToFront(workspace.launch("com.apple.mail", "Mail"));
    workspace.bringToFront(plat::Workspace::shared().current());
    plat::Clock::advance(0);
    click(plat::StatusItem::Click::left);
    ASSERT_TRUE(panelOpen());
    const QuickPanel& panel = delegate->popover()->panelView()->panel();
    EXPECT_EQ(panel.activeApp, "Mail");
    EXPECT_EQ(panel.actionsText(), "Actions for Mail");
}

TEST_F(DelegatePanel, WithoutAnotherApplicationTheRowReadsContextActions)
{
    // Only this application has been in front, so there is no previous one to name and the row
    // falls back to its general text.
    plat::Sim::instance().workspace().bringToFront(plat::Workspace::shared().current());
    plat::Clock::advance(0);
    click(plat::StatusItem::Click::left);
    ASSERT_TRUE(panelOpen());
    EXPECT_EQ(delegate->popover()->panelView()->panel().actionsText(), "Context actions");
}

TEST_F(DelegatePanel, PanelFitsBelowTheButtonAndClosesOnScreenChanges)
{
    click(plat::StatusItem::Click::left);
    ASSERT_TRUE(panelOpen());
    const QRectF frame = delegate->popover()->macFrame();
    const QRectF button = delegate->statusItem()->buttonRect();
    // Here y grows upwards, so y + height is the panel's top edge and button.y() the button's
    // lower edge. With the button at 900, a panel 500 high may start at 400 at most.
    EXPECT_LE(frame.y() + frame.height(), button.y());
    EXPECT_LE(frame.width(), 376);
    // No clock advance follows, so the panel has to close while the signal is being handled.
    Q_EMIT plat::Screens::shared().parametersChanged();
    EXPECT_FALSE(panelOpen());
}

} // namespace

namespace {

// DelegatePanel already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DelegatePanelPress : public DelegatePanel, public ::testing::WithParamInterface<Qt::MouseButton> {};

// With the panel open every press goes to it first; one on the status item is still a click of it.
TEST_P(DelegatePanelPress, PressOnTheStatusItemWhileThePanelIsOpen)
{
    click(plat::StatusItem::Click::left);
    ASSERT_TRUE(panelOpen());
    const auto before = menus();
    QuickPanelPopoverView* popover = delegate->popover();
    // The button's rectangle has y growing upwards while Qt's global positions grow downwards,
    // hence the flip before taking the centre.
    const QPoint onButton = plat::Screens::flipped(delegate->statusItem()->buttonRect()).center().toPoint();
    ASSERT_TRUE(delegate->statusItem()->isButtonAt(onButton));
    // The press is delivered to the popover, not to the status item, at a point outside the
    // panel's own frame.
    QTest::mousePress(popover, GetParam(), {}, popover->mapFromGlobal(onButton));
    plat::Clock::advance(0);
    EXPECT_FALSE(panelOpen());
    // A right press opens the full menu; a left one only closes the panel.
    EXPECT_EQ(menus(), before + (GetParam() == Qt::RightButton ? 1 : 0));
}

TEST_F(DelegatePanel, RightClickWhileThePanelIsOpenClosesItAndOpensTheMenu)
{
    click(plat::StatusItem::Click::left);
    ASSERT_TRUE(panelOpen());
    const auto before = menus();
    // Here the click reaches the status item itself, and one click must do both things.
    click(plat::StatusItem::Click::right);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(menus(), before + 1);
}

// Names the two runs Left and Right; without the function they would be numbered 0 and 1.
INSTANTIATE_TEST_SUITE_P(Buttons, DelegatePanelPress, ::testing::Values(Qt::LeftButton, Qt::RightButton),
                         [](const auto& info) { return info.param == Qt::LeftButton ? "Left" : "Right"; });

} // namespace
