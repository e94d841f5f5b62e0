// The simulated AirDrop sheet: one at a time, gone once the person sends or cancels.

#include "platform/AX.h"
#include "platform/Sharing.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <gtest/gtest.h>

namespace {

// The AirDrop extension's windows, as its application answers them and as its tree holds them.
struct Sheets {
    qsizetype answered = 0;
    qsizetype inTree = 0;
};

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

} // namespace
