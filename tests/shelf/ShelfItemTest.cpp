/*
 * Exercises a shelf item from admission to copying. A URL becomes an item only if it passes
 * ordered rules, and the item then records which file it stands for. verifiedURL() compares that
 * record with the disk again, merge() uses it to tell a known file from a new one, and copy()
 * repeats the check before it writes. Refusals arrive as FileActionError, so most tests compare
 * the message. Files are real ones in a test folder, while aliases, cloud states, write faults and
 * well-timed interference come from the simulated platform.
 */
#include "shelf/ShelfItem.h"
#include "app/FileActionError.h"
#include "platform/Cancellation.h"
#include "platform/FileMeta.h"
#include "platform/Sim.h"
#include "platform/sim/SimFiles.h"
#include "support/FileFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <thread>

namespace {

namespace fx = testsupport::files;

QUrl local(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// The message of the FileActionError that `action` throws; empty when it throws none.
template <typename Action> QString refusal(Action action)
{
    // Any other exception passes through and fails the test, so an empty result means that the
    // action ended normally.
    try {
        action();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    }
    return {};
}

// Admission happens in the constructor, so building an item and dropping it is the whole check.
QString admission(const QUrl& url)
{
    return refusal([&] { ShelfItem item(url); });
}

// --- Admission ----------------------------------------------------------------------------------

struct AdmissionCase {
    // Doubles as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores, as gtest demands.
    const char* name;
    // Runs inside the test, not when the table is built, so each case makes its files under the
    // root it is given.
    std::function<QUrl(const QString& root)> arrange;
    QString message; // empty: admitted
};

// gtest finds this by argument type and prints the case's name on failure instead of the raw bytes
// of the struct.
void PrintTo(const AdmissionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Must stand above the table: globals of one source file are initialized from top to bottom, and
// the table copies this string.
const QString scope = QStringLiteral("This location is outside Quorvantelis’s file access scope.");

class ShelfItemAdmission : public testing::TestWithParam<AdmissionCase> {};

TEST_P(ShelfItemAdmission, FollowsTheRulesInOrder)
{
    const QString root = fx::root();
    const QUrl url = GetParam().arrange(root);
    EXPECT_EQ(admission(url), GetParam().message);
    // A batch admits the same, the second time through with its folders' scope already known.
    const QList<ShelfItem> batch = ShelfItem::admitted({url, url});
    // The same URL twice gives two items, because admitted() does not remove duplicates; that is
    // the work of merge(). A refused URL is dropped without an exception, hence 0.
    ASSERT_EQ(batch.size(), GetParam().message.isEmpty() ? 2 : 0);
    for (const ShelfItem& item : batch) {
        const ShelfItem alone(url);
        // Payload and identity are compared rather than whole items, since each admission makes a
        // new id.
        EXPECT_EQ(item.payload, alone.payload);
        EXPECT_EQ(item.identity, alone.identity);
    }
}

const AdmissionCase admissionCases[] = {
    {"RegularFile",
     [](const QString& r) {
         fx::write(r + "/a.txt", "a");
         return local(r + "/a.txt");
     },
     {}},
    {"Folder",
     [](const QString& r) {
         fx::folder(r + "/Box");
         return local(r + "/Box");
     },
     {}},
    {"LocalhostHost",
     [](const QString& r) {
         fx::write(r + "/a.txt", "a");
         QUrl url = local(r + "/a.txt");
         // The host "localhost" still means this machine, so the URL is admitted like one without
         // a host.
         url.setHost("localhost");
         return url;
     },
     {}},
    {"OtherHost",
     [](const QString& r) {
         fx::write(r + "/a.txt", "a");
         QUrl url = local(r + "/a.txt");
         // The path exists here too; the foreign host alone causes the refusal.
         url.setHost("server");
         return url;
     },
     "Choose local files."},
    {"OtherScheme", [](const QString&) { return QUrl("https://example.com/a.txt"); }, "Choose local files."},
    {"InsideDownloads",
     [](const QString& r) {
         // The odd spelling shows that the folder's name is matched without regard to case.
         fx::write(r + "/dOwNlOaDs/a.txt", "a");
         return local(r + "/dOwNlOaDs/a.txt");
     },
     scope},
    {"LinkIntoDownloads",
     [](const QString& r) {
         fx::write(r + "/Downloads/a.txt", "a");
         // The link is refused for where it leads, not for being a link: the scope rule comes
         // before the rule on regular files.
         fx::link(r + "/link", r + "/Downloads/a.txt");
         return local(r + "/link");
     },
     scope},
    {"DotDotPastALinkIntoDownloads",
     [](const QString& r) {
         // As written the path resolves elsewhere; standardized it leads through "d" into Downloads.
         fx::write(r + "/Downloads/f", "a");
         fx::folder(r + "/elsewhere/deep");
         fx::link(r + "/link", r + "/elsewhere/deep");
         fx::link(r + "/d", r + "/Downloads");
         // The URL is written by hand so that ".." survives. Following links step by step,
         // "link/.." is "elsewhere", which has no "d". Removing "link/.." as text leaves "/d/f",
         // and "d" leads into Downloads.
         return QUrl("file://" + r + "/link/../d/f");
     },
     scope},
    {"InAFolderLinkedIntoDownloads",
     [](const QString& r) {
         fx::write(r + "/Downloads/f", "a");
         // Here the link is a parent folder and the last component is an ordinary file, so looking
         // at the final name alone would miss it.
         fx::link(r + "/d", r + "/Downloads");
         return local(r + "/d/f");
     },
     scope},
    {"NamedDownloads",
     [](const QString& r) {
         // The name counts even on the item itself, and even when that item is a file.
         fx::write(r + "/DOWNLOADS", "a");
         return local(r + "/DOWNLOADS");
     },
     scope},
    {"LinkToRegularFile",
     [](const QString& r) {
         fx::write(r + "/a.txt", "a");
         // The target is admissible, so the scope rule passes and the later rule refuses the link
         // as such.
         fx::link(r + "/link", r + "/a.txt");
         return local(r + "/link");
     },
     "Choose a regular file or folder."},
    {"Alias",
     [](const QString& r) {
         fx::write(r + "/a alias", "");
         // The target "a.txt" does not exist in this case; the item is refused for being an alias,
         // before that could matter.
         plat::FileMeta::setAlias(r + "/a alias", r + "/a.txt");
         return local(r + "/a alias");
     },
     "Choose the original file instead of an alias."},
    {"Package",
     [](const QString& r) {
         // On disk this is a plain folder like "Box"; the name makes it a package.
         fx::folder(r + "/Tool.app");
         return local(r + "/Tool.app");
     },
     "Choose a regular folder."},
    {"Missing", [](const QString& r) { return local(r + "/gone.txt"); }, "The item is unavailable."},
    {"CloudPlaceholder",
     [](const QString& r) {
         fx::write(r + "/cloud.txt", "");
         // The file exists on disk, so this is refused for its cloud state and not as missing.
         plat::FileMeta::setCloud(r + "/cloud.txt", plat::FileMeta::Cloud::placeholder);
         return local(r + "/cloud.txt");
     },
     "Make this file available locally first."},
    {"CloudDownloaded",
     [](const QString& r) {
         fx::write(r + "/cloud.txt", "here");
         // Same set-up as the placeholder, with the state changed: an item from the cloud is fine
         // once its content is here.
         plat::FileMeta::setCloud(r + "/cloud.txt", plat::FileMeta::Cloud::downloaded);
         return local(r + "/cloud.txt");
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShelfItemAdmission, testing::ValuesIn(admissionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShelfItem, AdmissionStandardizesTheURLAndRecordsTheKind)
{
    const QString root = fx::root();
    fx::write(root + "/Box/a.txt", "a");
    // "x" does not exist, so "x/.." can be dropped only by working on the path as text.
    const ShelfItem file(QUrl::fromLocalFile(root + "/Box/./x/../a.txt").adjusted(QUrl::None));
    EXPECT_EQ(file.url(), local(root + "/Box/a.txt"));
    EXPECT_FALSE(file.isFolder());
    const ShelfItem folder(local(root + "/Box"));
    EXPECT_TRUE(folder.isFolder());
    EXPECT_NE(file.identity->kind, folder.identity->kind);
    // An id belongs to the item and is made anew, unlike the identity, which describes the file.
    EXPECT_NE(file.id, folder.id);
}

// A batch large enough to be admitted on several threads gives what one admission at a time
// gives, in the same order, with each refused URL left out.
TEST(ShelfItem, ALargeBatchIsAdmittedInOrderAsOneAtATime)
{
    const QString root = fx::root();
    QList<QUrl> urls;
    for (int i = 0; i < 600; ++i) {
        // Odd numbers go to "a" and even ones to "b", so neighbours in the batch have different
        // parent folders. The first matching branch below decides: 1 is a plain file, 5 is
        // missing, 7 is a link, 11 lies in downloads, 13 is a folder and 17 goes through "via". 35
        // is missing rather than a link, because the test for 5 comes first.
        const QString path = root + (i % 2 ? "/a/" : "/b/") + QString::number(i);
        if (i % 5 == 0) {
            // missing
        } else if (i % 7 == 0) {
            fx::link(path, root);
        } else if (i % 11 == 0) {
            fx::write(root + "/downloads/" + QString::number(i));
            urls.append(local(root + "/downloads/" + QString::number(i)));
            // The URL was added in the branch, as it differs from the common path; falling through
            // would add a second one.
            continue;
        } else if (i % 13 == 0) {
            fx::folder(path);
        } else if (i % 17 == 0) {
            // through a linked folder, read where the link leads
            fx::write(root + "/a/v" + QString::number(i));
            urls.append(local(root + "/via/v" + QString::number(i)));
            continue;
        } else {
            fx::write(path);
        }
        urls.append(local(path));
    }
    // Until now the "via" URLs were only strings. The link has to exist before the first admission
    // below, or each of them would be refused as unavailable.
    fx::link(root + "/via", root + "/a");
    QList<ShelfItem> expected;
    for (const QUrl& url : urls) {
        try {
            expected.append(ShelfItem(url));
        } catch (const FileActionError&) {
        }
    }
    // Guards the test itself: with no refusal in the mix, leaving items out would go untested.
    ASSERT_LT(expected.size(), urls.size());
    // Also shows that a stored URL keeps the linked folder in its path instead of the place it
    // leads to.
    EXPECT_TRUE(std::any_of(expected.cbegin(), expected.cend(),
                            [](const ShelfItem& item) { return item.url().path().contains("/via/"); }));
    const QList<ShelfItem> batch = ShelfItem::admitted(urls);
    ASSERT_EQ(batch.size(), expected.size());
    QSet<QUuid> ids;
    for (qsizetype i = 0; i < batch.size(); ++i) {
        EXPECT_EQ(batch[i].payload, expected[i].payload) << i;
        EXPECT_EQ(batch[i].identity, expected[i].identity) << i;
        // Ids cannot be compared with the expected items, so the test asks only that no two in the
        // batch are equal.
        ids.insert(batch[i].id);
    }
    EXPECT_EQ(ids.size(), batch.size());
}

// --- Re-checks ----------------------------------------------------------------------------------

TEST(ShelfItem, VerifiedURLIsTheStoredURLWhileTheFileStaysTheSame)
{
    const QString path = fx::root() + "/a.txt";
    fx::write(path, "first");
    const ShelfItem item(local(path));
    QFile edited(path); // the same file with new content
    // Appending keeps the inode. A tool that saves by writing a new file over the old one would
    // create another identity, and the check would refuse it.
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write(" and more");
    edited.close();
    EXPECT_EQ(item.verifiedURL(), std::optional(local(path)));
    // A text has no file to check, so it gives no URL and does not throw.
    EXPECT_EQ(ShelfItem::text("t").verifiedURL(), std::nullopt);
}

TEST(ShelfItem, AFileReplacedAtTheSamePathIsRefusedWithItsName)
{
    const QString root = fx::root();
    const QString path = root + "/Report.pdf";
    fx::write(path, "old");
    const ShelfItem item(local(path));
    // A new file under the old name: whether ext4 reuses the freed inode or not, it reads as changed.
    QFile::remove(path);
    fx::write(path, "new");
    EXPECT_EQ(refusal([&] { item.verifiedURL(); }), "“Report.pdf” changed or moved. Add it to the shelf again.");
}

TEST(ShelfItem, TheSameInodeWithAnotherBirthTimeIsAnotherFile)
{
    const QString path = fx::root() + "/a.txt";
    fx::write(path, "a");
    ShelfItem item(local(path));
    // A birth time of 0 means that none is known, and then the identity has nothing to tell a
    // reused inode by.
    if (item.identity->bornNs == 0)
        GTEST_SKIP() << "the test folder's file system keeps no birth times";
    // Takes off one second, in nanoseconds. Inode and path still match, so the birth time is the
    // only difference left to notice.
    item.identity->bornNs -= 1'000'000'000; // as if the inode had belonged to an earlier file
    EXPECT_EQ(refusal([&] { item.verifiedURL(); }), "“a.txt” changed or moved. Add it to the shelf again.");
}

TEST(ShelfItem, AMovedDeletedAliasedOrEvictedFileReadsAsChanged)
{
    const QString root = fx::root();
    // The first two changes leave nothing at the path. The last two leave the same inode in place,
    // so comparing identities would not be enough: the re-check must look at alias and cloud state
    // again. It answers with the one "changed or moved" message and not with the admission texts.
    const std::vector<std::function<void(const QString&)>> changes = {
        [](const QString& p) { QFile::rename(p, p + ".moved"); },
        [](const QString& p) { QFile::remove(p); },
        [](const QString& p) { plat::FileMeta::setAlias(p, "/elsewhere"); },
        [](const QString& p) { plat::FileMeta::setCloud(p, plat::FileMeta::Cloud::placeholder); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // Each change gets its own file, f0 to f3, so one change cannot affect the next.
        const QString path = root + QStringLiteral("/f%1.txt").arg(i);
        fx::write(path, "x");
        const ShelfItem item(local(path));
        changes[i](path);
        EXPECT_EQ(refusal([&] { item.verifiedURL(); }),
                  QStringLiteral("“f%1.txt” changed or moved. Add it to the shelf again.").arg(i))
            << "change " << i;
    }
}

// --- Row texts ----------------------------------------------------------------------------------

TEST(ShelfItem, RowsShowTheNameAndWhereItIs)
{
    const QString root = fx::root();
    fx::write(root + "/Projects/plan.md", "p");
    const ShelfItem item(local(root + "/Projects/plan.md"));
    EXPECT_EQ(item.name(), "plan.md");
    // The detail is the name of the parent folder, not the whole path.
    EXPECT_EQ(item.detail(), "Projects");
}

TEST(ShelfItem, ATextRowIsOneLineOfItsFirst120Characters)
{
    QString text;
    // 30 rounds of 6 code units give 180. Counted as the user sees them it is 10 × 6 + 20 × 5 =
    // 160 characters, still above 120, so the text really is cut.
    for (int i = 0; i < 30; ++i)
        text += (i % 3 == 0) ? QStringLiteral("ab\ncd\u2029") : QStringLiteral("e\u0301fgh\r");
    ASSERT_GT(text.size(), 120);
    const QString name = ShelfItem::text(text).name();
    EXPECT_FALSE(name.contains('\n') || name.contains('\r') || name.contains(QChar(0x2029)));
    // "e" + combining acute is one character as the user sees it.
    EXPECT_EQ(name.count(QChar(0x0301)) + 120, name.size());
    EXPECT_TRUE(name.startsWith("ab cd "));
}

TEST(ShelfItem, ATextDetailCountsItsBytesInTheUsersFormat)
{
    EXPECT_EQ(ShelfItem::text(QString(1024, 'x')).detail(), "Text · 1,024 bytes");
    // The count is of UTF-8 bytes, not characters: the single "é" takes two.
    EXPECT_EQ(ShelfItem::text("é").detail(), "Text · 2 bytes");
}

// --- Merging ------------------------------------------------------------------------------------

// Ids are made on any thread (the copy job's, the main one) and never repeat within the run.
TEST(ShelfItem, FreshIdsNeverRepeatAcrossThreads)
{
    constexpr int each = 5000;
    // Each thread appends to its own list, so the lists need no lock and the making of ids is all
    // that the threads share.
    QList<QUuid> made[2];
    std::thread worker([&] {
        for (int i = 0; i < each; ++i)
            made[1].append(ShelfItem::text(QStringLiteral("t")).id);
    });
    for (int i = 0; i < each; ++i)
        made[0].append(ShelfItem::text(QStringLiteral("t")).id);
    // The worker's list may be read only after this join.
    worker.join();
    QSet<QUuid> ids;
    for (const QList<QUuid>& list : made)
        for (const QUuid& id : list) {
            EXPECT_FALSE(id.isNull());
            // Checks that the ids are well-formed UUIDs and not merely different numbers.
            EXPECT_EQ(id.variant(), QUuid::DCE);
            ids.insert(id);
        }
    // A repeated id would collapse in the set and leave fewer than 10,000.
    EXPECT_EQ(ids.size(), 2 * each);
}

TEST(ShelfItemMerge, TheSameFileTwiceStaysOne)
{
    const QString path = fx::root() + "/a.txt";
    fx::write(path, "a");
    QList<ShelfItem> shelf;
    EXPECT_TRUE(ShelfItem::merge({ShelfItem(local(path))}, shelf));
    const QUuid first = shelf[0].id;
    // merge() returns whether the shelf changed. The second item has an id of its own, yet the
    // shelf keeps the first, so whatever refers to that id stays valid.
    EXPECT_FALSE(ShelfItem::merge({ShelfItem(local(path))}, shelf));
    ASSERT_EQ(shelf.size(), 1);
    EXPECT_EQ(shelf[0].id, first);
    EXPECT_FALSE(ShelfItem::merge({}, shelf));
}

TEST(ShelfItemMerge, AnotherFileAtAKnownPathReplacesTheOldOneInPlace)
{
    const QString root = fx::root();
    fx::write(root + "/a.txt", "a");
    fx::write(root + "/b.txt", "b");
    QList<ShelfItem> shelf;
    ShelfItem::merge({ShelfItem(local(root + "/a.txt")), ShelfItem(local(root + "/b.txt")), ShelfItem::text("t")},
                     shelf);
    QFile::rename(root + "/a.txt", root + "/old.txt"); // keeps the old inode in use
    fx::write(root + "/a.txt", "new a");
    const ShelfItem fresh(local(root + "/a.txt"));

    // The path decides the place and the identity decides whether it is the same file: equal path
    // with another identity swaps the item at index 0 and leaves its neighbours alone.
    EXPECT_TRUE(ShelfItem::merge({fresh}, shelf));
    ASSERT_EQ(shelf.size(), 3);
    EXPECT_EQ(shelf[0], fresh);
    EXPECT_EQ(shelf[1].name(), "b.txt");
    EXPECT_EQ(shelf[2].textValue(), "t");
}

TEST(ShelfItemMerge, CanonicallyEquivalentTextsAndPathsAreEqual)
{
    const QString nfc = QStringLiteral("caf\u00e9");
    const QString nfd = QStringLiteral("cafe\u0301");
    QList<ShelfItem> shelf;
    // The accented word has four code units in one form and five in the other. The second is
    // dropped although both come in the same batch, so merge() also compares new items with each
    // other, and the first spelling stays.
    EXPECT_TRUE(ShelfItem::merge({ShelfItem::text(nfc), ShelfItem::text(nfd), ShelfItem::text("x")}, shelf));
    ASSERT_EQ(shelf.size(), 2);
    EXPECT_EQ(shelf[0].textValue(), nfc);
    EXPECT_FALSE(ShelfItem::merge({ShelfItem::text(nfd)}, shelf));
    EXPECT_FALSE(ShelfItem::merge({ShelfItem::text("x")}, shelf));

    // The same file named in either form (ext4 keeps names as bytes, so only the NFC name exists).
    const QString root = fx::root();
    fx::write(root + "/" + nfc, "c");
    ShelfItem item(local(root + "/" + nfc));
    ShelfItem other = item;
    other.id = QUuid::createUuid();
    // The item is altered by hand because admission would refuse this spelling: no file of that
    // name is on disk. Identity and kind stay those of the real file.
    std::get<ShelfItem::File>(other.payload).url = local(root + "/" + nfd);
    QList<ShelfItem> files{item};
    EXPECT_FALSE(ShelfItem::merge({other}, files));
    EXPECT_EQ(files.size(), 1);
}

TEST(ShelfItemMerge, NewItemsAppendInOrderAndNeverReorder)
{
    const QString root = fx::root();
    for (const char* name : {"a", "b", "c"})
        fx::write(root + "/" + name, name);
    QList<ShelfItem> shelf;
    ShelfItem::merge({ShelfItem(local(root + "/b")), ShelfItem::text("one")}, shelf);
    // "b" is already at index 0 and stays there; "c", "a" and "two" follow the existing items in
    // the order given, without sorting.
    EXPECT_TRUE(ShelfItem::merge({ShelfItem(local(root + "/c")), ShelfItem(local(root + "/a")),
                                  ShelfItem(local(root + "/b")), ShelfItem::text("two")},
                                 shelf));
    QStringList names;
    for (const ShelfItem& item : shelf)
        names << item.name();
    EXPECT_EQ(names, QStringList({"b", "one", "c", "a", "two"}));
}

// --- Copying ------------------------------------------------------------------------------------

class ShelfItemCopy : public testing::Test {
protected:
    // Sources go to "in" and copies to "Out", so a listing of Out shows just what a copy made or a
    // test put there.
    void SetUp() override
    {
        root = fx::root();
        out = root + "/Out";
        fx::folder(out);
    }
    // Admits the file at once, so its identity is fixed here and any later replacement counts as a
    // change.
    ShelfItem file(const QString& name, const QByteArray& bytes = "data")
    {
        fx::write(root + "/in/" + name, bytes);
        return ShelfItem(local(root + "/in/" + name));
    }
    QString root;
    QString out;
};

TEST_F(ShelfItemCopy, TextsBecomeNumberedShelfTextFiles)
{
    EXPECT_EQ(ShelfItem::copy({ShelfItem::text("one"), ShelfItem::text("two ✓")}, local(out)), 2);
    // The listing is sorted, and a space comes before a dot, so "Shelf text 2.txt" stands first
    // although it was written second.
    EXPECT_EQ(fx::names(out), QStringList({"Shelf text 2.txt", "Shelf text.txt"}));
    EXPECT_EQ(fx::read(out + "/Shelf text.txt"), "one");
    EXPECT_EQ(fx::read(out + "/Shelf text 2.txt"), QStringLiteral("two ✓").toUtf8());
}

TEST_F(ShelfItemCopy, ATextNeverTakesANameThatIsThereOrTakenMeanwhile)
{
    fx::link(out + "/Shelf text.txt", root + "/nowhere"); // a dangling link holds its name too
    // Another program makes "Shelf text 2.txt" just before the shelf would.
    plat::Sim::instance().files().before(
        plat::FileStep::createFile, [&](const QString&) { fx::write(out + "/Shelf text 2.txt", "theirs"); },
        out + "/Shelf text 2.txt");
    // The first text finds the plain name held by the link, loses number 2 to the other program
    // and takes 3; the second then gets 4.
    EXPECT_EQ(ShelfItem::copy({ShelfItem::text("one"), ShelfItem::text("two")}, local(out)), 2);
    EXPECT_EQ(fx::names(out),
              QStringList({"Shelf text 2.txt", "Shelf text 3.txt", "Shelf text 4.txt", "Shelf text.txt"}));
    // Still a link: writing through it would have created "nowhere" outside the destination.
    EXPECT_EQ(fx::kind(out + "/Shelf text.txt"), "link");
    EXPECT_EQ(fx::read(out + "/Shelf text 2.txt"), "theirs");
    EXPECT_EQ(fx::read(out + "/Shelf text 3.txt"), "one");
    EXPECT_EQ(fx::read(out + "/Shelf text 4.txt"), "two");
}

TEST_F(ShelfItemCopy, ATextThatCannotBeWrittenWholeStopsTheCopyAndLeavesNothing)
{
    // One write succeeds and the next reports a full disk, so the fault hits the second of the
    // three texts.
    plat::Sim::instance().files().inject({.step = plat::FileStep::write, .error = ENOSPC, .after = 1});
    const QString message = refusal([&] {
        ShelfItem::copy({ShelfItem::text("one"), ShelfItem::text("two"), ShelfItem::text("three")}, local(out));
    });
    EXPECT_TRUE(message.startsWith("Copied 1 before stopping. ")) << message.toStdString();
    // The second file had been created when its write failed, so it must be removed again; the
    // third is not started.
    EXPECT_EQ(fx::names(out), QStringList({"Shelf text.txt"}));
}

TEST_F(ShelfItemCopy, FoldersAreSkippedAndTakenNamesNumbered)
{
    fx::write(out + "/a.txt", "mine");
    fx::folder(root + "/in/Box");
    const int copied = ShelfItem::copy({ShelfItem(local(root + "/in/Box")), file("a.txt", "shelf")}, local(out));
    // A folder is passed over without an error and is not part of the count.
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(fx::names(out), QStringList({"a 2.txt", "a.txt"}));
    EXPECT_EQ(fx::read(out + "/a.txt"), "mine");
    EXPECT_EQ(fx::read(out + "/a 2.txt"), "shelf");
}

TEST_F(ShelfItemCopy, AChangedFileStopsTheCopyBeforeAnythingIsWritten)
{
    const ShelfItem a = file("a.txt");
    const ShelfItem b = file("b.txt");
    QFile::remove(root + "/in/b.txt");
    // The text comes first and would be on disk if items were checked one by one as they are
    // copied. All checks run before the first write, which is also why the message has no "Copied
    // 0" in front.
    EXPECT_EQ(refusal([&] {
                  ShelfItem::copy({ShelfItem::text("t"), a, b}, local(out));
              }),
              "“b.txt” changed or moved. Add it to the shelf again.");
    EXPECT_TRUE(fx::names(out).isEmpty());
}

TEST_F(ShelfItemCopy, AMissingDestinationIsNoRegularFolder)
{
    // A missing destination gets the same message as a package, not the "unavailable" one used for
    // items.
    EXPECT_EQ(refusal([&] { ShelfItem::copy({ShelfItem::text("t")}, local(root + "/gone")); }),
              "Choose a regular folder.");
}

TEST_F(ShelfItemCopy, CancellingAfterTwoOfFiveKeepsTheTwo)
{
    QList<ShelfItem> items;
    for (int i = 1; i <= 5; ++i)
        items.append(file(QStringLiteral("f%1.txt").arg(i)));
    const plat::Cancellation cancellation = plat::Cancellation::make();
    // The stop arrives while the second file is being copied.
    plat::Sim::instance().files().before(
        plat::FileStep::open, [&](const QString&) { cancellation.cancel(); }, root + "/in/f2.txt");
    const QString message = refusal([&] { ShelfItem::copy(items, local(out), cancellation); });
    EXPECT_TRUE(message.startsWith("Copied 2 before stopping. ")) << message.toStdString();
    EXPECT_EQ(fx::names(out), QStringList({"f1.txt", "f2.txt"}));
}

TEST_F(ShelfItemCopy, ANameTakenDuringTheCopyIsNeverOverwritten)
{
    const ShelfItem a = file("a.txt", "shelf");
    // Another program makes "a.txt" between the choice of the name and the copy.
    plat::Sim::instance().files().before(
        plat::FileStep::open, [&](const QString&) { fx::write(out + "/a.txt", "theirs"); }, root + "/in/a.txt");
    // Unlike a text, which moves on to the next number, a file whose chosen name is taken in the
    // meantime ends the copy.
    const QString message = refusal([&] { ShelfItem::copy({a}, local(out)); });
    EXPECT_TRUE(message.startsWith("Copied 0 before stopping. ")) << message.toStdString();
    EXPECT_EQ(fx::read(out + "/a.txt"), "theirs");
}

TEST_F(ShelfItemCopy, AFileChangedBetweenTheChecksStopsWithItsName)
{
    const ShelfItem a = file("a.txt");
    const ShelfItem b = file("b.txt");
    // "b.txt" is replaced while "a.txt" is being copied, after the first pass of checks.
    plat::Sim::instance().files().before(
        plat::FileStep::open,
        [&](const QString&) {
            QFile::rename(root + "/in/b.txt", root + "/in/b.old");
            fx::write(root + "/in/b.txt", "other");
        },
        root + "/in/a.txt");
    // Each file is checked again right before its own copy. "b.txt" passed the first round, so
    // this second check is what catches it, and the count then precedes its message.
    EXPECT_EQ(refusal([&] {
                  ShelfItem::copy({a, b}, local(out));
              }),
              "Copied 1 before stopping. “b.txt” changed or moved. Add it to the shelf again.");
    EXPECT_EQ(fx::names(out), QStringList({"a.txt"}));
}

} // namespace
