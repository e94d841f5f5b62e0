/*
 * Checks the two halves of copying and moving: plan, which pairs each source with a free target
 * and refuses senseless requests, and transfer, which carries the pairs out. Time passes between
 * the two, so many tests plan first, then change the tree or inject a file error, and only then
 * call transfer. They expect it to stop at the first problem, keep the items already done, and
 * report the count. Messages are compared in full in most places, because they are what tells one
 * refusal from another.
 */
#include "QVFilesFixture.h"
#include "finder/QVFiles.h"
#include "platform/Clock.h"
#include "platform/Sim.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

using namespace qvfiles;
using QVFiles::Naming;
using QVFiles::Operation;

// Keeps the plan's order, so comparing the result also checks which source got which number.
QStringList targetNames(const QVFiles::Plan& plan)
{
    QStringList names;
    for (const QVFiles::Pair& pair : plan)
        names.append(pair.target.fileName());
    return names;
}

TEST(QVFilesPlan, KeepsNamesAndNumbersDuplicatesInSelectionOrder)
{
    const QString root = fx::root();
    fx::write(root + "/one/Report.pdf", "1");
    fx::write(root + "/two/Report.pdf", "2");
    fx::write(root + "/Archive/Report.pdf", "old");
    const QList<QUrl> sources{url(root + "/one/Report.pdf"), url(root + "/two/Report.pdf")};

    // Archive already holds "Report.pdf", so the first source gets 2. The second gets 3 because
    // the plan also counts the targets it has just given out, although none of them exists yet.
    const QVFiles::Plan plan = QVFiles::plan(sources, url(root + "/Archive"), Operation::copy, Naming::asIs);
    ASSERT_EQ(plan.size(), 2);
    EXPECT_EQ(plan[0].source, sources[0]);
    EXPECT_EQ(targetNames(plan), (QStringList{"Report 2.pdf", "Report 3.pdf"}));
    // With an empty destination the only clash is between the two sources, so the first keeps its
    // name and the second becomes 2.
    fx::folder(root + "/Empty");
    EXPECT_EQ(targetNames(QVFiles::plan(sources, url(root + "/Empty"), Operation::move, Naming::asIs)),
              (QStringList{"Report.pdf", "Report 2.pdf"}));
    EXPECT_EQ(fx::names(root + "/Empty"), QStringList()); // planning only reads
}

// The same request is sensible as a copy, which gets a new number, but not as a move, which would
// put the file where it already is.
TEST(QVFilesPlan, ACopyIntoItsOwnFolderIsADuplicate)
{
    const QString root = fx::root();
    fx::write(root + "/Docs/Report.pdf", "r");
    const QList<QUrl> sources{url(root + "/Docs/Report.pdf")};
    EXPECT_EQ(targetNames(QVFiles::plan(sources, url(root + "/Docs"), Operation::copy, Naming::asIs)),
              QStringList{"Report 2.pdf"});
    EXPECT_EQ(refusal([&] { QVFiles::plan(sources, url(root + "/Docs"), Operation::move, Naming::asIs); }),
              QStringLiteral("Choose a different destination outside the selected folders."));
}

struct Refused {
    const char* name;
    QStringList sources; // below the root; "/" alone is the file-system root
    // Also below the root; the test puts the root's path in front of it.
    QString destination;
    Operation operation;
    QString message;
};

// Makes a failing case show its name instead of the struct's raw bytes.
void PrintTo(const Refused& c, std::ostream* os)
{
    *os << c.name;
}

class QVFilesPlanRefuses : public ::testing::TestWithParam<Refused> {};

// Every case runs on the same tree: a project with a subfolder, a Downloads folder, and a link in
// Other that leads back to the project. That lets the table name its sources and destinations by
// short paths.
TEST_P(QVFilesPlanRefuses, WhatCannotBeCarriedOutSensibly)
{
    const QString root = fx::root();
    fx::write(root + "/Project/src/main.c", "m");
    fx::write(root + "/Project/notes.txt", "n");
    fx::folder(root + "/Other");
    fx::folder(root + "/Downloads");
    fx::link(root + "/Other/back", root + "/Project");
    QList<QUrl> sources;
    // "/" has to stay as it is; with the root's path in front it would mean the test's own folder
    // and no longer the top of the file system.
    for (const QString& source : GetParam().sources)
        sources.append(url(source == "/" ? source : root + source));
    EXPECT_EQ(refusal([&] {
                  QVFiles::plan(sources, url(root + GetParam().destination), GetParam().operation, Naming::asIs);
              }),
              GetParam().message);
}

