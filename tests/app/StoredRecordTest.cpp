/*
 * Checks that a StoredRecord replaces a settings value without losing an old one that could not be
 * read. A test puts values into plat::Defaults, wraps one key in a record, calls markUnreadable if
 * the stored value is to count as damaged, and then writes. The mark has to come before the write,
 * because the write is what copies the old value to a side key beginning with the record's key
 * plus ".unreadable". Results are checked in memory through the defaults and in the file through
 * onDisk.
 */
#include "app/StoredRecord.h"
#include "platform/Plist.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString key = QStringLiteral("studio.things");

// What the settings file itself holds under a key (what survives a restart).
QVariant onDisk(const plat::Defaults& defaults, const QString& name)
{
    // Opens the file afresh, so a value that has reached only the memory of the defaults does not
    // show up. A file that cannot be opened or parsed gives an invalid QVariant, which fails the
    // comparison in the test.
    QFile file(defaults.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto root = plat::Plist::fromData(file.readAll());
    return root ? root->toMap().value(name) : QVariant();
}

class StoredRecordTest : public ::testing::Test {
protected:
    QString path = testsupport::FreshWorld::home() + QStringLiteral("/things.plist");
};

TEST_F(StoredRecordTest, AReadableValueIsSimplyReplaced)
{
    plat::Defaults defaults(path);
    defaults.set(key, QByteArray("[1]"));
    StoredRecord record(defaults, key);
    const auto written = record.write(QByteArray("[1,2]"));
    EXPECT_TRUE(written.saved);
    EXPECT_TRUE(written.keptAside.isEmpty());
    EXPECT_EQ(onDisk(defaults, key), QByteArray("[1,2]"));
    EXPECT_FALSE(defaults.isStored(key + ".unreadable"));
}

TEST_F(StoredRecordTest, AnUnreadableValueIsSetAsideUnchangedBeforeTheFirstWriteOnly)
{
    // The explicit length of 8 keeps the bytes after the embedded zero, which would otherwise end
    // the string at one byte. The map around them shows that the copy keeps the whole structure of
    // a value, not just raw data.
    const QVariant damaged = QVariantMap{{"from", QByteArray("\xff\x00{later", 8)}, {"n", 3}};
    plat::Defaults defaults(path);
    defaults.set(key, damaged);
    StoredRecord record(defaults, key);
    record.markUnreadable();
    EXPECT_EQ(defaults.object(key), damaged); // nothing happens before a write

    const auto first = record.write(QByteArray("[]"));
    EXPECT_TRUE(first.saved);
    EXPECT_EQ(first.keptAside, key + ".unreadable");
    EXPECT_TRUE(plat::Plist::same(onDisk(defaults, key + ".unreadable"), damaged));
    EXPECT_EQ(onDisk(defaults, key), QByteArray("[]"));

    // The first write used up the mark, so the "[]" it stored counts as readable and is replaced
    // without another copy.
    const auto second = record.write(QByteArray("[7]"));
    EXPECT_TRUE(second.keptAside.isEmpty());
    EXPECT_TRUE(plat::Plist::same(onDisk(defaults, key + ".unreadable"), damaged));
}

TEST_F(StoredRecordTest, ALaterUnreadableValueNeverReplacesOneSetAsideBefore)
{
    plat::Defaults defaults(path);
    defaults.set(key + ".unreadable", QByteArray("first"));
    defaults.set(key + ".unreadable-2", QByteArray("second"));
    defaults.set(key, QByteArray("third"));
    StoredRecord record(defaults, key);
    record.markUnreadable();
    // Both ".unreadable" and ".unreadable-2" are taken, so the copy goes to the next free number,
    // 3.
    EXPECT_EQ(record.write(QByteArray("[]")).keptAside, key + ".unreadable-3");
    EXPECT_EQ(onDisk(defaults, key + ".unreadable"), QByteArray("first"));
    EXPECT_EQ(onDisk(defaults, key + ".unreadable-2"), QByteArray("second"));
    EXPECT_EQ(onDisk(defaults, key + ".unreadable-3"), QByteArray("third"));
}

TEST_F(StoredRecordTest, TheCopiesSetAsideAreFoundByEveryLaterRun)
{
    plat::Defaults defaults(path);
    defaults.set(key, QByteArray("damaged"));
    // Shares the beginning of the side key but is no copy, so a search by bare prefix would
    // wrongly list it in keptAside below.
    defaults.set(key + ".unreadableness", QByteArray("another setting"));
    StoredRecord first(defaults, key);
    EXPECT_FALSE(first.keepsUnreadable());
    first.markUnreadable();
    EXPECT_TRUE(first.keepsUnreadable()); // still in place
    EXPECT_TRUE(first.keptAside().isEmpty());
    first.write(QByteArray("[]"));

    StoredRecord later(defaults, key);
    // The mark belongs to the record object, while the copies are found again through the key
    // names in the settings.
    EXPECT_FALSE(later.isUnreadable());
    EXPECT_TRUE(later.keepsUnreadable()); // set aside
    EXPECT_EQ(later.keptAside(), QStringList{key + ".unreadable"});
}

TEST_F(StoredRecordTest, ACopyTheSettingsRefuseKeepsTheValueInPlace)
{
    plat::Defaults defaults(path);
    // One such value fits the size limit, but the value and its copy together exceed it by about
    // 2048 bytes. The write must then give up before touching the original, and the mark stays for
    // a later attempt.
    const QByteArray large(plat::Defaults::maxFileSize / 2 + 1024, 'x');
    defaults.set(key, large);
    StoredRecord record(defaults, key);
    record.markUnreadable();
    const auto written = record.write(QByteArray("[]"));
    EXPECT_FALSE(written.saved);
    EXPECT_TRUE(written.keptAside.isEmpty());
    EXPECT_EQ(defaults.data(key), large);
    EXPECT_TRUE(record.isUnreadable());
}

TEST_F(StoredRecordTest, NothingStoredIsNothingToSetAside)
{
    plat::Defaults defaults(path);
    StoredRecord record(defaults, key);
    record.markUnreadable();
    EXPECT_FALSE(record.isUnreadable());
    EXPECT_TRUE(record.write(QByteArray("[]")).keptAside.isEmpty());
}

TEST_F(StoredRecordTest, AFailedSaveIsReportedAndTheFileKeepsBothValuesOnceItCanBeWritten)
{
    // The settings file's folder is a regular file, so nothing can be written there yet.
    const QString folder = testsupport::FreshWorld::home() + QStringLiteral("/blocked");
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    plat::Defaults defaults(folder + QStringLiteral("/things.plist"));
    defaults.set(key, QByteArray("damaged"));
    StoredRecord record(defaults, key);
    record.markUnreadable();

    const auto written = record.write(QByteArray("[]"));
    EXPECT_FALSE(written.saved);
    EXPECT_EQ(defaults.object(key), QByteArray("[]")); // kept in memory
    EXPECT_EQ(defaults.object(written.keptAside), QByteArray("damaged"));

    ASSERT_TRUE(QFile::remove(folder));
    // The side copy was made in memory by the failed write, so this save puts both values into the
    // file. It also has to create the folder, since the blocking file was just removed.
    EXPECT_TRUE(record.write(QByteArray("[]")).saved);
    EXPECT_EQ(onDisk(defaults, key), QByteArray("[]"));
    EXPECT_EQ(onDisk(defaults, key + ".unreadable"), QByteArray("damaged"));
}

} // namespace
