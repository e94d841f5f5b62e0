/*
 * Drives the simulated windows of one application through the accessibility interface and checks
 * what a client reads back afterwards. The fixture grants the accessibility permission, launches
 * an editor and brings it to the front, and the tests then open windows that belong to it. Changes
 * go in as attribute writes, button presses, injected key events or a quit request; results are
 * read from the accessibility elements or straight from the simulator. The simulator is one shared
 * instance, so both routes see the same windows. Accessibility positions count down from the top
 * left of the main display, while screen frames count up and have to be flipped before the two are
 * compared.
 */
#include "platform/AXElement.h"
#include "platform/Clock.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "platform/sim/WindowScenes.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using plat::AXElement;
using plat::SimAX;
using plat::SimWindows;

class SimWindowsTest : public ::testing::Test {
protected:
    // Runs after the member initializers, so the references below are already bound here. The
    // editor has to be in front because the keyboard test posts its events without naming an
    // application.
    SimWindowsTest()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        editor = sim.workspace().launch("com.example.TextEdit", "TextEdit");
        sim.workspace().bringToFront(editor);
    }

    // Opens a window of the editor. Tests that don't care about geometry use the default frame;
    // those that check a restored frame pass their own.
    SimAX::NodeId open(const QString& title, QRectF frame = {200, 200, 600, 400})
    {
        SimWindows::Description description;
        description.title = title;
        description.frame = frame;
        return windows.open(editor, description);
    }

    AXElement app() const { return plat::AX::application(editor.pid()); }

    // A failed read comes back as an empty list, so a comparison with the expected windows fails
    // instead of throwing on an empty optional.
    std::vector<AXElement> listed() const { return app().elements("AXWindows").value_or(std::vector<AXElement>()); }

    // Presses a title bar button as an accessibility client would and hands back the error code.
    // Tests that look only at the effect drop it.
    int press(SimAX::NodeId window, SimWindows::Button which)
    {
        return ax.element(windows.button(window, which)).perform("AXPress");
    }

    // The height kept free at the top of a display is the larger of the two values: a bar of 24
    // with a safe area of 32 gives 32.
    static double menuBar(const plat::Screen& screen) { return std::max(screen.menuBarHeight, screen.safeAreaTop); }

    // Has to stay the first member: the two references below are initialized from it, in order of
    // declaration.
    plat::Sim& sim = plat::Sim::instance();
    SimAX& ax = sim.ax();
    SimWindows& windows = sim.windows();
    plat::RunningApp editor;
};

TEST_F(SimWindowsTest, TheApplicationListsItsWindowsFrontFirstAndFocusesTheFrontOne)
{
    const SimAX::NodeId first = open("First");
    const SimAX::NodeId second = open("Second");
    EXPECT_EQ(listed(), std::vector<AXElement>({ax.element(second), ax.element(first)}));
    EXPECT_EQ(app().element("AXFocusedWindow"), ax.element(second));
    EXPECT_EQ(app().element("AXMainWindow"), ax.element(second));
    EXPECT_EQ(ax.element(second).boolean("AXMain"), true);
    EXPECT_EQ(ax.element(first).boolean("AXMain"), false);

    // Making a window main raises it.
    ASSERT_EQ(ax.element(first).set("AXMain", true), plat::AX::success);
    EXPECT_EQ(listed().front(), ax.element(first));
    EXPECT_EQ(app().element("AXFocusedWindow"), ax.element(first));
}

