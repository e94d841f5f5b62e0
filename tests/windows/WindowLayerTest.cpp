/*
 * Checks the layer between the window features and the Accessibility API: how windows are listed,
 * hit, moved and restored, and how applications are matched against lists in the settings. Tests
 * open windows through SimWindows, call the layer and compare its result with the simulator's own
 * state. SimAX supplies slow answers and failing reads, and its journal of calls shows what the
 * layer did besides returning a value. Requests such as hide() take effect only once the clock has
 * moved by requestDelay.
 */
#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "platform/sim/WindowScenes.h"
#include "support/QtPrinters.h"
#include "windows/AppWindows.h"
#include "windows/WindowElement.h"
#include "windows/WindowKeys.h"

#include <gtest/gtest.h>

namespace {

using plat::SimAX;
using plat::SimWindows;

const QString title = QStringLiteral("AXTitle");

// A text editor with windows on the simulated Mac, Accessibility granted.
class WindowLayerTest : public ::testing::Test {
protected:
    WindowLayerTest()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        editor = sim.workspace().launch("com.example.TextEdit", "TextEdit");
    }

    // Passing {} for the frame gives an empty rectangle, not the default one. A new window goes in
    // front, so listings name the last one opened first.
    SimAX::NodeId open(const QString& name, QRectF frame = {200, 200, 600, 400},
                       QString subrole = QStringLiteral("AXStandardWindow"), bool minimized = false)
    {
        SimWindows::Description description;
        description.title = name;
        description.frame = frame;
        description.subrole = subrole;
        description.minimized = minimized;
        return windows.open(editor, description);
    }

    static QStringList titles(const std::vector<WindowElement>& list)
    {
        QStringList names;
        for (const WindowElement& window : list)
            names.append(window.text(title));
        return names;
    }

    // Counts since the last clearJournal(), so a test that raises windows while setting up has to
    // clear before the call it measures.
    int performed(const QString& action) const
    {
        int count = 0;
        for (const SimAX::Call& call : ax.journal())
            count += call.kind == SimAX::Call::Kind::perform && call.name == action ? 1 : 0;
        return count;
    }

    // The height the title bar keeps clear at the top of the main screen.
    static double menuBar()
    {
        const plat::Screen& main = plat::Screens::shared().main();
        // Where the safe area at the top is taller than the menu bar, it decides how far down
        // windows are kept.
        return std::max(main.menuBarHeight, main.safeAreaTop);
    }

    plat::Sim& sim = plat::Sim::instance();
    SimAX& ax = sim.ax();
    SimWindows& windows = sim.windows();
    plat::RunningApp editor;
};

TEST_F(WindowLayerTest, ListsStandardWindowsDialogsAndWindowsWithoutAReadableSubrole)
{
    open("Standard");
    open("Dialog", {}, "AXDialog");
    open("Palette", {}, "AXFloatingWindow");
    open("No subrole", {}, "");
    const SimAX::NodeId unreadable = open("Unreadable", {}, "AXSystemDialog");
    // The subrole given above is not seen, because its read fails, and the window is listed like
    // the one with an empty subrole. The palette is left out since its subrole does read and does
    // not fit.
    ax.failReads(unreadable, "AXSubrole", plat::AX::cannotComplete);

    EXPECT_EQ(titles(qvWindows(editor)), QStringList({"Unreadable", "No subrole", "Dialog", "Standard"}));
}

TEST_F(WindowLayerTest, AnApplicationSlowerThanTheTimeOutHasNoWindowsAndHoldsNobodyLonger)
{
    open("Letter");
    ax.setLatency(editor.pid(), 0.03);
    EXPECT_EQ(titles(qvWindows(editor)), QStringList({"Letter"}));

    ax.clearJournal();
    // Two seconds exceed the time-out, the 0.03 s before did not. The longest wait equals one
    // time-out, so the caller is held no longer than that by a single call.
    ax.setLatency(editor.pid(), 2.0);
    EXPECT_TRUE(qvWindows(editor).empty());
    EXPECT_DOUBLE_EQ(ax.longestBlock(), WindowElement::timeout);
}

