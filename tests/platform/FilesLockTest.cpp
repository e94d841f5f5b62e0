// The user's lock holds for every change the file layer makes: a locked item, and the entries of a
// locked folder, stay as they are whichever operation asks.

#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Sim.h"
#include "platform/Trash.h"
#include "support/FileFixtures.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

namespace fx = testsupport::files;

// The refusal an action met: its description, or "" when it went through.
QString refusal(const std::function<void()>& action)
{
    try {
        action();
    } catch (const plat::FileError& error) {
        // These checks run for every refusal, so a case that fails for some other reason, such as
        // a missing file, is reported here even though its description is not empty.
        EXPECT_TRUE(error.isLocked()) << error.what();
        EXPECT_EQ(error.code(), EPERM);
        return error.description();
    }
    // QString compares null and empty as equal, so callers can test against QString() to learn
    // whether the action was refused.
    return {};
}

struct Change {
    // This also becomes the last part of the test's name, for which GoogleTest takes only letters,
    // digits and underscores.
    const char* name;
    std::function<void(const QString& path)> apply;
};

class FilesLockedItem : public ::testing::TestWithParam<Change> {};

TEST_P(FilesLockedItem, IsRefusedAndStaysAsItWas)
{
    const QString root = fx::root();
    const QString path = root + "/locked.txt";
    fx::write(path, "kept");
    ::chmod(QFile::encodeName(path).constData(), 0644);
    // The label has to be set before the lock, which would refuse it. Its value 2 differs from the
    // 0 that the label case asks for, so a change that got through would show.
    plat::FileMeta::setLabel(path, 2);
    plat::FileMeta::setLocked(path, true);
    // The snapshot is taken after locking, so the effect of setting the lock itself does not count
    // as a change.
    const plat::FileMeta before = plat::FileMeta::read(path);

    EXPECT_NE(refusal([&] { GetParam().apply(path); }), QString());

    const plat::FileMeta after = plat::FileMeta::read(path);
    EXPECT_EQ(fx::read(path), "kept");
    // A single name rules out both a moved item and a working file left behind by a replacement
    // that was refused halfway.
    EXPECT_EQ(fx::names(root), QStringList{"locked.txt"});
    EXPECT_EQ(after.permissions, 0644);
    EXPECT_EQ(after.modifiedNs, before.modifiedNs);
    EXPECT_EQ(after.label, 2);
    EXPECT_FALSE(after.hidden);
    EXPECT_TRUE(after.locked);
}

