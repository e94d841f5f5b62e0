/*
 * Runs the window actions by id on simulated TextEdit and Safari windows and compares the outcome
 * with the simulated Mac's state. Filling is followed through the module's list of fills, which
 * keeps a window's earlier frame so that a second fill can restore it. Minimizing, hiding and
 * quitting are read from window and app state and from the workspace journal, and key actions from
 * the posted events. Hide and quit requests take simulated time, so those tests move the clock
 * before looking. Answers to dialogs have to be queued before the action that asks.
 */
#include "WindowModuleFixture.h"

#include "app/QV.h"
#include "platform/Screens.h"
#include "platform/sim/WindowScenes.h"

#include <ostream>
#include <string>

namespace {

using namespace windowtest;
using Kind = plat::SimWorkspace::Request::Kind;

// Where "window.fill" puts a window on the main screen: its visible frame, top-left.
QRectF mainArea()
{
    return plat::Screens::flipped(plat::Screens::shared().main().visibleFrame);
}

// ---- Fill and restore ----

using WindowFillTest = WindowModuleFixture;

TEST_F(WindowFillTest, FillThenFillAgainRestores)
{
    // The first run stores the frame (100, 100, 800, 600) and fills; the second finds the window
    // still filled, puts that frame back and drops the record.
    module.run(WindowKeys::fill);
    EXPECT_EQ(sim.windows().frame(front), mainArea());
    EXPECT_EQ(sim.windows().frame(back), QRectF(120, 140, 500, 400)) << "only the front window";
    module.run(WindowKeys::fill);
    EXPECT_EQ(sim.windows().frame(front), QRectF(100, 100, 800, 600));
    EXPECT_TRUE(module.fills().empty());
}

// A change made to the filled frame between two fills: `moved` is added to its top-left corner and
// `shrunk` is taken off its size.
struct MovedCase {
    std::string name;
    QPointF moved;
    QSizeF shrunk;
    bool restores;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const MovedCase& row, std::ostream* out)
{
    *out << row.name;
}

class WindowFillMovedTest : public WindowModuleFixture, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(WindowFillMovedTest, AWindowMovedSinceItsFillIsFilledAgain)
{
    const MovedCase& row = GetParam();
    module.run(WindowKeys::fill);
    const QRectF filled = sim.windows().frame(front);
    const QRectF moved(filled.topLeft() + row.moved, filled.size() - row.shrunk);
    sim.windows().setFrame(front, moved);
    // Makes sure the simulator took the frame as given; otherwise the row would test a different
    // distance from the one it names.
    ASSERT_EQ(sim.windows().frame(front), moved);

