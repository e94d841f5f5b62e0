/*
 * Runs the file operations on real files in a test folder: moving, copying, creating, replacing,
 * removing, listing, resolving links and reading. The simulated layer makes a chosen step fail or
 * runs a hook just before it, which plays a full disk, a second volume or another program stepping
 * in at the worst moment. Such a fault is set up before the operation it is meant for, and the
 * test then checks both the error and what is left on disk. Two rules recur: a taken name is not
 * overwritten except by replaceFile, and a failed copy leaves no partial item.
 */
#include "platform/Files.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "support/FileFixtures.h"
#include "support/Unprivileged.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

namespace fx = testsupport::files;
using plat::FileStep;
using plat::Files::EntryType;

// Injections and hooks wait on this shared object until a matching step comes along, so the tests
// set them after their own setup and right before the call they are meant for.
plat::SimFiles& simFiles()
{
    return plat::Sim::instance().files();
}

using fx::errorOf;
using fx::rawFile;
using fx::rawNames;

// lstat describes a link itself and not its target. The mask drops the file type and keeps the
// permission bits together with setuid, setgid and sticky.
mode_t modeOf(const QString& path)
{
    // Zeroed first, so that a path that cannot be examined gives mode 0 and not leftover memory.
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// A folder with a file, a nested file, a relative link and an empty subfolder.
QString makeTree(const QString& at)
{
    fx::write(at + "/a.txt", "alpha");
    // Three MiB take more than one write to copy, so a failure injected after the first write
    // falls in the middle of the file.
    fx::write(at + "/sub/b.bin", fx::pattern(3 << 20));
    // The target is relative to the folder the link lies in, so within a copy of the tree it has
    // to lead to the copy's own a.txt.
    fx::link(at + "/sub/to-a", "../a.txt");
    fx::folder(at + "/empty");
    return at;
}

void expectTree(const QString& at)
{
    EXPECT_EQ(fx::read(at + "/a.txt"), "alpha");
    EXPECT_EQ(fx::read(at + "/sub/b.bin"), fx::pattern(3 << 20));
    EXPECT_EQ(fx::kind(at + "/sub/to-a"), "link");
    // symLinkTarget gives an absolute path. A link that had been rewritten to point at the
    // original tree would show that tree's a.txt here.
    EXPECT_EQ(QFile::symLinkTarget(at + "/sub/to-a"), at + "/a.txt");
    EXPECT_EQ(fx::kind(at + "/empty"), "folder");
}

TEST(Files, MovesAnItemToAFreeName)
{
    const QString root = fx::root();
    fx::write(root + "/one.txt", "1");
    plat::Files::move(root + "/one.txt", root + "/two.txt");
    EXPECT_EQ(fx::kind(root + "/one.txt"), "");
    EXPECT_EQ(fx::read(root + "/two.txt"), "1");
}

// A way for a name to be taken: make puts an item of some kind at the target before the operations
// try to use it.
struct Taken {
    const char* name;
    std::function<void(const QString& target)> make;
};

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const Taken& c, std::ostream* os)
{
    *os << c.name;
}

class FilesNeverReplace : public ::testing::TestWithParam<Taken> {};

TEST_P(FilesNeverReplace, MoveAndCopyRefuseATakenNameAndKeepBoth)
{
    const QString root = fx::root();
    fx::write(root + "/source.txt", "source");
    const QString target = root + "/target";
    GetParam().make(target);
    // Both the kind and the bytes are recorded, since a folder or a dangling link has no contents
    // that would show a replacement.
    const QString before = fx::kind(target);
    const QByteArray bytes = fx::read(target);

    EXPECT_EQ(errorOf([&] { plat::Files::move(root + "/source.txt", target); }), EEXIST);
    EXPECT_EQ(errorOf([&] { plat::Files::copy(root + "/source.txt", target); }), EEXIST);
    // The three operations run against the same target one after another, so each also shows that
    // the one before left the name taken.
    EXPECT_EQ(errorOf([&] { plat::Files::createFile(target, "new"); }), EEXIST);

    EXPECT_EQ(fx::read(root + "/source.txt"), "source");
    EXPECT_EQ(fx::kind(target), before);
    EXPECT_EQ(fx::read(target), bytes);
    EXPECT_EQ(fx::names(root), (QStringList{"source.txt", "target"})); // no hidden leftovers
}

