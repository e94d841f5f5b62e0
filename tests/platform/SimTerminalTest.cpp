// Terminal on the simulated Mac: found by its bundle id and opened with folders through the
// workspace, as the "Open in Terminal" task does.

#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"
#include "support/FileFixtures.h"

#include <gtest/gtest.h>

namespace {

namespace fx = testsupport::files;

// Opens the paths the way the task does and returns the error text it was given. An empty string
// means success, so the start value "(no answer)" keeps a callback that never ran from passing as
// one.
QString openWithTerminal(const QStringList& paths)
{
    QString answer = QStringLiteral("(no answer)");
    const QString terminal = plat::Workspace::shared().urlForApplication(plat::SimTerminal::bundleId);
    // The callback writes to a local by reference, so it has to run before this function returns.
    // Advancing the clock by zero below lets work that is already due run without simulated time
    // passing.
    plat::Workspace::shared().openFiles(paths, terminal, nullptr,
                                        [&](const auto&, const QString& error) { answer = error; });
    plat::Clock::advance(0);
    return answer;
}

TEST(SimTerminal, IsFoundByItsBundleIdOnceInstalled)
{
    EXPECT_TRUE(plat::Workspace::shared().urlForApplication(plat::SimTerminal::bundleId).isEmpty());
    const QString path = plat::Sim::instance().terminal().install();
    EXPECT_EQ(path, QStringLiteral("/Applications/Terminal.app"));
    EXPECT_EQ(plat::Workspace::shared().urlForApplication(plat::SimTerminal::bundleId), path);
}

TEST(SimTerminal, OpeningAFolderLaunchesItInFrontWithAWindowThere)
{
    plat::Sim::instance().terminal().install();
    // The space and the double quotes are there to show that such a path reaches the window list
    // unchanged.
    const QString folder = fx::root() + QStringLiteral("/Project \"one\"");
    fx::folder(folder);
    EXPECT_EQ(openWithTerminal({folder}), QString());
    const auto front = plat::Workspace::shared().frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), plat::SimTerminal::bundleId);
    EXPECT_EQ(plat::Sim::instance().terminal().windows(), QStringList{folder});

    EXPECT_EQ(openWithTerminal({folder}), QString());
    // Two is Terminal and one application this test did not open; a second launch would make it
    // three.
    EXPECT_EQ(plat::Workspace::shared().runningApplications().size(), 2u) << "a running Terminal is not launched again";
    EXPECT_EQ(plat::Sim::instance().terminal().windows().size(), 2);
}

TEST(SimTerminal, AFileThatIsNoFolderIsRefusedAndNothingOpens)
{
    plat::Sim::instance().terminal().install();
    const QString file = fx::root() + QStringLiteral("/notes.txt");
    fx::write(file, "x");
    // The message names the file without its folder, in curly quotes.
    EXPECT_EQ(openWithTerminal({file}), QStringLiteral("The document “notes.txt” could not be opened."));
    EXPECT_TRUE(plat::Sim::instance().terminal().windows().isEmpty());
}

} // namespace
