// Delete as Back and Forward in Safari, end to end: the key goes through the event tap to the
// capture module, and Safari sees ⌘[ or ⌘], or the Delete itself.

#include "capture/CaptureModule.h"

#include "app/Pref.h"
#include "capture/CaptureKeys.h"
#include "input/InputRouter.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace Flag = plat::EventFlag;

// Key code 51 is Delete in these tests. With the defaults this is a fresh press without modifiers,
// while repeat marks the event as one that a held key sends.
plat::Event deletePress(plat::EventFlags flags = 0, bool repeat = false)
{
    plat::Event event;
    event.type = plat::EventType::keyDown;
    event.keyCode = 51;
    event.flags = flags;
    event.autorepeat = repeat;
    return event;
}

// Safari in front showing a page, the switch on, the module behind the app's router.
class SafariDelete : public ::testing::Test {
protected:
    // The permission, the front app and the switch are all in place before router.update() runs,
    // so whatever it looks at is already settled when a test starts.
    SafariDelete()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        sim.safari().start();
        sim.workspace().bringToFront(sim.safari().app());
        Pref::set(CaptureKeys::appleSafari, true);
        router.modules = {&module};
        router.update();
    }

    // The press reached Safari (was not swallowed).
    bool press(const plat::Event& event) { return sim.events().inject(event); }

    // The simulator is one shared instance, held by reference, while the module and the router are
    // made anew for each test. The router keeps a pointer to the module, so the module is declared
    // first and therefore destroyed last.
    plat::Sim& sim = plat::Sim::instance();
    CaptureModule module;
    InputRouter router;
};

struct DeleteCase {
    const char* name;
    plat::EventFlags flags;
    // Arranges anything else: another front app, another focus.
    std::function<void(plat::Sim&)> arrange;
    // True means only that the press was not swallowed. With another app in front it is true as
    // well, although Safari does nothing with the key.
    bool reachesSafari;
    QStringList navigation;
};

void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

// SafariDelete is a plain fixture, so the parameter comes in through WithParamInterface. The
// TEST_F tests below can then share the same setup without a parameter.
class SafariDeleteCases : public SafariDelete, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(SafariDeleteCases, NavigatesOrPassesTheKey)
{
    // This runs after the constructor, so the switchOff case changes the setting when
    // router.update() has already been called. The key must then pass without the test calling
    // update() again.
    GetParam().arrange(sim);
    EXPECT_EQ(press(deletePress(GetParam().flags)), GetParam().reachesSafari);
    EXPECT_EQ(sim.safari().journal(), GetParam().navigation);
}

const auto nothing = [](plat::Sim&) {};

// Shift alone turns back into forward, but Shift with Option passes the key on, so one extra
// modifier is enough to leave it alone. Caps Lock does not count as a modifier. When Safari
// answers too slowly, the key passes rather than being lost.
INSTANTIATE_TEST_SUITE_P(
    Presses, SafariDeleteCases,
    ::testing::Values(
        DeleteCase{"back", 0, nothing, false, {"back"}},
        DeleteCase{"forwardWithShift", Flag::shift, nothing, false, {"forward"}},
        DeleteCase{"capsLockIsNoShift", Flag::alphaShift, nothing, false, {"back"}},
        DeleteCase{"command", Flag::command, nothing, true, {}},
        DeleteCase{"option", Flag::alternate, nothing, true, {}},
        DeleteCase{"control", Flag::control, nothing, true, {}}, DeleteCase{"fn", Flag::secondaryFn, nothing, true, {}},
        DeleteCase{"shiftOption", Flag::shift | Flag::alternate, nothing, true, {}},
        DeleteCase{"addressField", 0, [](plat::Sim& s) { s.safari().focus(s.safari().addressField()); }, true, {}},
        DeleteCase{"editableRegion", 0, [](plat::Sim& s) { s.safari().focus(s.safari().editableGroup()); }, true, {}},
        DeleteCase{
            "anotherAppInFront",
            0,
            [](plat::Sim& s) { s.workspace().bringToFront(s.workspace().launch("com.apple.TextEdit", "TextEdit")); },
            true,
            {}},
        DeleteCase{
            "safariTooSlowToSay", 0, [](plat::Sim& s) { s.ax().setLatency(s.safari().app().pid(), 1); }, true, {}},
        DeleteCase{
            "switchOff", 0, [](plat::Sim&) { Pref::defaults().set(CaptureKeys::appleSafari, false); }, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafariDelete, HoldingDeleteGoesBackOnceAndNoRepeatReachesThePage)
{
    EXPECT_FALSE(press(deletePress()));
    // The repeats are swallowed like the first press but cause nothing further: six presses leave
    // one journal entry and two posted events.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(press(deletePress(0, true)));
    EXPECT_EQ(sim.safari().journal(), QStringList{"back"});
    EXPECT_EQ(sim.events().posted().size(), 2u) << "one ⌘[ down and up, nothing for the repeats";
}

TEST_F(SafariDelete, OtherKeysPassUntouched)
{
    plat::Event key = deletePress();
    key.keyCode = 117; // forward delete
    EXPECT_TRUE(press(key));
    // The key code goes back to 51 so that the event type is the only difference from a press that
    // would navigate.
    key.keyCode = 51;
    key.type = plat::EventType::keyUp;
    EXPECT_TRUE(press(key));
    EXPECT_TRUE(sim.safari().journal().isEmpty());
    EXPECT_TRUE(sim.events().posted().empty());
}

} // namespace
