/*
 * Checks a settings store that keeps values in memory and saves them to a property list file,
 * either on the next clock turn or at once through `synchronize`. Most tests set values through
 * `Defaults`, then read the file directly or open a second instance on the same path, so that
 * memory and disk are judged apart. The rest put something awkward at the path first, such as a
 * damaged file, a lock or a pipe, and check that it is kept aside or left alone rather than
 * overwritten. Time moves only through `Clock::advance`, so a deferred save happens exactly where
 * a test asks for it.
 */
#include "platform/Defaults.h"
#include "platform/Clock.h"
#include "platform/FileMeta.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using plat::Defaults;

namespace {

// Instances built on this path within one test share one file, which is how the tests imitate a
// restart.
QString domainPath()
{
    return testsupport::FreshWorld::home() + QStringLiteral("/test.plist");
}

// Reads past `Defaults`, so it shows what was saved and not what is only in memory. A file that
// can't be opened or parsed, or whose root is no dictionary, gives an empty map, so a missing key
// here may also mean a missing file.
QVariantMap storedOnDisk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return plat::Plist::fromData(file.readAll()).value_or(QVariant()).toMap();
}

TEST(Defaults, RegisteredValuesAreReadButNeverStored)
{
    Defaults defaults(domainPath());
    defaults.registerDefaults({{"dock.show", true}, {"appearance", QStringLiteral("System")}});
    defaults.set("menu.classic", true);
    ASSERT_TRUE(defaults.synchronize());

    EXPECT_TRUE(defaults.boolean("dock.show"));
    EXPECT_EQ(defaults.string("appearance"), "System");
    EXPECT_FALSE(defaults.isStored("dock.show"));
    const QVariantMap onDisk = storedOnDisk(domainPath());
    // The whole key list is compared, so a registered value leaking into the file would show up as
    // an extra key.
    EXPECT_EQ(onDisk.keys(), QStringList{"menu.classic"});
}

TEST(Defaults, StoredValueWinsOverRegisteredOne)
{
    Defaults defaults(domainPath());
    defaults.registerDefaults({{"appearance", QStringLiteral("System")}});
    defaults.set("appearance", QStringLiteral("Dark"));
    EXPECT_EQ(defaults.string("appearance"), "Dark");
    // Removing the stored value uncovers the registered one again; it does not leave the key
    // empty.
    defaults.remove("appearance");
    EXPECT_EQ(defaults.string("appearance"), "System");
}

TEST(Defaults, WritesAreSavedOnTheNextTurnAndASecondInstanceReadsThem)
{
    {
        Defaults first(domainPath());
        first.set("pinned", QStringList{"capture.text", "tools.awake"});
        first.set("bindings", QByteArray("{\"window.fill\":{}}"));
        first.set("empty", QVariantMap());
        // `set` only schedules the save, so the file must not exist until the clock turns.
        EXPECT_FALSE(QFile::exists(domainPath()));
        plat::Clock::advance(0);
        EXPECT_TRUE(QFile::exists(domainPath()));

        // Opened while `first` is still alive, so the values can only have come through the file
        // saved by the turn above.
        Defaults second(domainPath());
        EXPECT_EQ(second.stringList("pinned"), (QStringList{"capture.text", "tools.awake"}));
        EXPECT_EQ(second.data("bindings"), QByteArray("{\"window.fill\":{}}"));
        // An empty dictionary is a value, not an absent key.
        EXPECT_TRUE(second.contains("empty"));
        EXPECT_TRUE(second.dictionary("empty").isEmpty());
    }
}

