/*
 * Runs CaptureShots on a real folder while time, dialogs, the workspace and the language model are
 * simulated. A typical test sets its preferences, starts a watch, writes screenshots with chosen
 * creation times, then moves the clock so that the debounced pass runs, and reads the result from
 * the workspace journal, the alerts shown and the folder itself. Order matters: preferences and
 * queued dialog or model answers must be in place before the call that uses them, and a new
 * screenshot's time is counted from the start of the watch. Moving the clock fires timers, while
 * settling lets folder events and queued work arrive, so the tests need both.
 */
#include "capture/CaptureShots.h"
#include "ShotFixture.h"
#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/NotificationCenter.h"
#include "platform/Pasteboard.h"
#include "platform/Process.h"
#include "platform/Sim.h"
#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimFiles.h"
#include "platform/sim/SimLanguageModel.h"
#include "platform/sim/SimWorkspace.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace fx = testsupport::files;
using plat::Clock;
using plat::FileMeta;

// The watcher on a real folder: new screenshots open in the default app, so the workspace's
// journal tells what was handled and in which order.
class ShotWatcher : public ::testing::Test {
protected:
    // The member initialisers have already run, so the folder exists before its path is stored as
    // a preference.
    ShotWatcher()
    {
        // The wall clock a little behind the files' own times, so that what the test writes
        // during a watch is never older than the watch.
        Clock::setWall(QDateTime::currentDateTime().addSecs(-5));
        Pref::set("screenshots.viewer", "Default app");
        Pref::set("screenshots.path", folder);
    }
    // Stopping here ends the watch while the folder path and the simulator reference are still
    // alive, before the members are destroyed.
    ~ShotWatcher() override { shots.stop(); }

    // Gives bare file names in the order they were opened, so a test can compare both order and
    // count. An entry without a path gives an empty name instead of an out-of-range access.
    QStringList opened() const
    {
        QStringList names;
        for (const auto& item : sim.workspace().openedFiles())
            names.append(QFileInfo(item.paths.value(0)).fileName());
        return names;
    }
    // Joins title and detail with " / ". An alert with no detail therefore ends in " / ", which
    // the Downloads test expects.
    QStringList alerts() const
    {
        QStringList list;
        for (const auto& shown : sim.dialogs().shown())
            list.append(shown.alert.messageText + " / " + shown.alert.informativeText);
        return list;
    }
    // A screenshot written now whose creation lies `seconds` after the watch began.
    QString newShot(const QString& name, double seconds)
    {
        const QString path = shotfx::shot(folder + "/" + name);
        // Needs watch() to have run, since an unset watchStart would give an invalid time. The
        // offset is turned into whole milliseconds: 0.2 becomes 200.
        FileMeta::setCreation(path, watchStart.addMSecs(qint64(seconds * 1000)));
        testsupport::settle(); // the folder's event arrives
        return path;
    }
    // Backdates from the current simulated time, not from watchStart, so it can be used before
    // watch(). It doesn't settle, so a caller with a running watch must let the folder event in
    // itself.
    QString oldShot(const QString& name, qint64 secondsAgo)
    {
        const QString path = shotfx::shot(folder + "/" + name);
        FileMeta::setCreation(path, Clock::now().addSecs(-secondsAgo));
        return path;
    }
    // The start is noted before the refresh, so offsets passed to newShot() are counted from a
    // moment no later than the watch's own start.
    void watch()
    {
        watchStart = Clock::now();
        shots.refresh(false);
        testsupport::settle();
    }
    // Sets the three things the naming tests rely on: a system version, an enabled model and the
    // preference. Call it before watch(), so that the watch starts with naming on.
    void naming()
    {
        plat::Process::setSystemVersion(QVersionNumber(27, 0));
        sim.languageModel().setEnabled(true);
        Pref::set("screenshots.name", true);
    }
    // The clock moves first so that due timers fire, then settling lets the work they started
    // finish. In the other order that work could still be pending when the test looks.
    void wait(double seconds)
    {
        Clock::advance(seconds);
        testsupport::settle();
    }

    // Members are built in this order and destroyed in reverse, so the watcher is made after the
    // folder it reads and goes before it.
    plat::Sim& sim = plat::Sim::instance();
    QString folder = shotfx::folder();
    QDateTime watchStart;
    CaptureShots shots;
};

// A folder is set, but no action is on, so there is nothing to watch for and no reason to ask for
// a folder. An archive preference of "Off" counts the same as one never set.
TEST_F(ShotWatcher, WithNothingToDoNothingIsWatched)
{
    shots.refresh(true);
    EXPECT_FALSE(shots.isWatching());
    EXPECT_TRUE(sim.dialogs().openPanels().empty());
    Pref::set("screenshots.archive", "Off");
    shots.refresh(true);
    EXPECT_FALSE(shots.isWatching());
}

