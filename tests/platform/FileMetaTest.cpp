/*
 * Checks what is read about an item on disk and the flags kept with it, such as label, lock,
 * alias, cloud state, marks and creation date. Setters write the flags to the item's extended
 * attributes, and FileMeta::read gathers them with the type, size, times and identity into one
 * snapshot. A snapshot does not follow later changes, so the tests read again after setting
 * something. The simulated file layer takes away birth times, ignores case in a folder, or makes a
 * metadata step fail.
 */
#include "platform/FileMeta.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Sim.h"
#include "support/FileFixtures.h"
#include "support/Mutator.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/xattr.h>

namespace {

namespace fx = testsupport::files;
using plat::FileMeta;

TEST(FileMeta, DescribesTypeSizeAndTimesOfTheItemItself)
{
    const QString root = fx::root();
    fx::write(root + "/a.txt", "12345");
    fx::link(root + "/link", root + "/a.txt");
    fx::folder(root + "/Tool.app");
    fx::folder(root + "/Plain");

    const FileMeta file = FileMeta::read(root + "/a.txt");
    EXPECT_EQ(file.type, FileMeta::Type::regular);
    EXPECT_EQ(file.size, 5);
    EXPECT_TRUE(file.modified().isValid());
    EXPECT_EQ(FileMeta::read(root + "/link").type, FileMeta::Type::symbolicLink);
    // The folder name's .app ending is enough to read as a package; a folder without it needs the
    // flag that setPackage records.
    EXPECT_TRUE(FileMeta::read(root + "/Tool.app").package);
    EXPECT_FALSE(FileMeta::read(root + "/Plain").package);
    FileMeta::setPackage(root + "/Plain", true);
    EXPECT_TRUE(FileMeta::read(root + "/Plain").package);
}

TEST(FileMeta, ANewFileInAReusedInodeIsAnotherFile)
{
    const QString root = fx::root();
    fx::write(root + "/a", "a");
    const FileMeta first = FileMeta::read(root + "/a");
    EXPECT_EQ(FileMeta::read(root + "/a").identity, first.identity);
    QFile::remove(root + "/a");
    fx::write(root + "/b", "b");
    const FileMeta second = FileMeta::read(root + "/b");
    // The file system decides whether the inode is used again and whether a birth time is kept.
    // The identities can be told apart by birth time only when both hold, so otherwise this check
    // does not apply.
    if (second.identity.inode == first.identity.inode && second.creation)
        EXPECT_NE(second.identity, first.identity) << "ext4 reused the inode: the birth time must tell";
    EXPECT_EQ(second.identity.device, first.identity.device);
}

// Where the file system keeps no birth time, nothing else stays put over a file's life: its
// identity is its device and inode alone, whatever is written, renamed or flagged.
TEST(FileMeta, WithoutBirthTimesTheIdentityOutlastsEveryChange)
{
    // This comes before the first read, so that both snapshots are taken without birth times and
    // can be compared.
    plat::Sim::instance().files().setBirthTimesKept(false);
    const QString root = fx::root();
    fx::write(root + "/a", "a");
    const FileMeta first = FileMeta::read(root + "/a");
    EXPECT_FALSE(first.creation);
    // Zero is the birth part of an identity that has no birth time, which leaves device and inode
    // to decide equality.
    EXPECT_EQ(first.identity.bornNs, 0);
    QFile file(root + "/a");
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("more");
    file.close();
    // A fixed date in the past makes the modification time differ for certain, even if the append
    // fell within the same tick of the file system's clock.
    plat::Files::setModified(root + "/a", QDateTime::fromMSecsSinceEpoch(1'700'000'000'000));
    ASSERT_TRUE(QFile::rename(root + "/a", root + "/b"));
    // Storing an attribute also moves the inode's change time on Linux, so an identity that leaned
    // on that time would fail the comparison below.
    FileMeta::setLabel(root + "/b", 2);
    const FileMeta later = FileMeta::read(root + "/b");
    EXPECT_NE(later.modifiedNs, first.modifiedNs);
    EXPECT_EQ(later.identity, first.identity);
}

// Reading an entry through its open folder tells exactly what reading it by its path does.
TEST(FileMeta, AnEntryReadThroughItsFolderIsDescribedAsByItsPath)
{
    const QString root = fx::root();
    fx::write(root + "/flagged.txt", "12345");
    FileMeta::setHidden(root + "/flagged.txt", true);
    FileMeta::setLabel(root + "/flagged.txt", 3);
    FileMeta::setDateAdded(root + "/flagged.txt", QDateTime::fromMSecsSinceEpoch(1'600'000'000'000));
    FileMeta::setAlias(root + "/flagged.txt", QStringLiteral("/elsewhere"));
    fx::write(root + "/plain", "");
    fx::link(root + "/link", root + "/plain");
    fx::folder(root + "/Tool.app");
    const plat::FileDescriptor folder = plat::Files::openFolder(root);
    // Without this check a folder that failed to open would give -1, and both readings in the loop
    // would take the same way in.
    ASSERT_GE(folder.get(), 0);
    for (const char* name : {"flagged.txt", "plain", "link", "Tool.app"}) {
        const QString path = root + "/" + name;
        const FileMeta byPath = FileMeta::read(path);
        // The second reading passes no usable folder descriptor, so the item can only be found by
        // the full path given as the last argument. Both ways must describe it alike.
        for (const FileMeta& inFolder :
             {FileMeta::readIn(folder, name, path), FileMeta::readIn(plat::FileDescriptor(-1), name, path)}) {
            EXPECT_EQ(inFolder.type, byPath.type) << name;
            EXPECT_EQ(inFolder.package, byPath.package) << name;
            EXPECT_EQ(inFolder.hidden, byPath.hidden) << name;
            EXPECT_EQ(inFolder.size, byPath.size) << name;
            EXPECT_EQ(inFolder.modifiedNs, byPath.modifiedNs) << name;
            EXPECT_EQ(inFolder.identity, byPath.identity) << name;
            EXPECT_EQ(inFolder.label, byPath.label) << name;
            EXPECT_EQ(inFolder.aliasTarget, byPath.aliasTarget) << name;
            EXPECT_EQ(inFolder.dateAdded(), byPath.dateAdded()) << name;
        }
    }
    // The loop only compares readings with each other, which would also agree if both had missed
    // the flags. These checks pin the actual values.
    EXPECT_TRUE(FileMeta::readIn(folder, "flagged.txt", root + "/flagged.txt").hidden);
    EXPECT_EQ(FileMeta::readIn(folder, "flagged.txt", root + "/flagged.txt").label, 3);
    EXPECT_EQ(fx::errorOf([&] { FileMeta::readIn(folder, "gone", root + "/gone"); }), ENOENT);
    // The injection is matched by the full path, although the entry is read by its name within the
    // folder. The file exists and is readable, so EACCES can come only from here.
    plat::Sim::instance().files().inject({plat::FileStep::metadata, EACCES, 0, root + "/plain"});
    EXPECT_EQ(fx::errorOf([&] { FileMeta::readIn(folder, "plain", root + "/plain"); }), EACCES);
}

TEST(FileMeta, KeepsTheMacsFlagsThatLinuxLacks)
{
    const QString root = fx::root();
    const QString path = root + "/x.app.zip";
    fx::write(path, "x");
    const QDateTime added = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123);
    FileMeta::setHidden(path, true);
    FileMeta::setLabel(path, 6);
    FileMeta::setDateAdded(path, added);
    FileMeta::setAlias(path, QStringLiteral("/Users/me/Original"));
    FileMeta::setAppStoreId(path, 497799835);
    FileMeta::setCloud(path, FileMeta::Cloud::placeholder);
    // The lock is set last, because a locked item refuses changes to its other flags.
    FileMeta::setLocked(path, true);

