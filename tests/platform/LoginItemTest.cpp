/*
 * Drives the login item calls against the simulated platform and reads the result back through
 * status. The simulated item is shared by way of the Sim singleton, so a test sets up approval,
 * failure or storage on it before it calls LoginItem.
 */
#include "platform/LoginItem.h"
#include "platform/Paths.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

namespace {

using Status = plat::LoginItem::Status;

plat::SimLoginItem& item()
{
    return plat::Sim::instance().loginItem();
}

TEST(LoginItem, RegisteringEnablesItAndUnregisteringEndsIt)
{
    EXPECT_EQ(plat::LoginItem::status(), Status::notRegistered);
    EXPECT_EQ(plat::LoginItem::registerMainApp(), std::nullopt);
    EXPECT_EQ(plat::LoginItem::status(), Status::enabled);
    EXPECT_EQ(plat::LoginItem::unregisterMainApp(), std::nullopt);
    EXPECT_EQ(plat::LoginItem::status(), Status::notRegistered);
}

TEST(LoginItem, MayWaitForApprovalInSystemSettings)
{
    item().setNeedsApproval(true);
    plat::LoginItem::registerMainApp();
    EXPECT_EQ(plat::LoginItem::status(), Status::requiresApproval);
    // Opening the settings is recorded by the simulation, so the test can tell which pane was
    // shown.
    plat::LoginItem::openSettings();
    const auto& shown = plat::Sim::instance().systemSettings().shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pane, plat::SimSystemSettings::loginItemsPane);
    item().approve();
    EXPECT_EQ(plat::LoginItem::status(), Status::enabled);
}

TEST(LoginItem, AFailedCallChangesNothingAndSaysWhy)
{
    item().failNext("The operation couldn’t be completed.");
    EXPECT_EQ(plat::LoginItem::registerMainApp(), QString("The operation couldn’t be completed."));
    EXPECT_EQ(plat::LoginItem::status(), Status::notRegistered);
    // The failure set up above is used up by one call, so the retry registers normally.
    EXPECT_EQ(plat::LoginItem::registerMainApp(), std::nullopt);
}

TEST(LoginItem, TheAppKeepsItsStatusAcrossARelaunch)
{
    const QString path = plat::Paths::appHome() + "/SimulatedLoginItem";
    item().persistTo(path);
    plat::LoginItem::registerMainApp();
    // The reset clears the status in memory but leaves the file, from which the second persistTo
    // brings the registration back.
    item().reset();
    EXPECT_EQ(plat::LoginItem::status(), Status::notRegistered);
    item().persistTo(path);
    EXPECT_EQ(plat::LoginItem::status(), Status::enabled);
}

} // namespace
