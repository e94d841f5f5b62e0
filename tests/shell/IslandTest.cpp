// The notch HUD on the virtual clock: which message shows, for how long, in which form, and where.

#include "shell/Island.h"
#include "shell/IslandCardView.h"
#include "shell/IslandPanelView.h"

#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "support/QtPrinters.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Symbol and detail text are the same in every message, so the tests tell messages apart by title.
// Without an action the function is empty.
Island::Message message(const QString& title, std::function<void()> action = {})
{
    return {QStringLiteral("cup.and.saucer.fill"), title, QStringLiteral("1 hour"), std::move(action), 1u};
}

// Each test gets an Island of its own and writes its message fields directly. ensurePanel() comes
// before present() in both helpers, so there is a panel to show the message on.
class IslandTest : public ::testing::Test {
protected:
    void postSession(const QString& title, std::function<void()> action = {})
    {
        island.session = message(title, std::move(action));
        // A notice would be shown in place of the session, so any earlier one is cleared.
        island.notice.reset();
        island.ensurePanel();
        island.present(Island::Form::expanded);
    }
    void postNotice(const QString& title)
    {
        // The session is left alone, so it can come back once the notice ends.
        island.notice = message(title);
        island.ensurePanel();
        island.present(Island::Form::expanded);
    }
    // Call this only after a message has been posted: before that there may be no panel to refer
    // to.
    IslandPanelView& panel() const { return *static_cast<IslandPanelView*>(island.panel()); }
    // Reads the label on the card and not the Island's fields, so it tells what the user would
    // see.
    QString shownTitle() const { return panel().card()->findChild<QLabel*>(IslandCardView::titleName)->text(); }
    // TearDown() runs after a failed test too, so reduced motion, a shared setting, cannot leak
    // into the next one.
    void TearDown() override { plat::Appearance::shared().setReduceMotion(false); }

    Island island;
};

TEST_F(IslandTest, NoticeOverASessionGivesWayToTheCollapsedSessionAfterItsTime)
{
    postSession(QStringLiteral("Keep awake"));
    postNotice(QStringLiteral("Quick Look"));
    // The two steps close in on the moment of change: 0.01 before the lifetime ends the notice is
    // up, and 0.02 later, 0.01 past the end, it is gone.
    plat::Clock::advance(Island::noticeLifetime - 0.01);
    EXPECT_EQ(shownTitle(), QStringLiteral("Quick Look"));
    EXPECT_TRUE(island.expanded());

    plat::Clock::advance(0.02);
    EXPECT_FALSE(island.notice.has_value());
    EXPECT_EQ(shownTitle(), QStringLiteral("Keep awake"));
    EXPECT_FALSE(island.expanded());
    EXPECT_TRUE(panel().card()->barsVisible());
    EXPECT_FALSE(island.isTiming()); // a collapsed session stays
    EXPECT_TRUE(panel().isOnScreen());
}

TEST_F(IslandTest, ExpandedSessionCollapsesAndALoneNoticeHidesTheHud)
{
    postSession(QStringLiteral("Keep awake"));
    // Advancing by exactly the delay is enough: a timer due at that very moment has fired.
    plat::Clock::advance(Island::collapseDelay);
    EXPECT_FALSE(island.expanded());
    EXPECT_EQ(panel().frame().height(), Island::collapsedHeight);

    // With the session dismissed and its fade over, the next notice is alone. When it ends there
    // is nothing to fall back to, so the panel leaves the screen.
    island.dismiss();
    plat::Clock::advance(Island::fadeOutDuration);
    postNotice(QStringLiteral("Sleep allowed"));
    // One step covers two timers in a row, as the fade starts only when the lifetime has ended.
    plat::Clock::advance(Island::noticeLifetime + Island::fadeOutDuration);
    EXPECT_FALSE(island.notice.has_value());
    EXPECT_FALSE(panel().isOnScreen());
}

TEST_F(IslandTest, PostDuringTheFadeKeepsThePanelUp)
{
    postNotice(QStringLiteral("Quick Look"));
    island.dismiss();
    EXPECT_TRUE(panel().ignoresMouseEvents());
    EXPECT_TRUE(panel().isOnScreen()); // still fading
    // The new message arrives in mid-fade. The panel has to take clicks again, and the end of the
    // old fade must no longer hide it.
    postNotice(QStringLiteral("Sound on"));
    EXPECT_FALSE(panel().ignoresMouseEvents());
    // Goes 0.01 past the moment at which the first fade would have taken the panel away.
    plat::Clock::advance(Island::fadeOutDuration + 0.01);
    EXPECT_TRUE(panel().isOnScreen());
    EXPECT_EQ(shownTitle(), QStringLiteral("Sound on"));
}