TEST_F(ShotWatcher, TwoScreenshotsWithinTheDebounceMakeOnePassOldestFirst)
{
    Pref::set("screenshots.auto", true);
    watch();
    ASSERT_TRUE(shots.isWatching());
    // Counted after the watch has begun, so its own first listing is left out and the later
    // difference belongs to the pass alone.
    const int listings = sim.files().count(plat::FileStep::list);

    newShot("b.png", 0.2);
    wait(0.5);
    newShot("a.png", 0.1);
    wait(0.79);
    EXPECT_TRUE(opened().isEmpty()) << "each event puts the pass off by 0.8 s";
    wait(0.02);
    EXPECT_EQ(opened(), (QStringList{"a.png", "b.png"}));
    EXPECT_EQ(sim.files().count(plat::FileStep::list), listings + 1);
    EXPECT_FALSE(shots.isPassRunning());
}

TEST_F(ShotWatcher, ANewScreenshotIsCopiedNamedAndOpenedOnce)
{
    naming();
    Pref::set("screenshots.auto", true);
    Pref::set("screenshots.copy", true);
    sim.languageModel().answer("Sunset over the bay");
    watch();
    const QString path = newShot("Screenshot 1.png", 0.1);
    // Read before the pass, because the path is gone after the rename. The same inode under the
    // new name shows that the file was moved and not copied.
    const auto id = CaptureShotFiles::inode(path);
    wait(0.8);
    EXPECT_EQ(opened(), QStringList{"Sunset over the bay.png"});
    EXPECT_EQ(CaptureShotFiles::inode(folder + "/Sunset over the bay.png"), id);
    EXPECT_EQ(sim.languageModel().requests().size(), 1u);
    EXPECT_FALSE(plat::Pasteboard::general().image().isNull());

    wait(0.8); // the rename was a folder event too
    wait(CaptureShots::hourly);
    EXPECT_EQ(opened(), QStringList{"Sunset over the bay.png"});
    EXPECT_EQ(sim.languageModel().requests().size(), 1u);
    EXPECT_TRUE(alerts().isEmpty());
}

// The text after "CleanShot " is replaced and the prefix stays, so "CleanShot 2026-12-18.png"
// becomes "CleanShot Login form.png".
TEST_F(ShotWatcher, ACleanShotFileKeepsItsPrefix)
{
    naming();
    Pref::set("screenshots.cleanshot", true);
    sim.languageModel().answer("Login form");
    watch();
    const QString path = folder + "/CleanShot 2026-12-18.png";
    // Written as a plain PNG. LatestWithoutScreenshotsSaysSo shows that such a file under another
    // name is not taken for a screenshot.
    fx::write(path, shotfx::png());
    FileMeta::setCreation(path, watchStart.addMSecs(100));
    testsupport::settle();
    wait(0.8);
    EXPECT_TRUE(fx::kind(folder + "/CleanShot Login form.png") == "file");
}

// With a limit of 7 days, the file aged 7 days and 1 second is moved, while those aged 6 days and
// 1 second stay. All three predate the watch, so none is opened or copied.
TEST_F(ShotWatcher, ScreenshotsFromBeforeTheWatchAreOnlyArchived)
{
    Pref::set("screenshots.auto", true);
    Pref::set("screenshots.copy", true);
    Pref::set("screenshots.archive", "7 days");
    oldShot("old.png", 7 * 86400 + 1);
    oldShot("recent.png", 6 * 86400);
    oldShot("before.png", 1);
    // Cleared first, so that anything found on the pasteboard afterwards could only come from the
    // watch.
    plat::Pasteboard::general().clearContents();
    watch();
    EXPECT_EQ(fx::names(folder + "/Archive"), QStringList{"old.png"});
    EXPECT_EQ(fx::names(folder), (QStringList{"Archive", "before.png", "recent.png"}));
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_TRUE(plat::Pasteboard::general().items().empty());
}

TEST_F(ShotWatcher, ArchivingRunsAtMostHourly)
{
    Pref::set("screenshots.archive", "7 days");
    oldShot("first.png", 8 * 86400);
    watch();
    EXPECT_EQ(fx::names(folder + "/Archive"), QStringList{"first.png"});

    // Takes the name in advance, so the later move must choose "second 2.png" and leave this
    // file's content alone. It also makes an early move visible, as a third name in the list.
    fx::write(folder + "/Archive/second.png", "clash");
    oldShot("second.png", 8 * 86400);
    // The old file's folder event may be delivered only by the first wait's settling, which would
    // start the debounce then. The second wait gives it its 0.8 s.
    wait(0.8);
    wait(0.8);
    EXPECT_EQ(fx::names(folder + "/Archive"), (QStringList{"first.png", "second.png"})) << "not within the hour";
    wait(CaptureShots::hourly + CaptureShots::hourlyTolerance);
    EXPECT_EQ(fx::names(folder + "/Archive"), (QStringList{"first.png", "second 2.png", "second.png"}));
    EXPECT_EQ(fx::read(folder + "/Archive/second.png"), "clash");
}

