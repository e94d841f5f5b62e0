// The simulated AirDrop sheet: one at a time, gone once the person sends or cancels.

#include "platform/AX.h"
#include "platform/AXElement.h"
#include "platform/Sharing.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <gtest/gtest.h>

namespace {

// The AirDrop extension's windows, as its application answers them and as its tree holds them.
struct Sheets {
    // Zero may also mean that the extension is not running at all.
    qsizetype answered = 0;
    qsizetype inTree = 0;
};

// Grants accessibility, then counts the extension's windows in two ways: from the windows
// attribute its application answers, and by walking its children for the AXWindow role. Both are
// needed because a sheet removed from one place could still linger in the other. Without a running
// extension the result is zero for both.
Sheets sheets()
{
    auto& ax = plat::Sim::instance().ax();
    plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::accessibility);
    const auto extension = plat::Workspace::shared().running(plat::Sharing::airDrop);
    if (!extension)
        return {};
    const auto app = ax.application(extension->pid());
    Sheets found;
    found.answered = ax.attribute(app, plat::AX::Attribute::windows).toList().size();
    for (const plat::AXElement& child :
         ax.element(app).elements(plat::AX::Attribute::children).value_or(std::vector<plat::AXElement>{}))
        if (child.string(plat::AX::Attribute::role) == QLatin1String("AXWindow"))
            ++found.inTree;
    return found;
}

TEST(SimSharing, AnotherAirDropShareReplacesTheOpenSheet)
{
    auto& sharing = plat::Sim::instance().sharing();
    sharing.setRecipients({QStringLiteral("Phone")});
    const auto airDrop = *plat::Sharing::named(plat::Sharing::airDrop);
    plat::Sharing::perform(airDrop, {QStringLiteral("/tmp/a.txt")});
    // Nobody has answered the first sheet when this share arrives. It must end up as the only
    // window, while the journal keeps both shares.
    plat::Sharing::perform(airDrop, {QStringLiteral("/tmp/b.txt")});
    EXPECT_TRUE(sharing.isSheetOpen());
    EXPECT_EQ(sheets().answered, 1);
    EXPECT_EQ(sheets().inTree, 1);
    EXPECT_EQ(sharing.journal().size(), 2u);
}

TEST(SimSharing, SendingOrCancellingClosesTheSheet)
{
    auto& sharing = plat::Sim::instance().sharing();
    sharing.setRecipients({QStringLiteral("Phone")});
    plat::Sharing::perform(*plat::Sharing::named(plat::Sharing::airDrop), {QStringLiteral("/tmp/a.txt")});
    sharing.closeSheet();
    EXPECT_FALSE(sharing.isSheetOpen());
    EXPECT_EQ(sheets().answered, 0);
    EXPECT_EQ(sheets().inTree, 0);
    EXPECT_EQ(sharing.focusedRecipient(), QString());
}

TEST(SimSharing, TheSharingViewServiceShowsTheSheetBesideItsOtherWindows)
{
    auto& sim = plat::Sim::instance();
    auto& sharing = sim.sharing();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    sharing.setRecipients({QStringLiteral("Phone")});
    sharing.setSheetHost(plat::SimSharing::sharingViewService);
    // The host already runs before the share, with a window of its own, so the sheet has to join
    // an existing list.
    const auto host = sim.workspace().launch(plat::SimSharing::sharingViewService, "SharingViewService",
                                             plat::ActivationPolicy::accessory);
    auto& ax = sim.ax();
    const auto app = ax.application(host.pid());
    const auto other = ax.add(app, "AXWindow", {{plat::AX::Attribute::title, QStringLiteral("Share")}});
    // Puts the unrelated window in the list first. If showing or closing the sheet overwrote the
    // whole list, this entry would be lost and the checks below would fail.
    ax.setAttribute(app, plat::AX::Attribute::windows, QVariantList{QVariant::fromValue(ax.element(other))});
    // Reads the attribute anew at each call, so it serves both before and after the sheet closes.
    const auto windows = [&] { return ax.attribute(app, plat::AX::Attribute::windows).toList(); };

    plat::Sharing::perform(*plat::Sharing::named(plat::Sharing::airDrop), {QStringLiteral("/tmp/a.txt")});
    ASSERT_EQ(windows().size(), 2);
    // The sheet goes in at the front of the list, ahead of the older window.
    EXPECT_EQ(windows()[0].value<plat::AXElement>(), ax.element(sharing.sheet()));
    EXPECT_EQ(ax.attribute(sharing.row("Phone"), plat::AX::Attribute::title).toString(), "Phone");
    EXPECT_FALSE(plat::Workspace::shared().running(plat::Sharing::airDrop)) << "the extension is not started";

    sharing.closeSheet();
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows()[0].value<plat::AXElement>(), ax.element(other));
    // Zero is the id reported when there is no sheet.
    EXPECT_EQ(sharing.sheet(), 0u);
}

} // namespace
