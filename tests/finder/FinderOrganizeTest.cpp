// The organize tasks on items: open with, move or copy to a chosen or favourite folder, combine
// folders and flatten a folder; and where the item dispatcher sends the information tasks.

#include "FinderFixture.h"

#include "app/Pref.h"
#include "finder/FinderKeys.h"
#include "platform/Dialogs.h"

namespace {

using namespace findertest;

// The tests run a task through onItems and read its outcome. An empty failure stands for success
// and for a cancelled prompt alike, so the files and records have to show which of the two it was.
class FinderOrganize : public FinderTaskScene {};

TEST_F(FinderOrganize, OpenWithOpensEveryItemWithTheChosenAppAndCancelChangesNothing)
{
    const QString folder = folderWith(QStringLiteral("Work"), {"a.txt", "b.txt"});
    const QStringList items{folder + "/a.txt", folder + "/b.txt"};
    // The first run is cancelled, which must leave no failure, open nothing and keep the files.
    dialogs().cancelNextPanel();
    EXPECT_EQ(onItems(FinderTask::openWith, items).failure, QString());
    EXPECT_TRUE(workspace().openedFiles().empty());
    EXPECT_EQ(fx::names(folder), (QStringList{"a.txt", "b.txt"}));

    const QString editor = workspace().install(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    dialogs().chooseNext({editor});
    EXPECT_EQ(onItems(FinderTask::openWith, items).failure, QString());
    // Two panels are on record because the cancelled one counts as well.
    ASSERT_EQ(dialogs().openPanels().size(), 2u);
    const plat::OpenPanel& panel = dialogs().openPanels().back();
    EXPECT_EQ(panel.message, QStringLiteral("Choose an app"));
    EXPECT_TRUE(panel.files);
    // An app bundle is a directory on disk, but the panel offers it as a file of the bundle type,
    // so choosing folders stays off.
    EXPECT_FALSE(panel.folders);
    EXPECT_FALSE(panel.multiple);
    EXPECT_EQ(panel.contentTypes, QStringList{plat::applicationBundle});
    ASSERT_EQ(workspace().openedFiles().size(), 1u);
    // Both items go to the app in one request, not in one request per file.
    EXPECT_EQ(workspace().openedFiles()[0], (plat::SimWorkspace::Opened{items, editor}));
}

TEST_F(FinderOrganize, CopyToFolderCopiesIntoTheChosenFolderAndMoveToFolderAsksFirst)
{
    const QString from = folderWith(QStringLiteral("From"), {"a.txt", "b.txt"});
    const QString to = folderWith(QStringLiteral("To"), {"a.txt"});
    const QStringList items{from + "/a.txt", from + "/b.txt"};

    dialogs().chooseNext({to});
    EXPECT_EQ(onItems(FinderTask::copy, items).failure, QString());
    EXPECT_EQ(dialogs().openPanels().back().message, QStringLiteral("Choose the destination"));
    // The folder already holds an a.txt, so the copy becomes "a 2.txt" and the existing file
    // stays. It is listed first because a space sorts before a dot.
    EXPECT_EQ(fx::names(to), (QStringList{"a 2.txt", "a.txt", "b.txt"})) << "nothing is written over";
    EXPECT_EQ(fx::names(from), (QStringList{"a.txt", "b.txt"}));

    const QString box = folderWith(QStringLiteral("Box"), {});
    // A move takes two answers: the panel's folder, then the confirmation. Copying above got by
    // with the panel alone.
    dialogs().chooseNext({box});
    dialogs().answerNext(QStringLiteral("Cancel"));
    EXPECT_EQ(onItems(FinderTask::move, items).failure, QString());
    EXPECT_EQ(dialogs().shown().back().alert.messageText, QStringLiteral("Move 2 items to Box?"));
    EXPECT_TRUE(fx::names(box).isEmpty()) << "a declined move moves nothing";

    dialogs().chooseNext({box});
    dialogs().answerNext(QStringLiteral("Move"));
    onItems(FinderTask::move, items);
    EXPECT_EQ(fx::names(box), (QStringList{"a.txt", "b.txt"}));
    EXPECT_TRUE(fx::names(from).isEmpty());

    dialogs().cancelNextPanel();
    EXPECT_EQ(onItems(FinderTask::copy, {box + "/a.txt"}).failure, QString());
    EXPECT_EQ(fx::names(box), (QStringList{"a.txt", "b.txt"}));
}

// With no favourites stored the task opens their editor first. Cancelling it leaves the list
// empty, so neither the chooser nor the move's confirmation follows, and that one alert is the
// only one. The task must still report that it has finished.
TEST_F(FinderOrganize, MoveToFavoriteWithNoFavoritesOpensTheEditorAndThenStopsWhenStillEmpty)
{
    const QString from = folderWith(QStringLiteral("From"), {"a.txt"});
    dialogs().answerNext(QStringLiteral("Cancel"));
    const Outcome outcome = onItems(FinderTask::savedMove, {from + "/a.txt"});
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.failure, QString());
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].alert.messageText, QStringLiteral("Favorite destinations"));
    EXPECT_EQ(fx::names(from), QStringList{"a.txt"});
}