TEST_F(SimWindowsTest, TitleBarButtonsCloseMinimizeAndEnterFullScreen)
{
    const SimAX::NodeId first = open("First");
    const SimAX::NodeId second = open("Second", {300, 300, 500, 300});
    const AXElement close = ax.element(windows.button(second, SimWindows::Button::close));
    EXPECT_EQ(close.string("AXSubrole"), "AXCloseButton");
    EXPECT_EQ(close.element("AXWindow"), ax.element(second));
    EXPECT_EQ(close.boolean("AXEnabled"), true);
    EXPECT_EQ(ax.element(second).element("AXCloseButton"), close);

    // Green: the whole screen, and back.
    EXPECT_EQ(press(second, SimWindows::Button::green), plat::AX::success);
    EXPECT_EQ(ax.element(second).boolean("AXFullScreen"), true);
    EXPECT_EQ(ax.element(second).point("AXPosition"), QPointF(0, 0));
    EXPECT_EQ(ax.element(second).size("AXSize"), plat::Screens::shared().main().frame.size());
    // A full-screen window ignores moves.
    EXPECT_EQ(ax.element(second).set("AXPosition", QPointF(40, 500)), plat::AX::success);
    EXPECT_EQ(ax.element(second).point("AXPosition"), QPointF(0, 0));
    // The second press brings back the frame from before full screen. The move tried in between
    // was answered with success but left no trace in it.
    press(second, SimWindows::Button::green);
    EXPECT_EQ(windows.frame(second), QRectF(300, 300, 500, 300));

    // Yellow: off screen, and the focus goes to the next window.
    press(second, SimWindows::Button::minimize);
    EXPECT_EQ(ax.element(second).boolean("AXMinimized"), true);
    EXPECT_EQ(app().element("AXFocusedWindow"), ax.element(first));
    EXPECT_EQ(listed().size(), 2u) << "minimized windows stay in the list";

    // Red: the window is gone, and with the last one nothing is focused.
    const AXElement gone = ax.element(first);
    press(first, SimWindows::Button::close);
    EXPECT_FALSE(windows.isOpen(first));
    EXPECT_EQ(listed(), std::vector<AXElement>({ax.element(second)}));
    int error = 0;
    // The window that is left is minimized, so it can't take the focus. The application itself
    // still answers, which is why the error is "no value" and not "invalid element".
    EXPECT_FALSE(app().element("AXFocusedWindow", &error));
    EXPECT_EQ(error, plat::AX::noValue);
    // This handle was fetched while the window was open. Reading through it now gives no title and
    // reports that the element itself is gone.
    EXPECT_EQ(gone.string("AXTitle", &error), std::nullopt);
    EXPECT_EQ(error, plat::AX::invalidElement);
}

TEST_F(SimWindowsTest, TheZoomButtonFillsTheVisibleFrameAndRestores)
{
    SimWindows::Description description;
    description.frame = {100, 100, 400, 300};
    description.green = SimWindows::Green::zoom;
    const SimAX::NodeId window = windows.open(editor, description);
    EXPECT_EQ(ax.element(windows.button(window, SimWindows::Button::green)).string("AXSubrole"), "AXZoomButton");
    // Starts as true so that the false expected below can only have been written by the call.
    bool settable = true;
    ASSERT_EQ(ax.element(window).isSettable("AXFullScreen", settable), plat::AX::success);
    EXPECT_FALSE(settable);
    press(window, SimWindows::Button::green);
    EXPECT_EQ(windows.frame(window), plat::Screens::flipped(plat::Screens::shared().main().visibleFrame));
    press(window, SimWindows::Button::green);
    EXPECT_EQ(windows.frame(window), QRectF(100, 100, 400, 300));
}

TEST_F(SimWindowsTest, DisabledButtonsAndUnsettableAttributesAreRefused)
{
    SimWindows::Description description;
    description.closable = false;
    description.movable = false;
    description.minimizable = false;
    const SimAX::NodeId window = windows.open(editor, description);
    EXPECT_EQ(ax.element(windows.button(window, SimWindows::Button::close)).boolean("AXEnabled"), false);
    press(window, SimWindows::Button::close);
    EXPECT_TRUE(windows.isOpen(window));
    EXPECT_EQ(ax.element(window).set("AXPosition", QPointF(0, 300)), plat::AX::attributeUnsupported);
    EXPECT_EQ(ax.element(window).set("AXMinimized", true), plat::AX::attributeUnsupported);
    // A value of the wrong type is told apart from an attribute that can't be set: size was not
    // switched off in the description, so the complaint is about the string.
    EXPECT_EQ(ax.element(window).set("AXSize", QStringLiteral("big")), plat::AX::illegalArgument);
    EXPECT_FALSE(windows.isMinimized(window));
}

