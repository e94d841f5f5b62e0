// The folder-rule watcher on the virtual clock: which files it runs and when, how it pauses, and
// what a start, a pause, an update and a restart of the app do to the files it has seen.

#include "workflows/Workshop.h"

#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Sim.h"
#include "platform/sim/SimFiles.h"
#include "support/FileFixtures.h"
#include "support/Settle.h"
#include "workflows/StudioKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <semaphore>
#include <sys/stat.h>

namespace {

namespace files = testsupport::files;
using testsupport::settle;

plat::SimDialogs& dialogs()
{
    return plat::Sim::instance().dialogs();
}

// Returns 0 when stat fails.
quint64 inode(const QString& path)
{
    struct stat info {};
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

// Every test gets one workshop whose saved workflow only renames, with a pattern that keeps the
// name. Time moves only when a test advances the clock, and settle() lets the work this started
// come to an end, so polls can be counted exactly.
class FolderRulesWatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = files::root() + "/Incoming";
        output = files::root() + "/Finished";
        files::folder(source);
        files::folder(output);
        workshop = std::make_unique<Workshop>();
        Recipe copies;
        copies.name = "Copies";
        copies.steps = {Recipe::Operation::rename};
        copies.pattern = "{name}";
        workshop->setEdit(copies);
        // Saving puts the workflow into the library, the version that updateJob() later compares
        // with the rule's own copy.
        workshop->save();
    }

    void TearDown() override
    {
        // Stopped before settling, so no further poll starts. The pointer is checked because one
        // test resets it midway and may end there.
        if (workshop)
            workshop->stop();
        settle();
    }

    // Adds a rule for the editor's workflow from the source to the output folder.
    void addRule(const QString& from = {}, const QString& to = {})
    {
        // The answers are queued before addJob() asks, in the order it asks: source, output,
        // confirmation.
        dialogs().chooseNext({from.isEmpty() ? source : from});
        dialogs().chooseNext({to.isEmpty() ? output : to});
        dialogs().answerNext("Enable rule");
        workshop->addJob();
        settle(); // the first poll, made at once
    }

    // One tick of the 15 s timer and the poll it starts.
    void tick()
    {
        plat::Clock::advance(FolderRules::interval);
        settle();
    }

    void write(const QString& name, const QByteArray& bytes = "new") { files::write(source + '/' + name, bytes); }

    // The names the rule's exports delivered, in order.
    QStringList delivered() const
    {
        // Exports lie in a folder of their own, giving names such as "Copies/photo.txt". An empty
        // delivery folder leaves no trace here, so tests that must rule one out list the output
        // folder itself.
        QStringList names;
        for (const QString& folder : files::names(output))
            for (const QString& name : files::names(output + '/' + folder))
                names.append(folder + '/' + name);
        return names;
    }

    // A reference to the current first rule; a test that needs the earlier state must take a copy,
    // as the update test does.
    const FolderJob& rule() const { return workshop->jobs().at(0); }
    // Empty when the rule has no status entry.
    QString status() const { return workshop->jobStatus().value(rule().id); }

    QString source;
    QString output;
    std::unique_ptr<Workshop> workshop;
};

TEST_F(FolderRulesWatch, AddingARuleAsksTakesABaselineAndStoresIt)
{
    // Present before the rule, so the first poll puts it into the baseline.
    write("old.txt", "there before");
    addRule();
    ASSERT_EQ(workshop->jobs().size(), 1u);
    const plat::Alert& confirmation = dialogs().shown().back().alert;
    EXPECT_EQ(confirmation.messageText, "Run Copies automatically?");
    EXPECT_EQ(confirmation.informativeText,
              "Watch " + source +
                  " for new local files while Quorvantelis runs. After two stable checks, save copies in " + output +
                  ". Existing files are skipped. This rule uses the current workflow settings.");
    EXPECT_EQ(dialogs().openPanels().at(0).message, "Choose a dedicated folder for incoming files.");
    EXPECT_EQ(dialogs().openPanels().at(1).message, "Choose a separate folder for finished copies.");
    EXPECT_EQ(status(), "Watching for new files");
    EXPECT_EQ(workshop->error(), "");
    EXPECT_TRUE(workshop->rules().isWatching());
    // Read from the preferences, not from the workshop, to show that adding a rule stores it at
    // once.
    const std::vector<FolderJob> stored = FolderJob::decode(Pref::defaults().data(StudioKeys::jobs));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, rule().id);
    // The rule holds a full copy of the workflow, not just a reference to its id.
    EXPECT_EQ(stored[0].recipe, workshop->edit());
}