// The dangling link is the telling case: an existence check that follows links would find nothing
// there and take the name for free.
INSTANTIATE_TEST_SUITE_P(Cases, FilesNeverReplace,
                         ::testing::Values(Taken{"file", [](const QString& t) { fx::write(t, "kept"); }},
                                           Taken{"empty_folder", [](const QString& t) { fx::folder(t); }},
                                           Taken{"dangling_link",
                                                 [](const QString& t) { fx::link(t, "/nowhere/at/all"); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Files, AFolderIsNeverMovedOntoAnEmptyFolder)
{
    const QString root = fx::root();
    makeTree(root + "/from");
    fx::folder(root + "/to");
    // A plain POSIX rename replaces an empty folder without a word, so EEXIST here shows that the
    // move asks for more than rename does by default.
    EXPECT_EQ(errorOf([&] { plat::Files::move(root + "/from", root + "/to"); }), EEXIST);
    expectTree(root + "/from");
    EXPECT_TRUE(fx::names(root + "/to").isEmpty());
}

TEST(Files, CopiesAFolderWithLinksAsLinksModesTimesAndFlags)
{
    const QString root = fx::root();
    const QString from = makeTree(root + "/from");
    ::chmod(QFile::encodeName(from + "/a.txt").constData(), 0640);
    plat::FileMeta::setLabel(from + "/a.txt", 3);
    // The original needs a recorded date for the check on the copy to mean anything; without one
    // the copy would lack it in any case.
    plat::FileMeta::setDateAdded(from + "/a.txt", QDateTime::fromSecsSinceEpoch(1'000'000'000));
    const qint64 modified = plat::FileMeta::read(from + "/sub/b.bin").modifiedNs;

    plat::Files::copy(from, root + "/to");

    EXPECT_EQ(fx::read(root + "/to/a.txt"), "alpha");
    EXPECT_EQ(fx::read(root + "/to/sub/b.bin"), fx::pattern(3 << 20));
    EXPECT_EQ(fx::kind(root + "/to/sub/to-a"), "link");
    EXPECT_EQ(QFile::symLinkTarget(root + "/to/sub/to-a"), root + "/to/a.txt"); // still relative
    EXPECT_EQ(fx::kind(root + "/to/empty"), "folder");
    EXPECT_EQ(modeOf(root + "/to/a.txt"), 0640u);
    EXPECT_EQ(modeOf(root + "/to"), modeOf(from));
    // Writing the data sets the modification time to now, so the original's time must be put back
    // after the last write, and to the nanosecond.
    EXPECT_EQ(plat::FileMeta::read(root + "/to/sub/b.bin").modifiedNs, modified);
    const plat::FileMeta copied = plat::FileMeta::read(root + "/to/a.txt");
    EXPECT_EQ(copied.label, 3);
    EXPECT_FALSE(copied.recordedDateAdded.has_value()); // a copy arrives anew
    expectTree(from);
}

TEST(Files, AReadOnlyFolderKeepsItsModeInTheCopy)
{
    const QString root = fx::root();
    fx::write(root + "/locked/inside.txt", "x");
    ::chmod(QFile::encodeName(root + "/locked").constData(), 0555);
    // A folder of mode 0555 takes no new entries from an ordinary user, so the copy has to be
    // filled before it gets its final mode. Setting the mode on creation would fail for anyone but
    // root.
    plat::Files::copy(root + "/locked", root + "/copy");
    EXPECT_EQ(fx::read(root + "/copy/inside.txt"), "x");
    EXPECT_EQ(modeOf(root + "/copy"), 0555u);
    ::chmod(QFile::encodeName(root + "/locked").constData(), 0755);
    ::chmod(QFile::encodeName(root + "/copy").constData(), 0755);
}

TEST(Files, ACopyThatFailsMidwayLeavesNothingBehind)
{
    const QString root = fx::root();
    fx::write(root + "/from/b.bin", fx::pattern(3 << 20));
    fx::folder(root + "/dest");
    // One write goes through before the disk is full, so there is a partial file to clean up.
    simFiles().inject({.step = FileStep::write, .error = ENOSPC, .after = 1});
    try {
        plat::Files::copy(root + "/from", root + "/dest/from");
        FAIL() << "the copy went through";
    } catch (const plat::FileError& error) {
        EXPECT_EQ(error.code(), ENOSPC);
        // The user sees a name of theirs, never the hidden working name.
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("The file “b.bin” couldn’t be copied because there isn’t enough space."));
    }
    EXPECT_TRUE(fx::names(root + "/dest").isEmpty());
    EXPECT_EQ(fx::read(root + "/from/b.bin"), fx::pattern(3 << 20));
}

TEST(Files, AFolderIsNeverCopiedIntoItself)
{
    const QString root = fx::root();
    fx::write(root + "/a/b/file", "f");
    fx::link(root + "/alias", root + "/a");
    // The copy would lie inside the folder being read and could meet itself again without end, so
    // it is refused before anything is created.
    EXPECT_EQ(errorOf([&] { plat::Files::copy(root + "/a", root + "/a/b/copy"); }), EINVAL);
    // This target does not start with the source's path as text. Only after the link is resolved
    // does it turn out to lie inside the source.
    EXPECT_EQ(errorOf([&] { plat::Files::copy(root + "/a", root + "/alias/copy"); }), EINVAL);
    EXPECT_EQ(fx::names(root + "/a/b"), QStringList{"file"});
    plat::Files::copy(root + "/a/b", root + "/a/b2"); // a sibling whose name begins the same is fine
    EXPECT_EQ(fx::read(root + "/a/b2/file"), "f");
}

// A file's copy is made at its target: the item that appears there first is kept.
TEST(Files, AnItemThatAppearsBeforeTheCopyIsPlacedIsKept)
{
    const QString root = fx::root();
    fx::write(root + "/a.txt", "mine");
    const QString target = root + "/b.txt";
    // The hook runs between any earlier look at the target and its creation, when the name has
    // just been taken. Only creating the file in a way that fails on an existing name can notice
    // that.
    simFiles().before(
        FileStep::createFile, [](const QString& path) { fx::write(path, "theirs"); }, target);
    EXPECT_EQ(errorOf([&] { plat::Files::copy(root + "/a.txt", target); }), EEXIST);
    EXPECT_EQ(fx::read(target), "theirs");
    EXPECT_EQ(fx::names(root), (QStringList{"a.txt", "b.txt"}));
}

// A file or link is copied straight to its name, a folder under a hidden name put in place whole:
// a copy that fails on the way leaves nothing, under its name or any other.
struct FailedCopy {
    const char* name;
    // Creates the source item at the path it is given; the same path is then copied or moved.
    std::function<void(const QString& source)> make;
    // Either copy or move. A move is pushed across volumes by a failing rename, so it goes through
    // the same copying and must clean up in the same way.
    plat::FileError::Operation operation;
};

class FilesFailedCopy : public ::testing::TestWithParam<FailedCopy> {};

TEST_P(FilesFailedCopy, LeavesNoPartialItem)
{
    const QString root = fx::root();
    GetParam().make(root + "/from/item");
    fx::folder(root + "/dest");
    if (GetParam().operation == plat::FileError::Operation::move)
        simFiles().inject({.step = FileStep::rename, .error = EXDEV});
    // With one write let through, the failure comes after something has been written, which is
    // when a partial item could remain.
    simFiles().inject({.step = FileStep::write, .error = ENOSPC, .after = 1});
    const auto run = [&] {
        if (GetParam().operation == plat::FileError::Operation::move)
            plat::Files::move(root + "/from/item", root + "/dest/item");
        else
            plat::Files::copy(root + "/from/item", root + "/dest/item");
    };
    // The error reported is the one from the copying. The EXDEV that started it is handled within
    // the move and must not reach the caller.
    EXPECT_EQ(errorOf(run), ENOSPC);
    EXPECT_TRUE(fx::names(root + "/dest").isEmpty()) << fx::names(root + "/dest").join(", ").toStdString();
    EXPECT_EQ(fx::names(root + "/from"), QStringList{"item"});
}

INSTANTIATE_TEST_SUITE_P(
    Items, FilesFailedCopy,
    ::testing::Values(FailedCopy{"File", [](const QString& at) { fx::write(at, fx::pattern(3 << 20)); },
                                 plat::FileError::Operation::copy},
                      FailedCopy{"Folder", [](const QString& at) { makeTree(at); }, plat::FileError::Operation::copy},
                      FailedCopy{"FileAcrossVolumes", [](const QString& at) { fx::write(at, fx::pattern(3 << 20)); },
                                 plat::FileError::Operation::move}),
    [](const auto& info) { return std::string(info.param.name); });

// Only what the copy made goes when it fails: a file put in place of the one being written is kept.
TEST(Files, AFailedCopyRemovesOnlyTheFileItMade)
{
    const QString root = fx::root();
    fx::write(root + "/big.bin", fx::pattern(3 << 20));
    const QString target = root + "/copy.bin";
    bool swapped = false;
    simFiles().before(
        FileStep::write,
        [&](const QString& path) {
            // The hook runs before every write to the target, but the swap is done once. The flag
            // also lets the test confirm that the hook ran at all.
            if (std::exchange(swapped, true))
                return;
            // The other file is written beside and renamed over the target, which gives the name a
            // new inode while the copy goes on writing to the old one through its descriptor.
            // Cleaning up by name alone would then delete the wrong file.
            fx::write(root + "/theirs.tmp", "theirs");
            ::rename(QFile::encodeName(root + "/theirs.tmp").constData(), QFile::encodeName(path).constData());
        },
        target);
    simFiles().inject({.step = FileStep::write, .error = ENOSPC, .after = 1});
    EXPECT_EQ(errorOf([&] { plat::Files::copy(root + "/big.bin", target); }), ENOSPC);
    EXPECT_TRUE(swapped);
    EXPECT_EQ(fx::read(target), "theirs");
    EXPECT_EQ(fx::names(root), (QStringList{"big.bin", "copy.bin"}));
}

TEST(Files, AMoveAcrossVolumesCopiesThenRemovesTheSource)
{
    const QString root = fx::root();
    makeTree(root + "/from");
    fx::folder(root + "/other");
    // The rename fails once with the error Linux gives between file systems, so the move has to
    // copy and then remove. Later renames go through as usual.
    simFiles().inject({.step = FileStep::rename, .error = EXDEV});
    plat::Files::move(root + "/from", root + "/other/from");
    expectTree(root + "/other/from");
    EXPECT_EQ(fx::kind(root + "/from"), "");
    EXPECT_EQ(fx::names(root + "/other"), QStringList{"from"});
}

TEST(Files, AMoveAcrossVolumesWhoseCopyFailsLeavesTheSourceWhole)
{
    const QString root = fx::root();
    makeTree(root + "/from");
    fx::folder(root + "/other");
    simFiles().inject({.step = FileStep::rename, .error = EXDEV});
    // The failure comes a few writes into the copying, before the removal of the source may start.
    // A move that removed files as it went would have lost some of them by now.
    simFiles().inject({.step = FileStep::write, .error = ENOSPC, .after = 2});
    EXPECT_EQ(errorOf([&] { plat::Files::move(root + "/from", root + "/other/from"); }), ENOSPC);
    expectTree(root + "/from");
    EXPECT_TRUE(fx::names(root + "/other").isEmpty());
}

TEST(Files, AMoveToARealOtherVolumeKeepsTheData)
{
    const QString shm = QStringLiteral("/dev/shm");
    struct stat here {
    }, there{};
    // Two folders are on different volumes when their device numbers differ. Where /dev/shm is
    // missing or shares the volume, a rename would succeed and the test would show nothing, so it
    // is skipped.
    if (::stat(QFile::encodeName(fx::root()).constData(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second volume";
    const QString away = plat::Files::temporaryFolder(); // on the home's volume
    // /dev/shm is shared by the whole system, so the file borrows the unique name of the temporary
    // folder to avoid meeting another run's file.
    fx::write(shm + "/quorva-" + QFileInfo(away).fileName(), fx::pattern(5 << 20));
    const QString from = shm + "/quorva-" + QFileInfo(away).fileName();
    plat::Files::move(from, away + "/moved.bin");
    EXPECT_EQ(fx::read(away + "/moved.bin"), fx::pattern(5 << 20));
    EXPECT_EQ(fx::kind(from), "");
}

TEST(Files, AMoveAcrossVolumesThatCannotRemoveItsOriginalSaysWhereTheCopyIs)
{
    const QString root = fx::root();
    makeTree(root + "/from");
    fx::folder(root + "/other");
    simFiles().inject({.step = FileStep::rename, .error = EXDEV});
    // The failure is tied to one path, so the copying is done and the removal of the original has
    // begun when it strikes.
    simFiles().inject({.step = FileStep::remove, .error = EACCES, .path = root + "/from/a.txt"});
    try {
        plat::Files::move(root + "/from", root + "/other/from");
        ADD_FAILURE() << "the move reported no failure";
    } catch (const plat::FileError& error) {
        // The copy is complete and is kept, and the error carries its place. Without that the user
        // would not learn that the data now exists in two places.
        EXPECT_EQ(error.copiedTo(), root + "/other/from");
        EXPECT_EQ(error.code(), EACCES);
        EXPECT_EQ(QString::fromUtf8(error.what()), "Copied to “" + root +
                                                       "/other/from”; the original could not be removed because "
                                                       "you don’t have permission to access it.");
    }
    expectTree(root + "/other/from");
    // Only the file whose removal failed is checked here. Other parts of the original may be gone
    // by then, which is why the copy must stay.
    EXPECT_EQ(fx::read(root + "/from/a.txt"), "alpha");
}

TEST(Files, AMoveToAnotherVolumeByAUserWhoCannotRemoveTheOriginalKeepsBoth)
{
    struct stat here {
    }, there{};
    // Root may remove files whatever the folder's mode says, so the refusal has to be provoked as
    // another user, and only root can become one.
    if (!testsupport::canBecomeNobody())
        GTEST_SKIP() << "needs root to become another user";
    if (::stat(QFile::encodeName(fx::root()).constData(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second volume";
    // The original lies in a folder of root's that the other user may read, not change.
    const QString away = plat::Files::temporaryFolder();
    const QString shared = QStringLiteral("/dev/shm/quorva-") + QFileInfo(away).fileName();
    fx::write(shared + "/kept.txt", "both");
    ::chmod(QFile::encodeName(shared).constData(), 0755);
    ::chmod(QFile::encodeName(shared + "/kept.txt").constData(), 0644);
    const QString into = fx::root() + "/theirs";
    // The destination is handed to the other user below, so that copying there succeeds and
    // removing the original is the only step left to fail.
    fx::folder(into);
    testsupport::openToOthers(into);
    ::chown(QFile::encodeName(into).constData(), 65534, 65534);
    const int code = testsupport::asNobody([&] {
        try {
            plat::Files::move(shared + "/kept.txt", into + "/kept.txt");
        } catch (const plat::FileError& error) {
            // Only a number comes back from the other user's run: 0 for a move that went through,
            // the error's own code if it names the right copy, and 100 if it does not, so a wrong
            // path cannot pass for EACCES.
            return error.copiedTo() == into + "/kept.txt" ? error.code() : 100;
        }
        return 0;
    });
    // This refusal is the kernel's own: removing an entry needs write permission on the folder
    // that holds it, not on the file.
    EXPECT_EQ(code, EACCES);
    EXPECT_EQ(fx::read(into + "/kept.txt"), "both");
    EXPECT_EQ(fx::read(shared + "/kept.txt"), "both");
    // The folder lies outside the test's root, so it is removed by hand.
    plat::Files::removeTree(shared);
}

class FilesForeignName : public ::testing::TestWithParam<const char*> {};

TEST_P(FilesForeignName, IsCopiedMovedRenamedAndRemovedLikeAnyOther)
{
    // On Linux a file name is a string of bytes that need not be valid UTF-8, so the name is kept
    // as bytes and compared as bytes throughout.
    const QByteArray name = QByteArray(GetParam()) + ".txt";
    const QString root = fx::root();
    // The returned path is the name in the form the file layer works with. An empty one means the
    // file could not be made, and the rest would then test nothing.
    const QString file = rawFile(root + "/box", name, "data");
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(plat::Files::exists(file));
    EXPECT_EQ(plat::FileMeta::read(file).size, 4);

    // A copy and a rename beside it, and a folder holding it, copied and moved across volumes whole.
    plat::Files::copy(file, root + "/box/other " + QFileInfo(file).fileName());
    plat::Files::move(file, root + "/box/renamed " + QFileInfo(file).fileName());
    // The comparison is on the bytes found in the folder: a name that lost something on its way
    // through QString would come back with replaced characters.
    EXPECT_EQ(rawNames(root + "/box"), (QList<QByteArray>{"other " + name, "renamed " + name}));
    plat::Files::copy(root + "/box", root + "/copy");
    EXPECT_EQ(rawNames(root + "/copy"), rawNames(root + "/box"));
    // This makes the folder go through copying and removing, so the names inside it are read from
    // one folder and written to another.
    simFiles().inject({.step = FileStep::rename, .error = EXDEV});
    plat::Files::move(root + "/box", root + "/moved");
    EXPECT_EQ(rawNames(root + "/moved"), (QList<QByteArray>{"other " + name, "renamed " + name}));
    EXPECT_EQ(fx::kind(root + "/box"), "");
    plat::Files::removeFile(root + "/moved/other " + QFileInfo(file).fileName());
    EXPECT_EQ(rawNames(root + "/moved"), QList<QByteArray>{"renamed " + name});
    plat::Files::removeTree(root + "/copy");
    EXPECT_EQ(fx::kind(root + "/copy"), "");
}

// The names hold bytes that cannot occur in UTF-8 and sequences that are overlong or cut short,
// with one valid name as a control.
INSTANTIATE_TEST_SUITE_P(Names, FilesForeignName,
                         ::testing::Values("caf\xe9", "\xff\xfe", "overlong \xc0\xaf", "surrogate \xed\xa0\x80",
                                           "cut \xe2\x82", "utf8 caf\xc3\xa9", "emoji \xf0\x9f\x98\x80 \xe9"));

// What stands at a file's place by the time it is removed.
struct Removal {
    const char* name;
    // May be null, in which case nothing is swapped and the file itself is removed.
    std::function<void(const QString& path)> swap; // run just before the removal
    // The error number the removal must end with, or 0 when it goes through.
    int error;
    QStringList left; // what stays in the folder
};

void PrintTo(const Removal& c, std::ostream* os)
{
    *os << c.name;
}

class FilesRemoveFile : public ::testing::TestWithParam<Removal> {};

TEST_P(FilesRemoveFile, RemovesWhatItChecksAndNothingElse)
{
    const QString root = fx::root();
    fx::write(root + "/box/a.txt", "checked");
    fx::write(root + "/outside.txt", "target");
    // An empty std::function is false here. Installing it as a hook would throw when called.
    if (GetParam().swap)
        simFiles().before(FileStep::remove, GetParam().swap, root + "/box/a.txt");
    EXPECT_EQ(errorOf([&] { plat::Files::removeFile(root + "/box/a.txt"); }), GetParam().error);
    EXPECT_EQ(fx::names(root + "/box"), GetParam().left);
    EXPECT_EQ(fx::read(root + "/outside.txt"), "target");
}

// A link put in place is itself removed, since unlinking does not follow it, so the outcome is
// success with outside.txt kept. A folder is refused with EISDIR and stays with what is in it.
INSTANTIATE_TEST_SUITE_P(Swaps, FilesRemoveFile,
                         ::testing::Values(Removal{"the_file_itself", nullptr, 0, {}},
                                           Removal{"a_folder_put_in_its_place",
                                                   [](const QString& path) {
                                                       // The file has to go first, because the next line
                                                       // needs a folder of the same name to put inner.txt
                                                       // in.
                                                       QFile::remove(path);
                                                       fx::write(path + "/inner.txt", "inner");
                                                   },
                                                   EISDIR,
                                                   {"a.txt"}},
                                           Removal{"a_link_put_in_its_place",
                                                   [](const QString& path) {
                                                       QFile::remove(path);
                                                       // Seen from /box, this link leads to outside.txt, so
                                                       // a removal that followed it would delete the file
                                                       // checked at the end.
                                                       fx::link(path, "../outside.txt");
                                                   },
                                                   0,
                                                   {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Files, AFolderPutInAFilesPlaceKeepsEverythingInIt)
{
    const QString root = fx::root();
    fx::write(root + "/a.txt", "checked");
    simFiles().before(
        FileStep::remove,
        [](const QString& path) {
            QFile::remove(path);
            // Nested contents show more than an empty folder would: a fallback to removing a tree
            // would empty it.
            fx::write(path + "/deep/inner.txt", "inner");
        },
        root + "/a.txt");
    try {
        plat::Files::removeFile(root + "/a.txt");
        ADD_FAILURE() << "removed";
    } catch (const plat::FileError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), "The file “a.txt” couldn’t be removed because it is a folder.");
    }
    EXPECT_EQ(fx::read(root + "/a.txt/deep/inner.txt"), "inner");
}

TEST(Files, AFileInAFolderTheUserMayNotChangeIsNotRemoved)
{
    if (!testsupport::canBecomeNobody())
        GTEST_SKIP() << "needs root to become another user";
    const QString root = fx::root();
    fx::write(root + "/theirs/a.txt", "kept");
    // The other user can now reach the folder but not write to it, so the refusal comes from the
    // attempt to remove and not from failing to find the file.
    testsupport::openToOthers(root + "/theirs");
    const int code =
        testsupport::asNobody([&] { return errorOf([&] { plat::Files::removeFile(root + "/theirs/a.txt"); }); });
    EXPECT_EQ(code, EACCES);
    EXPECT_EQ(fx::read(root + "/theirs/a.txt"), "kept");
    plat::Files::removeFile(root + "/theirs/a.txt"); // as root it goes
    EXPECT_EQ(fx::kind(root + "/theirs/a.txt"), "");
}

TEST(Files, ANewFileIsWholeOrAbsent)
{
    const QString root = fx::root();
    plat::Files::createFile(root + "/new.txt", "hello");
    EXPECT_EQ(fx::read(root + "/new.txt"), "hello");
    simFiles().inject({.step = FileStep::write, .error = ENOSPC});
    // The name had been free and must be free again: a file whose contents could not be written is
    // not left behind empty.
    EXPECT_EQ(errorOf([&] { plat::Files::createFile(root + "/full.txt", "data"); }), ENOSPC);
    EXPECT_EQ(fx::names(root), QStringList{"new.txt"});
}

// A batch's new file is made at its name at once: whatever stands there first is kept, in any
// spelling where names compare without case, and a file that cannot be written whole goes again.
TEST(Files, ABatchMakesNewFilesAtTheirNamesAndNeverOverAnything)
{
    const QString root = fx::root();
    plat::Files::Batch batch;
    batch.createFile(root + "/new.txt", "hello");
    EXPECT_EQ(fx::read(root + "/new.txt"), "hello");
    EXPECT_EQ(errorOf([&] { batch.createFile(root + "/new.txt", "again"); }), EEXIST);
    EXPECT_EQ(fx::read(root + "/new.txt"), "hello");

    // Another program takes the name just before the batch creates it. The batch must report
    // EEXIST and must not clean up the file, which is not its own.
    simFiles().before(
        FileStep::createFile, [](const QString& path) { fx::write(path, "theirs"); }, root + "/raced.txt");
    EXPECT_EQ(errorOf([&] { batch.createFile(root + "/raced.txt", "mine"); }), EEXIST);
    EXPECT_EQ(fx::read(root + "/raced.txt"), "theirs");

    simFiles().inject({.step = FileStep::write, .error = ENOSPC});
    EXPECT_EQ(errorOf([&] { batch.createFile(root + "/full.txt", "data"); }), ENOSPC);
    EXPECT_EQ(fx::names(root), (QStringList{"new.txt", "raced.txt"}));

    fx::write(root + "/Cased/Report.txt", "kept");
    simFiles().setCaseInsensitive(root + "/Cased");
    // The disk itself tells the two spellings apart and would create a second file, so the refusal
    // depends on looking for other spellings in the folder first.
    EXPECT_EQ(errorOf([&] { plat::Files::Batch().createFile(root + "/Cased/report.TXT", "mine"); }), EEXIST);
    EXPECT_EQ(fx::names(root + "/Cased"), QStringList{"Report.txt"});
}

TEST(Files, RemovingATreeNeverFollowsALinkOutOfIt)
{
    const QString root = fx::root();
    fx::write(root + "/outside/keep.txt", "keep");
    fx::write(root + "/tree/inner/x.txt", "x");
    // The link leads to a folder, so a removal that descended into whatever looks like a folder
    // would empty /outside.
    fx::link(root + "/tree/inner/out", root + "/outside");
    plat::Files::removeTree(root + "/tree");
    EXPECT_EQ(fx::kind(root + "/tree"), "");
    EXPECT_EQ(fx::read(root + "/outside/keep.txt"), "keep");
}

TEST(Files, ALockedItemIsNeitherMovedNorRemoved)
{
    const QString root = fx::root();
    fx::write(root + "/locked.txt", "x");
    plat::FileMeta::setLocked(root + "/locked.txt", true);
    EXPECT_EQ(errorOf([&] { plat::Files::move(root + "/locked.txt", root + "/moved.txt"); }), EPERM);
    EXPECT_EQ(errorOf([&] { plat::Files::removeTree(root + "/locked.txt"); }), EPERM);
    EXPECT_EQ(fx::read(root + "/locked.txt"), "x");
    plat::FileMeta::setLocked(root + "/locked.txt", false);
    plat::Files::removeTree(root + "/locked.txt");
    EXPECT_EQ(fx::kind(root + "/locked.txt"), "");
}

TEST(Files, AFolderMadeCaseInsensitiveTakesAnySpellingOfAName)
{
    const QString root = fx::root();
    fx::write(root + "/Report 2.pdf", "kept");
    fx::write(root + "/other.pdf", "other");
    EXPECT_FALSE(plat::Files::exists(root + "/report 2.pdf")); // ext4 tells them apart
    simFiles().setCaseInsensitive(root);
    EXPECT_TRUE(plat::Files::exists(root + "/report 2.pdf"));
    EXPECT_TRUE(plat::Files::exists(root + "/REPORT 2.PDF"));
    // The source is in the same folder under quite another name, so what is refused is the
    // spelling of the target, which differs from the existing file only in its last letters.
    EXPECT_EQ(errorOf([&] { plat::Files::move(root + "/other.pdf", root + "/report 2.PDF"); }), EEXIST);
    EXPECT_EQ(errorOf([&] { plat::Files::copy(root + "/other.pdf", root + "/REPORT 2.pdf"); }), EEXIST);
    EXPECT_EQ(fx::names(root), (QStringList{"Report 2.pdf", "other.pdf"}));
}

struct Resolution {
    const char* name;
    QString path;     // below the root
    QString expected; // below the root
};

void PrintTo(const Resolution& c, std::ostream* os)
{
    *os << c.name;
}

class FilesResolved : public ::testing::TestWithParam<Resolution> {};

TEST_P(FilesResolved, FollowsLinksAsFarAsItemsExist)
{
    const QString root = fx::root();
    fx::folder(root + "/real/deep");
    fx::link(root + "/abs", root + "/real");
    // From the root this leads into real/deep and back up, so it stands for /real. The ".." has to
    // be applied after entering the folder it follows.
    fx::link(root + "/rel", "real/deep/..");
    // Two levels up from /real/deep is the root, so the path climbs out of the folder it is in.
    fx::link(root + "/real/deep/up", "../..");
    // This link names itself, so following it has to end at some point; the path is then kept as
    // given.
    fx::link(root + "/loop", "loop");
    EXPECT_EQ(plat::Files::resolved(root + GetParam().path), root + GetParam().expected);
}

// "/real/deep/up/abs" goes to the root through up and from there to /real through abs. In
// "/abs/new/x/../y" only /abs exists, so it becomes /real, and the missing rest is tidied as text:
// x and ".." cancel, giving /real/new/y.
INSTANTIATE_TEST_SUITE_P(Cases, FilesResolved,
                         ::testing::Values(Resolution{"no_link", "/real/deep", "/real/deep"},
                                           Resolution{"absolute_link", "/abs/deep", "/real/deep"},
                                           Resolution{"relative_link_with_dots", "/rel/deep", "/real/deep"},
                                           Resolution{"link_out_of_its_folder", "/real/deep/up/abs", "/real"},
                                           Resolution{"dots_after_a_link", "/abs/../real", "/real"},
                                           Resolution{"missing_rest_kept", "/abs/new/x/../y", "/real/new/y"},
                                           Resolution{"loop_kept", "/loop/x", "/loop/x"},
                                           Resolution{"dots_then_a_missing_name", "/real/deep/../x", "/real/x"},
                                           Resolution{"dots_after_a_missing_name", "/real/new/../deep", "/real/deep"},
                                           Resolution{"link_at_the_end", "/real/deep/up", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Files, ListsEntriesWithTheirOwnTypes)
{
    const QString root = fx::root();
    fx::write(root + "/f");
    fx::folder(root + "/d");
    fx::link(root + "/l", root + "/d");
    std::map<QString, EntryType> found;
    // Collecting into a map makes the check independent of the order in which the folder yields
    // its entries.
    for (const auto& entry : plat::Files::list(root))
        found[entry.name] = entry.type;
    EXPECT_EQ(found, (std::map<QString, EntryType>{
                         {"d", EntryType::directory}, {"f", EntryType::regular}, {"l", EntryType::symbolicLink}}));
    EXPECT_EQ(errorOf([&] { plat::Files::list(root + "/missing"); }), ENOENT);
}

TEST(Files, ReadsTheStartOfARegularFileOnly)
{
    using plat::Files::ReadStatus;
    const QString root = fx::root();
    fx::write(root + "/long", fx::pattern(5000));
    fx::write(root + "/short", "abc");
    fx::folder(root + "/folder");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here, so a careless open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/fifo").constData(), 0600), 0);

    const plat::Files::ReadResult start = plat::Files::readStart(root + "/long", 1000);
    EXPECT_EQ(start.status, ReadStatus::ok);
    // The limit cuts the 5000 bytes to the first 1000, while a file shorter than the limit is
    // given whole.
    EXPECT_EQ(start.bytes, fx::pattern(5000).left(1000));
    EXPECT_EQ(plat::Files::readStart(root + "/short", 1000).bytes, "abc");
    EXPECT_EQ(plat::Files::readStart(root + "/folder", 10).status, ReadStatus::notRegular);
    EXPECT_EQ(plat::Files::readStart(root + "/fifo", 10).status, ReadStatus::notRegular); // and never blocks
    // A missing file is an ordinary outcome here, told by the status and not by an exception.
    EXPECT_EQ(plat::Files::readStart(root + "/missing", 10).status, ReadStatus::missing);
}

TEST(Files, TemporariesAreThisUsersAloneInsideTheAppHome)
{
    const QString file = plat::Files::temporaryFile();
    const QString folder = plat::Files::temporaryFolder();
    EXPECT_TRUE(file.startsWith(plat::Paths::temp() + "/"));
    EXPECT_TRUE(folder.startsWith(plat::Paths::temp() + "/"));
    // The file and the folder carry no permission for group or others, so what is put there cannot
    // be read by another ordinary user.
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_TRUE(plat::Files::isPrivateFolder(plat::Paths::temp()));
    EXPECT_NE(plat::Files::temporaryFile(), file);
}

struct Described {
    int code;
    plat::FileError::Operation operation;
    const char* text;
};

TEST(FileError, DescribesTheFailureWithTheItemsName)
{
    using Op = plat::FileError::Operation;
    // Codes with a wording of their own give a "because" clause. EIO has none, so the sentence
    // ends early and the system's text follows in brackets. The name shown is the last part of the
    // path.
    const Described cases[] = {
        {ENOENT, Op::read, "The file “a.txt” couldn’t be opened because there is no such file."},
        {ENOSPC, Op::copy, "The file “a.txt” couldn’t be copied because there isn’t enough space."},
        {EACCES, Op::move, "The file “a.txt” couldn’t be moved because you don’t have permission to access it."},
        {EEXIST, Op::create, "The file “a.txt” couldn’t be saved because an item with the same name already exists."},
        {EIO, Op::remove, "The file “a.txt” couldn’t be removed. (Input/output error)"},
    };
    for (const Described& c : cases)
        EXPECT_EQ(plat::FileError(c.code, "/x/a.txt", c.operation).description(), QString::fromUtf8(c.text));
}

} // namespace

namespace {

TEST(FilesReplace, PutsNewDataInPlaceOfARegularFileAndKeepsItsMode)
{
    // fx::root() gives the same folder throughout a test, so the path can be built from it again
    // further down.
    const QString path = fx::root() + "/backup.json";
    fx::write(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    // The old file's 0640 must carry over; a file made anew would otherwise get the default mode
    // and might be open to more readers than before.
    plat::Files::replaceFile(path, "new");
    EXPECT_EQ(fx::read(path), "new");
    EXPECT_EQ(modeOf(path) & 07777, 0640u);
    EXPECT_EQ(fx::names(fx::root()), QStringList{"backup.json"});
    // With nothing there to replace, the call simply creates the file.
    plat::Files::replaceFile(fx::root() + "/fresh.json", "made");
    EXPECT_EQ(fx::read(fx::root() + "/fresh.json"), "made");
}

TEST(FilesReplace, AFailedWriteLeavesTheOldFileWholeAndNothingBeside)
{
    const QString path = fx::root() + "/backup.json";
    fx::write(path, "old contents");
    simFiles().inject({FileStep::write, ENOSPC});
    // The old contents survive because they are not overwritten in place: the failure strikes
    // before the new data takes over the name.
    EXPECT_EQ(errorOf([&] { plat::Files::replaceFile(path, fx::pattern(3 << 20)); }), ENOSPC);
    EXPECT_EQ(fx::read(path), "old contents");
    EXPECT_EQ(fx::names(fx::root()), QStringList{"backup.json"});
}

TEST(FilesReplace, RefusesALinkOrAFolder)
{
    const QString target = fx::root() + "/elsewhere.txt";
    fx::write(target, "kept");
    const QString link = fx::root() + "/link.json";
    fx::link(link, target);
    // Two mistakes are possible, writing through the link or putting a file in its place. The
    // target's contents rule out the first and the kind of the link the second.
    EXPECT_NE(errorOf([&] { plat::Files::replaceFile(link, "new"); }), 0);
    EXPECT_EQ(fx::read(target), "kept");
    EXPECT_EQ(fx::kind(link), "link");
    fx::folder(fx::root() + "/folder");
    EXPECT_EQ(errorOf([&] { plat::Files::replaceFile(fx::root() + "/folder", "new"); }), EISDIR);
}

} // namespace