// The values asked for differ from those set up: mode 0755 against 0644, label 0 against 2, hidden
// against visible, and a modification time of one day after the epoch. An operation that changed
// the item before refusing would therefore be caught.
INSTANTIATE_TEST_SUITE_P(
    Changes, FilesLockedItem,
    ::testing::Values(Change{"replace", [](const QString& path) { plat::Files::replaceFile(path, "new"); }},
                      Change{"move", [](const QString& path) { plat::Files::move(path, path + ".moved"); }},
                      Change{"remove", [](const QString& path) { plat::Files::removeTree(path); }},
                      Change{"trash", [](const QString& path) { plat::Trash::moveToTrash(path); }},
                      Change{"permissions", [](const QString& path) { plat::Files::setPermissions(path, 0755); }},
                      Change{"modified",
                             [](const QString& path) {
                                 plat::Files::setModified(path, QDateTime::fromSecsSinceEpoch(86400));
                             }},
                      Change{"label", [](const QString& path) { plat::FileMeta::setLabel(path, 0); }},
                      Change{"hidden", [](const QString& path) { plat::FileMeta::setHidden(path, true); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

TEST(FilesLock, ALockedFolderTakesNoNewEntriesAndGivesNoneUp)
{
    const QString root = fx::root();
    const QString box = root + "/Box";
    // The folder is filled before it is locked, as it takes no entries afterwards.
    fx::write(box + "/inside.txt", "x");
    fx::write(root + "/outside.txt", "y");
    plat::FileMeta::setLocked(box, true);

    // The file does not exist yet, so the message has to name the folder as the locked item. A
    // batch creates files in its own way, so it is checked for the same words.
    EXPECT_EQ(refusal([&] { plat::Files::createFile(box + "/new.txt", "n"); }),
              "The file “new.txt” couldn’t be saved because “Box” is locked.");
    EXPECT_EQ(refusal([&] { plat::Files::Batch().createFile(box + "/new.txt", "n"); }),
              "The file “new.txt” couldn’t be saved because “Box” is locked.");
    EXPECT_NE(refusal([&] { plat::Files::createFolder(box + "/new"); }), QString());
    EXPECT_NE(refusal([&] { plat::Files::createSymbolicLink(box + "/link", root); }), QString());
    // A move changes the entry lists of two folders. It is refused when the locked one is the
    // destination, as here, and when it is the source, as two lines below.
    EXPECT_NE(refusal([&] { plat::Files::move(root + "/outside.txt", box + "/outside.txt"); }), QString());
    EXPECT_NE(refusal([&] { plat::Files::copy(root + "/outside.txt", box + "/copy.txt"); }), QString());
    EXPECT_NE(refusal([&] { plat::Files::move(box + "/inside.txt", root + "/inside.txt"); }), QString());
    EXPECT_NE(refusal([&] { plat::Files::removeTree(box + "/inside.txt"); }), QString());
    EXPECT_NE(refusal([&] { plat::Trash::moveToTrash(box + "/inside.txt"); }), QString());
    EXPECT_EQ(fx::names(box), QStringList{"inside.txt"});
    EXPECT_EQ(fx::names(root), (QStringList{"Box", "outside.txt"}));

    // The entry itself is not locked: it may still be changed where it is.
    plat::Files::setPermissions(box + "/inside.txt", 0600);
    EXPECT_EQ(plat::FileMeta::read(box + "/inside.txt").permissions, 0600);
}

TEST(FilesLock, ATreeWithALockedItemInsideIsNotRemovedOrMovedAcrossVolumesAtAll)
{
    const QString root = fx::root();
    fx::write(root + "/tree/a.txt", "a");
    fx::write(root + "/tree/deep/locked.txt", "l");
    fx::write(root + "/tree/deep/z.txt", "z");
    fx::folder(root + "/other");
    plat::FileMeta::setLocked(root + "/tree/deep/locked.txt", true);

    // The lock sits two levels down, next to files that could be removed. The tree must be
    // searched for locks before the first removal, or a.txt could be gone by the time locked.txt
    // is met.
    EXPECT_EQ(refusal([&] { plat::Files::removeTree(root + "/tree"); }),
              "The file “tree” couldn’t be removed because “locked.txt” is locked.");
    // EXDEV is what rename reports between two file systems. Injected once, it makes the move fall
    // back to copying and removing, and the locked item forbids the removing.
    plat::Sim::instance().files().inject({.step = plat::FileStep::rename, .error = EXDEV});
    EXPECT_NE(refusal([&] { plat::Files::move(root + "/tree", root + "/other/tree"); }), QString());
    EXPECT_EQ(fx::names(root + "/tree"), (QStringList{"a.txt", "deep"}));
    EXPECT_EQ(fx::names(root + "/tree/deep"), (QStringList{"locked.txt", "z.txt"}));
    // The refusal leaves no copy behind either; a copy whose original cannot be removed would
    // leave the user with two trees.
    EXPECT_TRUE(fx::names(root + "/other").isEmpty());

    // Within one volume the folder moves whole, its locked item untouched inside it.
    plat::Files::move(root + "/tree", root + "/other/tree");
    EXPECT_TRUE(plat::FileMeta::isLocked(root + "/other/tree/deep/locked.txt"));
}

TEST(FilesLock, UnlockingIsTheOneChangeALockedItemTakesAndThenEverythingGoesThrough)
{
    const QString path = fx::root() + "/item.txt";
    fx::write(path, "x");
    plat::FileMeta::setLocked(path, true);
    // When the item asked for is itself the locked one, the message says "it" instead of repeating
    // the name, unlike the message for a lock inside a tree.
    EXPECT_EQ(refusal([&] { plat::Files::removeTree(path); }),
              "The file “item.txt” couldn’t be removed because it is locked.");
    plat::FileMeta::setLocked(path, false);
    plat::Files::setPermissions(path, 0744);
    // A time before 1970 that is not a whole second is the hard case for the conversion. -1500 ms
    // is stored as -2 seconds plus 500'000'000 ns, because the nanosecond part may not be
    // negative; rounding the seconds towards zero would be a second off.
    plat::Files::setModified(path, QDateTime::fromMSecsSinceEpoch(-1500));
    const plat::FileMeta meta = plat::FileMeta::read(path);
    EXPECT_EQ(meta.permissions, 0744);
    EXPECT_EQ(meta.modifiedNs, -1'500'000'000);
    plat::Files::removeTree(path);
    EXPECT_EQ(fx::kind(path), "");
}

TEST(FilesLock, PermissionsAreNeverSetThroughALink)
{
    const QString root = fx::root();
    fx::write(root + "/target.txt", "t");
    ::chmod(QFile::encodeName(root + "/target.txt").constData(), 0644);
    fx::link(root + "/link", root + "/target.txt");
    try {
        plat::Files::setPermissions(root + "/link", 0777);
        ADD_FAILURE() << "a link was followed";
    } catch (const plat::FileError& error) {
        // ELOOP is the error Linux gives when a path ends in a link and following it is forbidden.
        EXPECT_EQ(error.code(), ELOOP);
    }
    // The mode asked for was 0777, so an unchanged 0644 shows that the link's target was not
    // reached.
    EXPECT_EQ(plat::FileMeta::read(root + "/target.txt").permissions, 0644);
}

} // namespace
