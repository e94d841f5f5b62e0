// The workflow tool's working side: input, preview, the export run with its progress, Cancel and
// quit in the middle of an export, the history and undo.

#include "workflows/Workshop.h"

#include "platform/Sim.h"
#include "platform/sim/SimFiles.h"
#include "support/FileFixtures.h"
#include "support/Settle.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <semaphore>

namespace {

namespace files = testsupport::files;
using testsupport::settle;

plat::SimDialogs& dialogs()
{
    return plat::Sim::instance().dialogs();
}

// GoogleTest makes a new fixture for each test, so each one starts with its own Workshop and an
// empty history.
class WorkshopRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = files::root() + "/In";
        destination = files::root() + "/Out";
        files::folder(source);
        files::folder(destination);
        // The new workflow has an id of its own, so saving adds it to the library. Its name also
        // names the delivered folders, first Copies, then Copies 2.
        Recipe copies;
        copies.name = "Copies";
        copies.steps = {Recipe::Operation::rename};
        copies.pattern = "{name}-{n}";
        workshop.setEdit(copies);
        workshop.save();
    }

    // The number is padded to four digits, so i = 7 gives file0007.txt and the names sort in the
    // order they were written.
    void write(int count, const QString& prefix = "file")
    {
        for (int i = 0; i < count; ++i)
            files::write(source + QStringLiteral("/%1%2.txt").arg(prefix).arg(i, 4, 10, QLatin1Char('0')), "text");
    }

    // Previews the source folder to the end, attaching it first when nothing is attached.
    void previewed()
    {
        // Attaches just once, so a test can call this again before its next run. The ASSERT
        // returns from this helper alone.
        if (workshop.input().isEmpty())
            ASSERT_TRUE(workshop.attach({QUrl::fromLocalFile(source)}));
        // The preview goes on in the background after the call returns; the plan can be read once
        // settle has let it finish.
        workshop.preview();
        settle();
        ASSERT_TRUE(workshop.plan());
    }

    // The hidden staging folders in the destination.
    QStringList staging() const { return files::names(destination).filter(".Quorvantelis-"); }

    QString source;
    QString destination;
    Workshop workshop;
};

TEST_F(WorkshopRun, APreviewWithoutInputAsksForItAndACancelStartsNothing)
{
    // With nothing attached, preview opens the panel itself. Cancelling it must end the preview
    // before it becomes busy.
    dialogs().cancelNextPanel();
    workshop.preview();
    ASSERT_EQ(dialogs().openPanels().size(), 1u);
    const plat::OpenPanel& panel = dialogs().openPanels().front();
    EXPECT_EQ(panel.message, "Select local files or folders. Only files directly inside each folder are included.");
    EXPECT_TRUE(panel.files && panel.folders && panel.multiple);
    EXPECT_FALSE(workshop.busy());
    EXPECT_EQ(workshop.progress(), "");
    EXPECT_TRUE(workshop.input().isEmpty());
}

TEST_F(WorkshopRun, APreviewPlansTheInputAndRefusesNewInputMeanwhile)
{
    write(3);
    ASSERT_TRUE(workshop.attach({QUrl::fromLocalFile(source)}));
    workshop.preview();
    // Checked before settle, while the preview is still under way.
    EXPECT_TRUE(workshop.busy());
    EXPECT_EQ(workshop.progress(), "Preparing preview…");
    // An empty list would clear the input if it were accepted, so the unchanged input below shows
    // the refusal had no effect.
    EXPECT_FALSE(workshop.attach({}));
    EXPECT_EQ(workshop.input(), QList<QUrl>{QUrl::fromLocalFile(source)});
    settle();
    EXPECT_FALSE(workshop.busy());
    EXPECT_EQ(workshop.progress(), "");
    ASSERT_TRUE(workshop.plan());
    EXPECT_EQ(workshop.plan()->rows.size(), 3);
    // A different workflow clears it.
    Recipe other = workshop.edit();
    // The plan was made with the old pattern, so any change of settings has to drop it, or a run
    // would export names the user no longer asked for.
    other.pattern = "{name}";
    workshop.setEdit(other);
    EXPECT_FALSE(workshop.plan());
}

TEST_F(WorkshopRun, APreviewThatMatchesNothingSaysSo)
{
    write(2);
    Recipe pictures = workshop.edit();
    // The kind filter goes with the select step. The two text files are no pictures, so the plan
    // exists but has no rows.
    pictures.steps.insert(Recipe::Operation::select);
    pictures.kind = Recipe::Kind::pictures;
    workshop.setEdit(pictures);
    previewed();
    EXPECT_TRUE(workshop.plan()->rows.isEmpty());
    EXPECT_EQ(workshop.error(), "No matching files. Check filters and file types.");
    workshop.run(); // nothing to export
    EXPECT_FALSE(workshop.busy());
}