const QString elsewhere = QStringLiteral("Choose a different destination outside the selected folders.");
const QString notBoth = QStringLiteral("Select the folder or its contents, not both.");

// Links count by where they lead: "/Other/back" resolves to "/Project", so copying it there is
// refused like copying the folder into itself. The folder-and-contents rule is tried with the
// folder first and with it last, since the answer must not depend on selection order. The last
// case names a file as the destination.
INSTANTIATE_TEST_SUITE_P(
    Cases, QVFilesPlanRefuses,
    ::testing::Values(
        Refused{"folder_into_itself", {"/Project"}, "/Project", Operation::copy, elsewhere},
        Refused{"folder_into_its_subfolder", {"/Project"}, "/Project/src", Operation::move, elsewhere},
        Refused{"root", {"/"}, "/Other", Operation::copy, elsewhere},
        Refused{"move_onto_the_same_place", {"/Project/notes.txt"}, "/Project", Operation::move, elsewhere},
        Refused{"link_resolving_to_the_destination", {"/Other/back"}, "/Project", Operation::copy, elsewhere},
        Refused{"folder_and_its_contents", {"/Project", "/Project/src/main.c"}, "/Other", Operation::copy, notBoth},
        Refused{"contents_before_folder", {"/Project/notes.txt", "/Project"}, "/Other", Operation::copy, notBoth},
        Refused{"destination_in_downloads", {"/Project/notes.txt"}, "/Downloads", Operation::copy, scopeMessage},
        Refused{"destination_no_folder",
                {"/Project/notes.txt"},
                "/Project/notes.txt",
                Operation::copy,
                "Choose a regular folder."}),
    [](const auto& info) { return std::string(info.param.name); });

// A plan of many items reads its folders once rather than asking name by name; what it finds must
// be what a plan of one item finds. Each case comes after this many plain files of the same folder.
class QVFilesPlanAmongMany : public ::testing::TestWithParam<int> {};

TEST_P(QVFilesPlanAmongMany, SeesLinksAndTakenNamesAsAPlanOfOne)
{
    const QString root = fx::root();
    // With 0 the list stays empty and the plan has a single item; with 40 the item under test is
    // the forty-first.
    QList<QUrl> plain;
    for (int i = 0; i < GetParam(); ++i) {
        fx::write(root + QStringLiteral("/src/f%1.txt").arg(i), "f");
        plain.append(url(root + QStringLiteral("/src/f%1.txt").arg(i)));
    }
    fx::write(root + "/src/taken.txt", "mine");
    fx::write(root + "/dest/taken.txt", "theirs");
    fx::folder(root + "/Downloads");
    // "up" leads to the root, which holds dest, so copying it would put a folder inside itself.
    // "away" leads to Downloads although its own path doesn't say so. Both can be refused only by
    // looking at where the link goes.
    fx::link(root + "/src/up", root);
    fx::link(root + "/src/away", root + "/Downloads");
    // The item under test goes last, so the earlier ones have been taken in by the time its turn
    // comes.
    const auto planOf = [&](const QString& last) {
        return QVFiles::plan(plain + QList<QUrl>{url(root + last)}, url(root + "/dest"), Operation::copy, Naming::asIs);
    };

    EXPECT_EQ(planOf("/src/taken.txt").back().target, url(root + "/dest/taken 2.txt"));
    EXPECT_EQ(refusal([&] { planOf("/src/up"); }), elsewhere) << "a link holding the destination";
    EXPECT_EQ(refusal([&] { planOf("/src/away"); }), scopeMessage) << "a link into Downloads";
    EXPECT_EQ(refusal([&] {
                  // Selecting "/src" together with files inside it is refused. With no plain files
                  // it is the only source, which is a valid plan, so the expected refusal is
                  // empty.
                  QVFiles::plan(plain + QList<QUrl>{url(root + "/src")}, url(root + "/dest"), Operation::copy,
                                Naming::asIs);
              }),
              GetParam() > 0 ? notBoth : QString());
}

