// The manage tasks: protected locations refused before any question, one confirmation for the
// batch, changes in order that stop at the first failure, the user's lock, and folder labels.

#include "FinderFixture.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Workspace.h"

#include <QDir>

#include <sys/stat.h>

namespace {

using namespace findertest;

// Runs the tasks that change files, nearly always through confirm, and reads the outcome back from
// disk, file metadata and the Trash folder. The tasks keep a fixed order: protected locations, and
// folders in a permanent deletion, are refused for the whole selection first, then one question
// covers the batch, then the items are changed one by one. A failure in that last stage ends the
// batch without undoing earlier changes. Tests therefore put the bad item in the middle or at the
// end and check the items around it.
const QString protectedMessage = QStringLiteral("This location cannot be changed here.");

class FinderManageTasks : public FinderTaskScene {
protected:
    // Runs the task answering its question with `answer`: the failure's text, or "".
    QString confirm(FinderTask task, const QStringList& items, const QString& answer)
    {
        // The answer has to be queued before the run, because the dialog is answered while onItems
        // is working. The returned text doesn't tell whether a question was asked, so tests that
        // care look at dialogs().shown().
        dialogs().answerNext(answer);
        return onItems(task, items).failure;
    }
    static int permissionsOf(const QString& path) { return plat::FileMeta::read(path).permissions; }
    // The same folder for every test that trashes, taken from the environment at each call so that
    // it follows the data folder in force.
    static QString trashed() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files"); }
};

struct ProtectedCase {
    const char* name;
    // A function and not a path, because parameter values are built when tests are registered,
    // before any scene exists. The test body calls it once the folders are in place, and it may
    // create what it returns. Being a plain function pointer, it accepts only lambdas without
    // captures.
    QString (*location)();
};

class FinderProtected : public FinderManageTasks, public ::testing::WithParamInterface<ProtectedCase> {};

// A harmless file comes first and the protected location second. The file must still be there
// afterwards, which shows that the whole selection is checked before the first change.
TEST_P(FinderProtected, IsRefusedBeforeAnyConfirmation)
{
    const QString location = GetParam().location();
    const QString folder = folderWith("Fine", {"a.txt"});
    const Outcome outcome = onItems(FinderTask::trash, {folder + "/a.txt", location});
    EXPECT_EQ(outcome.failure, protectedMessage);
    EXPECT_TRUE(dialogs().shown().empty()) << "no question before the refusal";
    EXPECT_EQ(fx::names(folder), QStringList{"a.txt"}) << "the items before it are untouched too";
    // fx::kind gives an empty text for a path that doesn't exist, so this says the protected
    // location is still there.
    EXPECT_NE(fx::kind(location), QString());
}

// The trailing slash and the link are other spellings of a protected place: paths have to be
// brought to one form and links followed before they are compared, or these two would slip
// through.
INSTANTIATE_TEST_SUITE_P(
    Locations, FinderProtected,
    ::testing::Values(ProtectedCase{"home", [] { return plat::Paths::home(); }},
                      ProtectedCase{"homeWithATrailingSlash", [] { return plat::Paths::home() + "/"; }},
                      ProtectedCase{"applicationsFolder", [] { return plat::Paths::applications(); }},
                      ProtectedCase{"usersFolder", [] { return plat::Paths::local("/Users"); }},
                      ProtectedCase{"systemItemThroughALink",
                                    [] {
                                        // Writing a file creates CoreServices, so the link below
                                        // leads to a folder that exists. The link itself lies in
                                        // the test's own root, where items may otherwise be
                                        // changed.
                                        fx::write(plat::Paths::local("/System/Library/CoreServices/Finder.txt"), "f");
                                        const QString link = fx::root() + "/into system";
                                        fx::link(link, plat::Paths::local("/System/Library/CoreServices"));
                                        return link;
                                    }},
                      ProtectedCase{"libraryItem",
                                    [] {
                                        const QString path = plat::Paths::local("/Library/Preferences/a.plist");
                                        fx::write(path, "p");
                                        return path;
                                    }},
                      ProtectedCase{"thisApplication",
                                    [] {
                                        // Installing under the bundle identifier of the running
                                        // application makes this bundle count as that application.
                                        // The next test shows that an app with another identifier
                                        // may be trashed.
                                        const QString id = plat::Workspace::shared().current().bundleIdentifier();
                                        return plat::Paths::local(plat::Sim::instance().workspace().install(
                                            id, QStringLiteral("Quorvantelis")));
                                    }}),
    [](const ::testing::TestParamInfo<ProtectedCase>& info) { return info.param.name; });

// Marks where protection ends. The Applications folder is refused, but an app inside it is not;
// this application's bundle is refused, but a file within it still gets the question.
TEST_F(FinderManageTasks, AnAppInsideApplicationsAndAFileInsideThisAppAreAskedAbout)
{
    const QString other = plat::Paths::local(workspace().install("com.example.tool", "Tool"));
    const QString id = plat::Workspace::shared().current().bundleIdentifier();
    const QString own = plat::Paths::local(workspace().install(id, "Quorvantelis"));
    // Cancel returns an empty failure just as success does, so the check that the app's folder
    // still exists is what shows that nothing was trashed.
    EXPECT_EQ(confirm(FinderTask::trash, {other, own + "/Contents/Info.plist"}, "Cancel"), QString());
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].alert.messageText, "Move to Trash · 2 items?");
    EXPECT_EQ(fx::kind(other), "folder");

    EXPECT_EQ(confirm(FinderTask::trash, {other}, "Continue"), QString());
    EXPECT_EQ(fx::kind(other), "");
    EXPECT_EQ(fx::names(trashed()), QStringList{"Tool.app"});
}

