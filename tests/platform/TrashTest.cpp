#include "platform/Trash.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "support/FileFixtures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

namespace fx = testsupport::files;

TEST(Trash, MovesTheItemIntoTheTestsOwnTrash)
{
    const QString path = fx::root() + "/old.txt";
    fx::write(path, "keep me");
    const QString trashed = plat::Trash::moveToTrash(path);
    EXPECT_EQ(fx::kind(path), "");
    EXPECT_TRUE(trashed.startsWith(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/")) << trashed.toStdString();
    EXPECT_EQ(fx::read(trashed), "keep me");
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/info/" + QFileInfo(trashed).fileName() +
                              ".trashinfo"));
}

TEST(Trash, TwoItemsOfOneNameBothStay)
{
    const QString root = fx::root();
    fx::write(root + "/a/same.txt", "first");
    fx::write(root + "/b/same.txt", "second");
    const QString one = plat::Trash::moveToTrash(root + "/a/same.txt");
    const QString two = plat::Trash::moveToTrash(root + "/b/same.txt");
    EXPECT_NE(one, two);
    EXPECT_EQ(fx::read(one), "first");
    EXPECT_EQ(fx::read(two), "second");
}

TEST(Trash, ALockedOrMissingItemIsRefusedAndStays)
{
    const QString path = fx::root() + "/locked.txt";
    fx::write(path, "x");
    plat::FileMeta::setLocked(path, true);
    EXPECT_THROW(plat::Trash::moveToTrash(path), plat::FileError);
    EXPECT_EQ(fx::read(path), "x");
    EXPECT_THROW(plat::Trash::moveToTrash(fx::root() + "/missing"), plat::FileError);
}

} // namespace
