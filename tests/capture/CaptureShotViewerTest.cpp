/*
 * Opens one screenshot in the viewer chosen in the settings and checks what was launched and which
 * alerts appeared. A test writes the settings first, since they are read on opening, then calls
 * open(), which also lets pending work settle, and finally reads the simulator's records of tools,
 * opened files and alerts. Preview's toolbar and its errors follow on a delay, so those tests also
 * move the simulated clock forward.
 */
#include "ShotFixture.h"
#include "app/Pref.h"
#include "capture/CaptureShotFiles.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimPrivacy.h"
#include "platform/sim/SimTools.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/apps/SimPreview.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

namespace {

class ShotViewer : public ::testing::Test {
protected:
    // Accessibility is granted for all tests, so a missing permission is never the reason why the
    // markup toolbar stays hidden.
    ShotViewer() { sim.privacy().grant(plat::SimPrivacy::Service::accessibility); }
    // Joins both texts of each alert with a slash, so an alert without an explanation ends in " /
    // ".
    QStringList alerts() const
    {
        QStringList list;
        for (const auto& shown : sim.dialogs().shown())
            list.append(shown.alert.messageText + " / " + shown.alert.informativeText);
        return list;
    }
    void open()
    {
        CaptureShotFiles::open(path);
        testsupport::settle();
    }
    plat::Sim& sim = plat::Sim::instance();
    QString path = shotfx::shot(shotfx::folder() + "/Screenshot.png");
};

TEST_F(ShotViewer, QuickLookPreviewsThroughQlmanage)
{
    Pref::set("screenshots.viewer", "Quick Look");
    open();
    // An assertion rather than an expectation, because back() on an empty journal is undefined.
    ASSERT_FALSE(sim.tools().journal().empty());
    EXPECT_EQ(sim.tools().journal().back(), (QStringList{"/usr/bin/qlmanage", "-p", path}));
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(ShotViewer, QuickLookThatCannotStartSaysWhy)
{
    Pref::set("screenshots.viewer", "Quick Look");
    sim.tools().failLaunch("/usr/bin/qlmanage", "No such file or directory");
    open();
    EXPECT_EQ(alerts(), QStringList{"Could not open Quick Look / No such file or directory"});
}

TEST_F(ShotViewer, TheDefaultAppOpensItWithoutFurtherCheck)
{
    Pref::set("screenshots.viewer", "Default app");
    // A refusal by the default app is dropped without an alert. The failed try is not recorded
    // either, so the later count of one belongs to the second open().
    sim.workspace().setOpenFails("refused");
    open();
    EXPECT_TRUE(alerts().isEmpty());
    sim.workspace().setOpenFails({});
    open();
    ASSERT_EQ(sim.workspace().openedFiles().size(), 1u);
    // The empty second part means that no particular app was asked for.
    EXPECT_EQ(sim.workspace().openedFiles().back(), (plat::SimWorkspace::Opened{{path}, {}}));
}

TEST_F(ShotViewer, ACustomViewerMustBeChosenAndInstalled)
{
    Pref::set("screenshots.viewer", "Custom app");
    open();
    // An identifier is now set but no such app is installed, which gives the same alert as having
    // chosen none.
    Pref::set("screenshots.application", "com.example.viewer");
    open();
    EXPECT_EQ(alerts(), (QStringList{"Select a custom viewer first. / ", "Select a custom viewer first. / "}));
    EXPECT_TRUE(sim.workspace().openedFiles().empty());

    const QString viewer = sim.workspace().install("com.example.viewer", "Viewer");
    open();
    ASSERT_EQ(sim.workspace().openedFiles().size(), 1u);
    EXPECT_EQ(sim.workspace().openedFiles().back(), (plat::SimWorkspace::Opened{{path}, viewer}));
    sim.workspace().setOpenFails("The file is damaged.");
    open();
    // This is the third alert, after the two from above. value() gives an empty string if it is
    // missing, so the test fails cleanly instead of reading past the end.
    EXPECT_EQ(alerts().value(2), "Couldn’t open the screenshot / The file is damaged.");
}

TEST_F(ShotViewer, WithoutPreviewNothingOpens)
{
    // No viewer has been set, so this also shows that Preview is the default.
    open();
    EXPECT_EQ(alerts(), QStringList{"Preview is unavailable / "});
    EXPECT_TRUE(sim.workspace().openedFiles().empty());
}

TEST_F(ShotViewer, PreviewShowsMarkupHalfASecondAfterItOpened)
{
    const QString preview = sim.preview().install();
    sim.preview().start();
    Pref::set("screenshots.markup", true);
    open();
    EXPECT_EQ(sim.preview().opened(), QStringList{path});
    EXPECT_EQ(sim.workspace().openedFiles().back(), (plat::SimWorkspace::Opened{{path}, preview}));
    // The two steps straddle the delay: at 0.49 seconds the toolbar must still be hidden, and at
    // 0.51 it must be there.
    plat::Clock::advance(0.49);
    EXPECT_FALSE(sim.preview().isMarkupShown());
    plat::Clock::advance(0.02);
    EXPECT_TRUE(sim.preview().isMarkupShown());
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(ShotViewer, PreviewWithoutMarkupLeavesTheToolbar)
{
    sim.preview().install();
    Pref::set("screenshots.viewer", "Preview");
    open();
    // A full second is well past the delay, so a toolbar that was merely late would be noticed.
    plat::Clock::advance(1);
    EXPECT_EQ(sim.preview().opened(), QStringList{path});
    EXPECT_FALSE(sim.preview().isMarkupShown());
}

TEST_F(ShotViewer, PreviewsErrorComesAfterTheDelay)
{
    sim.preview().install();
    sim.workspace().setOpenFails("Preview could not open it.");
    open();
    // The failure is already known to the workspace but is reported only once the clock reaches
    // half a second.
    EXPECT_TRUE(alerts().isEmpty());
    plat::Clock::advance(0.5);
    EXPECT_EQ(alerts(), QStringList{"Could not open Preview / Preview could not open it."});
}

} // namespace