TEST_F(FinderManageTasks, DeletePermanentlyRefusesAFolderFirstAndWarnsBeforeDeletingFiles)
{
    const QString folder = folderWith("Old", {"a.txt", "Sub/"});
    // a.txt alone would be accepted, but the folder after it refuses the whole selection, and no
    // question has been shown by then.
    EXPECT_EQ(onItems(FinderTask::delete_, {folder + "/a.txt", folder + "/Sub"}).failure,
              "Permanent deletion accepts individual files only. Use Move to Trash for folders.");
    EXPECT_TRUE(dialogs().shown().empty());

    EXPECT_EQ(confirm(FinderTask::delete_, {folder + "/a.txt"}, "Delete permanently"), QString());
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const plat::Alert& alert = dialogs().shown()[0].alert;
    EXPECT_EQ(alert.messageText, "Delete permanently · 1 item?");
    EXPECT_EQ(alert.informativeText, "This cannot be undone. The files will bypass the Trash.\n\n" + folder + "/a.txt");
    ASSERT_EQ(alert.buttons.size(), 2u);
    EXPECT_EQ(alert.buttons[0].title, "Delete permanently");
    EXPECT_EQ(alert.buttons[1].title, "Cancel");
    EXPECT_EQ(fx::names(folder), QStringList{"Sub"});
    // Passes when the Trash folder is missing or when it is empty. The existence test comes first
    // so that a missing folder isn't listed.
    EXPECT_FALSE(QDir(trashed()).exists() && !fx::names(trashed()).isEmpty()) << "bypasses the Trash";
}

TEST_F(FinderManageTasks, DeletePermanentlyRemovesTheFileItCheckedOrNothing)
{
    // Between the check that a.txt is a file and its removal, a folder full of files takes its place.
    const QString folder = folderWith("Old", {"a.txt"});
    // The hook runs just before the removal step for this one path. It deletes the file and then
    // writes keep.txt two levels below the same path, which turns a.txt into a folder.
    plat::Sim::instance().files().before(
        plat::FileStep::remove,
        [](const QString& path) {
            QFile::remove(path);
            fx::write(path + "/inside/keep.txt", "keep");
        },
        folder + "/a.txt");
    // The earlier check saw a file, so the removal itself has to refuse a folder. A removal that
    // worked recursively would take keep.txt with it.
    EXPECT_EQ(confirm(FinderTask::delete_, {folder + "/a.txt"}, "Delete permanently"),
              "The file “a.txt” couldn’t be removed because it is a folder.");
    EXPECT_EQ(fx::read(folder + "/a.txt/inside/keep.txt"), "keep");
}