TEST_F(WindowLayerTest, ElementsHandedOutCarryTheTimeOut)
{
    open("Letter");
    const auto list = WindowElement::application(editor.pid()).list("AXWindows");
    // In the Accessibility API a time-out is set on an element object, so elements obtained from
    // another one need their own. The list and the child are therefore checked separately.
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_DOUBLE_EQ(list->front().raw().messagingTimeout(), WindowElement::timeout);
    const auto close = list->front().child("AXCloseButton");
    ASSERT_TRUE(close);
    EXPECT_DOUBLE_EQ(close->raw().messagingTimeout(), WindowElement::timeout);
    EXPECT_EQ(close->text("AXSubrole"), "AXCloseButton");
    EXPECT_EQ(close->child("AXWindow"), list->front());
    // Not an element, or not a list of elements: none.
    EXPECT_FALSE(list->front().child("AXTitle"));
    EXPECT_FALSE(list->front().list("AXTitle"));
    EXPECT_FALSE(list->front().flag("AXTitle"));
    // Unlike child(), list() and flag(), text() answers a value of the wrong type with an empty
    // string and not with an empty optional.
    EXPECT_EQ(list->front().text("AXMinimized"), "");
}

TEST_F(WindowLayerTest, RectNeedsAPositionAndANonEmptySize)
{
    const SimAX::NodeId root = ax.application(editor.pid());
    // Adds an element with just the given attributes, so one left out is really absent. A value of
    // the wrong type, like the size written as text, must count as missing too.
    const auto rectOf = [&](const QVariantMap& attributes) {
        return WindowElement(ax.element(ax.add(root, "AXWindow", attributes))).rect();
    };
    EXPECT_EQ(rectOf({{"AXPosition", QPointF(10, 50)}, {"AXSize", QSizeF(300, 200)}}), QRectF(10, 50, 300, 200));
    EXPECT_FALSE(rectOf({{"AXPosition", QPointF(10, 50)}, {"AXSize", QSizeF(0, 200)}}));
    EXPECT_FALSE(rectOf({{"AXPosition", QPointF(10, 50)}, {"AXSize", QSizeF(300, -1)}}));
    EXPECT_FALSE(rectOf({{"AXSize", QSizeF(300, 200)}}));
    EXPECT_FALSE(rectOf({{"AXPosition", QPointF(10, 50)}, {"AXSize", QStringLiteral("300x200")}}));
}

TEST_F(WindowLayerTest, ApplyMovesAndResizesWithinWhatTheApplicationAllows)
{
    SimWindows::Description description;
    description.frame = {200, 200, 600, 400};
    description.minSize = {300, 200};
    description.maxSize = {1000, 800};
    const WindowElement window(ax.element(windows.open(editor, description)));

    window.apply({50, 300, 700, 500});
    EXPECT_EQ(window.rect(), QRectF(50, 300, 700, 500));
    // Too small, too tall, and above the menu bar: the application keeps its limits.
    window.apply({50, 0, 100, 2000});
    // Each part is limited on its own: width 100 grows to the minimum 300, height 2000 shrinks to
    // the maximum 800, y 0 moves down to the menu bar's edge, and x stays 50.
    EXPECT_EQ(window.rect(), QRectF(50, menuBar(), 300, 800));

    description.resizable = false;
    const WindowElement fixed(ax.element(windows.open(editor, description)));
    fixed.apply({400, 300, 900, 900});
    EXPECT_EQ(fixed.rect(), QRectF(400, 300, 600, 400)) << "the size is not settable; the position is";
}

