/*
 * Checks how the simulated privacy database is stored and read back. A new SimPrivacy given the
 * same path stands for the next process: persistTo loads what is there, and later decisions are
 * written to that file. Good files, a damaged one and one holding wrong values are each read this
 * way. persistTo therefore has to come before the decisions and queries of each object.
 */
#include "platform/sim/SimPrivacy.h"
#include "platform/Plist.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using Service = plat::SimPrivacy::Service;

TEST(SimPrivacy, GrantsKeptOnDiskApplyToTheNextProcess)
{
    const QString path = testsupport::FreshWorld::home() + "/privacy.plist";
    {
        // The scope ends this object before the next one reads the file, as one process would end
        // before the next.
        plat::SimPrivacy first;
        first.persistTo(path);
        first.grant(Service::accessibility);
        first.grant(Service::screenRecording);
        first.setAutomation("com.apple.finder", plat::SimPrivacy::Automation::denied);
        EXPECT_FALSE(first.effective(Service::screenRecording)); // this process started without it
    }
    plat::SimPrivacy relaunched;
    relaunched.persistTo(path);
    EXPECT_TRUE(relaunched.effective(Service::accessibility));
    EXPECT_TRUE(relaunched.effective(Service::screenRecording));
    // A denial is kept as well as a grant, and still answers -1743 after the restart.
    EXPECT_EQ(relaunched.automationStatus("com.apple.finder", true, false).status, -1743);
}

namespace {

QString storePath()
{
    return testsupport::FreshWorld::home() + "/privacy.plist";
}

// The file is closed when the function returns, so the bytes are on disk before a test reads them.
// A failed ASSERT here leaves only this helper, not the calling test.
void writeStore(const QByteArray& bytes)
{
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(SimPrivacy, AnUnreadableDatabaseIsKeptAsideAndTheMacStartsWithNoGrants)
{
    // A NUL byte inside an XML string once stopped the process at every start.
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>accessibility</key><true/><key>automation</key><dict>
<key>com.apple.finder</key><integer>1</integer></dict><key>note</key><string>a_b</string></dict></plist>)";
    // Overwrites the underscore, one byte after the start of "a_b". QByteArray keeps its length,
    // so the NUL does not cut the text short when it is written.
    xml[xml.indexOf("a_b") + 1] = '\0';
    writeStore(xml);
    plat::SimPrivacy privacy;
    privacy.persistTo(storePath());
    // The damaged text does grant accessibility, so false here shows that nothing is taken from a
    // file that cannot be read as a whole.
    EXPECT_FALSE(privacy.effective(Service::accessibility));
    const QStringList aside = QDir(testsupport::FreshWorld::home()).entryList({"privacy.plist.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(testsupport::FreshWorld::home() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The copy must hold the original bytes unchanged, including the NUL.
    EXPECT_EQ(kept.readAll(), xml);

    // New decisions are kept in a new file, with only the user allowed to read it.
    privacy.grant(Service::accessibility);
    plat::SimPrivacy relaunched;
    relaunched.persistTo(storePath());
    EXPECT_TRUE(relaunched.effective(Service::accessibility));
    // Qt reports the current user's rights beside the owner's, so the user bits are masked out
    // first. What remains must be exactly read and write for the owner; any right for the group or
    // others would fail the check.
    EXPECT_EQ(QFileInfo(storePath()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST(SimPrivacy, StoredValuesOfTheWrongTypeOrRangeCountAsAbsent)
{
    // The services get a string, an integer and an out-of-range 99. The automation entries get 7
    // and -1.5, while Notes keeps a valid 1, which shows that a bad entry does not spoil its
    // neighbours.
    writeStore(plat::Plist::toBinary(QVariantMap{
                                         {"accessibility", QStringLiteral("YES")},
                                         {"screen", qint64(1)},
                                         {"input", qint64(99)},
                                         {"automation", QVariantMap{{"com.apple.finder", qint64(7)},
                                                                    {"com.apple.Music", -1.5},
                                                                    {"com.apple.Notes", qint64(1)}}},
                                     })
                   .value());
    plat::SimPrivacy privacy;
    privacy.persistTo(storePath());
    EXPECT_FALSE(privacy.effective(Service::accessibility));
    EXPECT_FALSE(privacy.effective(Service::screenRecording));
    // The stored 99 is not passed on; the status reads as 2 instead.
    EXPECT_EQ(privacy.inputStatus(), 2);
    // Not determined: asking would prompt.
    EXPECT_TRUE(privacy.automationStatus("com.apple.finder", true, true).needsPrompt);
    EXPECT_TRUE(privacy.automationStatus("com.apple.Music", true, true).needsPrompt);
    EXPECT_EQ(privacy.automationStatus("com.apple.Notes", true, false).status, 0);
}

} // namespace

TEST(SimPrivacy, SystemAudioRecordingAppliesAtOnceAndIsKept)
{
    const QString path = testsupport::FreshWorld::home() + "/audio-privacy.plist";
    {
        plat::SimPrivacy first;
        first.persistTo(path);
        EXPECT_EQ(first.audioRecordingStatus(), plat::SimPrivacy::notAsked);
        // A denial and then a grant in the same object: each takes effect at once and the later
        // one wins, whereas a screen recording grant waits for the next process.
        first.deny(Service::systemAudioRecording);
        EXPECT_EQ(first.audioRecordingStatus(), plat::SimPrivacy::denied);
        first.grant(Service::systemAudioRecording);
        EXPECT_TRUE(first.effective(Service::systemAudioRecording));
    }
    plat::SimPrivacy relaunched;
    relaunched.persistTo(path);
    // The file has seen both decisions, and the last one is what the next object finds.
    EXPECT_TRUE(relaunched.effective(Service::systemAudioRecording));
}