    const FileMeta meta = FileMeta::read(path);
    EXPECT_TRUE(meta.locked);
    EXPECT_TRUE(FileMeta::isLocked(path));
    EXPECT_TRUE(meta.hidden);
    EXPECT_EQ(meta.label, 6);
    EXPECT_EQ(meta.dateAdded(), std::optional(added));
    EXPECT_EQ(meta.aliasTarget, std::optional(QStringLiteral("/Users/me/Original")));
    EXPECT_EQ(meta.appStoreId, std::optional<qint64>(497799835));
    EXPECT_EQ(meta.cloud, FileMeta::Cloud::placeholder);

    FileMeta::setLocked(path, false);           // a locked item keeps its flags
    // Recording "unknown" differs from recording nothing: this reads back as no date, while an
    // item without a record falls back to its birth time.
    FileMeta::setDateAdded(path, std::nullopt); // recorded as unknown
    EXPECT_FALSE(FileMeta::read(path).dateAdded().has_value());
    FileMeta::setLabel(path, 0);
    FileMeta::setAlias(path, std::nullopt);
    // Label 0 is the cleared state, not a stored colour of its own.
    EXPECT_EQ(FileMeta::read(path).label, 0);
    EXPECT_FALSE(FileMeta::read(path).aliasTarget.has_value());
    FileMeta::setCloud(path, FileMeta::Cloud::downloaded);
    EXPECT_EQ(FileMeta::read(path).cloud, FileMeta::Cloud::downloaded);
    EXPECT_FALSE(FileMeta::carriedByCopy("user.quorva.cloud")); // a copy is a plain local file
    // Labels run from 0 to 7, so 8 is the first value refused; it throws instead of being clamped
    // or stored.
    EXPECT_THROW(FileMeta::setLabel(path, 8), plat::FileError);
}

