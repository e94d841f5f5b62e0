// The organizer pass on real files: baselines, stable files, the rules and their order, stale
// passes and failures reported once.

#include "OrganizerFixture.h"

#include "platform/FileMeta.h"
#include "platform/Files.h"

#include <cerrno>

namespace {

using namespace organizer;

using Pass = OrganizerFixture;

TEST_F(Pass, ANewUpperCaseExtensionIsLoweredAfterTwoPassesAndBaselineFilesKeepTheirs)
{
    add("Old.JPG");
    watch({OrganizerKeys::lower});
    add("A.JPG");
    pass(); // records it
    EXPECT_EQ(fx::names(folder), QStringList({"A.JPG", "Old.JPG"}));
    pass(); // finds it unchanged
    EXPECT_EQ(fx::names(folder), QStringList({"A.jpg", "Old.JPG"}));
    pass();
    pass();
    EXPECT_EQ(fx::names(folder), QStringList({"A.jpg", "Old.JPG"}));
    EXPECT_TRUE(dialogs().shown().empty());
}

// Linux hands a freed inode to the next new file at once: the birth time tells the two apart.
TEST_F(Pass, ANewFileInTheInodeOfARemovedOneIsNew)
{
    const QString old = add("Old.JPG");
    watch({OrganizerKeys::lower});
    const plat::FileIdentity before = plat::FileMeta::read(old).identity;
    if (before.bornNs == 0)
        GTEST_SKIP() << "the test folder's file system keeps no birth times";
    QFile::remove(old);
    const QString next = add("Next.JPG");
    if (plat::FileMeta::read(next).identity.inode != before.inode)
        GTEST_SKIP() << "the file system gave the new file another inode";
    pass();
    pass();
    EXPECT_EQ(fx::names(folder), QStringList({"Next.jpg"}));
}

// Without birth times a file is known by its inode alone: a change to it (which moves its
// modification time) does not make it new.
TEST_F(Pass, WithoutBirthTimesAChangedBaselineFileIsStillKnown)
{
    plat::Sim::instance().files().setBirthTimesKept(false);
    const QString path = add("Old.JPG");
    watch({OrganizerKeys::lower});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("more");
    file.close();
    plat::Files::setModified(path, plat::Clock::now().addSecs(-60));
    pass(); // sees it changed
    pass(); // finds it stable
    pass();
    EXPECT_EQ(fx::names(folder), QStringList({"Old.JPG"}));
}

// The first failure in the folder's order is the one reported, whether a file could not be read
// again or a rule failed on it, and whichever was met first in time.
struct FailureOrder {
    const char* unreadable; // a file that cannot be read again
    const char* clashing;   // a new file whose lowercase name is taken
    QString reported;
};

class PassFailureOrder : public OrganizerFixture, public ::testing::WithParamInterface<FailureOrder> {};

TEST_P(PassFailureOrder, TheFirstFailureInTheFoldersOrderIsReported)
{
    const FailureOrder& c = GetParam();
    watch({OrganizerKeys::lower});
    const QString unreadable = add(c.unreadable);
    add(c.clashing);
    add(QString::fromUtf8(c.clashing).replace(".JPG", ".jpg"), "other");
    pass();
    // The listing reads it first; then the pass reads it again, and fails.
    plat::Sim::instance().files().inject({plat::FileStep::metadata, EACCES, 1, unreadable});
    pass();
    EXPECT_EQ(alerts(), QStringList({"Folder rule skipped: " + c.reported}));
    pass();
    EXPECT_EQ(alerts().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PassFailureOrder,
    ::testing::Values(FailureOrder{"A.txt", "B.JPG",
                                   "The file “A.txt” couldn’t be opened because you don’t have permission to "
                                   "access it."},
                      // The worker meets the unreadable file before the main thread reaches the other.
                      FailureOrder{"B.txt", "A.JPG", "A different file already has the lowercase name."}),
    [](const ::testing::TestParamInfo<FailureOrder>& info) {
        return info.index == 0 ? std::string("read_failure_first") : std::string("rule_failure_first");
    });

TEST_F(Pass, AGrowingFileIsNeverTouchedUntilItStopsChanging)
{
    watch({OrganizerKeys::lower});
    const QString path = add("Movie.MOV", "a");
    for (int round = 0; round < 4; ++round) {
        pass();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("more");
    }
    EXPECT_EQ(fx::names(folder), QStringList({"Movie.MOV"}));
    pass();
    pass();
    EXPECT_EQ(fx::names(folder), QStringList({"Movie.mov"}));
}

TEST_F(Pass, AFileModifiedInTheFutureIsNotStableUntilTenSecondsPastIt)
{
    watch({OrganizerKeys::lower});
    const QString path = add("Later.TXT");
    plat::Files::setModified(path, plat::Clock::now().addSecs(50));
    pass();
    pass(); // now + 40 s: still ahead of the file
    EXPECT_EQ(fx::names(folder), QStringList({"Later.TXT"}));
    pass(); // now + 60 s: 10 s past it, not more
    EXPECT_EQ(fx::names(folder), QStringList({"Later.TXT"}));
    pass();
    EXPECT_EQ(fx::names(folder), QStringList({"Later.txt"}));
}

TEST_F(Pass, AResetDuringAPassAppliesNothingMore)
{
    watch({OrganizerKeys::lower});
    for (const char* name : {"A.JPG", "B.JPG", "C.JPG"})
        add(name);
    pass();
    bool resetDone = false;
    plat::Sim::instance().files().before(plat::FileStep::rename, [&](const QString&) {
        if (!resetDone) {
            resetDone = true;
            Pref::set(OrganizerKeys::age, QStringLiteral("7 days"));
            module.changed(OrganizerKeys::age);
        }
    });
    pass();
    EXPECT_TRUE(resetDone);
    EXPECT_FALSE(module.isChecking());
    EXPECT_EQ(fx::names(folder), QStringList({"A.jpg", "B.JPG", "C.JPG"}));
    // The next pass is a new baseline: the other two are not new any more.
    pass();
    pass();
    EXPECT_EQ(fx::names(folder), QStringList({"A.jpg", "B.JPG", "C.JPG"}));
}

TEST_F(Pass, AfterStopAPassUnderWayAppliesAndReportsNothing)
{
    watch({OrganizerKeys::lower});
    add("A.JPG");
    pass();
    plat::Clock::advance(OrganizerModule::interval);
    module.stop();
    settle();
    EXPECT_FALSE(module.isChecking());
    EXPECT_EQ(fx::names(folder), QStringList({"A.JPG"}));
    pass();
    EXPECT_EQ(fx::names(folder), QStringList({"A.JPG"}));
}

struct ArchiveCase {
    const char* name;
    QString age;
    int addedDaysAgo;
    int modifiedDaysAgo;
    bool archived;
};

void PrintTo(const ArchiveCase& c, std::ostream* os)
{
    *os << c.name;
}

class PassArchive : public OrganizerFixture, public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(PassArchive, MovesFilesAddedAndModifiedBeforeTheCutoff)
{
    const ArchiveCase& c = GetParam();
    Pref::set(OrganizerKeys::age, c.age);
    const QString path = add("Report.pdf");
    plat::FileMeta::setDateAdded(path, plat::Clock::now().addDays(-c.addedDaysAgo));
    plat::Files::setModified(path, plat::Clock::now().addDays(-c.modifiedDaysAgo));
    watch({OrganizerKeys::archive});
    EXPECT_EQ(fx::kind(path), "file"); // the baseline applies nothing
    pass();
    EXPECT_EQ(fx::kind(folder + "/Archive/Report.pdf"), c.archived ? "file" : "");
    EXPECT_EQ(fx::kind(path), c.archived ? "" : "file");
}

INSTANTIATE_TEST_SUITE_P(Cases, PassArchive,
                         ::testing::Values(ArchiveCase{"both_old", "7 days", 8, 8, true},
                                           ArchiveCase{"modified_lately", "7 days", 8, 2, false},
                                           ArchiveCase{"added_lately", "7 days", 2, 8, false},
                                           ArchiveCase{"default_age", "", 29, 31, false},
                                           ArchiveCase{"default_age_passed", "", 31, 31, true},
                                           ArchiveCase{"zero_means_one_day", "0 days", 2, 2, true},
                                           ArchiveCase{"negative_means_one_day", "-5 days", 0, 2, false}),
                         [](const ::testing::TestParamInfo<ArchiveCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Pass, ANewCalendarFileIsOpenedOnceBeforeItCanBeArchived)
{
    plat::Sim::instance().calendar().install();
    Pref::set(OrganizerKeys::age, QStringLiteral("7 days"));
    watch({OrganizerKeys::ics, OrganizerKeys::archive});
    const QString path = add("Invite.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    plat::FileMeta::setDateAdded(path, plat::Clock::now().addDays(-9));
    plat::Files::setModified(path, plat::Clock::now().addDays(-9));
    pass();
    pass();
    ASSERT_EQ(plat::Sim::instance().calendar().imported().size(), 1u);
    EXPECT_EQ(plat::Sim::instance().calendar().imported()[0].path, path);
    EXPECT_EQ(fx::kind(path), "file");
    pass();
    EXPECT_EQ(plat::Sim::instance().calendar().imported().size(), 1u);
    EXPECT_EQ(fx::kind(folder + "/Archive/Invite.ics"), "file");
}

TEST_F(Pass, AMissingFolderIsReportedOnceUntilAPassSucceeds)
{
    watch({OrganizerKeys::lower});
    const QString moved = folder + " moved";
    ASSERT_TRUE(QDir().rename(folder, moved));
    pass();
    pass();
    pass();
    EXPECT_EQ(alerts(), QStringList({"Folder rule skipped: Choose a regular folder."}));
    ASSERT_TRUE(QDir().rename(moved, folder));
    pass();
    EXPECT_FALSE(module.lastError());
    ASSERT_TRUE(QDir().rename(folder, moved));
    pass();
    EXPECT_EQ(alerts().size(), 2);
}

TEST_F(Pass, OnlyTheFirstRuleFailureOfAPassIsReported)
{
    watch({OrganizerKeys::lower});
    add("A.JPG");
    add("B.JPG");
    add("A.jpg", "other");
    add("B.jpg", "other");
    pass();
    pass();
    EXPECT_EQ(alerts(), QStringList({"Folder rule skipped: A different file already has the lowercase name."}));
    pass();
    EXPECT_EQ(alerts().size(), 1);
}

} // namespace
