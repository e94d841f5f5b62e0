/*
 * Checks which thumbnail an arrow key chooses in Mission Control and which events WindowMission
 * takes over while it shows. The first part is a table of plain geometry: a start point, an arrow
 * and some frames go into MissionNavigation::next, and an index or nothing comes out. The second
 * part builds a simulated desktop in a fixture, puts a Mission Control tree over it with show(),
 * hands key presses and right-clicks to WindowMission::handle, and then reads the simulated
 * windows, sounds, pointer and accessibility journal. Without show(), a test sees the state in
 * which Mission Control is closed.
 */
#include "windows/WindowMission.h"
#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/Sim.h"
#include "platform/sim/WindowScenes.h"
#include "support/QtPrinters.h"
#include "windows/MissionNavigation.h"
#include "windows/WindowKeys.h"

#include <gtest/gtest.h>

#include <QVersionNumber>

#include <algorithm>

namespace {

using plat::SimAX;
using plat::SimWindows;
using plat::scene::MissionThumbnail;
using plat::scene::ThumbnailGrouping;
namespace Flag = plat::EventFlag;

// These are macOS virtual key codes, which number key positions and not letters. Since keyA is 0,
// zero is a real key, and "no key" has to be passed as nullopt, as rightClick does.
constexpr std::uint16_t keyW = 13, keyQ = 12, keyH = 4, keyM = 46, keyA = 0;
constexpr std::uint16_t left = 123, right = 124, down = 125, up = 126;

// ---- Choosing the next thumbnail ----

struct NavigationCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    QPointF start;
    std::uint16_t arrow;
    std::vector<QRectF> frames;
    // An index into frames, or nullopt when no frame qualifies.
    std::optional<int> expected;
};

class MissionNavigationTest : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(MissionNavigationTest, ChoosesTheNearestFrameStraightAhead)
{
    // An empty optional equals no index, not even 0, so a row that expects nothing also fails when
    // the first frame is returned.
    const NavigationCase& row = GetParam();
    EXPECT_EQ(MissionNavigation::next(row.start, row.arrow, row.frames), row.expected);
}

const QRectF centre{100, 100, 100, 100}; // contains (150, 150)