TEST_F(IslandTest, ReducedMotionShowsFullyAndHidesAtOnce)
{
    plat::Appearance::shared().setReduceMotion(true);
    postNotice(QStringLiteral("Quick Look"));
    // The clock has not moved since the post, so full opacity here means there was no fade-in; the
    // same holds for hiding below.
    EXPECT_DOUBLE_EQ(panel().windowOpacity(), 1.0);
    island.dismiss();
    EXPECT_FALSE(panel().isOnScreen());
}

TEST_F(IslandTest, NoTimerRunsWhileHoveredAndLeavingRestartsIt)
{
    postSession(QStringLiteral("Keep awake"));
    postNotice(QStringLiteral("Quick Look"));
    island.hoverChanged(true);
    EXPECT_FALSE(island.isTiming());
    // With the pointer over the HUD no timer runs, so the notice outlasts any length of time.
    plat::Clock::advance(60);
    EXPECT_TRUE(island.notice.has_value());

    island.hoverChanged(false);
    EXPECT_TRUE(island.isTiming());
    EXPECT_TRUE(island.expanded()); // a notice stays expanded once the pointer leaves
    // One full lifetime after the pointer leaves, at the latest, the notice is gone.
    plat::Clock::advance(Island::noticeLifetime);
    EXPECT_FALSE(island.notice.has_value());
}

TEST_F(IslandTest, HoverExpandsACollapsedSessionAndLeavingCollapsesItAtOnce)
{
    postSession(QStringLiteral("Keep awake"));
    plat::Clock::advance(Island::collapseDelay);
    island.hoverChanged(true);
    EXPECT_TRUE(island.expanded());
    // The clock does not move between the two calls, so the collapse cannot have waited for the
    // delay.
    island.hoverChanged(false);
    EXPECT_FALSE(island.expanded());
    EXPECT_FALSE(island.isTiming());
}

TEST_F(IslandTest, DismissOnANoticeReturnsToTheSessionExpandedUnderThePointer)
{
    postSession(QStringLiteral("Keep awake"), [] {});
    postNotice(QStringLiteral("Quick Look"));
    island.hoverChanged(true);
    // While a notice shows, the press ends only the notice: the session stays, though it has an
    // action of its own. It comes back expanded because the pointer has not left.
    island.actionPressed();
    EXPECT_FALSE(island.notice.has_value());
    EXPECT_EQ(shownTitle(), QStringLiteral("Keep awake"));
    EXPECT_TRUE(island.expanded());
}

TEST_F(IslandTest, StopDismissesTheHudBeforeRunningTheAction)
{
    bool sessionGoneWhenRun = false;
    // The action looks at the HUD while it runs. The flag starts false, so the test also fails if
    // the action is never called.
    postSession(QStringLiteral("Keep awake"), [&] { sessionGoneWhenRun = !island.session.has_value(); });
    EXPECT_EQ(panel().card()->findChild<QWidget*>(IslandCardView::controlName)->toolTip(), QStringLiteral("Stop"));
    island.actionPressed();
    EXPECT_TRUE(sessionGoneWhenRun);
}

TEST_F(IslandTest, ShowsOnTheScreenOfItsDisplay)
{
    // Starts as a copy of the built-in display, so the id, frames, menu bar and notch all have to
    // be replaced.
    plat::Screen second = plat::SimScreens::builtIn();
    second.displayId = 7;
    second.frame = QRectF(1512, 0, 1920, 1080);
    // y grows upwards, so the menu bar comes off the far end: y stays 0 and the height drops to
    // 1055.
    second.visibleFrame = QRectF(1512, 0, 1920, 1080 - 25);
    second.menuBarHeight = 25;
    second.safeAreaTop = 0;
    second.notchAreas.clear();
    plat::Sim::instance().screens().add(second);
    island.session = message(QStringLiteral("Keep awake"));
    // The display is set before present(), which has to place the panel for this message.
    island.session->display = 7u;
    island.ensurePanel();
    island.present(Island::Form::expanded);
    EXPECT_TRUE(second.frame.contains(panel().frame().center()));
}

