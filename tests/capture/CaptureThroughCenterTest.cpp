// The capture module inside the running app: its tools come through the permission gate, and the
// Safari switch adds key-downs to the event tap's routes once the settings notification was seen.

#include "app/Center.h"
#include "app/Pref.h"
#include "capture/CaptureKeys.h"
#include "input/InputRouter.h"
#include "platform/Clock.h"
#include "platform/EventTap.h"
#include "platform/Sim.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

namespace {

using Service = plat::SimPrivacy::Service;
using Type = plat::EventType;

class CaptureThroughCenter : public ::testing::Test {
protected:
    void startCenter()
    {
        center.start();
        testsupport::settle(); // the permission survey, on its threads
    }
    void TearDown() override { center.stop(); }

    bool routesKeyDowns() { return (center.router().mask() & plat::EventTap::maskBit(Type::keyDown)) != 0; }

    plat::Sim& sim = plat::Sim::instance();
    Center center;
};

TEST_F(CaptureThroughCenter, TheSafariSwitchRoutesKeyDownsAfterTheSettingsNotification)
{
    sim.privacy().grant(Service::accessibility);
    startCenter();
    ASSERT_FALSE(routesKeyDowns()) << "no other tool asks for key-downs by default";

    Pref::set(CaptureKeys::appleSafari, true);
    EXPECT_FALSE(routesKeyDowns()) << "the routes are rebuilt on the next turn";
    plat::Clock::advance(0);
    EXPECT_TRUE(routesKeyDowns());

    // Delete passes through the tap to Safari while its focus cannot be read.
    sim.workspace().bringToFront(sim.workspace().launch("com.apple.Safari", "Safari"));
    plat::Event press;
    press.type = Type::keyDown;
    press.keyCode = 51;
    EXPECT_TRUE(sim.events().inject(press));

    Pref::set(CaptureKeys::appleSafari, false);
    plat::Clock::advance(0);
    EXPECT_FALSE(routesKeyDowns());
}

TEST_F(CaptureThroughCenter, ClearingNotificationsWaitsForAccessibilityThenAsksFirst)
{
    startCenter();
    center.perform(CaptureKeys::notificationsClear);
    EXPECT_TRUE(center.pendingAccess().has_value());
    EXPECT_TRUE(sim.dialogs().shown().empty()) << "the gate holds it before the confirmation";

    sim.privacy().grant(Service::accessibility);
    sim.dialogs().answerNext(QStringLiteral("Cancel"));
    center.checkAccess(Center::Survey::whenDue);
    testsupport::settle();
    EXPECT_FALSE(center.pendingAccess().has_value());
    ASSERT_EQ(sim.dialogs().shown().size(), 1u) << "resumed once access was verified";
    EXPECT_EQ(sim.dialogs().shown()[0].alert.messageText, "Clear notifications across all apps?");
}

} // namespace