TEST(Defaults, AValueTheFileAlreadyHoldsIsNotSavedAgain)
{
    Defaults defaults(domainPath());
    // As read back from the file after a restart.
    defaults.set("frame", QVariantList{qint64(120), qint64(90), qint64(1100), qint64(800)});
    defaults.set("pinned", QVariantList{QStringLiteral("tools.awake")});
    ASSERT_TRUE(defaults.synchronize());
    // With the file gone, a skipped save can be seen: if the sets below wrote anything, the file
    // would be back.
    ASSERT_TRUE(QFile::remove(domainPath()));

    // These differ from the stored values only in their C++ types, int against qint64 and
    // QStringList against QVariantList. A property list holds both the same way, so they must
    // count as unchanged.
    defaults.set("frame", QVariantList{120, 90, 1100, 800});
    defaults.set("pinned", QStringList{"tools.awake"});
    plat::Clock::advance(0);
    EXPECT_FALSE(QFile::exists(domainPath()));
    EXPECT_EQ(defaults.object("frame"), QVariant(QVariantList{120, 90, 1100, 800})); // readers see what was set

    // One element going from 800 to 801 is a real change, so the file removed above is written
    // again.
    defaults.set("frame", QVariantList{120, 90, 1100, 801});
    plat::Clock::advance(0);
    EXPECT_EQ(storedOnDisk(domainPath()).value("frame"), QVariant(QVariantList{120, 90, 1100, 801}));
}

