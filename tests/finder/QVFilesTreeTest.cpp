/*
 * Covers the helpers that walk or read what was selected: tree() draws folders as text,
 * flattened() collects the files in subfolders, and contents() joins text files. The walks share
 * their rules on order, hidden items, links and packages, and each has a limit on size and depth
 * that ends in a refusal and not in a shortened result. The limit tests build a tree that just
 * fits and one that is a single step too big, so a shift by one in either direction shows.
 * Refusals are compared by their exact message.
 */
#include "QVFilesFixture.h"
#include "finder/QVFiles.h"
#include "platform/Sim.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using namespace qvfiles;

const QString tooLarge = QStringLiteral("This folder tree is too large to copy.");
const QString tooDeep = QStringLiteral("This folder tree is too deep.");
const QString tooMany = QStringLiteral("This folder contains too many files to move at once.");

// A folder holding a chain of `depth` folders, each inside the previous one, with a file at the end.
QString chain(const QString& at, int depth)
{
    // With depth 2 and at "/Ok" this makes /Ok/d1/d2. The single fx::folder() call at the end
    // creates the whole path, and the caller gets back the top folder.
    QString path = at;
    for (int level = 1; level <= depth; ++level)
        path += QStringLiteral("/d%1").arg(level);
    fx::folder(path);
    return at;
}

TEST(QVFilesTree, DrawsTheVisibleEntriesInFinderOrder)
{
    const QString root = fx::root();
    fx::write(root + "/Project/b.txt");
    fx::write(root + "/Project/a/x.txt");
    fx::write(root + "/Project/.hidden");
    // The bar before x.txt is there because b.txt still follows its parent a; below a last entry
    // the indent is made of spaces.
    EXPECT_EQ(QVFiles::tree({url(root + "/Project")}, 5000), "Project\n"
                                                             "├── a\n"
                                                             "│   └── x.txt\n"
                                                             "└── b.txt");
}

// The link and the package each take one line and nothing below them is drawn. Each selected
// folder starts at the left margin again, and an empty one such as Two is just its name, with no
// line break at the end.
TEST(QVFilesTree, NeverEntersLinksOrPackagesAndDrawsEachSelectedFolder)
{
    const QString root = fx::root();
    fx::write(root + "/One/Tool.app/Contents/Info.plist");
    fx::write(root + "/One/z/deep/file");
    fx::link(root + "/One/link", root + "/One/z");
    fx::folder(root + "/Two");
    EXPECT_EQ(QVFiles::tree({url(root + "/One"), url(root + "/Two")}, 5000), "One\n"
                                                                             "├── link\n"
                                                                             "├── Tool.app\n"
                                                                             "└── z\n"
                                                                             "    └── deep\n"
                                                                             "        └── file\n"
                                                                             "Two");
}

TEST(QVFilesTree, StopsAtTheLineLimit)
{
    const QString root = fx::root();
    // 5,000 files and the folder's own name make 5,001 lines, one too many; removing f0 brings it
    // down to the limit.
    for (int i = 0; i < 5000; ++i)
        fx::write(root + QStringLiteral("/Big/f%1").arg(i));
    EXPECT_EQ(refusal([&] { QVFiles::tree({url(root + "/Big")}, 5000); }), tooLarge);
    QFile::remove(root + "/Big/f0");
    EXPECT_EQ(QVFiles::tree({url(root + "/Big")}, 5000).count('\n'), 4999); // 5,000 lines with the name
}

TEST(QVFilesTree, AChainOf31FoldersPassesAnd32Fail)
{
    const QString root = fx::root();
    chain(root + "/Ok", 31);
    chain(root + "/Deep", 32);
    // The folder name and d1 to d31 give 32 lines, so 31 line breaks.
    EXPECT_EQ(QVFiles::tree({url(root + "/Ok")}, 5000).count('\n'), 31);
    // The innermost folder is empty and folders themselves are not collected, so passing the depth
    // check yields an empty list.
    EXPECT_TRUE(QVFiles::flattened(url(root + "/Ok"), 5000).isEmpty());
    // The same chain gets a different message from each helper: tree() reports it as too large,
    // flattened() as too deep.
    EXPECT_EQ(refusal([&] { QVFiles::tree({url(root + "/Deep")}, 5000); }), tooLarge);
    EXPECT_EQ(refusal([&] { QVFiles::flattened(url(root + "/Deep"), 5000); }), tooDeep);
}