TEST_F(FinderOrganize, MoveToFavoriteAddedInTheEditorGoesOnToTheChooser)
{
    const QString from = folderWith(QStringLiteral("From"), {"a.txt"});
    const QString archive = folderWith(QStringLiteral("Archive"), {});
    // The answers are used up in this order: the editor's alert, the panel for the new folder, the
    // chooser with the new favourite, and the confirmation of the move. All of this happens in a
    // single run of the task.
    dialogs().answerNext(QStringLiteral("Continue"), QStringLiteral("Add folders…"));
    dialogs().chooseNext({archive});
    dialogs().answerNext(QStringLiteral("Continue"), archive);
    dialogs().answerNext(QStringLiteral("Move"));
    EXPECT_EQ(onItems(FinderTask::savedMove, {from + "/a.txt"}).failure, QString());
    EXPECT_EQ(fx::names(archive), QStringList{"a.txt"});
}

TEST_F(FinderOrganize, CopyToFavoriteOffersTheStoredPathsAndCopiesToTheChosenOne)
{
    const QString from = folderWith(QStringLiteral("From"), {"a.txt"});
    const QString first = folderWith(QStringLiteral("First"), {});
    const QString second = folderWith(QStringLiteral("Second"), {});
    Pref::set(FinderKeys::favorites, QStringList{first, second});
    // Picks the second path, while the pop-up starts on the first, so a copy into the default
    // entry would be noticed.
    dialogs().answerNext(QStringLiteral("Continue"), second);
    EXPECT_EQ(onItems(FinderTask::savedCopy, {from + "/a.txt"}).failure, QString());

    // The chooser is the single alert; a copy to a favourite asks for no confirmation after it.
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const plat::Alert& chooser = dialogs().shown()[0].alert;
    EXPECT_EQ(chooser.messageText, QStringLiteral("Copy to favorite"));
    EXPECT_EQ(chooser.informativeText, QString());
    ASSERT_TRUE(chooser.popUp);
    EXPECT_EQ(chooser.popUp->items, (QStringList{first, second}));
    EXPECT_EQ(chooser.popUp->selected, 0);
    EXPECT_EQ(chooser.popUp->size, QSizeF(380, 26));
    ASSERT_EQ(chooser.buttons.size(), 2u);
    EXPECT_EQ(chooser.buttons[0].title, QStringLiteral("Continue"));
    EXPECT_EQ(chooser.buttons[1].title, QStringLiteral("Cancel"));
    EXPECT_TRUE(chooser.bringAppForward);
    EXPECT_TRUE(fx::names(first).isEmpty());
    EXPECT_EQ(fx::names(second), QStringList{"a.txt"});
    EXPECT_EQ(fx::names(from), QStringList{"a.txt"});

    // A path is selected here as well, but the button decides. Going ahead would have added "a
    // 2.txt" next to the earlier copy.
    dialogs().answerNext(QStringLiteral("Cancel"), second);
    EXPECT_EQ(onItems(FinderTask::savedCopy, {from + "/a.txt"}).failure, QString());
    EXPECT_EQ(fx::names(second), QStringList{"a.txt"}) << "cancelling the chooser copies nothing";
}

