/*
 * Presses the title-bar buttons of simulated windows through the module's trafficLight and checks
 * two things: whether the press was consumed, and what it led to. The table test sets the
 * preferences, arranges the window, presses, passes an unconsumed close on to the window and lets
 * a second go by. It then gathers the visible effects into a bit mask and compares that with the
 * row. Two further tests cover the moment at which a fill happens and the elements the module
 * leaves alone.
 */
#include "WindowModuleFixture.h"

#include "platform/Screens.h"
#include "windows/WindowEffectsView.h"

#include <QApplication>

#include <ostream>
#include <string>

namespace {

using namespace windowtest;
using Kind = plat::SimWorkspace::Request::Kind;
using Press = WindowModule::Press;

// Burst windows are found among the top-level widgets by object name. Hidden ones do not count, so
// a finished burst that still exists is left out.
int poofsShown()
{
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += widget->objectName() == WindowPoofView::objectNameText && widget->isVisible() ? 1 : 0;
    return shown;
}

// What a press on a title-bar button of TextEdit's front window led to.
enum Effect : unsigned {
    // The values are separate bits, so one press can report several effects, and `none` adds
    // nothing when a check below fails.
    none = 0,
    filled = 1 << 0,
    fullScreen = 1 << 1,
    hidden = 1 << 2,
    minimized = 1 << 3,
    beep = 1 << 4,
    poof = 1 << 5,
    quitsAfterClose = 1 << 6, // the last-window rule was armed
};

// The defaults describe a plain press that the module lets through without any effect.
struct ButtonCase {
    std::string name;
    QVariantMap settings;
    SimWindows::Button button;
    Press press = Press::plain;
    // True when the module keeps the click, so that the button itself does not get it.
    bool consumed = false;
    unsigned effects = none;
    // Arrangement beyond the settings: a full-screen window, a zoom button, one window only…
    std::function<void(WindowModuleFixture&)> arrange = {};
};

// Prints the row's name; without it GoogleTest would dump the bytes of a struct that holds strings
// and a function.
void PrintTo(const ButtonCase& row, std::ostream* out)
{
    *out << row.name;
}

class WindowButtonsTest : public WindowModuleFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(WindowButtonsTest, FollowTheTable)
{
    const ButtonCase& row = GetParam();
    set(row.settings);
    if (row.arrange)
        row.arrange(*this);
    // Taken after the arrangement, which may have opened another front window or entered full
    // screen; neither may count as an effect of the press.
    const QRectF before = sim.windows().frame(front);
    const bool wasFullScreen = sim.windows().isFullScreen(front);

    EXPECT_EQ(module.trafficLight(element(sim.windows().button(front, row.button)), row.press), row.consumed);
    // Counted before the clock moves, so the result does not depend on how long a burst stays on
    // screen.
    const int poofs = poofsShown();
    // The click the module passed on reaches the button, as it would on a Mac.
    if (!row.consumed && row.button == SimWindows::Button::close)
        sim.windows().close(front);
    // Long enough for a fill put off to the next turn, a hide request and the wait of the
    // last-window rule.
    plat::Clock::advance(1);