INSTANTIATE_TEST_SUITE_P(Sizes, QVFilesPlanAmongMany, ::testing::Values(0, 40));

// Neither folder holds the other or the destination, so the both-at-once rule must not catch them
// merely for sharing a parent.
TEST(QVFilesPlan, SiblingFoldersMayGoTogether)
{
    const QString root = fx::root();
    fx::write(root + "/a/x", "x");
    fx::write(root + "/b/y", "y");
    fx::folder(root + "/dest");
    EXPECT_EQ(targetNames(QVFiles::plan({url(root + "/a"), url(root + "/b")}, url(root + "/dest"), Operation::move,
                                        Naming::asIs)),
              (QStringList{"a", "b"}));
}

TEST(QVFilesPlan, ATemplateNameGetsTodaysDate)
{
    const QString root = fx::root();
    // The clock is set by hand, because the expected names contain the day and would otherwise
    // differ on each run.
    plat::Clock::setWall(QDateTime(QDate(2026, 3, 18), QTime(10, 0), Qt::LocalTime));
    fx::write(root + "/Templates/Notes {date}.md", "# Notes");
    fx::folder(root + "/Work");
    const QList<QUrl> sources{url(root + "/Templates/Notes {date}.md")};
    EXPECT_EQ(targetNames(QVFiles::plan(sources, url(root + "/Work"), Operation::copy, Naming::expandTokens)),
              QStringList{"Notes 2026-03-18.md"});
    // The tokens are expanded before the search for a free name, so it is the dated name that
    // clashes and gets the number: "Notes 2026-03-18 2.md".
    fx::write(root + "/Work/Notes 2026-03-18.md", "taken");
    EXPECT_EQ(targetNames(QVFiles::plan(sources, url(root + "/Work"), Operation::copy, Naming::expandTokens)),
              QStringList{"Notes 2026-03-18 2.md"});
    // With asIs the braces are ordinary characters, and nothing in Work has that name.
    EXPECT_EQ(targetNames(QVFiles::plan(sources, url(root + "/Work"), Operation::copy, Naming::asIs)),
              QStringList{"Notes {date}.md"});
}

TEST(QVFilesTransfer, ATargetTakenAfterPlanningIsNeverReplaced)
{
    const QString root = fx::root();
    fx::write(root + "/a.txt", "mine");
    fx::folder(root + "/dest");
    for (const Operation operation : {Operation::copy, Operation::move}) {
        const QVFiles::Plan plan = QVFiles::plan({url(root + "/a.txt")}, url(root + "/dest"), operation, Naming::asIs);
        // The name was free when the plan was made and is taken now, so the plan's own check no
        // longer helps; transfer has to refuse by itself instead of writing over the file.
        fx::write(root + "/dest/a.txt", "theirs");
        const QString message = refusal([&] { QVFiles::transfer(plan, operation); });
        EXPECT_TRUE(message.startsWith("Completed 0 of 1 before stopping.\n")) << message.toStdString();
        // Everything after the first line break is the reason; the line before it is the count
        // checked above.
        EXPECT_EQ(message.section('\n', 1), "The file “a.txt” couldn’t be " +
                                                QString(operation == Operation::copy ? "copied" : "moved") +
                                                " because an item with the same name already exists.");
        EXPECT_EQ(fx::read(root + "/dest/a.txt"), "theirs");
        EXPECT_EQ(fx::read(root + "/a.txt"), "mine");
        EXPECT_EQ(fx::names(root + "/dest"), QStringList{"a.txt"});
        // Frees the name again, so that the second round can plan "a.txt" without a number. The
        // source needs no repair, as neither operation got to touch it.
        QFile::remove(root + "/dest/a.txt");
    }
}