TEST_F(WorkshopRun, InputOutsideTheScopeIsRefused)
{
    files::folder(files::root() + "/downloads");
    workshop.setOutput(QUrl::fromLocalFile(destination));
    // One location out of scope refuses the whole list, including the good folder before it. The
    // destination set above is gone afterwards too.
    EXPECT_FALSE(workshop.attach({QUrl::fromLocalFile(source), QUrl::fromLocalFile(files::root() + "/downloads")}));
    EXPECT_EQ(workshop.error(), "This location is outside Quorvantelis’s file access scope.");
    EXPECT_TRUE(workshop.input().isEmpty());
    EXPECT_FALSE(workshop.output());
}

TEST_F(WorkshopRun, ARunOfTwelveRowsReportsAtFiveTenAndTheEnd)
{
    write(12);
    previewed();
    workshop.setOutput(QUrl::fromLocalFile(destination));
    QStringList lines;
    // Connected after the preview, so the list holds the lines of the run alone.
    QObject::connect(&workshop, &Workshop::progressChanged, [&] { lines.append(workshop.progress()); });
    workshop.run();
    settle();
    // Progress is told after each fifth row: 12 rows give 5 and 10, and the end shows as the
    // verifying line, not as "12 of 12". The last, empty line clears the display.
    EXPECT_EQ(lines, (QStringList{"Preparing copies…", "Processing 5 of 12…", "Processing 10 of 12…",
                                  "Verifying export…", ""}));
    EXPECT_EQ(workshop.panel(), Workshop::resultsPanel);
    // The run uses up its plan, so another export needs a new preview, while the input and the
    // destination stay for it.
    EXPECT_FALSE(workshop.plan());
    ASSERT_EQ(workshop.history().size(), 1);
    EXPECT_EQ(workshop.history().front().url, QUrl::fromLocalFile(destination + "/Copies"));
    EXPECT_EQ(files::names(destination + "/Copies").size(), 12);
    EXPECT_EQ(workshop.input(), QList<QUrl>{QUrl::fromLocalFile(source)});
    EXPECT_EQ(workshop.output(), QUrl::fromLocalFile(destination));
    EXPECT_EQ(workshop.error(), "");
}

TEST_F(WorkshopRun, WithoutADestinationTheRunAsksEachTime)
{
    write(1);
    previewed();
    // A cancelled panel starts no run and keeps the plan, so the second run below needs no new
    // preview.
    dialogs().cancelNextPanel();
    workshop.run();
    EXPECT_FALSE(workshop.busy());
    EXPECT_EQ(dialogs().openPanels().back().message, "Save the new delivery here");
    dialogs().chooseNext({destination});
    workshop.run();
    settle();
    EXPECT_EQ(workshop.history().size(), 1);
    EXPECT_FALSE(workshop.output()); // chosen for that run only
}