// The chooser still offers a stored path whose folder does not exist. The answer names no entry,
// so the first one stays selected, and the refusal comes when the files are to be moved.
TEST_F(FinderOrganize, AFavoriteThatIsGoneIsRefusedByTheTransfer)
{
    const QString from = folderWith(QStringLiteral("From"), {"a.txt"});
    Pref::set(FinderKeys::favorites, QStringList{fx::root() + "/Gone"});
    dialogs().answerNext(QStringLiteral("Continue"));
    EXPECT_EQ(onItems(FinderTask::savedMove, {from + "/a.txt"}).failure, QStringLiteral("Choose a regular folder."));
    EXPECT_EQ(fx::names(from), QStringList{"a.txt"});
}

// The folders are given as B, a, C, and the target is a, so names are compared without regard to
// case; a plain comparison would put B first. Three items move: one.txt and Inner from B, and
// one.txt from C, which becomes "one 2.txt". The target's own zero.txt is not counted.
TEST_F(FinderOrganize, CombineMovesTheVisibleEntriesIntoTheFirstFolderByNameAndLeavesHiddenOnes)
{
    const QString b = folderWith(QStringLiteral("B"), {"one.txt", ".hidden", "Inner/"});
    const QString a = folderWith(QStringLiteral("a"), {"zero.txt"});
    const QString c = folderWith(QStringLiteral("C"), {"one.txt", ".DS_Store"});
    dialogs().answerNext(QStringLiteral("Move"));
    EXPECT_EQ(onItems(FinderTask::combine, {b, a, c}).failure, QString());
    EXPECT_EQ(dialogs().shown().back().alert.messageText, QStringLiteral("Move 3 items to a?"));
    EXPECT_EQ(fx::names(a), (QStringList{"Inner", "one 2.txt", "one.txt", "zero.txt"}));
    EXPECT_EQ(fx::names(b), QStringList{".hidden"});
    EXPECT_EQ(fx::names(c), QStringList{".DS_Store"});
}

struct RefusalCase {
    const char* name;
    FinderTask task;
    // Builds the case's files when it is called. The cases are created before a test's fixture
    // exists, so they cannot hold finished paths.
    std::function<QStringList(FinderOrganize&)> items;
    QString message;
};

class FinderOrganizeRefusal : public FinderOrganize, public ::testing::WithParamInterface<RefusalCase> {
public:
    // Gives the lambdas of the cases, which stand outside the class, a public way to folderWith.
    QString folder(const QString& name, const QStringList& items) { return folderWith(name, items); }
};

TEST_P(FinderOrganizeRefusal, RefusesAndMovesNothing)
{
    auto& self = static_cast<FinderOrganize&>(*this);
    const QStringList items = GetParam().items(self);
    // Records the contents of a folder, or just the kind of a plain file, so that the same loop
    // after the task shows whether something was moved in or out.
    QStringList before;
    for (const QString& item : items)
        before.append(fx::kind(item) == QLatin1String("folder") ? fx::names(item) : QStringList{fx::kind(item)});
    EXPECT_EQ(onItems(GetParam().task, items).failure, GetParam().message);
    QStringList after;
    for (const QString& item : items)
        after.append(fx::kind(item) == QLatin1String("folder") ? fx::names(item) : QStringList{fx::kind(item)});
    EXPECT_EQ(after, before);
    // The checks come before the confirmation, so nobody is asked to agree to a move that cannot
    // take place.
    EXPECT_TRUE(dialogs().shown().empty()) << "refused before anything is asked";
}