TEST_F(FolderRulesWatch, ExistingFilesAreNeverRun)
{
    write("a.txt");
    write("b.txt");
    addRule();
    // One poll more than a new file would need to be run.
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(delivered(), QStringList());
    EXPECT_EQ(status(), "Watching for new files");
}

TEST_F(FolderRulesWatch, ANewFileRunsAtTheSecondPollThatSeesIt)
{
    addRule();
    write("photo.txt");
    // The baseline was taken inside addRule(), so this is the first poll that sees the file; the
    // next finds it unchanged and runs it.
    tick();
    EXPECT_EQ(delivered(), QStringList());
    tick();
    EXPECT_EQ(delivered(), QStringList{"Copies/photo.txt"});
    // The time of the check stands between the two parts, so only the beginning and the end are
    // compared.
    EXPECT_TRUE(status().startsWith("Last check ")) << status().toStdString();
    EXPECT_TRUE(status().endsWith(" · 1 file exported · 0 excluded")) << status().toStdString();
    ASSERT_EQ(workshop->history().size(), 1);
    EXPECT_EQ(workshop->history().front().url, QUrl::fromLocalFile(output + "/Copies"));
    // Handled: never again.
    tick();
    tick();
    // A second run would show up as another entry beside Copies.
    EXPECT_EQ(files::names(output), QStringList{"Copies"});
}

TEST_F(FolderRulesWatch, AGrowingFileWaitsUntilTwoPollsSeeItAlike)
{
    addRule();
    write("movie.txt", "part one");
    // Records the short version. The append makes the second poll see a different file, so the
    // count starts over and only the third poll finds two equal sightings.
    tick();
    QFile growing(source + "/movie.txt");
    ASSERT_TRUE(growing.open(QIODevice::Append));
    growing.write(" and part two");
    growing.close();
    tick();
    EXPECT_EQ(delivered(), QStringList());
    tick();
    EXPECT_EQ(delivered(), QStringList{"Copies/movie.txt"});
    EXPECT_EQ(files::read(output + "/Copies/movie.txt"), "part one and part two");
}

TEST_F(FolderRulesWatch, ANewFileInAFreedInodeIsRun)
{
    write("old.txt", "handled");
    // Noted while the file still exists, because it cannot be asked for after the removal.
    const quint64 freed = inode(source + "/old.txt");
    addRule();
    ASSERT_TRUE(QFile::remove(source + "/old.txt"));
    // ext4 hands a freed inode to a new file in the same folder soon: hidden files (which the
    // watcher leaves alone) take the ones freed before, until one gets this one.
    QString reused;
    for (int i = 0; i < 256 && reused.isEmpty(); ++i) {
        const QString filler = source + QStringLiteral("/.filler %1").arg(i);
        files::write(filler, "new");
        if (inode(filler) == freed)
            reused = filler;
    }
    if (reused.isEmpty())
        GTEST_SKIP() << "this file system does not hand a freed inode on";
    // A rename keeps the inode, so the new file appears under an unseen name with the number of a
    // handled one. A watcher that remembered inodes alone would skip it.
    ASSERT_TRUE(QFile::rename(reused, source + "/new.txt"));
    tick();
    tick();
    EXPECT_EQ(delivered(), QStringList{"Copies/new.txt"});
}

TEST_F(FolderRulesWatch, AHandledFileEditedRenamedOrReplacedIsNotRunAgain)
{
    write("a.txt", "one");
    write("b.txt", "two");
    write("c.txt", "three");
    addRule();
    // Same name and same inode, but another size and content.
    QFile edited(source + "/a.txt");
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write(" more");
    edited.close();
    // The same file under another name.
    ASSERT_TRUE(QFile::rename(source + "/b.txt", source + "/b renamed.txt"));
    ASSERT_TRUE(QFile::remove(source + "/c.txt"));
    // Another file under a handled name. Together the three cases need both memories: the name
    // alone would miss the renamed file, and the file alone would miss this one.
    write("c.txt", "a newer copy");
    tick();
    tick();
    tick();
    EXPECT_EQ(delivered(), QStringList());
}