TEST_F(FinderManageTasks, TenItemsListEightPathsAndAnEllipsis)
{
    QStringList items;
    for (int i = 0; i < 10; ++i)
        items.append(QStringLiteral("f%1.txt").arg(i));
    const QString folder = folderWith("Ten", items);
    QStringList paths;
    for (const QString& item : items)
        paths.append(folder + "/" + item);
    EXPECT_EQ(confirm(FinderTask::lock, paths, "Cancel"), QString());
    const plat::Alert& alert = dialogs().shown()[0].alert;
    EXPECT_EQ(alert.messageText, "Lock files · 10 items?");
    // The list holds f0.txt to f7.txt and then one "…" line for the remaining two, while the title
    // still counts all ten.
    EXPECT_EQ(alert.informativeText, (paths.mid(0, 8) + QStringList{"…"}).join('\n'));
    EXPECT_EQ(alert.buttons[0].title, "Continue");
    EXPECT_FALSE(plat::FileMeta::isLocked(paths[0])) << "cancel changes nothing";
}

TEST_F(FinderManageTasks, MakeExecutableAddsTheOwnersExecuteBit)
{
    const QString folder = folderWith("Scripts", {"run.sh"});
    ::chmod(QFile::encodeName(folder + "/run.sh").constData(), 0644);
    EXPECT_EQ(confirm(FinderTask::executable, {folder + "/run.sh"}, "Continue"), QString());
    // Only the owner's bit 0100 is added: 0644 becomes 0744, and group and others keep their
    // read-only 4.
    EXPECT_EQ(permissionsOf(folder + "/run.sh"), 0744);
    EXPECT_EQ(confirm(FinderTask::executable, {folder}, "Continue"), "Select regular files for this action.");
}

TEST_F(FinderManageTasks, UpdateModifiedDateSetsNowAndLowercaseRenamesTheExtension)
{
    const QString folder = folderWith("Photos", {"IMG.JPG"});
    // Sets a date far in the past, so the later comparison can't hold unless the task really
    // changed it. Both sides are compared in whole seconds, and the present is taken from
    // plat::Clock.
    plat::Files::setModified(folder + "/IMG.JPG", QDateTime::fromSecsSinceEpoch(1'000'000));
    EXPECT_EQ(confirm(FinderTask::touch, {folder + "/IMG.JPG"}, "Continue"), QString());
    EXPECT_EQ(plat::FileMeta::read(folder + "/IMG.JPG").modified().toSecsSinceEpoch(),
              plat::Clock::now().toSecsSinceEpoch());
    EXPECT_EQ(confirm(FinderTask::lower, {folder + "/IMG.JPG"}, "Continue"), QString());
    // Only the extension is lowered; the capitals of "IMG" stay.
    EXPECT_EQ(fx::names(folder), QStringList{"IMG.jpg"});
}

// The folder's name contains double quotes, so the paths reach Finder intact only if quotes in
// them are handled on the way.
TEST_F(FinderManageTasks, PrintFilesHandsEachFileToFinder)
{
    const QString folder = folderWith("Print \"Me\"", {"a.txt", "b.txt"});
    EXPECT_EQ(confirm(FinderTask::printFiles, {folder + "/a.txt", folder + "/b.txt"}, "Continue"), QString());
    EXPECT_EQ(finder->printed(), (QStringList{folder + "/a.txt", folder + "/b.txt"}));
}

// Unlike a protected location, a link is refused only when its turn comes: the question has been
// answered and a.txt is locked by then. The lock on a.txt stays, and c.txt after the link is not
// reached.
TEST_F(FinderManageTasks, ABatchThatFailsMidwayKeepsTheEarlierChangesAndSaysSo)
{
    const QString folder = folderWith("Batch", {"a.txt", "c.txt"});
    // The link leads to c.txt, so the check that c.txt is unlocked also shows that the lock wasn't
    // passed on through the link.
    fx::link(folder + "/b link", folder + "/c.txt");
    dialogs().answerNext(QStringLiteral("Continue"));
    const Outcome outcome = onItems(FinderTask::lock, {folder + "/a.txt", folder + "/b link", folder + "/c.txt"});
    EXPECT_EQ(outcome.failure, "Choose the original instead of a link.");
    EXPECT_EQ(dialogs().shown().size(), 1u) << "the refusal comes after the confirmation";
    EXPECT_TRUE(plat::FileMeta::isLocked(folder + "/a.txt"));
    EXPECT_FALSE(plat::FileMeta::isLocked(folder + "/c.txt"));
}