TEST(FileMeta, WithoutARecordedDateTheDateAddedIsTheBirthTime)
{
    const QString path = fx::root() + "/new";
    fx::write(path, "x");
    const FileMeta meta = FileMeta::read(path);
    ASSERT_TRUE(meta.dateAdded().has_value());
    // Where the file system keeps no birth time, the inode's change time takes its place. It is
    // held in nanoseconds, so dividing by 1'000'000 gives the milliseconds QDateTime takes.
    EXPECT_EQ(*meta.dateAdded(), meta.creation.value_or(QDateTime::fromMSecsSinceEpoch(meta.changedNs / 1'000'000)));
}

TEST(FileMeta, AnotherSpellingNamesTheSameItemWhereCaseIsIgnored)
{
    const QString root = fx::root();
    fx::write(root + "/Mac/photo.JPG", "12345");
    // The same file in a folder that stays case-sensitive is the control: it shows that the other
    // spelling works by the folder's setting and not everywhere.
    fx::write(root + "/Linux/photo.JPG", "12345");
    plat::Sim::instance().files().setCaseInsensitive(root + "/Mac");

    const FileMeta spelled = FileMeta::read(root + "/Mac/photo.jpg");
    EXPECT_EQ(spelled.identity, FileMeta::read(root + "/Mac/photo.JPG").identity);
    EXPECT_EQ(spelled.size, 5);
    EXPECT_THROW(FileMeta::read(root + "/Linux/photo.jpg"), plat::FileError);
}

TEST(FileMeta, AMissingItemOrAnInjectedFailureThrows)
{
    const QString path = fx::root() + "/a";
    try {
        FileMeta::read(path);
        FAIL();
    } catch (const plat::FileError& error) {
        EXPECT_EQ(error.code(), ENOENT);
    }
    fx::write(path, "x");
    // The file exists by now, so a failure can come only from the injected step. It is used up by
    // one read, which is why the next one succeeds.
    plat::Sim::instance().files().inject({.step = plat::FileStep::metadata, .error = EACCES, .path = path});
    EXPECT_THROW(FileMeta::read(path), plat::FileError);
    EXPECT_NO_THROW(FileMeta::read(path)); // once
}

// Flag values are outside data: any bytes in the attributes give a sensible reading.
TEST(FileMeta, AnyStoredFlagValueReadsSafely)
{
    const QString path = fx::root() + "/fuzzed";
    fx::write(path, "contents");
    const QByteArray names[] = {"user.quorva.label",      "user.quorva.dateAdded", "user.quorva.alias",
                                "user.quorva.appStoreId", "user.quorva.locked",    "user.quorva.package",
                                "user.quorva.cloud",      "user.quorva.creation"};
    testsupport::Mutator mutator({"3", "1700000000123", "absent", "/Users/me/a", "497799835", "1", "0", "placeholder",
                                  "downloaded", "1600000000250"},
                                 20);
    int round = 0;
    testsupport::fuzz(mutator, 3000, [&](const QByteArray& input) {
        // The names take turns, and a value stays until its name comes round again, so one reading
        // meets several damaged flags at once. Writing with lsetxattr goes past the setters, which
        // would refuse some of these values.
        const QByteArray& name = names[round++ % std::size(names)];
        ::lsetxattr(QFile::encodeName(path).constData(), name.constData(), input.constData(), size_t(input.size()), 0);
        const FileMeta meta = FileMeta::read(path);
        // A store id read is the number the attribute spells, leading zeros aside.
        QByteArray significant = input;
        // The last digit is kept even if it is a zero, so "000" becomes "0", as QByteArray::number
        // prints it, and "007" becomes "7".
        while (significant.size() > 1 && significant.startsWith('0'))
            significant.remove(0, 1);
        // An id that cannot be read may be left out, and that passes. What fails is a number other
        // than the one spelled, such as the result of an overflow or of ignoring trailing
        // characters.
        const bool storeIdRead =
            name != "user.quorva.appStoreId" || !meta.appStoreId || QByteArray::number(*meta.appStoreId) == significant;
        // Whatever the attribute held, the label stays within 0 to 7, an alias is an absolute
        // path, a creation date is valid, and the file keeps its 8 bytes of contents.
        return meta.label >= 0 && meta.label <= 7 && storeIdRead &&
               (!meta.aliasTarget || meta.aliasTarget->startsWith('/')) &&
               (!meta.creation || meta.creation->isValid()) && meta.size == 8 && fx::read(path) == "contents";
    });
}

