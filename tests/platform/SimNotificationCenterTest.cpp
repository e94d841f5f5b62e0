// The simulated Notification Center: its window follows the clock in the menu bar, banners are
// windows of their own, and whatever opens or closes a notification removes it.

#include "platform/AXElement.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"

#include <gtest/gtest.h>

namespace {

namespace Attr = plat::AX::Attribute;
using Close = plat::SimNotificationCenter::Close;

class SimNotificationCenterTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the permission can be granted before
    // the center starts and before any test reads its tree.
    SimNotificationCenterTest()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        center.start();
    }

    // The windows the application answers, by title ("" for a banner) and subrole.
    QStringList windows() const
    {
        // An attribute that is absent becomes an empty string, so a banner without a title reads
        // as "/AXNotificationCenterBanner". No window list at all gives an empty result.
        QStringList found;
        const auto app = plat::AX::application(center.app().pid());
        for (const auto& window : app.elements(Attr::windows).value_or(std::vector<plat::AXElement>{}))
            found.append(window.string(Attr::title).value_or("") + "/" + window.string(Attr::subrole).value_or(""));
        return found;
    }
    // The groups of the list's window, each by its first text.
    std::vector<plat::AXElement> groups() const
    {
        // Takes the first window and dereferences the answers unchecked, so call it only while the
        // list is open; the open list stands before the banners. It reads the tree anew on each
        // call.
        const auto app = plat::AX::application(center.app().pid());
        const auto list = app.elements(Attr::windows)->front().elements(Attr::children)->front();
        return *list.elements(Attr::children);
    }
    static QString firstText(const plat::AXElement& group)
    {
        return group.elements(Attr::children)->front().string(Attr::value).value_or("");
    }

    plat::Sim& sim = plat::Sim::instance();
    // Bound through sim, so it must stay declared after it.
    plat::SimNotificationCenter& center = sim.notificationCenter();
};

TEST_F(SimNotificationCenterTest, TheClockOpensAndClosesTheListAboveTheBanners)
{
    const auto clock = plat::scene::controlCenter().item(QStringLiteral("com.apple.menuextra.clock"));
    center.showBanner({.texts = {"Mail"}});
    center.showBanner({.texts = {"Calendar"}, .subrole = plat::SimNotificationCenter::alertSubrole});
    // Adding to the list shows no banner, so only two windows are expected until the clock is
    // pressed.
    center.add({.texts = {"Messages"}});
    EXPECT_EQ(windows(), (QStringList{"/AXNotificationCenterAlert", "/AXNotificationCenterBanner"}))
        << "banners newest first; the list is closed";

    ASSERT_EQ(sim.ax().element(clock).perform(plat::AX::Action::press), plat::AX::success);
    EXPECT_TRUE(center.isOpen());
    EXPECT_EQ(windows().front(), "Notification Center/AXSystemDialog");
    // The two banners remain beside the list, which makes three windows, and closing the list
    // brings the count back to two.
    EXPECT_EQ(windows().size(), 3);
    ASSERT_EQ(groups().size(), 1u);
    EXPECT_EQ(firstText(groups()[0]), "Messages");

    sim.ax().element(clock).perform(plat::AX::Action::press);
    EXPECT_FALSE(center.isOpen());
    EXPECT_EQ(windows().size(), 2);
    EXPECT_EQ(center.listCount(), 1) << "closing the list keeps its notifications";
}

TEST_F(SimNotificationCenterTest, ClosingOrOpeningANotificationRemovesItAlone)
{
    // Each notification offers a different way to close it: a titled button, a button known by its
    // description, a named action, or none.
    center.add({.texts = {"Mail"}, .close = Close::button, .closeText = "Clear All"});
    center.add({.texts = {"Messages"}, .close = Close::describedButton});
    center.add({.texts = {"Calendar"}, .close = Close::action});
    center.add({.texts = {"Reminders"}, .close = Close::none});
    center.open();

    // These elements are held while notifications are removed. They still refer to their own
    // groups afterwards, so shown[1] remains Messages once Mail is gone.
    auto shown = groups();
    ASSERT_EQ(shown.size(), 4u);
    const auto clearAll = shown[0].elements(Attr::children)->back();
    EXPECT_EQ(clearAll.string(Attr::title), QString("Clear All"));
    EXPECT_EQ(clearAll.perform(plat::AX::Action::press), plat::AX::success);
    EXPECT_EQ(shown[1].elements(Attr::children)->back().string(Attr::description), QString("Close"));
    QStringList actions;
    shown[2].actionNames(actions);
    // The close action is listed after the ordinary press, which is why actions[1] is performed
    // below. Pressing would open the notification instead.
    EXPECT_EQ(actions, (QStringList{"AXPress", "Name:Close Target:0x0 Selector:(null)"}));
    EXPECT_EQ(shown[2].perform(actions[1]), plat::AX::success);
    shown[3].actionNames(actions);
    EXPECT_EQ(actions, QStringList{"AXPress"}) << "nothing closes it, but it opens";

    // Mail and Calendar were closed, so two of the four are left.
    EXPECT_EQ(center.listCount(), 2);
    // Read again, because the positions have shifted: Reminders was fourth and is now second.
    shown = groups();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(firstText(shown[0]), "Messages");
    EXPECT_EQ(shown[1].perform(plat::AX::Action::press), plat::AX::success);
    // Opening removes the notification too, but it is also recorded by its texts. The two that
    // were closed are not in this record.
    EXPECT_EQ(center.opened(), std::vector<QStringList>{{"Reminders"}});
    EXPECT_EQ(center.listCount(), 1);
}

TEST_F(SimNotificationCenterTest, ABannerGoesWithItsWindow)
{
    const auto banner = center.showBanner({.texts = {"Shortcuts", "Running your automation"}, .identifier = "banner"});
    // The group is fetched while the banner still exists; performing its close action takes the
    // whole window out of the tree.
    const auto group = sim.ax().element(banner).elements(Attr::children)->front();
    EXPECT_EQ(sim.ax().element(banner).string(Attr::identifier), QString("banner"));
    group.perform("Name:Close Target:0x0 Selector:(null)");
    EXPECT_FALSE(sim.ax().exists(banner));
    EXPECT_EQ(center.bannerCount(), 0);
    EXPECT_TRUE(windows().isEmpty());
}

} // namespace