// Two files are past the 30 days and the hourly check comes round again, yet the alert appears
// once. Nothing is moved through the link, so the target folder stays empty.
TEST_F(ShotWatcher, AnArchiveLinkAlertsOncePerWatch)
{
    Pref::set("screenshots.archive", "30 days");
    fx::folder(plat::Paths::home() + "/Elsewhere");
    fx::link(folder + "/Archive", plat::Paths::home() + "/Elsewhere");
    oldShot("a.png", 40 * 86400);
    oldShot("b.png", 41 * 86400);
    watch();
    wait(CaptureShots::hourly + CaptureShots::hourlyTolerance);
    EXPECT_EQ(alerts(), QStringList{"A screenshot action failed / Archive cannot be a symbolic link."});
    EXPECT_TRUE(fx::names(plat::Paths::home() + "/Elsewhere").isEmpty());

    watch(); // a settings change begins a new watch
    EXPECT_EQ(alerts().size(), 2);
}

// The pass is stopped while the first name is still being asked for. The late answer must not
// rename, open or alert, and the second screenshot is never sent to the model. Both files then
// predate the new watch, so it leaves them alone too.
TEST_F(ShotWatcher, ASettingsChangeWhileTheModelAnswersCancelsThePassQuietly)
{
    naming();
    Pref::set("screenshots.auto", true);
    sim.languageModel().answer("First");
    sim.languageModel().answer("Second");
    watch();
    const QString first = newShot("Screenshot 1.png", 0.1);
    const QString second = newShot("Screenshot 2.png", 0.2);
    // Held before the clock moves, so that the pass stops at its first request and the preference
    // can change in between.
    sim.languageModel().hold(true);
    Clock::advance(CaptureShots::debounce);
    // Polls for up to 10 seconds of real time until one request is waiting. Advancing by zero
    // keeps simulated time still between polls.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            Clock::advance(0);
            return sim.languageModel().waiting() == 1;
        },
        10'000));

    Pref::set("screenshots.markup", true);
    shots.refresh(true); // what the module does for any "screenshots." change
    sim.languageModel().hold(false);
    testsupport::settle();
    wait(CaptureShots::debounce);

    EXPECT_EQ(fx::kind(first), "file") << "keeps its name";
    EXPECT_EQ(fx::kind(second), "file");
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(sim.languageModel().requests().size(), 1u) << "the new watch handles neither";
    EXPECT_TRUE(shots.isWatching());
    EXPECT_FALSE(shots.isPassRunning());
}

// Here no refresh cancels the pass; it reads the preference again when the answer comes and ends
// by itself. The first file keeps its name, and not even the next hourly check takes up the
// second.
TEST_F(ShotWatcher, NamingSwitchedOffMeanwhileEndsThePass)
{
    naming();
    Pref::set("screenshots.auto", true);
    sim.languageModel().answer("First");
    watch();
    const QString first = newShot("Screenshot 1.png", 0.1);
    const QString second = newShot("Screenshot 2.png", 0.2);
    sim.languageModel().hold(true);
    Clock::advance(CaptureShots::debounce);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            Clock::advance(0);
            return sim.languageModel().waiting() == 1;
        },
        10'000));
    plat::Defaults::standard().set("screenshots.name", false); // no refresh: the pass finds out itself
    sim.languageModel().hold(false);
    testsupport::settle();
    wait(CaptureShots::hourly + CaptureShots::hourlyTolerance);

    EXPECT_EQ(fx::kind(first), "file");
    EXPECT_TRUE(opened().isEmpty()) << "the second is known by then and never handled";
    EXPECT_FALSE(shots.isPassRunning());
}

// One failure is queued for each screenshot, but the watch shows a single alert. A failed name
// doesn't stop the rest of the handling: both files open under their old names, oldest first.
TEST_F(ShotWatcher, NamingErrorsAlertOncePerWatchAndTheScreenshotStillOpens)
{
    naming();
    Pref::set("screenshots.auto", true);
    sim.languageModel().failNext("The model is busy.");
    sim.languageModel().failNext("The model is busy.");
    watch();
    newShot("Screenshot 1.png", 0.1);
    newShot("Screenshot 2.png", 0.2);
    wait(CaptureShots::debounce);
    EXPECT_EQ(alerts(), QStringList{"A screenshot action failed / The model is busy."});
    EXPECT_EQ(opened(), (QStringList{"Screenshot 1.png", "Screenshot 2.png"}));
}

