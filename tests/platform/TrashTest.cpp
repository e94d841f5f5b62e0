/*
 * Moves real files into a Trash below XDG_DATA_HOME and checks both halves of it: the item in
 * files, and its record in info under the same name plus ".trashinfo". Both are looked up through
 * the path that moveToTrash returns, since the item may be renamed on the way. The refusals check
 * that the item is still in its place, and where a record could have been left behind, that there
 * is none.
 */
#include "platform/Trash.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "support/FileFixtures.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fx = testsupport::files;

TEST(Trash, MovesTheItemIntoTheTestsOwnTrash)
{
    const QString path = fx::root() + "/old.txt";
    fx::write(path, "keep me");
    const QString trashed = plat::Trash::moveToTrash(path);
    EXPECT_EQ(fx::kind(path), "");
    // Only the folder is checked and not the final name, and the record below is then found from
    // the name the item really got.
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

// Reads the variable on each call, so it follows whatever XDG_DATA_HOME is at that moment.
QString trashFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
}

TEST(Trash, ANameWithNoRoomForItsRecordIsRefusedAtOnceAndStays)
{
    // 255 bytes, the most a name may have: its record, "<name>.trashinfo", cannot exist.
    const QString name = QString(251, QLatin1Char('n')) + ".txt";
    const QString path = fx::root() + "/" + name;
    fx::write(path, "long");
    try {
        plat::Trash::moveToTrash(path);
        // Reached only if nothing was thrown. Without it the test would pass silently when the
        // name is accepted.
        ADD_FAILURE() << "trashed";
    } catch (const plat::FileError& error) {
        EXPECT_EQ(error.code(), ENAMETOOLONG);
        EXPECT_TRUE(
            QString::fromUtf8(error.what()).endsWith("couldn’t be moved to the Trash because its name is too long."))
            << error.what();
    }
    EXPECT_EQ(fx::read(path), "long");
    // Both folders must be empty: the refusal comes before either half has been written.
    EXPECT_TRUE(fx::names(trashFolder() + "/info").isEmpty());
    EXPECT_TRUE(fx::names(trashFolder() + "/files").isEmpty());
}

TEST(Trash, ALongNameTakenInTheTrashGetsAShortenedOne)
{
    // The name has 241 + 4 = 245 bytes, and ".trashinfo" adds 10, which makes exactly 255. Adding
    // " 2" to the second item would bring its record to 257, so part of the name has to be cut to
    // make room for the number.
    const QString name = QString(241, QLatin1Char('n')) + ".txt"; // its record just fits
    const QString root = fx::root();
    fx::write(root + "/a/" + name, "first");
    fx::write(root + "/b/" + name, "second");
    const QString one = plat::Trash::moveToTrash(root + "/a/" + name);
    const QString two = plat::Trash::moveToTrash(root + "/b/" + name);
    EXPECT_EQ(QFileInfo(one).fileName(), name);
    // The number goes before the extension, so the shortened name keeps its file type.
    EXPECT_TRUE(QFileInfo(two).fileName().endsWith(" 2.txt"));
    EXPECT_EQ(fx::read(two), "second");
    EXPECT_EQ(fx::names(trashFolder() + "/info").size(), 2);
}

TEST(Trash, RecordsWhereTheItemWasAndWhen)
{
    const QString path = fx::root() + "/Report final.txt";
    fx::write(path, "r");
    const QString trashed = plat::Trash::moveToTrash(path);
    const QByteArray record = fx::read(trashFolder() + "/info/" + QFileInfo(trashed).fileName() + ".trashinfo");
    // Read after the move and compared to the second, so the test holds only while plat::Clock
    // stays within the same second.
    const QString when = plat::Clock::now().toLocalTime().toString("yyyy-MM-ddTHH:mm:ss");
    // The slash is excluded from the encoding so that the path keeps its separators, while the
    // blank in the file name is written as %20.
    EXPECT_EQ(record, "[Trash Info]\nPath=" + QFile::encodeName(path).toPercentEncoding("/") +
                          "\nDeletionDate=" + when.toLatin1() + "\n");
}

TEST(Trash, ANameThatIsNotUtf8IsTrashedAndRecordedByItsBytes)
{
    const QString folder = fx::root() + "/box";
    fx::folder(folder);
    // The byte E9 followed by a dot is not valid UTF-8. The file is created with ::open on the raw
    // bytes, since a QString on the way could change the name.
    const QByteArray raw = QFile::encodeName(folder) + "/caf\xe9.txt"; // Latin-1
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const auto entries = plat::Files::list(folder);
    ASSERT_EQ(entries.size(), 1u);
    // The name is passed on just as Files::list gave it, which shows that listing and trashing
    // agree on how to spell such bytes.
    const QString trashed = plat::Trash::moveToTrash(folder + "/" + entries.front().name);
    EXPECT_TRUE(plat::Files::list(folder).empty());
    const QByteArray inTrash = QFile::encodeName(trashFolder()) + "/files/caf\xe9.txt";
    struct stat info {};
    // Asks the system for the exact bytes, so an item stored under a replaced or re-encoded name
    // would not be found.
    EXPECT_EQ(::lstat(inTrash.constData(), &info), 0);
    EXPECT_TRUE(plat::Files::exists(trashed));
    const QByteArray record = QFile::encodeName(trashFolder()) + "/info/caf\xe9.txt.trashinfo";
    QFile file(QFile::decodeName(record));
    const int recordFd = ::open(record.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(recordFd, 0);
    // The record is opened by its raw bytes and handed over as a descriptor, so the decoded name
    // given to QFile is not used to find it. AutoCloseHandle makes the QFile close the descriptor.
    ASSERT_TRUE(file.open(recordFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    EXPECT_TRUE(file.readAll().contains("Path=" + QFile::encodeName(folder).toPercentEncoding("/") + "/caf%E9.txt\n"));
}

TEST(Trash, AnItemTheUserMayNotMoveStaysAndLeavesNoRecord)
{
    if (!testsupport::canBecomeNobody())
        GTEST_SKIP() << "needs root to become another user";
    const QString root = fx::root();
    fx::write(root + "/theirs/a.txt", "kept");
    testsupport::openToOthers(root + "/theirs");
    // The other user's own Trash, which it may fill.
    const QString data = root + "/nobody-data";
    fx::folder(data);
    ::chown(QFile::encodeName(data).constData(), 65534, 65534);
    testsupport::openToOthers(data);
    const int code = testsupport::asNobody([&] {
        // The variable is set inside the callback, so that the move made as the other user goes to
        // that user's Trash.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        return fx::errorOf([&] { plat::Trash::moveToTrash(root + "/theirs/a.txt"); });
    });
    EXPECT_EQ(code, EACCES);
    EXPECT_EQ(fx::read(root + "/theirs/a.txt"), "kept");
    // The other user can write to this Trash, so a record could have been made before the move was
    // refused. It must be gone again.
    EXPECT_TRUE(fx::names(data + "/Trash/info").isEmpty()) << "a record without its item";
}

TEST(Trash, ALockedOrMissingItemIsRefusedAndStays)
{
    const QString path = fx::root() + "/locked.txt";
    fx::write(path, "x");
    // The content is read again after the refusal, to show that the locked file is still there and
    // unchanged.
    plat::FileMeta::setLocked(path, true);
    EXPECT_THROW(plat::Trash::moveToTrash(path), plat::FileError);
    EXPECT_EQ(fx::read(path), "x");
    EXPECT_THROW(plat::Trash::moveToTrash(fx::root() + "/missing"), plat::FileError);
}

} // namespace
