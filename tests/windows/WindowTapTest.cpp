/*
 * Drives a started Center with simulated mouse and key events and checks both sides of each one:
 * whether it got through, and what became of the applications and their windows. The fixture first
 * builds the scene, with two running applications, their Dock icons and one TextEdit window, then
 * stores the settings and starts the Center. The tests inject events and move the simulated clock
 * on where a result comes later.
 */
#include "app/Center.h"
#include "app/Pref.h"
#include "input/InputRouter.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/sim/WindowScenes.h"
#include "support/QtPrinters.h"
#include "windows/WindowGuards.h"
#include "windows/WindowKeys.h"

#include <gtest/gtest.h>

namespace {

using Type = plat::EventType;
namespace Flag = plat::EventFlag;

// The running app's own event tap: what the user does on the simulated Mac reaches the window
// module through Center's router, and what the module swallows never reaches the system.
class WindowTapTest : public ::testing::Test {
public:
    WindowTapTest()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        sim.workspace().install("com.apple.Safari", "Safari");
        sim.workspace().install("com.apple.TextEdit", "TextEdit");
        safari = sim.workspace().launch("com.apple.Safari", "Safari");
        textEdit = sim.workspace().launch("com.apple.TextEdit", "TextEdit");
        dock = plat::scene::dock({safari, textEdit});
        plat::SimWindows::Description description;
        // The drag test computes its expected frame from this origin and size, so a change here
        // has to be made there too.
        description.frame = {100, 100, 800, 600};
        window = sim.windows().open(textEdit, description);
        sim.workspace().bringToFront(textEdit);
        // The Center member is already constructed when this body runs, but not started; the
        // settings are in place before start() so that the routes are there from the first event.
        Pref::set(WindowKeys::dockMiddle, "Hide");
        Pref::set(WindowKeys::protect, "Double tap");
        Pref::set(WindowKeys::appsQuitLast, true);
        Pref::set(WindowKeys::drag, "⌃⌘");
        center.start();
        plat::Clock::advance(1);
    }
    ~WindowTapTest() override { center.stop(); }

    // True when the event reached the system.
    bool inject(Type type, const QPointF& at, plat::EventFlags flags = 0, int button = 0, std::uint16_t key = 0)
    {
        plat::Event event;
        event.type = type;
        event.location = at;
        event.flags = flags;
        event.buttonNumber = button;
        event.keyCode = key;
        return sim.events().inject(event);
    }

    // A point 10 right of and 10 below the element's top left corner, not its true middle; it is
    // enough to hit a Dock icon.
    QPointF centre(plat::SimAX::NodeId node) const
    {
        return sim.ax().attribute(node, "AXPosition").toPointF() + QPointF(10, 10);
    }

    plat::Sim& sim = plat::Sim::instance();
    plat::RunningApp safari, textEdit;
    plat::scene::Dock dock;
    plat::SimAX::NodeId window = 0;
    Center center;
};

TEST_F(WindowTapTest, AMiddleClickOnADockIconIsTakenWithItsUp)
{
    EXPECT_FALSE(inject(Type::otherMouseDown, centre(dock.items[0]), 0, 2));
    EXPECT_FALSE(inject(Type::otherMouseUp, centre(dock.items[0]), 0, 2));
    // The down that was taken accounts for one up only. A second up has no taken down before it
    // and must pass, or other applications would miss a release that is theirs.
    EXPECT_TRUE(inject(Type::otherMouseUp, centre(dock.items[0]), 0, 2));
    // Hiding is checked only after the clock has moved; the click itself just has to be swallowed.
    plat::Clock::advance(1);
    EXPECT_TRUE(safari.isHidden());
}

TEST_F(WindowTapTest, ADoubleTappedCommandWClosesTheLastWindowAndQuitsTheApp)
{
    EXPECT_FALSE(inject(Type::keyDown, {}, Flag::command, 0, WindowGuards::closeKey));
    EXPECT_FALSE(inject(Type::keyUp, {}, Flag::command, 0, WindowGuards::closeKey));
    EXPECT_TRUE(sim.windows().isOpen(window)) << "one press is held back";
    // Short enough for the next press to count as the second tap of the pair.
    plat::Clock::advance(0.3);
    EXPECT_FALSE(inject(Type::keyDown, {}, Flag::command, 0, WindowGuards::closeKey));
    EXPECT_FALSE(sim.windows().isOpen(window)) << "the second press lets a ⌘W through";
    // The window is closed at once, but quitting the application after its last window is checked
    // only after this further second.
    plat::Clock::advance(1);
    EXPECT_TRUE(textEdit.isTerminated());
}

TEST_F(WindowTapTest, HeldModifiersDragTheWindowAndEveryMovePasses)
{
    // The first move with the modifiers held only gives the drag its starting point. The second is
    // 25 right and 10 down from it, so the origin goes from (100, 100) to (125, 110) and the size
    // stays.
    EXPECT_TRUE(inject(Type::mouseMoved, {400, 400}, Flag::control | Flag::command));
    EXPECT_TRUE(inject(Type::mouseMoved, {425, 410}, Flag::control | Flag::command));
    EXPECT_EQ(sim.windows().frame(window), QRectF(125, 110, 800, 600));
}

TEST_F(WindowTapTest, RoutesFollowTheSettings)
{
    // Tests the router's event mask for the bit of one event type, so it shows what the tap asks
    // for without injecting anything.
    const auto routed = [&](Type type) { return (center.router().mask() & plat::EventTap::maskBit(type)) != 0; };
    EXPECT_TRUE(routed(Type::mouseMoved));
    Pref::set(WindowKeys::drag, "Off");
    // Lets work that is already due run without any time passing, so the router has taken up the
    // new setting.
    plat::Clock::advance(0);
    EXPECT_FALSE(routed(Type::mouseMoved));
    // The Dock's middle click setting is still on, so turning the drag off must remove only the
    // route that the drag needed.
    EXPECT_TRUE(routed(Type::otherMouseDown));
}

} // namespace