TEST(Defaults, AnEqualValueAfterAFailedSaveIsStillSaved)
{
    const QString blocker = testsupport::FreshWorld::home() + QStringLiteral("/later");
    Defaults defaults(blocker + QStringLiteral("/prefs.plist"));
    {
        QFile file(blocker); // a file where the folder should be
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    defaults.set("dock.show", true);
    EXPECT_FALSE(defaults.synchronize());
    // With the blocker gone, a save can create the folder and the file. The value below equals the
    // one in memory but never reached the disk, so skipping it as unchanged would lose it.
    ASSERT_TRUE(QFile::remove(blocker));
    defaults.set("dock.show", true);
    plat::Clock::advance(0);
    EXPECT_TRUE(storedOnDisk(defaults.filePath()).value("dock.show").toBool());
}

TEST(Defaults, WrongTypesAndMissingKeysGiveEmptyValues)
{
    Defaults defaults(domainPath());
    defaults.set("text", QStringLiteral("hello"));
    defaults.set("number", qint64(7));
    defaults.set("mixed", QVariantList{QStringLiteral("a"), qint64(1)});
    defaults.set("flag", true);

    EXPECT_FALSE(defaults.boolean("missing"));
    EXPECT_TRUE(defaults.string("missing").isNull());
    EXPECT_TRUE(defaults.stringList("missing").isEmpty());
    EXPECT_FALSE(defaults.contains("missing"));

    // "hello" reads as neither a boolean nor a number, so each typed reader falls back to its
    // empty value instead of failing.
    EXPECT_FALSE(defaults.boolean("text"));
    EXPECT_EQ(defaults.integer("text"), 0);
    EXPECT_TRUE(defaults.data("text").isEmpty());
    EXPECT_TRUE(defaults.dictionary("text").isEmpty());
    EXPECT_TRUE(defaults.string("flag").isNull());
    EXPECT_TRUE(defaults.stringList("mixed").isEmpty()); // not every element is a String
    EXPECT_EQ(defaults.array("mixed").size(), 2);
    // Conversion goes some ways only: the number 7 reads as "7" and as true, while the boolean
    // stored under "flag" does not read as a string.
    EXPECT_EQ(defaults.string("number"), "7");
    EXPECT_TRUE(defaults.boolean("number"));
}

TEST(Defaults, RefusesValuesThatAreNotPropertyLists)
{
    Defaults defaults(domainPath());
    // An invalid variant and a point have no property list form. `set` reports that by returning
    // false, and the key stays absent rather than holding an empty value.
    EXPECT_FALSE(defaults.set("bad", QVariant()));
    EXPECT_FALSE(defaults.set("bad", QVariant(QPointF(1, 1))));
    EXPECT_FALSE(defaults.contains("bad"));
}

TEST(Defaults, RefusesAValueThatWouldMakeAFileItCouldNotReadBack)
{
    // Seventy values of 1 MiB: the domain takes what its reader takes and refuses the rest, so the
    // next start reads every stored setting instead of setting the whole file aside.
    const QByteArray megabyte(1024 * 1024, 'x');
    QStringList refusals;
    int kept = 0;
    {
        Defaults defaults(domainPath());
        // Connected before the first `set`, so every refusal is collected in the order it happens.
        QObject::connect(&defaults, &Defaults::refused,
                         [&](const QString& key, const QString& message) { refusals.append(key + ": " + message); });
        defaults.set("pinned", QStringList{"tools.awake"});
        for (int i = 0; i < 70; ++i)
            kept += defaults.set(QStringLiteral("blob.%1").arg(i), megabyte) ? 1 : 0;
        EXPECT_FALSE(defaults.isStored(QStringLiteral("blob.69")));
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_LE(QFileInfo(domainPath()).size(), Defaults::maxFileSize);
    }
    // A range, because the file needs some room besides the blobs. 64 blobs of 1 MiB would already
    // fill 64 MiB with nothing left for "pinned", so fewer than 64 must fit, yet more than 55
    // should.
    EXPECT_GT(kept, 55);
    EXPECT_LT(kept, 64);
    ASSERT_EQ(refusals.size(), 70 - kept);
    // Blobs are numbered from 0 and accepted until the limit is reached, so the first refused
    // index equals the number kept: with 60 kept, blob.0 to blob.59 are stored and blob.60 is
    // refused first.
    EXPECT_EQ(refusals.front(), QStringLiteral("blob.%1: The setting “blob.%1” was not stored: the settings file would "
                                               "grow past 64 MB, more than Quorvantelis reads back.")
                                    .arg(kept));

    Defaults reopened(domainPath());
    EXPECT_TRUE(reopened.keptAside().isEmpty());
    EXPECT_EQ(reopened.stringList("pinned"), QStringList{"tools.awake"});
    // The accepted blobs plus "pinned".
    EXPECT_EQ(reopened.stored().size(), kept + 1);
    EXPECT_EQ(reopened.data(QStringLiteral("blob.%1").arg(kept - 1)), megabyte);
}

TEST(Defaults, ARefusedValueLeavesTheFileOnDiskAsItWas)
{
    Defaults defaults(domainPath());
    defaults.set("small", QByteArray(1000, 'a'));
    defaults.set("large", QByteArray(40 * 1024 * 1024, 'b'));
    ASSERT_TRUE(defaults.synchronize());
    // Replacing a value counts its new size only; one value alone may not pass the limit either.
    EXPECT_FALSE(defaults.set("small", QByteArray(30 * 1024 * 1024, 'c')));
    // The bytes alone reach the limit, which leaves no room for the rest of the file.
    EXPECT_FALSE(defaults.set("huge", QByteArray(Defaults::maxFileSize, 'd')));
    // Accepted because the 50 MiB replace the old 40: the total is about 50 MiB, not 90.
    EXPECT_TRUE(defaults.set("large", QByteArray(50 * 1024 * 1024, 'e')));
    // A refused `set` leaves the earlier value in force, in memory as well as in the file.
    EXPECT_EQ(defaults.data("small"), QByteArray(1000, 'a'));
    plat::Clock::advance(0);
    const QVariantMap onDisk = storedOnDisk(domainPath());
    EXPECT_EQ(onDisk.value("small").toByteArray(), QByteArray(1000, 'a'));
    EXPECT_EQ(onDisk.value("large").toByteArray(), QByteArray(50 * 1024 * 1024, 'e'));
    EXPECT_FALSE(onDisk.contains("huge"));
}

TEST(Defaults, UnreadableFileIsKeptAsideNotOverwritten)
{
    // QFile creates no folders, so the home must exist before the damaged file can be written into
    // it.
    QDir().mkpath(testsupport::FreshWorld::home());
    {
        QFile file(domainPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a property list");
    }
    Defaults defaults(domainPath());
    EXPECT_TRUE(defaults.stored().isEmpty());
    // The constructor itself moves the file away, and `keptAside` gives its new path so the
    // person's data can still be found.
    ASSERT_FALSE(defaults.keptAside().isEmpty());
    QFile aside(defaults.keptAside());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("this is not a property list"));

    // Moving the bad file away freed the path, so saving works normally from here on.
    defaults.set("dock.show", false);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(storedOnDisk(domainPath()).value("dock.show"), QVariant(false));
}

TEST(Defaults, FileWhoseRootIsNotADictionaryIsKeptAside)
{
    // These bytes are a valid property list, so parsing succeeds; it is the array at the root that
    // can't serve as a set of keys.
    auto bytes = plat::Plist::toBinary(QVariantList{1, 2});
    ASSERT_TRUE(bytes);
    {
        QFile file(domainPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*bytes);
    }
    Defaults defaults(domainPath());
    EXPECT_FALSE(defaults.keptAside().isEmpty());
    EXPECT_TRUE(QFile::exists(defaults.keptAside()));
}

TEST(Defaults, FailedSaveIsReportedAndKeepsTheValue)
{
    // The file's folder is a regular file, so nothing can be written there.
    const QString blocker = testsupport::FreshWorld::home() + QStringLiteral("/blocked");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Defaults defaults(blocker + QStringLiteral("/prefs.plist"));
    int failures = 0;
    // A failed save is announced by signal as well as by the return value of `synchronize`; one
    // attempt must give one signal.
    QObject::connect(&defaults, &Defaults::writeFailed, [&] { ++failures; });
    defaults.set("sounds", true);
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(defaults.boolean("sounds"));
}

// The user's lock holds for the app's own settings as for any file: a locked file or folder is
// not replaced, and an unreadable locked file is not moved aside (nor, then, written over).
TEST(Defaults, ALockedSettingsFileOrFolderIsLeftAsItIs)
{
    for (const bool lockFolder : {false, true}) {
        const QString folder = testsupport::FreshWorld::home() + (lockFolder ? "/lockedFolder" : "/lockedFile");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/prefs.plist");
        {
            // Saved before the lock is set, so there is a stored true that the later false must
            // not replace.
            Defaults first(path);
            first.set("sounds", true);
            ASSERT_TRUE(first.synchronize());
        }
        plat::FileMeta::setLocked(lockFolder ? folder : path, true);
        Defaults defaults(path);
        int failures = 0;
        QObject::connect(&defaults, &Defaults::writeFailed, [&] { ++failures; });
        defaults.set("sounds", false);
        EXPECT_FALSE(defaults.synchronize()) << lockFolder;
        EXPECT_EQ(failures, 1) << lockFolder;
        EXPECT_FALSE(defaults.boolean("sounds")) << "kept in memory";
        EXPECT_EQ(storedOnDisk(path).value("sounds"), QVariant(true)) << lockFolder;
        // The lock must still be there: a save may not clear it to get its way.
        EXPECT_TRUE(plat::FileMeta::isLocked(lockFolder ? folder : path)) << lockFolder;
    }
}

TEST(Defaults, AnUnreadableLockedFileIsNeitherMovedNorOverwritten)
{
    QDir().mkpath(testsupport::FreshWorld::home());
    {
        QFile file(domainPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a property list");
    }
    plat::FileMeta::setLocked(domainPath(), true);
    Defaults defaults(domainPath());
    // Empty here means the file could not be moved, not that it was readable. The store must then
    // also refuse to save, or it would write over the only copy.
    EXPECT_TRUE(defaults.keptAside().isEmpty());
    defaults.set("dock.show", false);
    EXPECT_FALSE(defaults.synchronize());
    QFile file(domainPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("this is not a property list"));
    // The folder lists just the original, so the failed attempts left no visible copy or partial
    // file beside it.
    EXPECT_EQ(QDir(testsupport::FreshWorld::home()).entryList(QDir::Files), QStringList{"test.plist"});
}

TEST(Defaults, StandardDomainLivesUnderTheAppHome)
{
    EXPECT_TRUE(Defaults::standard().filePath().startsWith(testsupport::FreshWorld::home() + "/"));
}

// Uses lstat so that a symbolic link reports itself and not its target; with stat, the link to
// /dev/zero would show up as a device. A path that can't be examined gives 0, which matches none
// of the types compared here.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode;
}

// What may stand at the settings path instead of a settings file.
struct Intruder {
    const char* name;
    // Returns nothing because the makers use ASSERT macros, which GoogleTest allows only in
    // functions returning void.
    std::function<void(const QString& path)> make;
    mode_t type; // what is found aside afterwards
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const Intruder& c, std::ostream* os)
{
    *os << c.name;
}

class DefaultsIntruder : public ::testing::TestWithParam<Intruder> {};

TEST_P(DefaultsIntruder, IsKeptAsideAndTheDomainStartsEmpty)
{
    const QString path = domainPath();
    GetParam().make(path);
    Defaults defaults(path); // returns at once: nothing blocks, nothing endless is read
    EXPECT_TRUE(defaults.stored().isEmpty());
    ASSERT_FALSE(defaults.keptAside().isEmpty());
    // S_IFMT keeps the file type and drops the permission bits. Finding the original type aside
    // shows that the intruder itself was moved, not a copy of what it leads to.
    EXPECT_EQ(modeOf(defaults.keptAside()) & S_IFMT, GetParam().type);

    defaults.set("dock.show", false);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(storedOnDisk(path).value("dock.show"), QVariant(false));
}

// Each case would hurt a plain open and read in its own way: a pipe without a writer blocks,
// /dev/zero never ends, a folder has no bytes to read, and the last file is 65 MiB, just over the
// 64 the store reads back.
INSTANTIATE_TEST_SUITE_P(
    NotARegularFile, DefaultsIntruder,
    ::testing::Values(
        Intruder{"fifo", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
                 S_IFIFO},
        Intruder{"link_to_endless_device", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
                 S_IFLNK},
        Intruder{"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, S_IFDIR},
        Intruder{"oversized_file",
                 [](const QString& path) {
                     QFile file(path);
                     ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                     ASSERT_TRUE(file.resize(qint64(65) * 1024 * 1024)); // sparse: nothing is written
                 },
                 S_IFREG}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Defaults, ALinkToARegularFileIsReadThrough)
{
    const QString target = testsupport::FreshWorld::home() + QStringLiteral("/elsewhere.plist");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plat::Plist::toBinary(QVariantMap{{"appearance", QStringLiteral("Dark")}}).value());
    }
    // A link as such is no reason to set the file aside; what counts is that it leads to a regular
    // file, unlike the link to a device above.
    ASSERT_TRUE(QFile::link(target, domainPath()));
    Defaults defaults(domainPath());
    EXPECT_TRUE(defaults.keptAside().isEmpty());
    EXPECT_EQ(defaults.string("appearance"), "Dark");
}

TEST(Defaults, AFileWithANulStringStartsTheDomain)
{
    {
        QFile file(domainPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The NUL is joined on as a one-byte QByteArray because a plain C string would end there,
        // and the file would be cut off before the part under test.
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>symbol</key><string>a)" +
                   QByteArray(1, '\0') + "b</string></dict></plist>");
    }
    Defaults defaults(domainPath());
    EXPECT_TRUE(defaults.stored().isEmpty());
    EXPECT_FALSE(defaults.keptAside().isEmpty());
}

