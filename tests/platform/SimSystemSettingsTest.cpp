// The simulated System Settings app: which addresses open its panes, and what the privacy lists
// show and change in the privacy database, including a switch left on an older copy.

#include "platform/Sim.h"
#include "platform/Workspace.h"
#include "support/TestEnvironment.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Service = plat::SimPrivacy::Service;
using Pane = plat::SimSystemSettings::Pane;

// Exercises the simulated System Settings app and the privacy database behind its lists. Addresses
// go through Workspace::openURL() and must either show the expected pane with the app in front or
// be refused. The privacy tests then add, switch and remove entries as a person would, and compare
// the lists with what effective() grants, because an entry can be on without granting anything to
// this copy. Some changes count only after Sim::relaunch(). The last test uses its own SimPrivacy
// objects on a file instead of the shared simulation.
plat::SimSystemSettings& settings()
{
    return plat::Sim::instance().systemSettings();
}

plat::SimPrivacy& privacy()
{
    return plat::Sim::instance().privacy();
}

const QString security = QStringLiteral("x-apple.systempreferences:com.apple.preference.security");

struct Address {
    const char* name;
    QString url;
    // No value means that the address must be refused. A Pane with an empty anchor is different:
    // the pane opens, at no particular section.
    std::optional<Pane> opens;
};

// Has to share the namespace of Address for GoogleTest to find it, and keeps failure messages down
// to the case's name.
void PrintTo(const Address& address, std::ostream* os)
{
    *os << address.name;
}

class Addresses : public ::testing::TestWithParam<Address> {};

TEST_P(Addresses, OpenTheirPaneOrNothing)
{
    const bool opened = plat::Workspace::shared().openURL(QUrl(GetParam().url));
    EXPECT_EQ(opened, GetParam().opens.has_value());
    EXPECT_EQ(settings().shown(), GetParam().opens);
    const auto front = plat::Workspace::shared().frontmostApplication();
    // Some application must be in front even after a refusal, so the test relies on one being
    // there from the start. The assertion also guards the dereference below.
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->bundleIdentifier() == plat::SimSystemSettings::bundleId, opened) << "System Settings in front";
    // A refused address is not recorded as opened.
    EXPECT_EQ(plat::Sim::instance().workspace().openedURLs().contains(GetParam().url), opened);
}

// UnknownAnchor and ActionPaneOtherAnchor name panes that open in other cases. An unknown anchor
// must refuse the whole address, not fall back to the bare pane.
INSTANTIATE_TEST_SUITE_P(
    Urls, Addresses,
    ::testing::Values(
        Address{"Accessibility", security + "?Privacy_Accessibility",
                Pane{"com.apple.preference.security", "Privacy_Accessibility"}},
        Address{"ScreenRecording", security + "?Privacy_ScreenCapture",
                Pane{"com.apple.preference.security", "Privacy_ScreenCapture"}},
        Address{"InputMonitoring", security + "?Privacy_ListenEvent",
                Pane{"com.apple.preference.security", "Privacy_ListenEvent"}},
        Address{"Automation", security + "?Privacy_Automation",
                Pane{"com.apple.preference.security", "Privacy_Automation"}},
        Address{"PaneWithoutAnchor", security, Pane{"com.apple.preference.security", ""}},
        Address{"UnknownAnchor", security + "?Privacy_Nothing", std::nullopt},
        Address{"LoginItems", "x-apple.systempreferences:com.apple.LoginItems-Settings.extension",
                Pane{"com.apple.LoginItems-Settings.extension", ""}},
        Address{"UnknownPane", "x-apple.systempreferences:com.apple.Wallpaper-Settings.extension", std::nullopt},
        Address{"Displays", "x-apple.systempreferences:com.apple.Displays-Settings.extension",
                Pane{"com.apple.Displays-Settings.extension", ""}},
        Address{"KeyboardFunctionKeys", "x-apple.systempreferences:com.apple.Keyboard-Settings.extension?FunctionKeys",
                Pane{"com.apple.Keyboard-Settings.extension", "FunctionKeys"}},
        Address{"ActionPaneOtherAnchor", "x-apple.systempreferences:com.apple.Keyboard-Settings.extension?Shortcuts",
                std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimSystemSettings, OpeningTwiceKeepsOneAppAndJournalsBoth)
{
    auto& workspace = plat::Workspace::shared();
    workspace.openURL(QUrl(security + "?Privacy_Accessibility"));
    workspace.openURL(QUrl(security + "?Privacy_ListenEvent"));
    int running = 0;
    // Counts instances by bundle identifier, since a second launch would leave the pane and the
    // journal looking right.
    for (const auto& app : workspace.runningApplications())
        running += app.bundleIdentifier() == plat::SimSystemSettings::bundleId ? 1 : 0;
    EXPECT_EQ(running, 1);
    ASSERT_EQ(settings().journal().size(), 2u);
    EXPECT_EQ(settings().shown()->anchor, "Privacy_ListenEvent");
}

TEST(SimPrivacyPanes, AskingListsThisCopySwitchedOffAndItsSwitchIsTheGrant)
{
    EXPECT_TRUE(privacy().entries(Service::accessibility).empty());
    privacy().prompt(QStringLiteral("accessibility"), Service::accessibility, {}); // ignored
    const auto listed = privacy().entries(Service::accessibility);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].current);
    EXPECT_FALSE(listed[0].on);
    EXPECT_EQ(listed[0].path, plat::SimPrivacy::currentPath());

    privacy().setEntry(Service::accessibility, plat::SimPrivacy::currentPath(), true);
    EXPECT_TRUE(privacy().effective(Service::accessibility)) << "Accessibility applies at once";
    // Screen recording was never asked for here, so setEntry() has to work for a copy that is not
    // yet in the list.
    privacy().setEntry(Service::screenRecording, plat::SimPrivacy::currentPath(), true);
    EXPECT_FALSE(privacy().effective(Service::screenRecording)) << "only for the next process";
    plat::Sim::instance().relaunch();
    EXPECT_TRUE(privacy().effective(Service::screenRecording));
    privacy().setEntry(Service::inputMonitoring, plat::SimPrivacy::currentPath(), false);
    // inputStatus() tells what the running process sees: it stays 2 after the switch is set to off
    // and becomes 1 only after the relaunch.
    EXPECT_EQ(privacy().inputStatus(), 2) << "off in the pane: refused for the next process";
    plat::Sim::instance().relaunch();
    EXPECT_EQ(privacy().inputStatus(), 1);
}