    unsigned seen = none;
    // A closed window has no frame or state to compare.
    if (sim.windows().isOpen(front)) {
        // Full screen changes the frame too, so a new frame counts as a fill only outside it.
        seen |= sim.windows().frame(front) != before && !sim.windows().isFullScreen(front) ? filled : none;
        seen |= sim.windows().isFullScreen(front) && !wasFullScreen ? fullScreen : none;
        seen |= sim.windows().isMinimized(front) ? minimized : none;
    }
    seen |= textEdit.isHidden() ? hidden : none;
    seen |= beeps() > 0 ? beep : none;
    seen |= poofs > 0 ? poof : none;
    seen |= textEdit.isTerminated() ? quitsAfterClose : none;
    // The whole mask is compared, so an effect the row does not list fails as well.
    EXPECT_EQ(seen, row.effects);
}

// Leaves the front window as TextEdit's only one, as the hide-on-last and quit rows need.
const auto oneWindow = [](WindowModuleFixture& f) { f.sim.windows().close(f.back); };
const auto inFullScreen = [](WindowModuleFixture& f) { f.sim.windows().setFullScreen(f.front, true); };
// Opens a new window and points the fixture's `front` at it, since the test takes the button from
// there.
const auto zoomButton = [](WindowModuleFixture& f) {
    SimWindows::Description description;
    description.title = "Zoomable";
    description.green = SimWindows::Green::zoom;
    description.frame = {100, 100, 800, 600};
    f.front = f.sim.windows().open(f.textEdit, description);
};
// Replaces `front` in the same way, with a window that cannot be moved and so cannot be filled.
const auto unmovable = [](WindowModuleFixture& f) {
    SimWindows::Description description;
    description.title = "Fixed";
    description.movable = false;
    description.frame = {100, 100, 800, 600};
    f.front = f.sim.windows().open(f.textEdit, description);
};
// The button answers that it is disabled, and the press then passes.
const auto disabled = [](WindowModuleFixture& f) {
    f.sim.ax().setAttribute(f.sim.windows().button(f.front, SimWindows::Button::minimize), "AXEnabled", false);
};
// Here the question itself fails. That is not taken as a no, so the yellow rule still applies.
const auto unreadableEnabled = [](WindowModuleFixture& f) {
    f.sim.ax().failReads(f.sim.windows().button(f.front, SimWindows::Button::minimize), "AXEnabled",
                         plat::AX::cannotComplete);
};

using B = SimWindows::Button;

// Option swaps the replaced action for another one: green enters full screen and yellow minimizes.
// On red it skips everything, so the last row closes the only window without beep, burst or quit.
// "window.redApps" limits the red rule to the listed apps: "Mail, Safari" leaves TextEdit alone,
// while "Mail, textedit" matches it despite the case.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowButtonsTest,
    ::testing::Values(
        ButtonCase{"GreenOffPasses", {}, B::green},
        ButtonCase{"GreenFills", {{"window.green", true}}, B::green, Press::plain, true, filled},
        ButtonCase{"ZoomButtonFillsToo", {{"window.green", true}}, B::green, Press::plain, true, filled, zoomButton},
        ButtonCase{
            "GreenWithOptionEntersFullScreen", {{"window.green", true}}, B::green, Press::option, true, fullScreen},
        ButtonCase{
            "GreenInFullScreenPasses", {{"window.green", true}}, B::green, Press::plain, false, none, inFullScreen},
        ButtonCase{"GreenWithOptionInFullScreenPasses",
                   {{"window.green", true}},
                   B::green,
                   Press::option,
                   false,
                   none,
                   inFullScreen},
        ButtonCase{
            "GreenOfAnUnmovableWindowPasses", {{"window.green", true}}, B::green, Press::plain, false, none, unmovable},
        ButtonCase{"YellowOffPasses", {}, B::minimize},
        ButtonCase{"YellowHidesTheApp", {{"window.yellow", true}}, B::minimize, Press::plain, true, hidden},
        ButtonCase{"YellowWithOptionMinimizes", {{"window.yellow", true}}, B::minimize, Press::option, true, minimized},
        ButtonCase{"DisabledButtonPasses", {{"window.yellow", true}}, B::minimize, Press::plain, false, none, disabled},
        ButtonCase{"UnreadableEnabledCountsAsEnabled",
                   {{"window.yellow", true}},
                   B::minimize,
                   Press::plain,
                   true,
                   hidden,
                   unreadableEnabled},
        ButtonCase{"RedOffCloses", {{"window.poof", true}}, B::close, Press::plain, false, poof},
        ButtonCase{"RedBlockCloseBeeps", {{"window.red", "Block close"}}, B::close, Press::plain, true, beep},
        ButtonCase{"RedBlockCloseForAnotherAppCloses",
                   {{"window.red", "Block close"}, {"window.redApps", "Mail, Safari"}},
                   B::close},
        ButtonCase{"RedBlockCloseForThisAppBeeps",
                   {{"window.red", "Block close"}, {"window.redApps", "Mail, textedit"}},
                   B::close,
                   Press::plain,
                   true,
                   beep},
        ButtonCase{"RedHideOnLastHidesTheOnlyWindowsApp",
                   {{"window.red", "Hide on last"}},
                   B::close,
                   Press::plain,
                   true,
                   hidden,
                   oneWindow},
        ButtonCase{"RedHideOnLastWithTwoWindowsCloses", {{"window.red", "Hide on last"}}, B::close},
        ButtonCase{"RedClosesTheLastWindowAndQuits",
                   {{"apps.quitLast", true}, {"window.poof", true}},
                   B::close,
                   Press::plain,
                   false,
                   poof | quitsAfterClose,
                   oneWindow},
        ButtonCase{"RedWithOptionBypassesRuleAndBurst",
                   {{"window.red", "Block close"}, {"apps.quitLast", true}, {"window.poof", true}},
                   B::close,
                   Press::option,
                   false,
                   none,
                   oneWindow}),
    [](const auto& info) { return info.param.name; });

TEST_F(WindowButtonsTest, GreenFillsOnTheNextTurnAndAgainRestores)
{
    Pref::set(WindowKeys::green, true);
    const WindowElement green = element(sim.windows().button(front, SimWindows::Button::green));
    // The press is consumed at once, but the fill is only queued.
    ASSERT_TRUE(module.trafficLight(green, Press::plain));
    EXPECT_EQ(sim.windows().frame(front), QRectF(100, 100, 800, 600)) << "nothing inside the tap callback";
    // Advancing by zero runs the work that is already due without letting time pass.
    plat::Clock::advance(0);
    EXPECT_EQ(sim.windows().frame(front), plat::Screens::flipped(plat::Screens::shared().main().visibleFrame));
    // The second press finds the window still filled and puts the old frame back, again one turn
    // later.
    ASSERT_TRUE(module.trafficLight(element(sim.windows().button(front, SimWindows::Button::green)), Press::plain));
    plat::Clock::advance(0);
    EXPECT_EQ(sim.windows().frame(front), QRectF(100, 100, 800, 600));
}

TEST_F(WindowButtonsTest, ButtonsOfThisAppOrAnAccessoryAreLeftAlone)
{
    Pref::set(WindowKeys::yellow, true);
    // With the yellow rule on, a regular app would be hidden by this press; an accessory's button
    // is passed through.
    const plat::RunningApp agent =
        sim.workspace().launch("com.example.Agent", "Agent", plat::ActivationPolicy::accessory);
    const NodeId panel = open(agent, "Panel", {300, 300, 300, 200});
    EXPECT_FALSE(module.trafficLight(element(sim.windows().button(panel, SimWindows::Button::minimize)), Press::plain));
    EXPECT_FALSE(module.trafficLight(element(front), Press::plain)) << "a window is no button";
    // A hide request would need time to show, so the clock moves before both apps are checked.
    plat::Clock::advance(1);
    EXPECT_FALSE(agent.isHidden());
    EXPECT_FALSE(textEdit.isHidden());
}

} // namespace
