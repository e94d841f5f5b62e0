// Editing a profile from what runs: remembering where the windows are, and adding the application
// in front.

#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/QtPrinters.h"
#include "windows/WorkspaceKit.h"
#include "workflows/StudioKeys.h"

#include <gtest/gtest.h>

namespace {

using plat::SimWindows;

// Starts with a stored profile "Focus" of three applications, none of them running. Tests start
// the ones they need with run(), call the kit, and read its message, its warning flag and the
// changed profile.
class WorkspaceCaptureTest : public ::testing::Test {
protected:
    WorkspaceCaptureTest()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        WorkspacePreset preset = WorkspacePreset::make();
        preset.name = "Focus";
        for (const char* id : {"com.example.One", "com.example.Two", "com.example.Three"}) {
            WorkspaceApp app;
            app.id = id;
            // The last part of the identifier serves as the name: "com.example.One" gives "One".
            app.name = app.id.section('.', -1);
            preset.apps.push_back(app);
        }
        Pref::defaults().set(StudioKeys::workspaces, *WorkspacePreset::encode({preset}));
        // Built here and not as a plain member, because the kit loads its profiles when
        // constructed and the record has to be stored first.
        kit = std::make_unique<WorkspaceKit>();
    }

    // Installs and launches an application; with std::nullopt it runs without a window, which is
    // the case capture() has to report.
    plat::RunningApp run(const QString& id, std::optional<QRectF> window)
    {
        sim.workspace().install(id, id.section('.', -1));
        const plat::RunningApp app = sim.workspace().launch(id, id.section('.', -1));
        if (window) {
            SimWindows::Description description;
            description.frame = *window;
            sim.windows().open(app, description);
        }
        return app;
    }

    // Refers into the kit's current list, so read it afresh after each capture or edit instead of
    // keeping the reference.
    const WorkspaceApp& stored(int index) const { return kit->presets()[0].apps[size_t(index)]; }

    plat::Sim& sim = plat::Sim::instance();
    std::unique_ptr<WorkspaceKit> kit;
};

TEST_F(WorkspaceCaptureTest, RemembersEachFrontWindowAsFractionsOfItsDisplay)
{
    const WorkspaceKit::Display main = WorkspaceKit::displays().front();
    // The top left quarter of the display, half its width and half its height, so the expected
    // fractions are exact: (0, 0, 0.5, 0.5) whatever the size of the display.
    const QRectF half(main.frame.left(), main.frame.top(), main.frame.width() / 2, main.frame.height() / 2);
    run("com.example.One", half);
    run("com.example.Two", half.translated(100, 50));
    run("com.example.Three", std::nullopt);

    // Without an identifier capture() goes through all applications of the profile. Three has no
    // window, so 2 of 3 are remembered, the warning is set, and Three's entry keeps its position
    // and has no frame.
    kit->capture(std::nullopt);
    EXPECT_EQ(kit->message(), "Remembered 2 of 3 front windows. Open each app in a resizable window before capturing.");
    EXPECT_TRUE(kit->warning());
    EXPECT_EQ(stored(0).position, WorkspaceZone::saved);
    EXPECT_EQ(stored(0).frame, QRectF(0, 0, 0.5, 0.5));
    EXPECT_EQ(stored(0).screen, main.id);
    EXPECT_EQ(stored(2).position, WorkspaceZone::untouched);
    EXPECT_EQ(stored(2).frame, std::nullopt);

    // With an identifier only that application is captured, and the message speaks of one window
    // instead of a count.
    kit->capture(QStringLiteral("com.example.Three"));
    EXPECT_EQ(kit->message(), "Open this app in a resizable window first.");
    EXPECT_TRUE(kit->warning());

    SimWindows::Description description;
    description.frame = half;
    sim.windows().open(*plat::Workspace::shared().running("com.example.Three"), description);
    kit->capture(QStringLiteral("com.example.Three"));
    EXPECT_EQ(kit->message(), "Remembered the front window.");
    EXPECT_FALSE(kit->warning());

    // The sentence after the count is the same when nothing is left out; only the warning flag
    // tells the full result, 3 of 3, from the partial one.
    kit->capture(std::nullopt);
    EXPECT_EQ(kit->message(), "Remembered 3 of 3 front windows. Open each app in a resizable window before capturing.");
    EXPECT_FALSE(kit->warning());
}

TEST_F(WorkspaceCaptureTest, AFullScreenWindowIsNotRemembered)
{
    const plat::RunningApp one = run("com.example.One", QRectF(100, 100, 400, 300));
    // The window exists and has the focus, but its full screen frame says nothing about where it
    // belongs, so it is treated like an application with no window and the entry stays untouched.
    sim.windows().setFullScreen(*sim.windows().focused(one), true);
    kit->capture(QStringLiteral("com.example.One"));
    EXPECT_EQ(kit->message(), "Open this app in a resizable window first.");
    EXPECT_EQ(stored(0).position, WorkspaceZone::untouched);
}

TEST_F(WorkspaceCaptureTest, TheAppInFrontIsAddedOnceAndThisAppNever)
{
    // The current application is the running program itself, which is refused with a hint instead
    // of being added.
    kit->useApp(plat::Workspace::shared().current());
    EXPECT_EQ(kit->message(), "Use Add apps to choose an installed application.");
    EXPECT_TRUE(kit->warning());

    const plat::RunningApp notes = run("com.example.Notes", std::nullopt);
    kit->useApp(notes);
    EXPECT_EQ(kit->message(), "Added Notes to Focus.");
    EXPECT_FALSE(kit->warning());
    EXPECT_EQ(kit->presets()[0].apps.back().id, "com.example.Notes");
    // The identifier is already in the profile, so nothing is appended: the three from the fixture
    // and Notes make 4.
    kit->useApp(notes);
    EXPECT_EQ(kit->message(), "Notes is already in Focus.");
    EXPECT_EQ(kit->presets()[0].apps.size(), 4u);

    WorkspacePreset awake = kit->presets()[0];
    awake.apps.clear();
    // With no applications left, this setting is what gives apply() something to do, so the
    // profile can become the active one.
    awake.awake = true;
    kit->setPresets({awake});
    kit->apply(awake);
    plat::Clock::advance(0);
    // Notes is no longer in the profile, so the refusal comes from the active workspace and not
    // from the check for duplicates; the list has to stay empty.
    kit->useApp(notes);
    EXPECT_EQ(kit->message(), "Restore the active workspace before editing.");
    EXPECT_TRUE(kit->presets()[0].apps.empty());
}

} // namespace