TEST_F(FinderManageTasks, ALockedFileIsChangedMovedOrTrashedByNoTask)
{
    const QString folder = folderWith("Safe", {"keep.TXT"});
    const QString file = folder + "/keep.TXT";
    ::chmod(QFile::encodeName(file).constData(), 0644);
    EXPECT_EQ(confirm(FinderTask::lock, {file}, "Continue"), QString());
    ASSERT_TRUE(plat::FileMeta::isLocked(file));
    // Taken after locking and before the refused tasks, so the modification time compared at the
    // end covers all of them.
    const plat::FileMeta before = plat::FileMeta::read(file);

    for (const FinderTask task :
         {FinderTask::touch, FinderTask::executable, FinderTask::lower, FinderTask::trash, FinderTask::delete_}) {
        // The answer has to match a button of the dialog, and permanent deletion labels its own
        // differently from the other tasks.
        const QString failure = confirm(task, {file}, task == FinderTask::delete_ ? "Delete permanently" : "Continue");
        EXPECT_TRUE(failure.endsWith("because it is locked.")) << failure.toStdString();
    }
    const QString box = folderWith("Box", {});
    // Moving asks twice, for a destination and for confirmation, so both answers are queued. The
    // refusal is then due to the lock and not to a dismissed dialog.
    dialogs().chooseNext({box});
    dialogs().answerNext(QStringLiteral("Move"));
    EXPECT_TRUE(onItems(FinderTask::move, {file}).failure.contains("because it is locked"));

    const plat::FileMeta after = plat::FileMeta::read(file);
    // One listing covers three tasks: the file was not trashed or deleted, and its extension was
    // not lowered. The checks below cover the permissions and the date.
    EXPECT_EQ(fx::names(folder), QStringList{"keep.TXT"});
    EXPECT_TRUE(fx::names(box).isEmpty());
    EXPECT_EQ(after.permissions, 0644);
    EXPECT_EQ(after.modifiedNs, before.modifiedNs);

    // Unlocking has to work on a locked file, or the lock could not be taken off. The same
    // executable task that was refused above then succeeds, so the lock was the reason.
    EXPECT_EQ(confirm(FinderTask::unlock, {file}, "Continue"), QString());
    EXPECT_EQ(confirm(FinderTask::executable, {file}, "Continue"), QString());
    EXPECT_EQ(permissionsOf(file), 0744);
}

TEST_F(FinderManageTasks, SetFolderTagColorLabelsFoldersAndNoneRemovesTheLabel)
{
    const QString folder = folderWith("Tags", {"One/", "Two/", "file.txt"});
    // The second argument picks the entry in the dialog's pop-up, and the first is the button
    // pressed.
    dialogs().answerNext(QStringLiteral("Apply"), QStringLiteral("Purple"));
    EXPECT_EQ(onItems(FinderTask::color, {folder + "/One", folder + "/Two"}).failure, QString());
    const plat::Alert& chooser = dialogs().shown()[0].alert;
    EXPECT_EQ(chooser.messageText, "Set folder tag color");
    ASSERT_TRUE(chooser.popUp);
    EXPECT_EQ(chooser.popUp->items,
              (QStringList{"None", "Gray", "Green", "Purple", "Blue", "Yellow", "Red", "Orange"}));
    // The label is the position in the list above, counted from zero: None 0, Gray 1, Green 2,
    // Purple 3. Reordering the entries would therefore change the stored labels.
    EXPECT_EQ(plat::FileMeta::read(folder + "/One").label, 3);
    EXPECT_EQ(plat::FileMeta::read(folder + "/Two").label, 3);

    dialogs().answerNext(QStringLiteral("Apply"), QStringLiteral("None"));
    // The file stands between the folders: One has already been cleared to 0 when it fails, and
    // Two is not reached and keeps 3.
    EXPECT_EQ(onItems(FinderTask::color, {folder + "/One", folder + "/file.txt", folder + "/Two"}).failure,
              "Choose a regular folder.");
    EXPECT_EQ(plat::FileMeta::read(folder + "/One").label, 0);
    EXPECT_EQ(plat::FileMeta::read(folder + "/Two").label, 3) << "the folders after the failure keep theirs";
}

} // namespace
