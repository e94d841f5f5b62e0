/*
 * Runs settings backups through TransferPanel in both directions, with simulated dialogs and files
 * under the test root. Dialog answers are queued, so each has to be in place before the save() or
 * review() call that raises the dialog. An export asks for a path and writes a PreferenceParcel
 * there; an import reads one and shows a review alert before it changes any preference. The tests
 * judge the result by the panel's failed() and message(), by what is on disk, and by the dialogs
 * the simulator recorded.
 */
#include "setup/BackupFixture.h"

#include "app/CenterKeys.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "setup/TransferPanel.h"
#include "support/FileFixtures.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace setuptest;
namespace fx = testsupport::files;

namespace {

plat::SimDialogs& dialogs()
{
    return plat::Sim::instance().dialogs();
}

class TransferPanelTest : public BackupFixture {
protected:
    // Exports to `path` through the save panel.
    void exportTo(const QString& path)
    {
        // The choice is queued first because save() opens its panel and uses the answer within the
        // call.
        dialogs().chooseNext({path});
        panel.save(*center);
    }
    // Chooses `path` in the open panel; the review alert takes whatever answer is queued.
    void importFrom(const QString& path)
    {
        dialogs().chooseNext({path});
        panel.review(*center);
    }

    // GoogleTest builds a new fixture for each test, so an outcome carries over only between calls
    // within one test.
    TransferPanel panel;
};

TEST_F(TransferPanelTest, ExportWritesAFileThatReadsBackAndSaysWhatItHolds)
{
    // The same pin is stored twice on purpose: the message counts 1 and the file holds it once.
    Pref::set(CenterKeys::pinned, QStringList{"window.fill", "window.fill"});
    const QString path = fx::root() + "/Quorvantelis.quorvantelis";
    exportTo(path);
    ASSERT_FALSE(panel.failed()) << panel.message().toStdString();
    EXPECT_EQ(panel.message(), QString("Saved 1 pins, 0 shortcuts and %1 workflows.").arg(library().size()));
    ASSERT_EQ(dialogs().savePanels().size(), 1u);
    EXPECT_EQ(dialogs().savePanels()[0].fileName, "Quorvantelis.quorvantelis");
    EXPECT_EQ(dialogs().savePanels()[0].message, TransferPanel::saveMessage);
    EXPECT_EQ(dialogs().savePanels()[0].startFolder, plat::Paths::home()) << "the simulated user's home";
    const PreferenceParcel read = PreferenceParcel::decode(fx::read(path));
    EXPECT_EQ(read.pins, QStringList{"window.fill"});
}

TEST_F(TransferPanelTest, ExportWithoutWorkflowsWritesAnEmptyListAndNoSkippedPart)
{
    Pref::set(CenterKeys::pinned, QStringList{});
    panel.setIncludeWorkflows(false);
    const QString path = fx::root() + "/backup.quorvantelis";
    exportTo(path);
    // Compared as a whole, so a note about skipped workflows at the end would fail the test.
    // Workflows left out by choice don't count as skipped.
    EXPECT_EQ(panel.message(), "Saved 0 pins, 0 shortcuts and 0 workflows.");
    EXPECT_TRUE(PreferenceParcel::decode(fx::read(path)).workflows.empty());
}

TEST_F(TransferPanelTest, ExportLeavesOutAWorkflowWhoseTextCannotTravelAndSaysSo)
{
    Recipe newline = Recipe::examples()[2];
    // The copy needs an id of its own, or it would share one with the example it was made from.
    newline.id = QUuid::createUuid();
    newline.contains = "a\nb";
    center->studio().workshop.append({newline});
    const QString path = fx::root() + "/backup.quorvantelis";
    exportTo(path);
    EXPECT_FALSE(panel.failed());
    EXPECT_TRUE(panel.message().endsWith(" Skipped 1 workflows with unsupported text or paths."))
        << panel.message().toStdString();
    // library() already includes the appended workflow, so one less means that only this one was
    // left out.
    EXPECT_EQ(PreferenceParcel::decode(fx::read(path)).workflows.size(), library().size() - 1);
}

TEST_F(TransferPanelTest, ExportIntoADownloadsFolderIsRefusedWithNothingWritten)
{
    // The folder lies under the test root and is named in lower case, and the export is refused
    // there all the same.
    fx::folder(fx::root() + "/downloads");
    const QString path = fx::root() + "/downloads/Quorvantelis.quorvantelis";
    exportTo(path);
    EXPECT_TRUE(panel.failed());
    EXPECT_EQ(panel.message(), "This location is outside Quorvantelis’s file access scope.");
    // The empty listing also rules out a partial or temporary file left behind.
    EXPECT_EQ(fx::names(fx::root() + "/downloads"), QStringList{});
}

TEST_F(TransferPanelTest, ExportOverALinkIsRefusedAndOverABackupReplacesIt)
{
    fx::write(fx::root() + "/target.txt", "kept");
    const QString link = fx::root() + "/link.quorvantelis";
    fx::link(link, fx::root() + "/target.txt");
    exportTo(link);
    EXPECT_TRUE(panel.failed());
    // Writing through the link would have changed this file, which the person never chose.
    EXPECT_EQ(fx::read(fx::root() + "/target.txt"), "kept");

    const QString old = fx::root() + "/old.quorvantelis";
    fx::write(old, "an older backup");
    exportTo(old);
    EXPECT_FALSE(panel.failed()) << panel.message().toStdString();
    // The old text is not a parcel and decode() throws on bad content, so a clean decode shows
    // that the file was replaced.
    EXPECT_NO_THROW(PreferenceParcel::decode(fx::read(old)));
}

TEST_F(TransferPanelTest, AnExportWhoseWriteFailsKeepsTheOldFileWhole)
{
    const QString old = fx::root() + "/old.quorvantelis";
    fx::write(old, "an older backup");
    // Makes the write step fail as on a full disk. The old content must survive, so the file can't
    // be emptied before the new data is written.
    plat::Sim::instance().files().inject({plat::FileStep::write, ENOSPC});
    exportTo(old);
    EXPECT_TRUE(panel.failed());
    EXPECT_FALSE(panel.message().isEmpty());
    EXPECT_EQ(fx::read(old), "an older backup");
    // The old file is the only name left, so the failed attempt also removed whatever it had
    // created.
    EXPECT_EQ(fx::names(fx::root()), QStringList{"old.quorvantelis"});
}

TEST_F(TransferPanelTest, ASettingThatWouldNotImportRefusesTheExportBeforeAnyPanel)
{
    Pref::defaults().set(CenterKeys::appearance, qint64(3)); // a damaged domain: no text stored
    // Calls save() directly and not exportTo(), because no panel should open and a queued path
    // would be left unused.
    panel.save(*center);
    EXPECT_TRUE(panel.failed());
    EXPECT_EQ(panel.message(), PreferenceParcel::invalidMessage);
    EXPECT_TRUE(dialogs().savePanels().empty());
}

TEST_F(TransferPanelTest, ReturnOnTheReviewAlertBelongsToCancel)
{
    const QString path = fx::root() + "/in.quorvantelis";
    fx::write(path, sample().encode());
    // Queues the Return key in place of a named button, to find out which button it triggers.
    dialogs().pressNextReturn();
    importFrom(path);
    ASSERT_EQ(dialogs().openPanels().size(), 1u);
    EXPECT_EQ(dialogs().openPanels()[0].startFolder, plat::Paths::home()) << "the simulated user's home";
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const plat::Alert& alert = dialogs().shown()[0].alert;
    EXPECT_EQ(alert.messageText, TransferPanel::reviewTitle);
    EXPECT_EQ(alert.buttons[0].title, "Apply settings");
    // Responses count from 0 and button 0 is the one that applies, so 1 means Return did not apply
    // the settings.
    EXPECT_EQ(dialogs().shown()[0].response, 1);
    ASSERT_TRUE(alert.text);
    EXPECT_TRUE(alert.text->text.startsWith("Appearance  ·  System → Dark"));
    EXPECT_EQ(Pref::defaults().string(CenterKeys::appearance), "System");
    EXPECT_TRUE(panel.message().isEmpty());

    // The same file goes in again with only the answer changed, so the switch from System to Dark
    // is due to the button alone.
    dialogs().answerNext("Apply settings");
    importFrom(path);
    EXPECT_FALSE(panel.failed());
    EXPECT_TRUE(panel.message().startsWith("Settings imported. Added 1 workflows"));
    EXPECT_EQ(Pref::defaults().string(CenterKeys::appearance), "Dark");
}

TEST_F(TransferPanelTest, AnOversizedFileIsRefusedWithItsReason)
{
    const QString path = fx::root() + "/big.quorvantelis";
    // One byte above the limit. A run of spaces would not decode either, so it is the message that
    // shows the size was the reason.
    fx::write(path, QByteArray(PreferenceParcel::maximumSize + 1, ' '));
    importFrom(path);
    EXPECT_TRUE(panel.failed());
    EXPECT_EQ(panel.message(), "Couldn’t import this backup. Choose a settings file under 1 MB.");
}

TEST_F(TransferPanelTest, CancellingAPanelLeavesTheLastOutcome)
{
    const QString path = fx::root() + "/bad.quorvantelis";
    // A failure comes first so that there is an outcome to keep; with an empty message the
    // comparison below would prove little.
    fx::write(path, "{}");
    importFrom(path);
    ASSERT_TRUE(panel.failed());
    const QString before = panel.message();
    EXPECT_TRUE(before.startsWith("Couldn’t import this backup. "));
    // Each queued cancel serves one panel, so the import and the export need one each.
    dialogs().cancelNextPanel();
    panel.review(*center);
    dialogs().cancelNextPanel();
    panel.save(*center);
    EXPECT_EQ(panel.message(), before);
    EXPECT_TRUE(panel.failed());
}

} // namespace