    module.run(WindowKeys::fill);
    // A frame close enough to the filled one still counts as filled and is restored. Beyond that
    // the window is filled anew.
    if (row.restores) {
        EXPECT_EQ(sim.windows().frame(front), QRectF(100, 100, 800, 600));
        EXPECT_TRUE(module.fills().empty());
    } else {
        EXPECT_EQ(sim.windows().frame(front), mainArea());
        // The old record is replaced, not joined by a second one for the same window.
        ASSERT_EQ(module.fills().size(), 1u);
        EXPECT_EQ(module.fills().front().original, moved) << "its next restore goes back to where it was moved";
    }
}

// The tolerance is 2 points, for position and size alike. A shift of 2 or a size smaller by 2 × 2
// still restores, while 3 points down or 3 off the width fills again.
INSTANTIATE_TEST_SUITE_P(Table, WindowFillMovedTest,
                         ::testing::Values(MovedCase{"Nudged2Points", {2, 0}, {}, true},
                                           MovedCase{"Moved3Points", {0, 3}, {}, false},
                                           MovedCase{"Shrunk2Points", {}, {2, 2}, true},
                                           MovedCase{"Shrunk3Points", {}, {3, 0}, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WindowFillTest, AStraddlingWindowFillsTheScreenHoldingMostOfIt)
{
    // A second display of 1000 × 800 to the right of the main one, tops aligned.
    const QRectF mainFrame = plat::Screens::shared().main().frame;
    // Screen frames have their origin at the bottom left, so the lower edge is raised by the
    // difference in height to bring the tops level.
    plat::scene::secondDisplay(QRectF(mainFrame.right(), mainFrame.top() + mainFrame.height() - 800, 1000, 800), 2);
    const QRectF second = plat::Screens::flipped(plat::Screens::shared().screens()[1].visibleFrame);

    // Of the 800 points of width, 300 lie on the main screen and 500 on the second, so the second
    // one is filled.
    sim.windows().setFrame(front, QRectF(mainFrame.right() - 300, 200, 800, 500));
    module.run(WindowKeys::fill);
    EXPECT_EQ(sim.windows().frame(front), second);

    // Now 250 points lie on either side, and the tie goes to the main screen. The window is passed
    // directly, so it need not be in front.
    sim.windows().setFrame(back, QRectF(mainFrame.right() - 250, 200, 500, 300));
    module.fill(element(back));
    EXPECT_EQ(sim.windows().frame(back), mainArea()) << "equal parts: the screen earlier in the list";
}

TEST_F(WindowFillTest, TheHundredAndFirstFillForgetsTheOldest)
{
    // Filled first, which makes it the oldest record. The loop adds 100 other windows, 101 fills
    // in all.
    module.fill(element(front));
    for (int i = 0; i < 100; ++i)
        module.fill(element(open(safari, QString::number(i), {200.0 + i, 200, 300, 300})));
    EXPECT_EQ(module.fills().size(), WindowModule::fillLimit);
    EXPECT_FALSE(module.fills().front().element == element(front));

    // The window still has its filled frame. With its record present this would restore (100, 100,
    // 800, 600); without it the window stays filled.
    module.fill(element(front));
    EXPECT_EQ(sim.windows().frame(front), mainArea()) << "filled again: nothing remembered to restore";
}

TEST_F(WindowFillTest, NothingWithoutAFrontWindowOrReadableFrame)
{
    // TextEdit stays the active app with no window left, and Safari's window does not stand in for
    // the missing one.
    sim.windows().close(front);
    sim.windows().close(back);
    module.run(WindowKeys::fill);
    EXPECT_TRUE(module.fills().empty());

    const NodeId odd = open(textEdit, "Odd", {10, 60, 300, 200});
    // The new window is in front, but its size cannot be read. Without a frame to remember, the
    // window is neither moved nor recorded.
    sim.ax().failReads(odd, "AXSize", plat::AX::cannotComplete);
    module.run(WindowKeys::fill);
    EXPECT_TRUE(module.fills().empty());
    EXPECT_EQ(sim.windows().frame(odd), QRectF(10, 60, 300, 200));
}

// ---- Minimize, hide and restore ----

struct MinimizeCase {
    std::string name;
    QString id;
    // Minimized afterwards: TextEdit's front and back windows, Safari's window.
    bool front, back, safari;
    // Kept apart from `safari`, because isolating hides the app and leaves its window unminimized.
    bool safariHidden;
};

void PrintTo(const MinimizeCase& row, std::ostream* out)
{
    *out << row.name;
}

class WindowMinimizeTest : public WindowModuleFixture, public ::testing::WithParamInterface<MinimizeCase> {};

TEST_P(WindowMinimizeTest, ActsOnTheRightWindows)
{
    const MinimizeCase& row = GetParam();
    module.run(row.id);
    // Hiding an app is a request that takes effect later, unlike minimizing.
    plat::Clock::advance(1);
    EXPECT_EQ(sim.windows().isMinimized(front), row.front);
    EXPECT_EQ(sim.windows().isMinimized(back), row.back);
    EXPECT_EQ(sim.windows().isMinimized(safariWindow), row.safari);
    EXPECT_EQ(safari.isHidden(), row.safariHidden);
    EXPECT_EQ(beeps(), 0);
    // Isolating also hides this app itself and brings TextEdit forward, once each.
    if (row.id == WindowKeys::isolate) {
        EXPECT_EQ(count(Kind::hideSelf, sim.workspace().current()), 1);
        EXPECT_EQ(count(Kind::activate, textEdit), 1);
    }
}

// MinOthers leaves just the front window. MinApp does the same but stays within TextEdit, and
// Isolate adds hiding Safari to that.
INSTANTIATE_TEST_SUITE_P(Table, WindowMinimizeTest,
                         ::testing::Values(MinimizeCase{"MinAll", WindowKeys::minAll, true, true, true, false},
                                           MinimizeCase{"MinOthers", WindowKeys::minOthers, false, true, true, false},
                                           MinimizeCase{"MinApp", WindowKeys::minApp, false, true, false, false},
                                           MinimizeCase{"Isolate", WindowKeys::isolate, false, true, false, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WindowMinimizeTest, WithoutAFrontWindowOnlyMinimizeAllActs)
{
    // With both TextEdit windows minimized there is no front window, so each of the three actions
    // below beeps once and changes nothing.
    sim.windows().setMinimized(front, true);
    sim.windows().setMinimized(back, true);
    for (const QString& id : {WindowKeys::minOthers, WindowKeys::minApp, WindowKeys::isolate})
        module.run(id);
    plat::Clock::advance(1);
    EXPECT_EQ(beeps(), 3);
    EXPECT_FALSE(sim.windows().isMinimized(safariWindow));
    EXPECT_FALSE(safari.isHidden());

    // Needs no front window, so it works here and the count of beeps stays at 3.
    module.run(WindowKeys::minAll);
    EXPECT_TRUE(sim.windows().isMinimized(safariWindow));
    EXPECT_EQ(beeps(), 3);
}

TEST_F(WindowMinimizeTest, HideAllHidesTheOthersThenThisApp)
{
    module.run(WindowKeys::hide);
    plat::Clock::advance(1);
    EXPECT_TRUE(safari.isHidden());
    EXPECT_TRUE(textEdit.isHidden());
    ASSERT_FALSE(sim.workspace().journal().empty());
    // This app has to go last, after the requests for the others.
    EXPECT_EQ(sim.workspace().journal().back().kind, Kind::hideSelf);
}

TEST_F(WindowMinimizeTest, RestoreFamily)
{
    sim.windows().setMinimized(front, true);
    sim.windows().setMinimized(back, true);
    sim.windows().setMinimized(safariWindow, true);
    module.run(WindowKeys::restoreOne);
    // The two flags add up to 1 whichever window came back, so the test does not depend on which
    // one is picked.
    EXPECT_EQ(sim.windows().isMinimized(front) + sim.windows().isMinimized(back), 1) << "one window of the active app";
    EXPECT_TRUE(sim.windows().isMinimized(safariWindow));
    // One TextEdit window is already open; the other must follow, with Safari left as it was.
    module.run(WindowKeys::restoreApp);
    EXPECT_FALSE(sim.windows().isMinimized(front) || sim.windows().isMinimized(back));
    EXPECT_TRUE(sim.windows().isMinimized(safariWindow));
    module.run(WindowKeys::restoreAll);
    EXPECT_FALSE(sim.windows().isMinimized(safariWindow));
}

// ---- Keys ----

struct KeyCase {
    std::string name;
    QString id;
    std::uint16_t code;
    plat::EventFlags flags;
};

void PrintTo(const KeyCase& row, std::ostream* out)
{
    *out << row.name;
}

class WindowKeyActionTest : public WindowModuleFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeyActionTest, PostsItsKeyMarkedAsOurs)
{
    module.run(GetParam().id);
    const auto& posted = sim.events().posted();
    // One press and one release. The assertion also guards the two index accesses below.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].event.type, Type::keyDown);
    EXPECT_EQ(posted[1].event.type, Type::keyUp);
    for (const auto& entry : posted) {
        EXPECT_EQ(entry.event.keyCode, GetParam().code);
        EXPECT_EQ(entry.event.flags, GetParam().flags);
        // The tag marks the event as the program's own, and the release must carry it as well as
        // the press.
        EXPECT_EQ(entry.event.userData, QV::eventTag);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WindowKeyActionTest,
                         ::testing::Values(KeyCase{"ShowDesktop", WindowKeys::desktop, 103, Flag::secondaryFn},
                                           KeyCase{"PreviousSpace", WindowKeys::left, 123, Flag::control},
                                           KeyCase{"NextSpace", WindowKeys::right, 124, Flag::control}),
                         [](const auto& info) { return info.param.name; });

// ---- Quitting ----

class WindowQuitTest : public WindowModuleFixture {
public:
    // Runs after the base fixture has been built, adding two regular apps and an accessory to
    // TextEdit and Safari.
    WindowQuitTest()
    {
        finder = sim.workspace().launch("com.apple.finder", "Finder");
        music = sim.workspace().launch("com.apple.Music", "Music");
        sim.workspace().launch("com.example.Agent", "Agent", plat::ActivationPolicy::accessory);
        // The launches may have changed which app is in front, and quitting the others depends on
        // that.
        sim.workspace().bringToFront(textEdit);
        plat::Clock::advance(1);
        // Requests made during the setup must not count in the tests.
        sim.workspace().clearJournal();
    }
    plat::RunningApp finder, music;
};

TEST_F(WindowQuitTest, QuitOthersAsksAboutWhatIsLeftAfterTheExclusions)
{
    // "music" excludes Music despite the case. TextEdit is in front, and Finder and the accessory
    // are not offered, which leaves Safari.
    Pref::set(WindowKeys::appsKeep, "music");
    sim.dialogs().answerNext("Quit Apps");
    module.run(WindowKeys::appsQuitOthers);
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    const plat::Alert& alert = sim.dialogs().shown().front().alert;
    EXPECT_EQ(alert.messageText, "Quit 1 apps?");
    EXPECT_EQ(alert.informativeText, "Safari");
    EXPECT_TRUE(alert.bringAppForward);
    plat::Clock::advance(1);
    EXPECT_TRUE(safari.isTerminated());
    for (const plat::RunningApp& kept : {finder, music, textEdit})
        EXPECT_FALSE(kept.isTerminated()) << kept.localizedName().toStdString();
    EXPECT_EQ(count(Kind::terminate, safari), 1) << "an ordinary quit request";
}

TEST_F(WindowQuitTest, QuitAllListsEveryoneButFinderInOrderAndCancelQuitsNothing)
{
    sim.dialogs().answerNext("Cancel");
    module.run(WindowKeys::appsQuitAll);
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    EXPECT_EQ(sim.dialogs().shown().front().alert.messageText, "Quit 3 apps?");
    // The front app is included this time, Finder and Agent are not, and the names are not sorted
    // alphabetically.
    EXPECT_EQ(sim.dialogs().shown().front().alert.informativeText, "Safari, TextEdit, Music");
    plat::Clock::advance(1);
    EXPECT_EQ(count(Kind::terminate, safari) + count(Kind::terminate, textEdit) + count(Kind::terminate, music), 0);
}

TEST_F(WindowQuitTest, WithEveryAppExcludedThereIsNothingToQuit)
{
    // An exclusion may be an app's name or its bundle identifier.
    Pref::set(WindowKeys::appsKeep, "Safari, com.apple.TextEdit, Music");
    module.run(WindowKeys::appsQuitAll);
    // A plain notice takes the place of the question, so no answer is queued.
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    const plat::Alert& alert = sim.dialogs().shown().front().alert;
    EXPECT_EQ(alert.messageText, "No apps to quit");
    EXPECT_EQ(alert.informativeText, "");
    ASSERT_EQ(alert.buttons.size(), 1u) << "the alert's one default button";
    EXPECT_EQ(alert.buttons.front().title, "OK");
    EXPECT_TRUE(alert.bringAppForward);
    plat::Clock::advance(1);
    for (const plat::RunningApp& app : {safari, textEdit, music, finder})
        EXPECT_FALSE(app.isTerminated());
}

} // namespace