TEST_F(FolderRulesWatch, MoreThanFiveThousandSettledFilesPauseTheRule)
{
    addRule();
    // Counts from 0 to 5000 inclusive, which makes 5,001 files, one above the limit.
    for (int i = 0; i <= 5000; ++i)
        write(QStringLiteral("f%1.txt").arg(i));
    tick();
    // Files count towards the limit once they have settled, so the pause comes with the second
    // poll. Nothing is exported, not even the first 5,000.
    tick();
    EXPECT_EQ(status(), "Paused · Choose up to 5,000 files.");
    EXPECT_FALSE(rule().enabled);
    // This pause is stored too, unlike the one for a conflict found at the start.
    EXPECT_FALSE(FolderJob::decode(Pref::defaults().data(StudioKeys::jobs)).at(0).enabled);
    EXPECT_EQ(delivered(), QStringList());
    // A pause for a failure keeps the timer; its polls find nothing to do.
    EXPECT_TRUE(workshop->rules().isWatching());
}

TEST_F(FolderRulesWatch, FilesThatArriveWhileTheAppIsNotRunningAreSkipped)
{
    addRule();
    workshop->stop();
    workshop.reset();
    write("while away.txt");
    // The rule is read from the preferences on construction, before start() is called.
    workshop = std::make_unique<Workshop>();
    ASSERT_EQ(workshop->jobs().size(), 1u);
    workshop->start();
    // The new baseline must be complete before the next file is written, or that file would be
    // counted as an existing one.
    settle();
    write("after the start.txt");
    tick();
    tick();
    EXPECT_EQ(delivered(), QStringList{"Copies/after the start.txt"});
}

TEST_F(FolderRulesWatch, AFolderDeletedOrReplacedPausesItsRule)
{
    addRule();
    // The rule is paused by the poll that finds the folder gone.
    ASSERT_TRUE(QDir(source).removeRecursively());
    tick();
    EXPECT_EQ(status(), "Paused · Choose a regular folder.");
    EXPECT_FALSE(rule().enabled);

    files::folder(source); // a new folder under the old name
    // Resuming compares the folder's identity, not just its path, so the new folder is refused and
    // the rule stays paused.
    workshop->toggle(rule(), false);
    EXPECT_EQ(workshop->error(), FolderJob::changedMessage);
    EXPECT_FALSE(rule().enabled);
}

TEST_F(FolderRulesWatch, APausedRuleForgetsItsFilesAndAResumeTakesANewBaseline)
{
    addRule();
    workshop->toggle(rule(), false);
    EXPECT_FALSE(rule().enabled);
    // A pause by hand removes the status entry, while a pause for a failure leaves its reason
    // there.
    EXPECT_FALSE(workshop->jobStatus().contains(rule().id));
    EXPECT_FALSE(workshop->rules().isWatching()); // the last rule on
    write("while paused.txt");
    tick();
    // Resuming takes a new baseline, so the file written during the pause counts as existing and
    // is skipped.
    workshop->toggle(rule(), false);
    EXPECT_TRUE(rule().enabled);
    EXPECT_EQ(status(), "Watching for new files");
    settle();
    tick();
    tick();
    EXPECT_EQ(delivered(), QStringList());

    // With true as the second argument the rule is removed instead of switched.
    workshop->toggle(rule(), true);
    EXPECT_TRUE(workshop->jobs().empty());
    EXPECT_TRUE(workshop->jobStatus().isEmpty());
    // The key stays, holding an empty list.
    EXPECT_EQ(Pref::defaults().data(StudioKeys::jobs), "[]");
}