// In a long batch too, a name taken while the transfer runs stops it there, and what took it stays.
TEST(QVFilesTransfer, ABatchStopsAtANameTakenWhileItRuns)
{
    for (const Operation operation : {Operation::copy, Operation::move}) {
        // Each operation gets its own tree, since the first leaves twenty-one files in its
        // destination.
        const QString root = fx::root() + (operation == Operation::copy ? "/copy" : "/move");
        QList<QUrl> sources;
        for (int i = 0; i < 40; ++i) {
            fx::write(root + QStringLiteral("/src/f%1.txt").arg(i), "mine");
            sources.append(url(root + QStringLiteral("/src/f%1.txt").arg(i)));
        }
        fx::folder(root + "/dest");
        const QVFiles::Plan plan = QVFiles::plan(sources, url(root + "/dest"), operation, Naming::asIs);
        const QString taken = root + "/dest/f20.txt";
        // The hook runs just before the step that would make f20.txt: a file creation for a copy,
        // a rename for a move. The other file thus appears after planning and after twenty items
        // have gone through, the latest moment at which it can still get in the way.
        plat::Sim::instance().files().before(
            operation == Operation::copy ? plat::FileStep::createFile : plat::FileStep::rename,
            [](const QString& path) { fx::write(path, "theirs"); }, taken);
        // f0 to f19 are the 20 items done. The destination then holds 21 names: those twenty and
        // the file that took the twenty-first.
        EXPECT_EQ(refusal([&] { QVFiles::transfer(plan, operation); }),
                  "Completed 20 of 40 before stopping.\nThe file “f20.txt” couldn’t be " +
                      QString(operation == Operation::copy ? "copied" : "moved") +
                      " because an item with the same name already exists.");
        EXPECT_EQ(fx::read(taken), "theirs");
        EXPECT_EQ(fx::names(root + "/dest").size(), 21);
        EXPECT_EQ(fx::read(root + "/src/f20.txt"), "mine");
        EXPECT_EQ(fx::read(root + "/dest/f19.txt"), "mine");
    }
}

TEST(QVFilesTransfer, CopiesAndMovesThePlan)
{
    const QString root = fx::root();
    fx::write(root + "/src/folder/inner.txt", "inner");
    fx::write(root + "/src/file.txt", "file");
    fx::folder(root + "/copies");
    fx::folder(root + "/moved");
    const QList<QUrl> sources{url(root + "/src/folder"), url(root + "/src/file.txt")};

    // The copy has to come first, because the move empties src. Its success also shows that
    // copying left both sources in place.
    const QVFiles::Plan copies = QVFiles::plan(sources, url(root + "/copies"), Operation::copy, Naming::asIs);
    QVFiles::transfer(copies, Operation::copy);
    EXPECT_EQ(fx::read(root + "/copies/folder/inner.txt"), "inner");
    EXPECT_EQ(fx::read(root + "/copies/file.txt"), "file");

    const QVFiles::Plan moves = QVFiles::plan(sources, url(root + "/moved"), Operation::move, Naming::asIs);
    QVFiles::transfer(moves, Operation::move);
    EXPECT_EQ(fx::read(root + "/moved/folder/inner.txt"), "inner");
    // Both items were moved whole, folder included, so nothing stays behind in src.
    EXPECT_EQ(fx::names(root + "/src"), QStringList());
}

TEST(QVFilesTransfer, StopsAtTheFirstFailureAndKeepsWhatWasDone)
{
    const QString root = fx::root();
    QList<QUrl> sources;
    for (int i = 1; i <= 5; ++i) {
        // Each file gets content of its own, so a mix-up between sources would show in the
        // comparison below.
        fx::write(root + QStringLiteral("/src/%1.bin").arg(i), fx::pattern(1000 * i));
        sources.append(url(root + QStringLiteral("/src/%1.bin").arg(i)));
    }
    fx::folder(root + "/dest");
    const QVFiles::Plan plan = QVFiles::plan(sources, url(root + "/dest"), Operation::copy, Naming::asIs);
    // Each small file takes two write steps (its data, then the end): the third file's first fails.
    plat::Sim::instance().files().inject({.step = plat::FileStep::write, .error = ENOSPC, .after = 4});
    EXPECT_EQ(refusal([&] { QVFiles::transfer(plan, Operation::copy); }),
              "Completed 2 of 5 before stopping.\n"
              "The file “3.bin” couldn’t be copied because there isn’t enough space.");
    // No trace of 3.bin may remain, not even a partial file, and the two finished copies are kept.
    EXPECT_EQ(fx::names(root + "/dest"), (QStringList{"1.bin", "2.bin"}));
    EXPECT_EQ(fx::read(root + "/dest/2.bin"), fx::pattern(2000));
}