TEST(QVFilesTree, ASelectedItemThatIsNoFolderIsRefused)
{
    const QString root = fx::root();
    fx::write(root + "/file.txt");
    EXPECT_EQ(refusal([&] { QVFiles::tree({url(root + "/file.txt")}, 5000); }), "Choose a regular folder.");
}

QStringList relative(const QString& root, const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& u : urls)
        paths.append(u.toLocalFile().mid(root.size() + 1));
    return paths;
}

TEST(QVFilesFlattened, CollectsNestedItemsInWalkingOrder)
{
    const QString root = fx::root() + "/Top";
    fx::write(root + "/top.txt");
    fx::write(root + "/b/2.txt");
    fx::write(root + "/b/10.txt");
    fx::write(root + "/a/inner/deep.txt");
    fx::write(root + "/a/Tool.app/Contents/x");
    fx::write(root + "/a/.hidden");
    fx::link(root + "/a/link", root + "/b");
    // top.txt is absent because it already lies directly in the folder. The link is collected as
    // an item and not entered, so the files of b appear once, and the package counts as one item.
    EXPECT_EQ(relative(root, QVFiles::flattened(url(root), 5000)),
              (QStringList{"a/inner/deep.txt", "a/link", "a/Tool.app", "b/2.txt", "b/10.txt"}));
}

TEST(QVFilesFlattened, StopsPastTheFileLimit)
{
    const QString root = fx::root() + "/Many";
    for (int i = 0; i < 5000; ++i)
        fx::write(root + QStringLiteral("/sub/f%1").arg(i));
    // Only files count towards the limit: the folder sub comes on top of the 5,000 and is still
    // accepted.
    EXPECT_EQ(QVFiles::flattened(url(root), 5000).size(), 5000);
    fx::write(root + "/sub/one more");
    EXPECT_EQ(refusal([&] { QVFiles::flattened(url(root), 5000); }), tooMany);
}

TEST(QVFilesContents, JoinsUtf8TextsWithinTheBudget)
{
    const QString root = fx::root();
    fx::write(root + "/a.txt", "first ✓");
    fx::write(root + "/b.txt", "second\n");
    // The line break after the check mark separates the two texts; the final one is already in
    // b.txt, and none is added after the last text.
    EXPECT_EQ(QVFiles::contents({url(root + "/a.txt"), url(root + "/b.txt")}), "first ✓\nsecond\n");
    EXPECT_EQ(QVFiles::contents({}), "");

    fx::write(root + "/eight.txt", QByteArray(8 * 1024 * 1024, 'x'));
    EXPECT_EQ(QVFiles::contents({url(root + "/eight.txt")}).size(), 8 * 1024 * 1024);
    // The limit is inclusive and covers the sum: eight.txt fills all 8,388,608 bytes alone, so the
    // few bytes of a.txt before it are enough for a refusal.
    EXPECT_EQ(refusal([&] {
                  QVFiles::contents({url(root + "/a.txt"), url(root + "/eight.txt")});
              }),
              "Choose text files totaling 8 MB or less.");
}

TEST(QVFilesContents, RefusesTwoFilesOfFiveMegabytesAtTheSecond)
{
    const QString root = fx::root();
    fx::write(root + "/1.txt", QByteArray(5 * 1024 * 1024, 'a'));
    fx::write(root + "/2.txt", QByteArray(5 * 1024 * 1024, 'b'));
    // Clears the step counts so that the number of opens below belongs to contents() alone.
    plat::Sim::instance().files().reset();
    EXPECT_EQ(refusal([&] {
                  QVFiles::contents({url(root + "/1.txt"), url(root + "/2.txt")});
              }),
              "Choose text files totaling 8 MB or less.");
    // After the first file 3 MB of the budget are left, so the second has to be turned down by its
    // size before it is opened.
    EXPECT_EQ(plat::Sim::instance().files().count(plat::FileStep::open), 1); // the second is never read
}

TEST(QVFilesContents, PassesOnWhatIsNoUtf8TextOrNoRegularFile)
{
    const QString root = fx::root();
    // In UTF-8 the byte E9 starts a sequence of three, but a space follows it, so decoding fails
    // with EILSEQ.
    fx::write(root + "/latin1.txt", QByteArray("caf\xe9 cr\xe8me"));
    fx::folder(root + "/folder");
    EXPECT_EQ(refusal([&] { QVFiles::contents({url(root + "/latin1.txt")}); }),
              QStringLiteral("platform: %1").arg(EILSEQ));
    EXPECT_EQ(refusal([&] { QVFiles::contents({url(root + "/folder")}); }), "Select regular files for this action.");
}

} // namespace