TEST_F(SimWindowsTest, TheTitleBarStaysBelowTheMenuBarOfEachDisplay)
{
    const plat::Screen main = plat::Screens::shared().main();
    // A display to the right of the main one, its top 100 points higher.
    const QRectF frame(main.frame.width(), main.frame.height() + 100 - 1080, 1920, 1080);
    const plat::Screen second = plat::scene::secondDisplay(frame);
    ASSERT_EQ(plat::Screens::shared().screens().size(), 2u);
    const QRectF secondTopLeft = plat::Screens::flipped(second.frame);
    // With the main display H points high, the second one's frame starts at H + 100 - 1080 and
    // ends 1080 higher, at H + 100. Flipped, its top is H - (H + 100) = -100.
    ASSERT_DOUBLE_EQ(secondTopLeft.top(), -100);

    const SimAX::NodeId window = open("Letter");
    const AXElement element = ax.element(window);
    element.set("AXPosition", QPointF(100, -50));
    EXPECT_EQ(element.point("AXPosition"), QPointF(100, menuBar(main)));
    // The second display starts at -100, so -90 lies 10 points below its top and under its menu
    // bar, and the window is pushed down. The next position, -50, is clear of that bar and kept,
    // though on the main display the same height was corrected.
    element.set("AXPosition", QPointF(1700, -90));
    EXPECT_EQ(element.point("AXPosition"), QPointF(1700, -100 + menuBar(second)));
    element.set("AXPosition", QPointF(1700, -50));
    EXPECT_EQ(element.point("AXPosition"), QPointF(1700, -50));
    element.set("AXPosition", QPointF(1700, -400)); // above every screen: below the bar of the one beneath
    EXPECT_EQ(element.point("AXPosition"), QPointF(1700, -100 + menuBar(second)));
    element.set("AXPosition", QPointF(1700, 500));
    EXPECT_EQ(element.point("AXPosition"), QPointF(1700, 500));
    element.set("AXPosition", QPointF(-900, 40)); // off every screen sideways: left alone
    EXPECT_EQ(element.point("AXPosition"), QPointF(-900, 40));
}

TEST_F(SimWindowsTest, KeysThatReachTheFrontApplicationCloseMinimizeAndQuit)
{
    // Sends a key press without a release, through the same event stream as the user's input. The
    // commands act on the press alone.
    const auto post = [](std::uint16_t code, plat::EventFlags flags) {
        plat::Event event;
        event.type = plat::EventType::keyDown;
        event.keyCode = code;
        event.flags = flags;
        plat::Sim::instance().events().inject(event);
    };
    const SimAX::NodeId first = open("First");
    const SimAX::NodeId second = open("Second");
    post(13, plat::EventFlag::command | plat::EventFlag::alternate); // ⌥⌘W is another command
    EXPECT_TRUE(windows.isOpen(second));
    post(13, plat::EventFlag::command);
    EXPECT_FALSE(windows.isOpen(second));
    // With the second window closed, the first is the front one and so the target of this command.
    post(46, plat::EventFlag::command);
    EXPECT_TRUE(windows.isMinimized(first));
    // Quitting by key takes effect at once, with no step of the clock, unlike the request in the
    // next test.
    post(12, plat::EventFlag::command);
    EXPECT_TRUE(editor.isTerminated());
}

TEST_F(SimWindowsTest, AQuitRequestLandsAMomentLater)
{
    editor.terminate();
    EXPECT_FALSE(editor.isTerminated());
    // The request only lands once the clock has moved by the request delay, so code that checks
    // right after terminate() still sees a running application. The journal's last entry records
    // what was asked and of which process.
    plat::Clock::advance(plat::SimWorkspace::requestDelay);
    EXPECT_TRUE(editor.isTerminated());
    ASSERT_FALSE(sim.workspace().journal().empty());
    EXPECT_EQ(sim.workspace().journal().back().kind, plat::SimWorkspace::Request::Kind::terminate);
    EXPECT_EQ(sim.workspace().journal().back().pid, editor.pid());
}

} // namespace