TEST(FileMetaMarks, QuarantineAndScreenCaptureAreTheItemsOwnAttributes)
{
    const QString root = testsupport::files::root();
    const QString shot = root + "/shot.png";
    testsupport::files::write(shot, "png");
    testsupport::files::link(root + "/link.png", shot);
    using Mark = FileMeta::Mark;

    // ENODATA is the answer for an item that exists but lacks the mark, so an absent mark is
    // reported in the result and not thrown.
    EXPECT_EQ(FileMeta::mark(shot, Mark::quarantine).error, ENODATA);
    EXPECT_EQ(FileMeta::mark(shot, Mark::screenCapture).error, ENODATA);
    FileMeta::setMark(shot, Mark::screenCapture, QByteArray("1"));
    FileMeta::setMark(shot, Mark::quarantine, QByteArray("0083;6560a1b2;Safari;"));
    EXPECT_EQ(FileMeta::mark(shot, Mark::screenCapture).value, "1");
    EXPECT_EQ(FileMeta::mark(shot, Mark::quarantine).value, "0083;6560a1b2;Safari;");
    // The stored value is one byte, and lgetxattr returns its length. A longer value still within
    // 8 bytes would show as another number, and one beyond the buffer as -1.
    char value[8];
    EXPECT_EQ(::lgetxattr(QFile::encodeName(shot).constData(), "user.com.apple.metadata:kMDItemIsScreenCapture", value,
                          sizeof value),
              1);
    // A link is described, never followed.
    EXPECT_NE(FileMeta::mark(root + "/link.png", Mark::screenCapture).error, 0);
    // A missing file must not look like a file without the mark, so its error has to differ from
    // ENODATA.
    EXPECT_NE(FileMeta::mark(root + "/none.png", Mark::quarantine).error, ENODATA);

    FileMeta::setMark(shot, Mark::quarantine, std::nullopt);
    EXPECT_EQ(FileMeta::mark(shot, Mark::quarantine).error, ENODATA);
    FileMeta::setMark(shot, Mark::quarantine, std::nullopt); // removing what is not there is no failure
    EXPECT_EQ(testsupport::files::errorOf([&] { FileMeta::setMark(root + "/none.png", Mark::quarantine, "x"); }),
              ENOENT);
}

TEST(FileMetaCreation, ASetCreationDateIsReadBackAndKeepsTheIdentity)
{
    const QString path = testsupport::files::root() + "/shot.png";
    testsupport::files::write(path, "png");
    const FileMeta before = FileMeta::read(path);
    // The 250 milliseconds show that the date is kept finer than whole seconds.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'600'000'000'250);
    FileMeta::setCreation(path, when);
    const FileMeta after = FileMeta::read(path);
    EXPECT_EQ(after.creation, when);
    // The date a user sees can be changed, but the item is still the same one, so its identity
    // must not be derived from the date that was set.
    EXPECT_EQ(after.identity, before.identity);
    // A default-constructed QDateTime is invalid and is refused with EINVAL; it does not serve as
    // a way to clear the date.
    EXPECT_EQ(testsupport::files::errorOf([&] { FileMeta::setCreation(path, QDateTime()); }), EINVAL);
}

} // namespace