TEST_F(FolderRulesWatch, PausingDuringARunCancelsIt)
{
    addRule();
    write("a.txt");
    tick();
    // The hook below captures both by reference, so the run must be over before they go out of
    // scope; the settle() further down sees to that.
    std::atomic_bool released{false};
    std::binary_semaphore reached(0);
    plat::Sim::instance().files().before(plat::FileStep::createFile, [&](const QString& path) {
        // Only files created in the staging folder are held; others pass.
        if (!path.contains("/.Quorvantelis-"))
            return;
        reached.release();
        released.wait(false);
    });
    // Not tick(), because its settle() would wait for a copy that is itself waiting for this test.
    plat::Clock::advance(FolderRules::interval);
    // The listing lands and starts the run, whose first copy then waits.
    while (!reached.try_acquire()) {
        // Events have to be processed while waiting: a blocking acquire would stall the thread on
        // which the listing lands and starts the run.
        QCoreApplication::processEvents();
        plat::Clock::advance(0);
    }
    workshop->toggle(rule(), false);
    // Let go only after the toggle, so the copy wakes up with the cancellation already in place.
    // The value must change before the notification, or the waiting thread would go back to sleep.
    released = true;
    released.notify_all();
    settle();
    // Lists the output folder itself, so a staging folder left behind would fail here too.
    EXPECT_EQ(files::names(output), QStringList());
    EXPECT_TRUE(workshop->history().isEmpty());
    EXPECT_FALSE(workshop->jobStatus().contains(rule().id));
}

TEST_F(FolderRulesWatch, QuittingDuringARunWaitsForItsStagingToGo)
{
    Recipe zipped = workshop->edit();
    zipped.steps.insert(Recipe::Operation::zip);
    workshop->setEdit(zipped);
    addRule();
    write("a.txt");
    tick();
    // The archive tool is held: the run cannot end by itself.
    std::binary_semaphore zipping(0);
    // SIGSTOP freezes the tool, so the run can only end when stop() ends it.
    plat::Sim::instance().tools().whileRunning("/usr/bin/zip", [&](qint64 pid) {
        ::kill(pid_t(pid), SIGSTOP);
        zipping.release();
    });
    plat::Clock::advance(FolderRules::interval);
    while (!zipping.try_acquire()) {
        QCoreApplication::processEvents();
        plat::Clock::advance(0);
    }
    // Confirms that staging exists, otherwise its absence after the stop would prove nothing.
    ASSERT_EQ(files::names(output).filter(".Quorvantelis-").size(), 1);
    workshop->stop();
    // Gone before the stop returned, with nothing delivered.
    EXPECT_EQ(files::names(output), QStringList());
    EXPECT_FALSE(workshop->rules().isWatching());
    // Results that arrive after the stop must not add to the history or replace the status from
    // before the run.
    settle();
    EXPECT_TRUE(workshop->history().isEmpty());
    EXPECT_EQ(status(), "Watching for new files");
}

TEST_F(FolderRulesWatch, TheSameRuleTwiceIsRefused)
{
    addRule();
    addRule();
    EXPECT_EQ(workshop->jobs().size(), 1u);
    EXPECT_EQ(workshop->error(), "This rule already exists.");
    // Another workflow over the same folders is another rule.
    Recipe other = workshop->edit();
    // With a new id the same steps count as another workflow, so the pair of folders may be used
    // again. The success also clears the earlier error.
    other.id = QUuid::createUuid();
    workshop->setEdit(other);
    addRule();
    EXPECT_EQ(workshop->jobs().size(), 2u);
    EXPECT_EQ(workshop->error(), "");
}

TEST_F(FolderRulesWatch, ARuleCannotWriteIntoAWatchedFolder)
{
    addRule();
    const QString further = files::root() + "/Further";
    files::folder(further);
    // The new rule would watch the folder the first one writes to, so it is refused and not added.
    addRule(output, further);
    EXPECT_EQ(workshop->jobs().size(), 1u);
    EXPECT_EQ(workshop->error(), FolderJob::loopMessage);
}

TEST_F(FolderRulesWatch, AYoungFileWaitsForTheAgeFilterWithoutCountingAsExcluded)
{
    Recipe aged = workshop->edit();
    aged.steps.insert(Recipe::Operation::select);
    aged.olderDays = 3;
    workshop->setEdit(aged);
    addRule();
    write("young.txt");
    // One day old against a filter of three days, measured on the virtual clock.
    plat::Files::setModified(source + "/young.txt", plat::Clock::now().addDays(-1));
    tick();
    tick();
    EXPECT_EQ(delivered(), QStringList());
    // Still the text from the start: a file that is only waiting gives no "Last check" result and
    // no excluded count.
    EXPECT_EQ(status(), "Watching for new files");
    // One day plus two days and 60 seconds puts the file just past the three days. A single poll
    // is then enough, because the earlier ones already found it stable.
    plat::Clock::setWall(plat::Clock::now().addDays(2).addSecs(60));
    tick();
    EXPECT_EQ(delivered(), QStringList{"Copies/young.txt"});
    EXPECT_TRUE(status().endsWith(" · 1 file exported · 0 excluded")) << status().toStdString();
}