// Layout on one screen for labels of given widths.
struct LayoutCase {
    const char* name;
    bool notch; // a housing with the menu bar as tall as the safe area
    double screenWidth;
    bool expanded;
    double titleWidth;
    double width; // expected
    bool docked;  // expected
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds a screen 900 high at the origin. With a notch, menu bar and safe area are both 37, the
// equal heights at which the HUD docks.
plat::Screen screenFor(const LayoutCase& c)
{
    plat::Screen screen;
    screen.displayId = 1;
    screen.frame = QRectF(0, 0, c.screenWidth, 900);
    if (c.notch) {
        screen.safeAreaTop = 37;
        screen.menuBarHeight = 37;
        const double mid = c.screenWidth / 2;
        // The free areas on both sides of a housing 200 wide: on a 1512 screen the middle is 756,
        // so each is 656 wide.
        screen.notchAreas = {QRectF(0, 900 - 37, mid - 100, 37), QRectF(mid + 100, 900 - 37, mid - 100, 37)};
    } else {
        screen.menuBarHeight = 24;
    }
    screen.visibleFrame = QRectF(0, 0, c.screenWidth, 900 - screen.menuBarHeight);
    return screen;
}

class IslandLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(IslandLayout, WidthAndPlace)
{
    const LayoutCase& c = GetParam();
    const plat::Screen screen = screenFor(c);
    const auto place = Island::placement(screen, c.expanded, c.titleWidth, 0);
    EXPECT_EQ(place.docked, c.docked);
    EXPECT_DOUBLE_EQ(place.frame.width(), c.width);
    EXPECT_DOUBLE_EQ(place.frame.center().x(), c.screenWidth / 2);
    const double height = c.expanded ? Island::expandedHeight : Island::collapsedHeight;
    EXPECT_DOUBLE_EQ(place.frame.height(), height);
    // Docked it touches the housing's bottom; floating it hangs 7 points below the menu bar.
    EXPECT_DOUBLE_EQ(place.frame.bottom(), 900 - screen.menuBarHeight - (c.docked ? 0 : 7));
}

// The limits meet in the narrow rows: a screen of 300 leaves 300 - 24 = 276, while one of 150
// would leave 126 and is raised to 140. Docked, the smallest width is 234, the housing's 200 and
// 34 more.
INSTANTIATE_TEST_SUITE_P(
    Bounds, IslandLayout,
    ::testing::Values(LayoutCase{"FloatingShortTitleTakesTheSmallestWidth", false, 1440, true, 20, 150, false},
                      LayoutCase{"FloatingCollapsedFitsTheTitle", false, 1440, false, 99, 190, false},
                      LayoutCase{"FloatingLongTitleStopsAt440", false, 1440, true, 900, 440, false},
                      LayoutCase{"NarrowScreenLeavesTheRoomLess24", false, 300, true, 900, 276, false},
                      LayoutCase{"TinyScreenNeverBelow140", false, 150, true, 900, 140, false},
                      LayoutCase{"DockedShortTitleSpansTheHousing", true, 1512, true, 20, 234, true},
                      LayoutCase{"DockedLongTitleStopsAt440", true, 1512, true, 900, 440, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IslandDock, DocksAtTheNotchOfTheSimulatedBuiltInDisplay)
{
    const plat::Screen builtIn = plat::SimScreens::builtIn();
    ASSERT_TRUE(builtIn.hasNotch());
    EXPECT_TRUE(Island::docks(builtIn));
    const auto place = Island::placement(builtIn, true, 60, 0);
    EXPECT_TRUE(place.docked);
    EXPECT_DOUBLE_EQ(place.frame.bottom(), builtIn.frame.bottom() - builtIn.menuBarHeight);
}

TEST(IslandDock, FloatsWhereTheMenuBarIsTallerThanTheSafeArea)
{
    // Only the fields that screenFor() reads matter here; the expected width and docking at the
    // end are not used.
    LayoutCase c{"", true, 1512, true, 20, 0, false};
    plat::Screen screen = screenFor(c);
    // Now 39 against a safe area of 37. The unchanged screen, 37 against 37, docks, so this
    // difference alone decides.
    screen.menuBarHeight = 39;
    EXPECT_FALSE(Island::docks(screen));
    EXPECT_TRUE(Island::docks(screenFor(c)));
}

} // namespace