TEST(SimPrivacyPanes, AnOlderCopysSwitchGrantsNothingUntilThisCopyIsAddedAndTurnedOn)
{
    const QString old = QStringLiteral("/Applications/Old Build/Quorvantelis.app");
    // Without a third argument the other copy is listed as switched on, unlike addEntry() further
    // down, which lists a copy switched off.
    privacy().addOtherCopy(Service::accessibility, old);
    auto listed = privacy().entries(Service::accessibility);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].on);
    EXPECT_FALSE(listed[0].current);
    EXPECT_FALSE(privacy().effective(Service::accessibility)) << "the switch refers to the old copy";

    privacy().setEntry(Service::accessibility, old, false);
    // Switching the old entry off and on again is a fresh decision by the person, but it still
    // belongs to that path and must not reach this copy.
    privacy().setEntry(Service::accessibility, old, true);
    EXPECT_FALSE(privacy().effective(Service::accessibility));

    // The minus button on the old entry, the plus button with this copy, then its switch.
    privacy().removeEntry(Service::accessibility, old);
    EXPECT_TRUE(privacy().entries(Service::accessibility).empty());
    // Being listed is not enough: the entry starts off, and the grant comes only with the
    // setEntry() call after it.
    privacy().addEntry(Service::accessibility, plat::SimPrivacy::currentPath());
    listed = privacy().entries(Service::accessibility);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_FALSE(listed[0].on);
    privacy().setEntry(Service::accessibility, plat::SimPrivacy::currentPath(), true);
    EXPECT_TRUE(privacy().effective(Service::accessibility));

    // Removing this copy takes its grant with it.
    privacy().removeEntry(Service::accessibility, plat::SimPrivacy::currentPath());
    EXPECT_FALSE(privacy().effective(Service::accessibility));
    EXPECT_TRUE(privacy().entries(Service::accessibility).empty());
}

TEST(SimPrivacyPanes, ListsAndOlderCopiesAreKeptWithTheDatabase)
{
    const QString path = testsupport::FreshWorld::home() + "/privacy.plist";
    {
        // The inner scope destroys this object before the next one opens the file, so what the
        // second object lists can only have come from there.
        plat::SimPrivacy first;
        first.persistTo(path);
        first.addEntry(Service::screenRecording, plat::SimPrivacy::currentPath());
        first.addOtherCopy(Service::inputMonitoring, "/Old/Quorvantelis.app", true);
        first.addOtherCopy(Service::inputMonitoring, "/Older/Quorvantelis.app", false);
        first.setAutomation("com.apple.finder", plat::SimPrivacy::Automation::granted);
        first.setAutomation("com.apple.Notes", plat::SimPrivacy::Automation::denied);
    }
    plat::SimPrivacy relaunched;
    // The same call has two uses: above, it names the file before any change is made, and here it
    // loads what the file already holds.
    relaunched.persistTo(path);
    // The entry's values are path, on and current, so this copy is expected back as listed,
    // switched off and still recognised as the current one.
    EXPECT_EQ(relaunched.entries(Service::screenRecording),
              (std::vector<plat::SimPrivacy::Entry>{{plat::SimPrivacy::currentPath(), false, true}}));
    EXPECT_EQ(relaunched.entries(Service::inputMonitoring),
              (std::vector<plat::SimPrivacy::Entry>{{"/Old/Quorvantelis.app", true, false},
                                                    {"/Older/Quorvantelis.app", false, false}}));
    // The expected order is not the order of the calls: Finder was set first, but "N" sorts before
    // "f" because capitals come before small letters.
    EXPECT_EQ(relaunched.automationTargets(),
              (std::vector<std::pair<QString, bool>>{{"com.apple.Notes", false}, {"com.apple.finder", true}}));
}

} // namespace