TEST(Defaults, DatesSurviveASaveAndAReopen)
{
    // Picked for rounding trouble: fractions of a second that binary floating point can't hold
    // exactly, and times on both sides of 1970. The second one is -1 ms from the epoch, which
    // rounding towards zero would turn into 0.
    const std::vector<QDateTime> dates{QDateTime(QDate(2026, 12, 17), QTime(10, 53, 28, 251), QTimeZone::utc()),
                                       QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc()),
                                       QDateTime(QDate(1850, 3, 1), QTime(0, 0, 0, 1), QTimeZone::utc()),
                                       QDateTime(QDate(3000, 1, 1), QTime(0, 0, 0, 999), QTimeZone::utc())};
    QVariantList list;
    for (const QDateTime& date : dates)
        list.append(date);
    {
        Defaults first(domainPath());
        first.set("dates", list);
        ASSERT_TRUE(first.synchronize());
    }
    // Twice: a value that lost a millisecond on each save would drift further.
    for (int round = 0; round < 2; ++round) {
        Defaults reopened(domainPath());
        const QVariantList back = reopened.array("dates");
        ASSERT_EQ(back.size(), list.size());
        // Compared as milliseconds since the epoch, so only the instant matters and not the time
        // zone form it comes back in.
        for (qsizetype i = 0; i < back.size(); ++i)
            EXPECT_EQ(back[i].toDateTime().toMSecsSinceEpoch(), dates[size_t(i)].toMSecsSinceEpoch()) << i;
        // Stores what was just read, so the second round starts from values that have already been
        // through the file.
        reopened.set("dates", back);
        ASSERT_TRUE(reopened.synchronize());
    }
}

