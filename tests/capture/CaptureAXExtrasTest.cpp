// Menu-bar extras opened by pressing them, and System Settings switches flipped by their labels.

#include "capture/CaptureAX.h"

#include "capture/CaptureSystem.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"

#include <gtest/gtest.h>

namespace {

using plat::SimAX;
using Switch = plat::SimSystemSettings::Switch;
namespace scene = plat::scene;

// First half of the alert for an extra that can't be pressed; alerts() joins both halves with a
// bar, so the tests compare "unavailable|enableText" as one string.
const QString unavailable = QStringLiteral("Menu item unavailable");
const QString enableText =
    QStringLiteral("Enable the menu item in System Settings → Menu Bar and check Accessibility permission.");

// Base for the menu-bar tests and, through Switches, for the settings tests. The simulator is one
// shared instance, while the record of presses belongs to the test. The handlers made by extra()
// hold the fixture's own pointer, so they may run only while the test lives.
struct Extras : testing::Test {
    plat::Sim& sim = plat::Sim::instance();
    QStringList pressed;

    void SetUp() override { sim.privacy().grant(plat::SimPrivacy::Service::accessibility); }
    // An extra whose press is recorded under `name`.
    scene::MenuExtra extra(const QString& identifier, const QString& description, const QString& name)
    {
        return {
            identifier, description, {}, QStringLiteral("AXMenuBarItem"), 32, [this, name] { pressed.append(name); }};
    }
    // Gives each alert shown so far in order, title and explanation joined by a bar. Nothing is
    // reset between calls, so a second check in one test also sees the earlier alerts.
    QStringList alerts() const
    {
        QStringList shown;
        for (const auto& alert : sim.dialogs().shown())
            shown.append(alert.alert.messageText + QLatin1Char('|') + alert.alert.informativeText);
        return shown;
    }
};

TEST_F(Extras, OnlyLettersAreComparedSoAnIdentifierBetweenDotsMatches)
{
    // Each extra can be found by one field alone: weather has an identifier but no description,
    // Now Playing the reverse. The clock stands first and must be passed over by both commands.
    scene::menuExtras(
        QStringLiteral("com.apple.controlcenter"), QStringLiteral("Control Center"),
        {extra(QStringLiteral("com.apple.menuextra.clock"), QStringLiteral("Clock"), QStringLiteral("clock")),
         extra(QStringLiteral("com.apple.weather.menu"), {}, QStringLiteral("weather")),
         extra({}, QStringLiteral("Now Playing"), QStringLiteral("now"))});
    CaptureAX::menu(QStringLiteral("menuBar.weather"));
    CaptureAX::menu(QStringLiteral("menuBar.now"));
    EXPECT_EQ(pressed, QStringList({QStringLiteral("weather"), QStringLiteral("now")}));
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(Extras, ControlCenterIsSearchedFirstAndAFailedPressGoesOn)
{
    // The three applications are set up in the reverse of the expected search order, so a search
    // that merely followed the order of creation would press "own" first.
    const auto own = scene::menuExtras(QStringLiteral("com.apple.Passwords"), QStringLiteral("Passwords"),
                                       {extra(QStringLiteral("passwords"), {}, QStringLiteral("own"))});
    const auto server =
        scene::menuExtras(QStringLiteral("com.apple.systemuiserver"), QStringLiteral("SystemUIServer"),
                          {extra(QStringLiteral("com.apple.Passwords.extra"), {}, QStringLiteral("server"))});
    // Both items match "passwords": the second only once the space and the digit of "Pass words 2"
    // are dropped.
    const auto center = scene::menuExtras(QStringLiteral("com.apple.controlcenter"), QStringLiteral("Control Center"),
                                          {extra({}, QStringLiteral("Passwords"), QStringLiteral("broken")),
                                           extra({}, QStringLiteral("Pass words 2"), QStringLiteral("center"))});
    // With the first match failing, the search must move on to the next item of the same
    // application, so "center" is recorded and "broken" is not.
    sim.ax().failAction(center.items[0], plat::AX::Action::press, plat::AX::cannotComplete);
    CaptureAX::menu(QStringLiteral("menuBar.passwords"));
    EXPECT_EQ(pressed, QStringList({QStringLiteral("center")}));
    // Now neither Control Center item can be pressed, so the search leaves that application and
    // reaches SystemUIServer. The Passwords application's own extra matches too but is not needed.
    sim.ax().failAction(center.items[1], plat::AX::Action::press, plat::AX::cannotComplete);
    CaptureAX::menu(QStringLiteral("menuBar.passwords"));
    // The record is cumulative: "center" is left from the first call, and only "server" was added
    // by the second.
    EXPECT_EQ(pressed, QStringList({QStringLiteral("center"), QStringLiteral("server")}));
}

TEST_F(Extras, HiddenWeatherOpensTheApplicationButHiddenNowPlayingIsReported)
{
    scene::controlCenter();
    const QString weather = sim.workspace().install(QStringLiteral("com.apple.weather"), QStringLiteral("Weather"));
    CaptureAX::menu(QStringLiteral("menuBar.weather"));
    EXPECT_TRUE(alerts().isEmpty());
    // The application is looked for after a second of virtual time, not directly after the call,
    // so the launch may finish on the clock.
    plat::Clock::advance(1);
    EXPECT_TRUE(plat::Workspace::shared().running(QStringLiteral("com.apple.weather")).has_value());
    // Now Playing is installed as well, so a missing application can't be the reason for the
    // alert: the fallback to opening an application does not extend to this extra.
    sim.workspace().install(QStringLiteral("com.apple.nowplaying"), QStringLiteral("Now Playing"));
    CaptureAX::menu(QStringLiteral("menuBar.now"));
    CaptureAX::menu(QStringLiteral("menuBar.passwords"));
    // Two equal entries, one for Now Playing and one for Passwords; the weather call before them
    // added none.
    EXPECT_EQ(alerts(), QStringList(2, unavailable + QLatin1Char('|') + enableText));
    EXPECT_FALSE(weather.isEmpty());
}

// Runs the settings commands on the virtual clock. Accessibility is granted by the inherited
// SetUp, and alerts() serves here too.
struct Switches : Extras {
    // Runs a command and then moves the clock a second past its last possible attempt, so that the
    // outcome, a flipped switch or an alert, is settled on return and no retry overlaps the next
    // command.
    void open(const QString& id)
    {
        CaptureSystem::run(id);
        plat::Clock::advance(CaptureAX::switchAttempts * CaptureAX::switchPause + 1);
    }
    // Lists the labels of the controls pressed with success, in order. Title and description are
    // joined because a control may carry its label in either one. They are read now, not when the
    // press happened, so a control relabelled since would show its new text.
    QStringList pressedIn() const
    {
        QStringList titles;
        for (const auto& entry : sim.ax().journal())
            if (entry.kind == SimAX::Call::Kind::perform && entry.status == plat::AX::success)
                titles.append(sim.ax().attribute(entry.node, plat::AX::Attribute::title).toString() +
                              sim.ax().attribute(entry.node, plat::AX::Attribute::description).toString());
        return titles;
    }
};

TEST_F(Switches, NightShiftButtonIsPressedOnceThenTheSwitch)
{
    open(QStringLiteral("toggles.night"));
    EXPECT_TRUE(sim.systemSettings().isOn(Switch::nightShift));
    // The sheet takes a second to open: later attempts see the button again but do not press it.
    EXPECT_EQ(pressedIn(), QStringList({QStringLiteral("Night Shift…"), QStringLiteral("Turn On Until Tomorrow")}));
    // One address in the list means the pane was opened once, however many attempts followed.
    EXPECT_EQ(sim.workspace().openedURLs(),
              QStringList({QStringLiteral("x-apple.systempreferences:com.apple.Displays-Settings.extension")}));
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(Switches, SwitchFoundByDescriptionInAnyCase)
{
    open(QStringLiteral("toggles.gray"));
    EXPECT_TRUE(sim.systemSettings().isOn(Switch::colorFilters));
    // The first command has run out of attempts by now, so this one meets no leftover retry from
    // the other pane.
    open(QStringLiteral("toggles.tone"));
    EXPECT_TRUE(sim.systemSettings().isOn(Switch::trueTone));
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(Switches, SwitchThatAppearsLaterIsStillFound)
{
    CaptureSystem::run(QStringLiteral("toggles.keys"));
    // Stops just before the switch exists, so the attempts made up to here find nothing and must
    // not end the search.
    plat::Clock::advance(plat::SimSystemSettings::functionKeysDelay - 0.01);
    EXPECT_FALSE(sim.systemSettings().isOn(Switch::functionKeys));
    // Two pauses leave room for at least one attempt after the switch appears, wherever in its
    // rhythm the retry stands.
    plat::Clock::advance(CaptureAX::switchPause * 2);
    EXPECT_TRUE(sim.systemSettings().isOn(Switch::functionKeys));
}

TEST_F(Switches, ButtonTitlesCompareWithTheirCase)
{
    sim.workspace().launch(plat::SimSystemSettings::bundleId, plat::SimSystemSettings::name);
    // toggle() is called directly so that the button title can be given in the wrong case. The
    // pane's button reads "Night Shift…", so "night shift" does not match, the button stays
    // unpressed and the switch behind it is not reached.
    CaptureAX::toggle(QStringLiteral("Displays-Settings.extension"), {QStringLiteral("Turn On Until Tomorrow")},
                      {QStringLiteral("night shift")});
    plat::Clock::advance(CaptureAX::switchAttempts * CaptureAX::switchPause + 1);
    EXPECT_FALSE(sim.systemSettings().isOn(Switch::nightShift));
    // The alert names the switch that was wanted, not the button that would have led to it.
    EXPECT_EQ(alerts(),
              QStringList({QStringLiteral("Couldn’t find Turn On Until Tomorrow|Check the open settings pane. "
                                          "This feature needs a compatible device and English control labels.")}));
}

TEST_F(Switches, BlanksAroundAButtonTitleDoNotCount)
{
    // A pane of its own: a button whose title is wrapped in a tab, no-break spaces and an ellipsis.
    const plat::RunningApp settings =
        sim.workspace().launch(plat::SimSystemSettings::bundleId, plat::SimSystemSettings::name);
    plat::SimWindows::Description description;
    description.title = plat::SimSystemSettings::name;
    const auto window = sim.windows().open(settings, description);
    const SimAX::NodeId group = sim.ax().add(window, QStringLiteral("AXGroup"));
    // Blanks stand on both sides of the word and also around the ellipsis. Dropping only the outer
    // ones would leave "Details" with a no-break space and an ellipsis; all must go before the
    // title equals "Details".
    const QString title = QStringLiteral("\t\u00a0Details\u00a0…\u2009");
    const SimAX::NodeId button = sim.ax().add(group, QStringLiteral("AXButton"), {{plat::AX::Attribute::title, title}});
    // The handler counts through a reference to this local, which works because the clock is
    // advanced within the test.
    int presses = 0;
    sim.ax().addAction(button, plat::AX::Action::press, QStringLiteral("press"), [&presses] { ++presses; });
    // No control is called "Hidden option", so each attempt fails and meets the same button again.
    // That is what puts the single press to the test.
    CaptureAX::toggle(QStringLiteral("Example-Settings.extension"), {QStringLiteral("Hidden option")},
                      {QStringLiteral("Details")});
    plat::Clock::advance(CaptureAX::switchAttempts * CaptureAX::switchPause + 1);
    EXPECT_EQ(presses, 1) << "pressed once";
}

TEST_F(Switches, MissingSwitchIsReportedAfterEightTries)
{
    sim.systemSettings().setAvailable(Switch::trueTone, false);
    CaptureSystem::run(QStringLiteral("toggles.tone"));
    // One hundredth of a second before the end of the last pause there must be no alert yet; the
    // next step of 0.02 crosses that moment by 0.01. Together the two checks pin the time of the
    // report, not just its arrival.
    plat::Clock::advance(CaptureAX::switchAttempts * CaptureAX::switchPause - 0.01);
    EXPECT_TRUE(alerts().isEmpty());
    plat::Clock::advance(0.02);
    EXPECT_EQ(alerts(), QStringList({QStringLiteral("Couldn’t find True Tone|Check the open settings pane. This "
                                                    "feature needs a compatible device and English control labels.")}));
}

TEST_F(Switches, IPhoneSwitchBehindItsButton)
{
    open(QStringLiteral("toggles.phone"));
    EXPECT_TRUE(sim.systemSettings().isOn(Switch::iPhoneNotifications));
    // The same command again starts with the switch on and must turn it off: the command flips the
    // state and does not merely turn it on.
    open(QStringLiteral("toggles.phone"));
    EXPECT_FALSE(sim.systemSettings().isOn(Switch::iPhoneNotifications));
}

} // namespace