// The lowest score wins, measured from the start to a frame's centre. In the row with worked
// figures, {150, 200, 100, 100} has its centre at (200, 250), so it lies 50 ahead and 100 aside:
// 100 * 100 / 50 + 50 + 2 * 100 = 450. The other centre is 400 straight ahead and scores 400, so
// index 1 is expected. The frame {90, 90, 400, 400} has its centre at (290, 290), which is ahead
// of the start, so only the rule about containing the start excludes it.
INSTANTIATE_TEST_SUITE_P(
    Table, MissionNavigationTest,
    ::testing::Values(
        NavigationCase{"NoFrames", {150, 150}, right, {}, std::nullopt},
        NavigationCase{"OtherKey", {150, 150}, keyA, {{300, 100, 100, 100}}, std::nullopt},
        NavigationCase{"RightPicksTheFrameToTheRight",
                       {150, 150},
                       right,
                       {centre, {-200, 100, 100, 100}, {300, 100, 100, 100}},
                       2},
        NavigationCase{
            "LeftPicksTheFrameToTheLeft", {150, 150}, left, {{300, 100, 100, 100}, {-200, 100, 100, 100}}, 1},
        NavigationCase{"DownMeansLargerY", {150, 150}, down, {{100, -200, 100, 100}, {100, 400, 100, 100}}, 1},
        NavigationCase{"UpMeansSmallerY", {150, 150}, up, {{100, -200, 100, 100}, {100, 400, 100, 100}}, 0},
        NavigationCase{"NearerStraightAheadBeatsFartherAside",
                       {150, 150},
                       right,
                       {{500, 100, 100, 100}, {300, 400, 100, 100}, {300, 100, 100, 100}},
                       2},
        NavigationCase{"SidewaysOffsetCostsMoreWhenNear",
                       {150, 150},
                       right,
                       // near but 100 aside: 10000/50+50+200 = 450; far straight: 400
                       {{150, 200, 100, 100}, {500, 100, 100, 100}},
                       1},
        NavigationCase{"TwoPointsAheadIsNotEnough", {150, 150}, right, {{102, 300, 100, 1}}, std::nullopt},
        NavigationCase{
            "FramesContainingTheStartAreSkipped", {150, 150}, right, {centre, {90, 90, 400, 400}}, std::nullopt},
        NavigationCase{"EqualScoresKeepTheFirst", {150, 150}, right, {{300, 0, 100, 100}, {300, 200, 100, 100}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Acting in Mission Control ----

// The tree shape: the system's version and whether thumbnails sit in an "mc.windows" group.
struct Shape {
    const char* name;
    int major;
    ThumbnailGrouping grouping;
};

// A desktop with two applications and three windows, rebuilt for each test and each Shape. Mission
// Control is not part of the setup, since one test needs it absent.
class WindowMissionTest : public ::testing::TestWithParam<Shape> {
protected:
    WindowMissionTest()
    {
        // The constructor's body runs after the members are built, so mission already exists when
        // the version is set. It can see this version only when it handles an event, not while it
        // is being constructed.
        plat::Process::setSystemVersion(QVersionNumber(GetParam().major));
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        editor = sim.workspace().launch("com.example.TextEdit", "TextEdit");
        notes = sim.workspace().launch("com.example.Notes", "Notes");
        // Report and Draft share an application, so picking one of them takes the title. List
        // belongs to another, so Hide and Quit can be seen to leave one application alone.
        report = open(editor, "Report");
        draft = open(editor, "Draft");
        list = open(notes, "List");
    }
    // The version is set for the whole process. Without this reset, a run on 27 would leave it
    // behind for whichever test comes next.
    ~WindowMissionTest() override { plat::Process::setSystemVersion(QVersionNumber(26)); }

    // Just the title is filled in: thumbnails carry frames of their own, so the window's position
    // plays no part in these tests.
    SimAX::NodeId open(const plat::RunningApp& app, const QString& title)
    {
        SimWindows::Description window;
        window.title = title;
        return windows.open(app, window);
    }

    // Thumbnails in a row: Report, Draft (both TextEdit), List (Notes).
    plat::scene::MissionControl show(std::vector<MissionThumbnail> thumbnails = {},
                                     std::optional<ThumbnailGrouping> grouping = std::nullopt)
    {
        // An empty list stands for the default row, so show() cannot produce a Mission Control
        // without thumbnails.
        if (thumbnails.empty())
            thumbnails = {{"com.example.TextEdit.space.1", "Report", {100, 300, 300, 200}},
                          {"com.example.TextEdit.space.1", "Draft", {500, 300, 300, 200}},
                          {"com.example.Notes.space.1", "List", {900, 300, 300, 200}}};
        // A grouping named by the test overrides the Shape's, while the system version still
        // varies. The result's spaces and thumbnails are indexed from 0, the thumbnails in the
        // order given here.
        return plat::scene::missionControl(thumbnails, 2, grouping.value_or(GetParam().grouping));
    }

    // Command is the default modifier, so a plain key needs an explicit 0. The answer is taken
    // before the clock moves, because an event must be swallowed or passed at once; the second
    // that follows lets delayed work finish before the test looks at the windows.
    bool press(const QPointF& point, std::uint16_t key, plat::EventFlags flags = Flag::command, bool repeated = false)
    {
        const bool consumed = mission.handle(point, key, flags, repeated);
        plat::Clock::advance(1);
        return consumed;
    }
    bool rightClick(const QPointF& point)
    {
        // The missing key code is what tells handle that this is a right-click.
        const bool consumed = mission.handle(point, std::nullopt, 0, false);
        plat::Clock::advance(1);
        return consumed;
    }
    // Counts over the whole sound journal, which this fixture does not clear, so an expected 1
    // also shows that no other step of the test beeped.
    int beeps() const
    {
        const auto& journal = sim.sounds().journal();
        return int(std::count_if(journal.begin(), journal.end(),
                                 [](const auto& entry) { return entry.action == plat::SimSounds::Action::beep; }));
    }
    bool hidden(const plat::RunningApp& app) const { return app.isHidden(); }

    // Must stay above windows, which is initialised from it: members are built in the order of
    // their declaration.
    plat::Sim& sim = plat::Sim::instance();
    SimWindows& windows = sim.windows();
    WindowMission mission;
    plat::RunningApp editor, notes;
    SimAX::NodeId report = 0, draft = 0, list = 0;
    // The centres of the default frames, for example 100 + 300 / 2 = 250 and 300 + 200 / 2 = 400
    // for Report. The last point lies in the gap between Report, which ends at x = 400, and Draft,
    // which starts at 500.
    const QPointF onReport{250, 400}, onDraft{650, 400}, onList{1050, 400}, between{450, 400};
};

TEST_P(WindowMissionTest, OutsideMissionControlEveryEventPasses)
{
    EXPECT_FALSE(press(onReport, keyW));
    EXPECT_FALSE(press(onReport, right, 0));
    EXPECT_FALSE(press(onReport, WindowMission::returnKey, 0));
    EXPECT_FALSE(rightClick(onReport));
    EXPECT_TRUE(windows.isOpen(report));
}

TEST_P(WindowMissionTest, CommandWOverAThumbnailClosesExactlyThatWindow)
{
    show();
    EXPECT_TRUE(press(onDraft, keyW));
    EXPECT_FALSE(windows.isOpen(draft));
    EXPECT_TRUE(windows.isOpen(report));
    EXPECT_TRUE(windows.isOpen(list));
    EXPECT_EQ(beeps(), 0);
}

TEST_P(WindowMissionTest, KeysOutsideTheTableOrWithOtherModifiersPass)
{
    show();
    // Modifiers have to match exactly: one more beside Command is enough to let the key through.
    EXPECT_FALSE(press(onDraft, keyW, Flag::command | Flag::shift));
    EXPECT_FALSE(press(onDraft, keyW, Flag::command | Flag::alternate));
    EXPECT_FALSE(press(onDraft, keyA));
    EXPECT_FALSE(press(onDraft, keyW, 0));
    EXPECT_FALSE(press(onDraft, right, Flag::shift));
    EXPECT_TRUE(windows.isOpen(draft));
}

TEST_P(WindowMissionTest, CommandKeyBetweenThumbnailsIsSwallowedAndClosesNothing)
{
    show();
    EXPECT_TRUE(press(between, keyW));
    EXPECT_TRUE(windows.isOpen(report));
    EXPECT_TRUE(windows.isOpen(draft));
    // Return and a right-click with nothing under them go on to Mission Control.
    EXPECT_FALSE(press(between, WindowMission::returnKey, 0));
    EXPECT_FALSE(rightClick(between));
}

TEST_P(WindowMissionTest, HeldCommandMMinimizesOneWindowAndSwallowsTheRepeats)
{
    show();
    EXPECT_TRUE(press(onDraft, keyM));
    // The repeat comes with the pointer over another thumbnail, so acting on it would minimize a
    // second window. It is swallowed all the same, whereas a held arrow does act on its repeats.
    EXPECT_TRUE(press(onReport, keyM, Flag::command, true));
    EXPECT_TRUE(windows.isMinimized(draft));
    EXPECT_FALSE(windows.isMinimized(report));
}

TEST_P(WindowMissionTest, AMinimizedWindowNeverMatchesSoCommandMBeeps)
{
    show();
    // Minimized after show(), so the thumbnail is still there to aim at while its window no longer
    // matches. The key is swallowed and the beep reports the failure.
    windows.setMinimized(draft, true);
    EXPECT_TRUE(press(onDraft, keyM));
    EXPECT_EQ(beeps(), 1);
}

TEST_P(WindowMissionTest, HideAndQuitActOnTheThumbnailsApplication)
{
    show();
    EXPECT_TRUE(press(onList, keyH));
    EXPECT_TRUE(notes.isHidden());
    EXPECT_FALSE(editor.isHidden());
    // Quit ends the application behind the thumbnail, not just the window it shows.
    EXPECT_TRUE(press(onReport, keyQ));
    EXPECT_TRUE(editor.isTerminated());
}

TEST_P(WindowMissionTest, FinderIsNeverQuitButMayBeHidden)
{
    const plat::RunningApp finder = sim.workspace().launch("com.apple.finder", "Finder");
    open(finder, "Documents");
    // The thumbnail takes the frame Report has in the default row, so onReport now points at
    // Finder's window.
    show({{"com.apple.finder.space.1", "Documents", {100, 300, 300, 200}}});
    EXPECT_TRUE(press(onReport, keyQ));
    EXPECT_FALSE(finder.isTerminated());
    EXPECT_TRUE(press(onReport, keyH));
    EXPECT_TRUE(finder.isHidden());
}

TEST_P(WindowMissionTest, AlikeTitlesInTwoApplicationsWithoutABundleIdBeepAndCloseNothing)
{
    // A second window titled "Report" in the other application. The identifier below names no
    // bundle, which leaves the title as the only clue, and with two matches nothing may be closed.
    const SimAX::NodeId twin = open(notes, "Report");
    // Only inside a windows group is an item without the thumbnail pattern a thumbnail.
    show({{"thumbnail-1", "Report", {100, 300, 300, 200}}}, ThumbnailGrouping::grouped);
    EXPECT_TRUE(press(onReport, keyW));
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(windows.isOpen(report));
    EXPECT_TRUE(windows.isOpen(twin));
}

TEST_P(WindowMissionTest, AUniqueTitleWithoutABundleIdStillFindsItsWindow)
{
    show({{"thumbnail-1", "List", {100, 300, 300, 200}}}, ThumbnailGrouping::grouped);
    EXPECT_TRUE(press(onReport, keyW));
    EXPECT_FALSE(windows.isOpen(list));
}

TEST_P(WindowMissionTest, OutsideAWindowsGroupAnItemWithoutThePatternIsNoThumbnail)
{
    // The same thumbnail closes List in the test before this one; the grouping is the only
    // difference.
    show({{"thumbnail-1", "List", {100, 300, 300, 200}}}, ThumbnailGrouping::direct);
    EXPECT_TRUE(press(onReport, keyW)); // still swallowed: Mission Control shows
    EXPECT_TRUE(windows.isOpen(list));
    EXPECT_EQ(beeps(), 0);
}

TEST_P(WindowMissionTest, RightClickRunsTheChosenActionAndCloseWhenUnset)
{
    show();
    // No preference has been written yet, so this click shows the default, Close. The later write
    // takes effect on the next click with the same WindowMission.
    EXPECT_TRUE(rightClick(onDraft));
    EXPECT_FALSE(windows.isOpen(draft));
    Pref::set(WindowKeys::rightClick, QStringLiteral("Minimize"));
    EXPECT_TRUE(rightClick(onReport));
    EXPECT_TRUE(windows.isOpen(report));
    EXPECT_TRUE(windows.isMinimized(report));
}

TEST_P(WindowMissionTest, RightClickOnASpaceButtonRemovesTheSpace)
{
    // Set to Hide so that a click wrongly treated as a window action would show up in
    // editor.isHidden() at the end.
    Pref::set(WindowKeys::rightClick, QStringLiteral("Hide"));
    const auto shown = show();
    // Inside the second button, near its bottom-right corner: on 27 the reported position is the
    // centre, so a reading of it as a corner would miss this point.
    const QRectF second = plat::scene::firstSpaceButton.translated(plat::scene::firstSpaceButton.width() + 20, 0);
    EXPECT_TRUE(rightClick(second.bottomRight() - QPointF(5, 5)));
    EXPECT_FALSE(sim.ax().exists(shown.spaces[1]));
    EXPECT_TRUE(sim.ax().exists(shown.spaces[0]));
    EXPECT_FALSE(editor.isHidden());
}

TEST_P(WindowMissionTest, ReturnOpensTheThumbnail)
{
    const auto shown = show();
    // Drops the calls recorded during the setup, so that an AXPress found below can come only from
    // the Return key.
    sim.ax().clearJournal();
    EXPECT_TRUE(press(onList, WindowMission::returnKey, 0));
    const auto& journal = sim.ax().journal();
    // Looks for a single AXPress on List's element, so other accessibility calls made along the
    // way do not matter.
    EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [&](const SimAX::Call& call) {
        return call.kind == SimAX::Call::Kind::perform && call.name == "AXPress" && call.node == shown.thumbnails[2];
    }));
}

TEST_P(WindowMissionTest, ArrowsMoveThePointerFromThumbnailToThumbnail)
{
    const auto shown = show();
    EXPECT_TRUE(press(onReport, right, 0));
    // The pointer lands on the centre of Draft's frame: 500 + 300 / 2 = 650 and 300 + 200 / 2 =
    // 400. The accessibility focus has to move with it.
    EXPECT_EQ(sim.pointer().location(), QPointF(650, 400));
    EXPECT_EQ(sim.ax().attribute(shown.thumbnails[1], "AXFocused"), QVariant(true));
    // A held arrow keeps moving.
    EXPECT_TRUE(press(onDraft, right, 0, true));
    EXPECT_EQ(sim.pointer().location(), QPointF(1050, 400));
    // Nothing further right: the pointer stays and the key is still swallowed.
    EXPECT_TRUE(press(onList, right, 0));
    EXPECT_EQ(sim.pointer().location(), QPointF(1050, 400));
}

TEST_P(WindowMissionTest, AfterMissionControlClosesEventsPassAgain)
{
    const auto shown = show();
    plat::scene::closeMissionControl(shown);
    // The same press closes Draft while Mission Control shows.
    EXPECT_FALSE(press(onDraft, keyW));
    EXPECT_TRUE(windows.isOpen(draft));
}

// Both versions are paired with both groupings, so each WindowMissionTest case runs four times and
// must give the same result with the same points.
INSTANTIATE_TEST_SUITE_P(Shapes, WindowMissionTest,
                         ::testing::Values(Shape{"Dock26Direct", 26, ThumbnailGrouping::direct},
                                           Shape{"Dock26Grouped", 26, ThumbnailGrouping::grouped},
                                           Shape{"WindowManager27Direct", 27, ThumbnailGrouping::direct},
                                           Shape{"WindowManager27Grouped", 27, ThumbnailGrouping::grouped}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