TEST_F(WorkshopRun, TheHistoryKeepsTheNewestTwenty)
{
    write(1);
    ASSERT_TRUE(workshop.attach({QUrl::fromLocalFile(source)}));
    workshop.setOutput(QUrl::fromLocalFile(destination)); // both stay from run to run
    QList<QUrl> delivered;
    // One run more than the history holds. The folders are Copies, Copies 2 and so on to Copies
    // 21; the oldest entry, Copies, drops out and Copies 2 becomes the last.
    for (int run = 0; run < 21; ++run) {
        previewed();
        workshop.run();
        settle();
        ASSERT_EQ(workshop.error(), "");
        // Put in front, so this list is newest first like the history it is compared with.
        delivered.prepend(workshop.history().front().url);
    }
    ASSERT_EQ(workshop.history().size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(workshop.history()[i].url, delivered[i]);
    EXPECT_EQ(workshop.history().back().url, QUrl::fromLocalFile(destination + "/Copies 2"));
}

TEST_F(WorkshopRun, CancelInTheMiddleOfAnExportLeavesNoStagingAndNoMessage)
{
    // Far more files than the ten that get through to the gate, so the export is nowhere near its
    // end when it is cancelled.
    write(300);
    previewed();
    workshop.setOutput(QUrl::fromLocalFile(destination));
    // From the tenth copy on, the copies wait until the run was cancelled.
    std::atomic_int copies{0};
    std::atomic_bool released{false};
    std::binary_semaphore reached(0);
    // Runs before a file is created, on the thread that creates it. Paths outside the staging
    // folder return at once, so nothing else is held up.
    plat::Sim::instance().files().before(plat::FileStep::createFile, [&](const QString& path) {
        if (!path.contains("/.Quorvantelis-"))
            return;
        // The test for exactly ten releases the semaphore once; a binary semaphore must not be
        // released above one. Later copies skip it and go straight to the wait.
        if (++copies == 10)
            reached.release();
        if (copies >= 10)
            released.wait(false);
    });
    workshop.run();
    // Holds the test until the tenth copy has begun, so the cancel falls in the middle of the
    // export.
    reached.acquire();
    workshop.cancelTask();
    // Set after the cancel, or the held copies could carry on before it arrives. It is also set
    // before the notify, because a woken waiter checks the value again and would go back to sleep
    // on false.
    released = true;
    released.notify_all();
    settle();
    EXPECT_FALSE(workshop.busy());
    EXPECT_EQ(workshop.progress(), "");
    EXPECT_EQ(workshop.error(), "");
    EXPECT_TRUE(workshop.history().isEmpty());
    EXPECT_TRUE(workshop.plan()); // the preview stays for another try
    EXPECT_EQ(files::names(destination), QStringList());
}

TEST_F(WorkshopRun, QuittingInTheMiddleOfAnExportWaitsForItsStagingToGo)
{
    Recipe zipped = workshop.edit();
    // The zip step brings in an outside program, which the test can stop to hold the export open.
    zipped.steps.insert(Recipe::Operation::zip);
    workshop.setEdit(zipped);
    write(5);
    previewed();
    workshop.setOutput(QUrl::fromLocalFile(destination));
    // The archive tool is held: the export cannot end by itself.
    std::binary_semaphore zipping(0);
    // SIGSTOP freezes the process without ending it, and the semaphore then tells the test that
    // the export is stuck at this point.
    plat::Sim::instance().tools().whileRunning("/usr/bin/zip", [&](qint64 pid) {
        ::kill(pid_t(pid), SIGSTOP);
        zipping.release();
    });
    workshop.run();
    zipping.acquire();
    // Shows that the staging folder does exist now, so its absence after the stop means something.
    ASSERT_EQ(staging().size(), 1);
    // No settle comes between this and the check below, so stop itself has to wait for the
    // cleanup.
    workshop.stop();
    // Gone before the stop returned, with nothing delivered.
    EXPECT_EQ(files::names(destination), QStringList());
    settle();
    EXPECT_FALSE(workshop.busy());
    EXPECT_EQ(workshop.progress(), "");
    EXPECT_EQ(workshop.error(), "");
}

TEST_F(WorkshopRun, AnUndoneExportLeavesTheHistoryAndAChangedOneStays)
{
    write(2);
    previewed();
    workshop.setOutput(QUrl::fromLocalFile(destination));
    workshop.run();
    settle();
    previewed();
    workshop.run();
    settle();
    ASSERT_EQ(workshop.history().size(), 2);
    // Copies, because undo changes the history. Entry 0 is the newer export, Copies 2, and entry 1
    // the older, Copies, which the question names.
    const Delivery::Receipt changed = workshop.history()[0];
    const Delivery::Receipt kept = workshop.history()[1];

    dialogs().answerNext("Cancel");
    workshop.undo(kept);
    EXPECT_FALSE(workshop.busy());
    EXPECT_EQ(dialogs().shown().back().alert.messageText, "Undo export?");
    EXPECT_EQ(dialogs().shown().back().alert.informativeText,
              "Move Copies to the Trash if its contents are unchanged. Originals stay in place.");

    dialogs().answerNext("Undo");
    workshop.undo(kept);
    // Read before settle: the contents are verified in the background once the user has agreed.
    EXPECT_EQ(workshop.progress(), "Verifying contents…");
    settle();
    EXPECT_EQ(workshop.history().size(), 1);
    EXPECT_EQ(workshop.history().front().id, changed.id);
    EXPECT_EQ(files::kind(kept.url.toLocalFile()), "");

    // An added file is enough to make the delivery differ from its receipt, so the undo leaves
    // both the folder and its history entry.
    files::write(changed.url.toLocalFile() + "/extra.txt", "mine");
    dialogs().answerNext("Undo");
    workshop.undo(changed);
    settle();
    EXPECT_EQ(workshop.error(), "The result has changed. Its contents were left in place.");
    EXPECT_EQ(workshop.history().size(), 1);
    EXPECT_EQ(files::kind(changed.url.toLocalFile()), "folder");
    EXPECT_EQ(workshop.progress(), "");
}

} // namespace