TEST_F(FolderRulesWatch, ABatchThatPlansNothingExportsNothingAndHandlesItsFiles)
{
    Recipe pictures = workshop->edit();
    pictures.steps.insert(Recipe::Operation::select);
    pictures.kind = Recipe::Kind::pictures;
    workshop->setEdit(pictures);
    addRule();
    write("notes.txt");
    tick();
    tick();
    // Not even an empty delivery folder may be left.
    EXPECT_EQ(files::names(output), QStringList());
    EXPECT_TRUE(status().endsWith(" · 0 files exported · 1 excluded")) << status().toStdString();
    EXPECT_TRUE(workshop->history().isEmpty());
}

TEST_F(FolderRulesWatch, AnUpdateTakesTheLibrarysVersionAfterAsking)
{
    addRule();
    // A copy, as a page would hold it; it keeps the old workflow after the rule has moved on.
    const FolderJob shown = rule();
    // Unchanged in the library: nothing to do.
    workshop->updateJob(shown);
    const size_t asked = dialogs().shown().size();
    // The one dialog is the confirmation from addRule(), so the unchanged update asked nothing.
    EXPECT_EQ(asked, 1u);

    Recipe renamed = workshop->edit();
    renamed.pattern = "{name}-done";
    workshop->setEdit(renamed);
    // The update reads the library, so the edit has to be saved before it can reach the rule.
    workshop->save();
    dialogs().answerNext("Update rule");
    workshop->updateJob(shown);
    const plat::Alert& confirmation = dialogs().shown().back().alert;
    EXPECT_EQ(confirmation.messageText, "Update this folder rule?");
    EXPECT_EQ(confirmation.informativeText,
              "Saved steps · Copies\n" + shown.recipe.stepDescriptions().join('\n') + "\n\nNew steps · Copies\n" +
                  renamed.stepDescriptions().join('\n') +
                  "\n\nApplies to pending and future files. Completed exports stay as they are.");
    EXPECT_EQ(rule().recipe, renamed);
    EXPECT_EQ(FolderJob::decode(Pref::defaults().data(StudioKeys::jobs)).at(0).recipe, renamed);

    // The page's copy is out of date now.
    Recipe again = renamed;
    again.pattern = "{name}-again";
    workshop->setEdit(again);
    workshop->save();
    dialogs().answerNext("Update rule");
    // shown still carries the first workflow while the rule now has the second. The mismatch is
    // refused although a confirmation was queued, and the rule keeps its current steps.
    workshop->updateJob(shown);
    EXPECT_EQ(workshop->error(), FolderRules::busyOrChanged);
    EXPECT_EQ(rule().recipe, renamed);
}

TEST_F(FolderRulesWatch, TheStartPausesALaterRuleThatConflictsInMemoryOnly)
{
    const QString further = files::root() + "/Further";
    files::folder(further);
    const FolderJob first = FolderJob::make(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), Recipe());
    // Watches the folder the first rule writes to. Each rule is valid by itself; only the pair
    // makes a loop.
    const FolderJob second = FolderJob::make(QUrl::fromLocalFile(output), QUrl::fromLocalFile(further), Recipe());
    const QByteArray stored = FolderJob::encode({first, second});
    // Written directly to the preferences, since adding the second rule through the workshop would
    // be refused.
    Pref::defaults().set(StudioKeys::jobs, stored);
    workshop = std::make_unique<Workshop>();
    workshop->start();
    settle();
    ASSERT_EQ(workshop->jobs().size(), 2u);
    // The earlier rule in the list wins and keeps running; the later one gives way.
    EXPECT_TRUE(workshop->jobs()[0].enabled);
    EXPECT_FALSE(workshop->jobs()[1].enabled);
    EXPECT_EQ(workshop->jobStatus().value(second.id), "Paused · " + FolderJob::loopMessage);
    // The stored bytes are unchanged, so the pause holds only for this run and the second rule is
    // still enabled on disk.
    EXPECT_EQ(Pref::defaults().data(StudioKeys::jobs), stored);
    EXPECT_TRUE(workshop->rules().isWatching());
}

} // namespace
