#include "platform/sim/SimPrivacy.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using Service = plat::SimPrivacy::Service;

TEST(SimPrivacy, GrantsKeptOnDiskApplyToTheNextProcess)
{
    const QString path = testsupport::FreshWorld::home() + "/privacy.plist";
    {
        plat::SimPrivacy first;
        first.persistTo(path);
        first.grant(Service::accessibility);
        first.grant(Service::screenRecording);
        first.setAutomation("com.apple.finder", plat::SimPrivacy::Automation::denied);
        EXPECT_FALSE(first.effective(Service::screenRecording)); // this process started without it
    }
    plat::SimPrivacy relaunched;
    relaunched.persistTo(path);
    EXPECT_TRUE(relaunched.effective(Service::accessibility));
    EXPECT_TRUE(relaunched.effective(Service::screenRecording));
    EXPECT_EQ(relaunched.automationStatus("com.apple.finder", true, false).status, -1743);
}