TEST_F(WindowLayerTest, HitTestsFindTheMenuBarTheDockAndWindowsInTheirOrder)
{
    const plat::RunningApp notes = sim.workspace().launch("com.apple.Notes", "Notes");
    const auto bar = plat::scene::menuBar(editor, {"TextEdit", "File", "Edit"});
    const auto dock = plat::scene::dock({editor, notes});
    // Accessibility measures from the top left with y downwards, the screen frame from the bottom
    // left, so the frame is flipped before a window takes it.
    const QRectF screen = plat::Screens::flipped(plat::Screens::shared().main().frame);
    const SimAX::NodeId big = open("Big", screen); // kept below the menu bar, reaching under the Dock
    SimWindows::Description description;
    description.frame = {300, 300, 400, 300};
    const SimAX::NodeId note = windows.open(notes, description);

    // Turns a hit into the simulator's node number, with 0 both for no hit and for an element the
    // simulator cannot name, so the checks against 0u below expect nothing at that point.
    const auto hitNode = [&](QPointF point) -> SimAX::NodeId {
        const auto found = WindowElement::hit(point);
        return found ? ax.nodeOf(found->raw()).value_or(0) : 0;
    };
    EXPECT_EQ(hitNode({60, 5}), bar.items[0]);
    const QRectF item(ax.attribute(dock.items[1], "AXPosition").toPointF(),
                      ax.attribute(dock.items[1], "AXSize").toSizeF());
    EXPECT_EQ(hitNode(item.center()), dock.items[1]);
    // The note covers x 300 to 700 and y 300 to 600, so (500, 450) lies in both windows, while
    // (50, 450) lies in the big one alone.
    EXPECT_EQ(hitNode({500, 450}), note) << "the newer window is in front";
    EXPECT_EQ(hitNode({50, 450}), big);
    // Measured from the frame as it is now, since the window was kept below the menu bar and does
    // not start where it was asked to.
    EXPECT_EQ(hitNode(windows.frame(big).topLeft() + QPointF(10, 8)), windows.button(big, SimWindows::Button::close));

    // Raising the editor's window puts it in front of the other application's.
    WindowElement(ax.element(big)).raw().perform("AXRaise");
    EXPECT_EQ(hitNode({500, 450}), big);
    // A minimized window is off screen.
    windows.setMinimized(big, true);
    EXPECT_EQ(hitNode({50, 450}), 0u);
    EXPECT_EQ(hitNode({500, 450}), note);
    // So are a hidden application's windows.
    notes.hide();
    plat::Clock::advance(plat::SimWorkspace::requestDelay);
    EXPECT_EQ(hitNode({500, 450}), 0u);
    // Hit tests leave the system-wide default time-out as it was.
    EXPECT_DOUBLE_EQ(plat::AX::systemWide().messagingTimeout(), plat::AX::defaultTimeout);
}

TEST_F(WindowLayerTest, HitOfASlowApplicationGivesNothingWithinTheTimeOut)
{
    open("Letter", {100, 100, 400, 300});
    ax.setLatency(editor.pid(), 1.0);
    EXPECT_FALSE(WindowElement::hit({200, 200}));
    EXPECT_DOUBLE_EQ(ax.longestBlock(), WindowElement::timeout);
}

TEST_F(WindowLayerTest, RestoringOneBringsBackAndRaisesOnlyTheFirstMinimizedWindow)
{
    const SimAX::NodeId first = open("First", {}, "AXStandardWindow", true);
    const SimAX::NodeId second = open("Second", {}, "AXStandardWindow", true);
    const SimAX::NodeId third = open("Third");
    // Makes the window order differ from the order of opening: going by the latter, First would
    // come back instead of Second.
    windows.raise(second); // window order: Second, Third, First

    ax.clearJournal();
    qvRestore(editor, RestoreScope::one);
    EXPECT_FALSE(windows.isMinimized(second));
    EXPECT_TRUE(windows.isMinimized(first));
    EXPECT_EQ(windows.focused(editor), second);
    EXPECT_EQ(performed("AXRaise"), 1);
    EXPECT_FALSE(windows.isMinimized(third));
}