TEST(QVFilesTransfer, AMoveAcrossVolumesThatFailsMidwayLeavesTheSourceWhole)
{
    const QString root = fx::root();
    // The size argument is 5,242,880, large enough for the data to need several write steps, so
    // the failure can fall in the middle of the file.
    fx::write(root + "/src/big.bin", fx::pattern(5 << 20));
    fx::folder(root + "/dest");
    const QVFiles::Plan plan =
        QVFiles::plan({url(root + "/src/big.bin")}, url(root + "/dest"), Operation::move, Naming::asIs);
    // EXDEV is how the system says that a rename would cross volumes. It makes the move fall back
    // to copying and then removing the source, and the second error breaks off that copy after two
    // write steps.
    plat::Sim::instance().files().inject({.step = plat::FileStep::rename, .error = EXDEV});
    plat::Sim::instance().files().inject({.step = plat::FileStep::write, .error = ENOSPC, .after = 2});
    EXPECT_TRUE(
        refusal([&] { QVFiles::transfer(plan, Operation::move); }).startsWith("Completed 0 of 1 before stopping.\n"));
    // The source may go only once the copy is complete, so here it must still have all its
    // content.
    EXPECT_EQ(fx::read(root + "/src/big.bin"), fx::pattern(5 << 20));
    EXPECT_EQ(fx::names(root + "/dest"), QStringList()); // no partial file, no hidden leftovers
}

TEST(QVFilesTransfer, AMoveAcrossVolumesThatKeepsItsOriginalSaysWhereTheCopyIs)
{
    const QString root = fx::root();
    fx::write(root + "/src/a.bin", "a");
    fx::write(root + "/src/b.bin", "b");
    fx::folder(root + "/dest");
    const QVFiles::Plan plan = QVFiles::plan({url(root + "/src/a.bin"), url(root + "/src/b.bin")}, url(root + "/dest"),
                                             Operation::move, Naming::asIs);
    plat::Sim::instance().files().inject({.step = plat::FileStep::rename, .error = EXDEV}); // the move's own
    // Removing the original is what fails here, after the copy is finished. With times at -1 the
    // error stays in force, and the second transfer below meets it again without another call.
    plat::Sim::instance().files().inject(
        {.step = plat::FileStep::remove, .error = EACCES, .path = root + "/src/a.bin", .times = -1});
    // The copy exists and so does the original, so the message tells where the copy is. No count
    // comes before it, as no item had gone through whole.
    EXPECT_EQ(refusal([&] { QVFiles::transfer(plan, Operation::move); }),
              "Copied to “" + root +
                  "/dest/a.bin”; the original could not be removed because you don’t have permission to access it.");
    EXPECT_EQ(fx::read(root + "/dest/a.bin"), "a");
    EXPECT_EQ(fx::read(root + "/src/a.bin"), "a");
    EXPECT_EQ(fx::read(root + "/src/b.bin"), "b"); // stopped there

    // After items that went whole, the count comes first: b moves as usual, a across volumes.
    plat::Sim::instance().files().inject({.step = plat::FileStep::rename, .error = EXDEV, .after = 1});
    // b.bin was never reached the first time, so its name is still free in dest. a.bin was copied
    // there, so this plan gives it "a 2.bin".
    const QVFiles::Plan second = QVFiles::plan({url(root + "/src/b.bin"), url(root + "/src/a.bin")},
                                               url(root + "/dest"), Operation::move, Naming::asIs);
    EXPECT_EQ(refusal([&] { QVFiles::transfer(second, Operation::move); }),
              "Completed 1 of 2 before stopping.\nCopied to “" + root +
                  "/dest/a 2.bin”; the original could not be removed because you don’t have permission to access it.");
}