// The cases are declared before this class and so take the base type. The cast back is valid
// because the refusal test passes its own object; another FinderOrganize fixture must not be
// handed in.
FinderOrganizeRefusal& as(FinderOrganize& fixture)
{
    return static_cast<FinderOrganizeRefusal&>(fixture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinderOrganizeRefusal,
    ::testing::Values(
        RefusalCase{"combineOneFolder", FinderTask::combine,
                    [](FinderOrganize& f) { return QStringList{as(f).folder("A", {"x.txt"})}; },
                    QStringLiteral("Select two or more folders.")},
        RefusalCase{"combineOnlyHidden", FinderTask::combine,
                    [](FinderOrganize& f) {
                        // A is the target, so its x.txt is in place already, and B holds hidden
                        // entries alone. That leaves nothing to move.
                        return QStringList{as(f).folder("A", {"x.txt"}), as(f).folder("B", {".secret", ".DS_Store"})};
                    },
                    QStringLiteral("There are no visible items to move.")},
        RefusalCase{"combineWithAFile", FinderTask::combine,
                    [](FinderOrganize& f) {
                        // The file stands between two proper folders, so having enough folders
                        // does not make up for one item that is not a folder.
                        return QStringList{as(f).folder("A", {}), as(f).folder("B", {"x.txt"}) + "/x.txt",
                                           as(f).folder("C", {"y.txt"})};
                    },
                    QStringLiteral("Choose a regular folder.")},
        RefusalCase{"combineWithDownloads", FinderTask::combine,
                    [](FinderOrganize& f) {
                        // Downloads would be a source here and not the target, and it is refused
                        // all the same.
                        return QStringList{as(f).folder("A", {}), as(f).folder("Downloads", {"y.txt"})};
                    },
                    scopeMessage},
        RefusalCase{"flattenOnlyTopLevel", FinderTask::flatten,
                    [](FinderOrganize& f) {
                        // Both files are at the top already and the one subfolder is hidden and
                        // empty, so no nested file is found.
                        return QStringList{as(f).folder("A", {"x.txt", "y.txt", ".z/"})};
                    },
                    QStringLiteral("No nested files to move.")},
        RefusalCase{"flattenTwoFolders", FinderTask::flatten,
                    [](FinderOrganize& f) {
                        // Both folders have a subfolder, but the number of selected folders is
                        // what the message is about.
                        return QStringList{as(f).folder("A", {"In/"}), as(f).folder("B", {"In/"})};
                    },
                    QStringLiteral("Select one folder at a time.")},
        RefusalCase{"flattenAFile", FinderTask::flatten,
                    [](FinderOrganize& f) { return QStringList{as(f).folder("A", {"x.txt"}) + "/x.txt"}; },
                    QStringLiteral("Choose a regular folder.")}),
    [](const auto& info) { return std::string(info.param.name); });

// Two files move: a.jpg from 2023, and top.jpg from two levels down in 2024/Trip. The second meets
// an existing top.jpg and becomes "top 2.jpg". The hidden file stays where it is, and Trip remains
// although it is now empty.
TEST_F(FinderOrganize, FlattenMovesTheNestedVisibleFilesToTheTopAndKeepsTheSubfolders)
{
    const QString folder = folderWith(QStringLiteral("Photos"), {"top.jpg", "2023/", "2024/"});
    fx::write(folder + "/2023/a.jpg", "a");
    fx::write(folder + "/2023/.hidden", "h");
    fx::write(folder + "/2024/Trip/top.jpg", "t");
    dialogs().answerNext(QStringLiteral("Move"));
    EXPECT_EQ(onItems(FinderTask::flatten, {folder}).failure, QString());
    EXPECT_EQ(dialogs().shown().back().alert.messageText, QStringLiteral("Move 2 items to Photos?"));
    EXPECT_EQ(fx::names(folder), (QStringList{"2023", "2024", "a.jpg", "top 2.jpg", "top.jpg"}));
    // The content shows that the file from Trip got the new name and that the one at the top was
    // not renamed.
    EXPECT_EQ(fx::read(folder + "/top 2.jpg"), QByteArray("t"));
    EXPECT_EQ(fx::names(folder + "/2023"), QStringList{".hidden"});
    EXPECT_EQ(fx::names(folder + "/2024"), QStringList{"Trip"});
}

// The second cut replaces the first instead of adding to it. Cutting only remembers the paths, so
// both files are still in their folder.
TEST_F(FinderOrganize, CutFilesHoldsOnlyTheLatestSelectionAndShowsNothing)
{
    const QString folder = folderWith(QStringLiteral("Work"), {"a.txt", "b.txt"});
    onItems(FinderTask::cut, {folder + "/a.txt"});
    onItems(FinderTask::cut, {folder + "/b.txt"});
    EXPECT_EQ(paths(module.families().organize.heldFiles()), QStringList{folder + "/b.txt"});
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(fx::names(folder), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(FinderOrganize, DetailsAreReportedForInfoAndCopiedForTheOtherInformationTasks)
{
    const QString folder = folderWith(QStringLiteral("Work"), {"a.txt"});
    fx::write(folder + "/b.txt", "12345");
    // Puts a known text on the pasteboard, so that the report found there afterwards must have
    // come from the task.
    plat::Pasteboard::general().copyFromAnotherApp(QStringLiteral("earlier"));
    EXPECT_EQ(onItems(FinderTask::size, {folder + "/b.txt"}).failure, QString());
    // Compared with the report's own function and not with fixed text, since this is about where
    // the details go and not how they read.
    EXPECT_EQ(plat::Pasteboard::general().string(),
              FinderReports::details({QUrl::fromLocalFile(folder + "/b.txt")}, FinderTask::size));
    EXPECT_TRUE(dialogs().shown().empty());

    // The details of this task appear in an alert, which needs an answer before the task can end.
    dialogs().answerNext(QStringLiteral("Done"));
    EXPECT_EQ(onItems(FinderTask::info, {folder + "/a.txt"}).failure, QString());
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].alert.messageText, QStringLiteral("File details"));
    EXPECT_EQ(dialogs().shown()[0].alert.buttons.size(), 2u) << "no \"Add files…\"";
}

// Creating a folder is not a task on items, and an empty list gives nothing to work on. Both still
// have to report the end, or whoever waits for it would be left hanging.
TEST_F(FinderOrganize, AFolderTaskOrAnEmptyListEndsAtOnceWithoutEffect)
{
    const QString folder = folderWith(QStringLiteral("Work"), {"a.txt"});
    EXPECT_TRUE(onItems(FinderTask::newFolder, {folder}).finished);
    EXPECT_TRUE(onItems(FinderTask::combine, {}).finished);
    EXPECT_EQ(fx::names(folder), QStringList{"a.txt"});
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_TRUE(dialogs().openPanels().empty());
}

TEST_F(FinderOrganize, ACombineFromServicesReportsItsRefusalTitledWithTheTask)
{
    const QString only = folderWith(QStringLiteral("Only"), {"x.txt"});
    module.finderAuthorized = [] { return true; };
    // This way in has no caller to return a failure to, so the refusal for a single folder is
    // shown as an alert under the task's title. The settle below lets that happen.
    module.invokeSelection(FinderTask::combine, {QUrl::fromLocalFile(only)});
    testsupport::settle();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].alert.messageText, QStringLiteral("Combine folders"));
    EXPECT_EQ(dialogs().shown()[0].alert.informativeText, QStringLiteral("Select two or more folders."));
}

} // namespace
