/*
 * Runs the whole app centre against the simulated desktop and sends it key presses as the system
 * would. Each test switches a setting on, moves the clock so the change takes effect, and then
 * presses keys over a Finder window. The answer from inject tells who got the key: true means it
 * went on to Finder, false that the app took it.
 */
#include "FinderFixture.h"

#include "app/Center.h"
#include "platform/Paths.h"

namespace {

using namespace findertest;

constexpr std::uint16_t returnKey = 36, keyO = 31;

// The running app's own tap: a behaviour switched on in the settings reaches Finder's keys once
// the tap was rebuilt, and Finder's automation grant is the one the permission survey found.
class FinderThroughCenter : public FinderScene {
protected:
    void SetUp() override
    {
        FinderScene::SetUp();
        // Switched off before the centre starts, so the first Return in a test is Finder's own.
        Pref::set(FinderKeys::open, false);
        center.start();
        // Settling comes both before and after the clock moves, because timers that fire then may
        // start further work on threads.
        testsupport::settle(); // the permission survey, on its threads
        plat::Clock::advance(1);
        testsupport::settle();
        folder = folderWith(QStringLiteral("Work"), {QStringLiteral("a.txt")});
        finder->openWindow(folder, plat::SimFinder::View::list);
        finder->select({folder + QStringLiteral("/a.txt")});
        sim.workspace().bringToFront(finder->app());
        plat::Clock::advance(1);
    }
    void TearDown() override { center.stop(); }

    bool pressReturn()
    {
        plat::Event down;
        down.type = plat::EventType::keyDown;
        down.keyCode = returnKey;
        return sim.events().inject(down);
    }
    // Looks only for a key-down of O among the posted events; the modifiers are not compared.
    bool postedOpen() const
    {
        for (const auto& posted : sim.events().posted())
            if (posted.event.type == plat::EventType::keyDown && posted.event.keyCode == keyO)
                return true;
        return false;
    }

    bool press(std::uint16_t key, plat::EventFlags flags)
    {
        plat::Event down;
        down.type = plat::EventType::keyDown;
        down.keyCode = key;
        down.flags = flags;
        return sim.events().inject(down);
    }

    plat::Sim& sim = plat::Sim::instance();
    Center center;
    QString folder;
};

TEST_F(FinderThroughCenter, ReturnOpensOnceTheSettingIsOn)
{
    EXPECT_TRUE(pressReturn());
    EXPECT_NE(finder->front()->renameField, 0u) << "Finder's own Return renames";
    // Ends the rename the first Return began, so the second one meets a selected file and not an
    // open text field.
    finder->endRename();
    Pref::set(FinderKeys::open, true);
    plat::Clock::advance(0.1);
    std::cerr << "mask " << center.router().mask() << " tap " << center.router().hasTap() << " enabled "
              << center.router().isTapEnabled() << " front "
              << plat::Workspace::shared().frontmostApplication()->bundleIdentifier().toStdString() << "\n";
    EXPECT_FALSE(pressReturn()) << "Return became ⌘O";
    EXPECT_TRUE(postedOpen());
}

TEST_F(FinderThroughCenter, TheFolderClosedReopensWithFindersAutomationGranted)
{
    Pref::set(FinderKeys::reopen, true);
    plat::Clock::advance(0.1);
    // The app takes this key as well, to close the window and remember its folder.
    EXPECT_FALSE(press(13, plat::EventFlag::command));
    plat::Clock::advance(0.1);
    // Another folder is made current in between, so the last check can pass only if the closed one
    // really came back.
    finder->openWindow(plat::Paths::home(), plat::SimFinder::View::list);
    EXPECT_FALSE(press(17, plat::EventFlag::command | plat::EventFlag::shift));
    plat::Clock::advance(1);
    EXPECT_EQ(finder->currentFolder(), folder);
}

} // namespace