TEST_F(WindowLayerTest, RestoringAllBringsBackEveryMinimizedWindowAndRaisesNone)
{
    const SimAX::NodeId first = open("First", {}, "AXStandardWindow", true);
    const SimAX::NodeId second = open("Second", {}, "AXStandardWindow", true);
    const SimAX::NodeId palette = open("Palette", {}, "AXFloatingWindow", true);
    ax.clearJournal();
    qvRestore(editor, RestoreScope::all);
    EXPECT_FALSE(windows.isMinimized(first));
    EXPECT_FALSE(windows.isMinimized(second));
    EXPECT_TRUE(windows.isMinimized(palette)) << "only standard windows and dialogs are restored";
    EXPECT_EQ(performed("AXRaise"), 0);
}

TEST_F(WindowLayerTest, RestoringAHiddenApplicationWithoutMinimizedWindowsOnlyUnhidesIt)
{
    open("Letter");
    editor.hide();
    plat::Clock::advance(plat::SimWorkspace::requestDelay);
    // Were the application not hidden by now, the check after the restore would pass without
    // proving anything.
    ASSERT_TRUE(editor.isHidden());
    ax.clearJournal();
    sim.workspace().clearJournal();

    qvRestore(editor, RestoreScope::one);
    plat::Clock::advance(plat::SimWorkspace::requestDelay);
    EXPECT_FALSE(editor.isHidden());
    EXPECT_EQ(performed("AXRaise"), 0);
    int writes = 0;
    for (const SimAX::Call& call : ax.journal())
        writes += call.kind == SimAX::Call::Kind::write ? 1 : 0;
    // No write at all means that AXMinimized is not set on a window that was never minimized, not
    // even to the value it has.
    EXPECT_EQ(writes, 0);
}

TEST_F(WindowLayerTest, FinderIsKnownByItsExactIdentifier)
{
    EXPECT_TRUE(qvFinder(sim.workspace().launch("com.apple.finder", "Finder")));
    // Differs only in the capital F. Case counts here, while the lists in the settings ignore it.
    EXPECT_FALSE(qvFinder(sim.workspace().launch("com.apple.Finder", "Finder")));
    EXPECT_FALSE(qvFinder(editor));
}

TEST_F(WindowLayerTest, ListsInSettingsNameApplicationsByNameOrIdentifier)
{
    using WindowPolicy::EmptyList;
    EXPECT_TRUE(qvIn(editor, WindowKeys::guardApps, EmptyList::matchesAll)) << "missing: every application";
    EXPECT_FALSE(qvIn(editor, WindowKeys::guardApps, EmptyList::matchesNone));
    Pref::set(WindowKeys::guardApps, "Preview, textedit");
    EXPECT_TRUE(qvIn(editor, WindowKeys::guardApps, EmptyList::matchesNone));
    Pref::set(WindowKeys::guardApps, "COM.EXAMPLE.TEXTEDIT");
    EXPECT_TRUE(qvIn(editor, WindowKeys::guardApps, EmptyList::matchesNone));
    Pref::set(WindowKeys::guardApps, qint64(5)); // not a string: read as empty
    EXPECT_TRUE(qvIn(editor, WindowKeys::guardApps, EmptyList::matchesAll));
    EXPECT_FALSE(qvIn(editor, WindowKeys::guardApps, EmptyList::matchesNone));
}

TEST_F(WindowLayerTest, EqualElementsNameTheSameWindow)
{
    const SimAX::NodeId a = open("A");
    open("B");
    // Two listings are made separately, so equality has to go by the window that an element names.
    // B was opened last and comes first, which leaves A at index 1.
    const auto first = qvWindows(editor);
    const auto again = qvWindows(editor);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], again[0]);
    EXPECT_FALSE(first[0] == first[1]);
    EXPECT_EQ(first[1], WindowElement(ax.element(a)));
}

} // namespace