TEST(QVFilesTransfer, ATargetMovedIntoDownloadsMeanwhileIsRefused)
{
    const QString root = fx::root();
    fx::write(root + "/a.txt", "a");
    fx::folder(root + "/dest");
    QVFiles::Plan plan = QVFiles::plan({url(root + "/a.txt")}, url(root + "/dest"), Operation::copy, Naming::asIs);
    // The plan is edited by hand to stand for a target that has changed since. Downloads is never
    // made in this test, so the refusal rests on the path alone.
    plan[0].target = url(root + "/Downloads/a.txt");
    EXPECT_EQ(refusal([&] { QVFiles::transfer(plan, Operation::copy); }),
              "Completed 0 of 1 before stopping.\n" + scopeMessage);
}

// What changes between planning and carrying out is checked again: a link into Downloads swapped in
// for the source, the target, or either folder stops the transfer before anything is done.
struct SwappedIn {
    const char* name;
    // Called between plan and transfer with the root of the current round; it changes the tree
    // while the plan keeps its old paths.
    std::function<void(const QString& root)> swap;
};

class QVFilesTransferRechecks : public ::testing::TestWithParam<SwappedIn> {};

TEST_P(QVFilesTransferRechecks, ALinkIntoDownloadsSwappedInMeanwhile)
{
    for (const Operation operation : {Operation::copy, Operation::move}) {
        // A swap leaves the tree altered, so each operation starts from a fresh one.
        const QString root = fx::root() + (operation == Operation::copy ? "/copy" : "/move");
        fx::write(root + "/from/a.txt", "a");
        fx::folder(root + "/dest");
        fx::write(root + "/Downloads/a.txt", "d");
        const QVFiles::Plan plan =
            QVFiles::plan({url(root + "/from/a.txt")}, url(root + "/dest"), operation, Naming::asIs);
        GetParam().swap(root);
        EXPECT_EQ(refusal([&] { QVFiles::transfer(plan, operation); }),
                  "Completed 0 of 1 before stopping.\n" + scopeMessage);
        // The file in Downloads must keep its content, which shows that nothing was written
        // through the link.
        EXPECT_EQ(fx::read(root + "/Downloads/a.txt"), "d");
    }
}

// In all four cases the planned paths still read as "/from/a.txt" and "/dest/a.txt", with no
// Downloads in them, so transfer has to follow the links again to notice.
INSTANTIATE_TEST_SUITE_P(Swaps, QVFilesTransferRechecks,
                         ::testing::Values(SwappedIn{"Source",
                                                     [](const QString& r) {
                                                         // The real file must go first to free its name for
                                                         // the link.
                                                         QFile::remove(r + "/from/a.txt");
                                                         fx::link(r + "/from/a.txt", r + "/Downloads/a.txt");
                                                     }},
                                           SwappedIn{"Target",
                                                     [](const QString& r) {
                                                         // Nothing has to be removed here, as the target
                                                         // doesn't exist yet. The name is now taken as well,
                                                         // yet the scope message is expected, not the one
                                                         // about an existing item.
                                                         fx::link(r + "/dest/a.txt", r + "/Downloads/a.txt");
                                                     }},
                                           SwappedIn{"SourceFolder",
                                                     [](const QString& r) {
                                                         // The folder is renamed, not deleted, and a link
                                                         // takes its place. "/from/a.txt" still leads to a
                                                         // file, but now to the one in Downloads.
                                                         QDir(r).rename("from", "elsewhere");
                                                         fx::link(r + "/from", r + "/Downloads");
                                                     }},
                                           SwappedIn{"TargetFolder",
                                                     [](const QString& r) {
                                                         // Here the source is untouched and only the target's
                                                         // parent has turned into a link, so a check of the
                                                         // target's own name would not be enough.
                                                         QDir(r).rename("dest", "elsewhere");
                                                         fx::link(r + "/dest", r + "/Downloads");
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