// Copying and archiving both need a folder, so the refresh asks for one. Cancelling switches both
// off and announces each change, copy before archive.
TEST_F(ShotWatcher, CopyWithNoFolderAndACancelledPanelIsSwitchedOff)
{
    Pref::set("screenshots.path", "");
    Pref::set("screenshots.copy", true);
    Pref::set("screenshots.archive", "90 days");
    // Observed only after the preferences above are set, so the list holds just the changes made
    // by the refresh.
    QStringList announced;
    const auto observation = plat::NotificationCenter::local().observe(
        Pref::notification, [&](const QString& key) { announced.append(key); });
    sim.dialogs().cancelNextPanel();
    shots.refresh(true);
    EXPECT_EQ(sim.dialogs().openPanels().size(), 1u);
    EXPECT_FALSE(Pref::defaults().boolean("screenshots.copy"));
    EXPECT_EQ(Pref::defaults().string("screenshots.archive"), "Off");
    EXPECT_EQ(announced, (QStringList{"screenshots.copy", "screenshots.archive"}));
    EXPECT_FALSE(shots.isWatching());
}

// The panel returns the link's path, but the preference must hold the real folder behind it.
TEST_F(ShotWatcher, ChoosingAFolderThroughALinkStoresItResolvedAndWatches)
{
    Pref::set("screenshots.path", "");
    Pref::set("screenshots.copy", true);
    fx::link(plat::Paths::home() + "/Shots link", folder);
    sim.dialogs().chooseNext({plat::Paths::home() + "/Shots link"});
    shots.refresh(true);
    EXPECT_EQ(Pref::defaults().string("screenshots.path"), folder);
    EXPECT_TRUE(shots.isWatching());
    EXPECT_EQ(sim.dialogs().openPanels().front().prompt, "Choose Folder");
}

// A folder inside Downloads is refused as well, not just Downloads itself, and the stored path
// stays empty.
TEST_F(ShotWatcher, ADownloadsFolderIsRefused)
{
    Pref::set("screenshots.path", "");
    fx::folder(plat::Paths::home() + "/Downloads/Shots");
    sim.dialogs().chooseNext({plat::Paths::home() + "/Downloads/Shots"});
    shots.choose();
    EXPECT_EQ(alerts(), QStringList{"Choose a dedicated screenshot folder / "});
    EXPECT_EQ(Pref::defaults().string("screenshots.path"), "");
}

// What is emptied is the stored folder path. The automatic action goes off with it, so that no
// action is left on without a folder.
TEST_F(ShotWatcher, StopWatchingEmptiesTheFolderAndSwitchesTheActionsOff)
{
    Pref::set("screenshots.auto", true);
    watch();
    sim.dialogs().answerNext("Stop Watching");
    shots.choose();
    EXPECT_EQ(Pref::defaults().string("screenshots.path"), "");
    EXPECT_FALSE(Pref::defaults().boolean("screenshots.auto"));
    EXPECT_FALSE(shots.isWatching());
}

// A moved folder ends the watch without an alert, and the watch doesn't follow it: a screenshot
// added under the new name stays unopened past the hourly check. The action itself stays on, so
// choosing a folder again is enough to resume.
TEST_F(ShotWatcher, RenamingTheFolderStopsTheWatchSilently)
{
    Pref::set("screenshots.auto", true);
    watch();
    plat::Files::move(folder, folder + " old");
    testsupport::settle();
    EXPECT_FALSE(shots.isWatching());
    EXPECT_TRUE(alerts().isEmpty());
    FileMeta::setCreation(shotfx::shot(folder + " old/late.png"), watchStart.addMSecs(100));
    testsupport::settle();
    wait(CaptureShots::hourly + CaptureShots::hourlyTolerance);
    EXPECT_TRUE(opened().isEmpty());

    fx::folder(folder);
    // The alert comes before the panel, so its button is queued along with the folder the panel
    // will return.
    sim.dialogs().answerNext("Choose Another…");
    sim.dialogs().chooseNext({folder});
    shots.choose();
    EXPECT_TRUE(shots.isWatching());
}

// The newest file is neither first nor last, both by name and in the order written, so only the
// creation time can pick it. No watch is needed for this action.
TEST_F(ShotWatcher, LatestOpensOnlyTheNewest)
{
    oldShot("older.png", 60);
    oldShot("newest.png", 10);
    oldShot("middle.png", 30);
    shots.latest();
    testsupport::settle();
    EXPECT_EQ(opened(), QStringList{"newest.png"});
}

// The folder isn't empty: it holds a PNG that is not a screenshot, and that must not be opened in
// place of one.
TEST_F(ShotWatcher, LatestWithoutScreenshotsSaysSo)
{
    fx::write(folder + "/photo.png", shotfx::png());
    shots.latest();
    testsupport::settle();
    EXPECT_EQ(alerts(), QStringList{"No screenshots found / Choose a folder containing screenshots made by macOS."});
}

} // namespace