TEST(Defaults, IntegerReadsOfValuesNoIntegerHoldsAreZero)
{
    Defaults defaults(domainPath());
    defaults.set("huge", 1e300);
    defaults.set("nan", std::numeric_limits<double>::quiet_NaN());
    defaults.set("text", QStringLiteral("-1e30"));
    // 2^63 is one more than the largest signed 64-bit integer, so it must read as 0 and not wrap
    // round to a negative number.
    defaults.set("big", quint64(1) << 63);
    // Text holding a number is read as one and loses its fraction: "42.9" gives 42, not 43.
    defaults.set("fine", QStringLiteral("42.9"));
    EXPECT_EQ(defaults.integer("huge"), 0);
    EXPECT_EQ(defaults.integer("nan"), 0);
    EXPECT_EQ(defaults.integer("text"), 0);
    EXPECT_EQ(defaults.integer("big"), 0);
    EXPECT_EQ(defaults.integer("fine"), 42);
}

TEST(Defaults, SettingsFileAndFolderAreTheUsersAlone)
{
    // A folder left wider by an earlier version is narrowed, and so is the file at its next save.
    const QString folder = testsupport::FreshWorld::home() + QStringLiteral("/Preferences");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    auto& defaults = Defaults::standard();
    {
        // The file has to exist before its mode can be widened to 0644 below; an empty dictionary
        // makes it a readable settings file.
        QFile file(defaults.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plat::Plist::toBinary(QVariantMap()).value());
    }
    ASSERT_EQ(::chmod(QFile::encodeName(defaults.filePath()).constData(), 0644), 0);
    defaults.set("dock.show", true);
    ASSERT_TRUE(defaults.synchronize());
    // The mask 07777 removes the file type from st_mode and leaves the permission bits with set-id
    // and sticky, so the comparison is exact.
    EXPECT_EQ(modeOf(plat::Paths::preferences()) & 07777, mode_t(0700));
    EXPECT_EQ(modeOf(defaults.filePath()) & 07777, mode_t(0600));
}

TEST(Defaults, AFolderThatRefusesFilesIsFoundBeforeTheFirstSave)
{
    const QString blocker = testsupport::FreshWorld::home() + QStringLiteral("/blocked");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Defaults defaults(blocker + QStringLiteral("/prefs.plist"));
    int failures = 0;
    QObject::connect(&defaults, &Defaults::writeFailed, [&] { ++failures; });
    // No value has been set, so the problem is found by asking alone. It is reported through the
    // same signal as a failed save and stays visible in `isFailing`.
    EXPECT_FALSE(defaults.canSave());
    EXPECT_TRUE(defaults.isFailing());
    EXPECT_EQ(failures, 1);

    Defaults fine(domainPath());
    EXPECT_TRUE(fine.canSave());
    EXPECT_FALSE(fine.isFailing());
    // Asking must leave nothing behind in the folder. Hidden files are listed too, because a
    // leftover whose name starts with a dot would otherwise go unnoticed.
    EXPECT_EQ(QDir(testsupport::FreshWorld::home()).entryList(QDir::Hidden | QDir::Files).filter("probe"),
              QStringList());
}

} // namespace
