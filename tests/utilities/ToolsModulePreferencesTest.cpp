// Another application's preferences: export, restore and the permission reset, on real files and
// the simulated Mac's preference domains.

#include "platform/Plist.h"
#include "platform/Sim.h"
#include "utilities/AppSettingsCopy.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"

#include "support/FileFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using plat::Sim;
namespace files = testsupport::files;

const QString bundle = QStringLiteral("org.example.Notes");
const QString unavailable = QStringLiteral("Preferences unavailable");
const QString tooLarge = QStringLiteral("Choose a backup smaller than 16 MB.");
const QString mismatch = QStringLiteral("This backup doesn’t match Notes");

// One value for each kind a property list can hold, nested containers and an empty map included.
// The integers are spelled qint64 so that they compare equal after a round trip, and the blob
// passes its length of 3 because its first byte is zero and would end a C string. Its eight
// top-level keys are the "8 preferences" the restore prompt must report.
QVariantMap everyType()
{
    return {
        {QStringLiteral("name"), QStringLiteral("Grocery – list")},
        {QStringLiteral("count"), qint64(-42)},
        {QStringLiteral("ratio"), 0.375},
        {QStringLiteral("enabled"), true},
        {QStringLiteral("saved"), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890), QTimeZone::utc())},
        {QStringLiteral("blob"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("recent"), QVariantList{QStringLiteral("a"), qint64(1), false}},
        {QStringLiteral("window"), QVariantMap{{QStringLiteral("frame"), QVariantList{0.5, qint64(2)}},
                                               {QStringLiteral("empty"), QVariantMap()}}},
    };
}

// Installs Notes with a full preference domain before every test. Tests queue the panel and alert
// replies, run one action, and then read the last alert, the files or the domains.
class AppPreferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        appPath = Sim::instance().workspace().install(bundle, QStringLiteral("Notes"));
        domains().setDomain(bundle, everyType());
    }
    static plat::SimPrefDomains& domains() { return Sim::instance().prefDomains(); }
    static plat::SimDialogs& dialogs() { return Sim::instance().dialogs(); }
    static QString lastAlert()
    {
        // An empty string stands for no alert, so a test can ask without checking first that
        // something was shown.
        return dialogs().shown().empty() ? QString() : dialogs().shown().back().alert.messageText;
    }
    static QString lastText()
    {
        return dialogs().shown().empty() ? QString() : dialogs().shown().back().alert.informativeText;
    }

    // Runs the action on Notes, choosing `file` in the save or open panel when one is given.
    void act(const QString& id, const QString& file = {}, const QString& answer = {})
    {
        // Replies are used up in the order queued, so the app comes first and the backup file
        // second. Without a file, only the app choice is answered.
        dialogs().chooseNext({appPath});
        if (!file.isEmpty())
            dialogs().chooseNext({file});
        // Stays out of the queue when empty, for actions expected to end before they ask anything.
        if (!answer.isEmpty())
            dialogs().answerNext(answer);
        tools.run(id);
    }
    QString exported()
    {
        // Sits directly in the fixture root, and later calls in the same test write to the same
        // path.
        const QString path = files::root() + QStringLiteral("/Notes.app-settings");
        act(ToolsKeys::backup, path);
        return path;
    }

    ToolsModule tools;
    QString appPath;
};

TEST_F(AppPreferences, ADomainOfEveryTypeRoundTrips)
{
    const QString path = exported();
    // A successful export shows no alert; if one did appear, its text is printed with the failure.
    ASSERT_TRUE(dialogs().shown().empty()) << lastAlert().toStdString() << ": " << lastText().toStdString();
    ASSERT_EQ(dialogs().savePanels().size(), 1u);
    EXPECT_EQ(dialogs().savePanels()[0].fileName, QStringLiteral("Notes.app-settings"));
    // The opening bytes of a binary property list.
    ASSERT_TRUE(files::read(path).startsWith("bplist00"));

    // Swaps in a different domain, so the final comparison succeeds only if the restore really
    // wrote the old values and dropped "other".
    domains().setDomain(bundle, {{QStringLiteral("other"), true}});
    act(ToolsKeys::restore, path, QStringLiteral("Replace"));
    EXPECT_EQ(lastAlert(), QStringLiteral("Replace preferences for Notes?"));
    EXPECT_EQ(lastText(),
              QStringLiteral("Replace the current settings with 8 preferences from Notes.app-settings. Back up "
                             "the current settings first if you may need them. Only restore your own trusted "
                             "backups."));
    EXPECT_TRUE(plat::Plist::same(domains().domain(bundle), everyType()));
}

TEST_F(AppPreferences, CancellingTheReplacementChangesNothing)
{
    const QString path = exported();
    domains().setDomain(bundle, {{QStringLiteral("other"), true}});
    act(ToolsKeys::restore, path, QStringLiteral("Cancel"));
    // The simulator's record of replacements catches a write even if it happened to leave equal
    // content.
    EXPECT_TRUE(domains().replacements().isEmpty());
    EXPECT_EQ(domains().domain(bundle), (QVariantMap{{QStringLiteral("other"), true}}));
}

// A domain whose copy encodes to exactly `size` bytes.
QVariantMap domainOfSize(qint64 size)
{
    // The final blob length depends on the encoding overhead, which is measured and not assumed: a
    // first blob is 1,000 bytes short of the target.
    QVariantMap domain{{QStringLiteral("blob"), QByteArray(size - 1000, 'x')}};
    const qint64 first = AppSettingsCopy::encode(bundle, domain)->size();
    // Grows the blob by the missing amount. If the first copy came out at size - 900, the blob
    // becomes size - 100 bytes long. This is exact because two blobs this close in length need the
    // same overhead.
    domain[QStringLiteral("blob")] = QByteArray(size - 1000 + (size - first), 'x');
    return domain;
}

TEST_F(AppPreferences, ExactlyTheLimitIsWrittenAndReadOneByteMoreIsRefusedOnBothSides)
{
    domains().setDomain(bundle, domainOfSize(AppSettingsCopy::limit));
    const QString path = exported();
    ASSERT_TRUE(dialogs().shown().empty()) << lastText().toStdString();
    // Confirms the size on disk, so that the limit is truly met and not just approached.
    ASSERT_EQ(QFileInfo(path).size(), AppSettingsCopy::limit);

    // Reaching the prompt proves that the file was accepted; cancelling keeps the domain as it is.
    act(ToolsKeys::restore, path, QStringLiteral("Cancel"));
    EXPECT_EQ(lastAlert(), QStringLiteral("Replace preferences for Notes?"));

    const QString bigger = files::root() + QStringLiteral("/Bigger.app-settings");
    // One appended byte takes the file to limit + 1. The alert text must name the size, not a
    // decoding error.
    files::write(bigger, files::read(path) + "x");
    act(ToolsKeys::restore, bigger);
    EXPECT_EQ(lastAlert(), unavailable);
    EXPECT_EQ(lastText(), tooLarge);

    // The same one-byte excess on the export side, where the refusal must also leave no file
    // behind.
    domains().setDomain(bundle, domainOfSize(AppSettingsCopy::limit + 1));
    const QString refused = files::root() + QStringLiteral("/Refused.app-settings");
    act(ToolsKeys::backup, refused);
    EXPECT_EQ(lastAlert(), unavailable);
    EXPECT_EQ(lastText(), QStringLiteral("These settings exceed the 16 MB backup limit."));
    EXPECT_FALSE(QFileInfo::exists(refused));
}

// The root is a QVariant and not a map, so a row can also describe a backup whose top level is a
// list.
struct BadBackup {
    const char* name;
    QVariant root;
};

class AppPreferencesMismatch : public AppPreferences, public ::testing::WithParamInterface<BadBackup> {};

TEST_P(AppPreferencesMismatch, IsRefusedWithItsMessageAndChangesNothing)
{
    const QString path = files::root() + QStringLiteral("/Other.app-settings");
    // Writes the property list directly, without the export action, which allows shapes an export
    // would not produce.
    files::write(path, *plat::Plist::toBinary(GetParam().root));
    // Replace is queued on purpose: if the mismatch went unnoticed and the prompt appeared, the
    // restore would go through and the last check would fail.
    act(ToolsKeys::restore, path, QStringLiteral("Replace"));
    EXPECT_EQ(lastAlert(), mismatch);
    EXPECT_TRUE(lastText().isEmpty());
    EXPECT_TRUE(domains().replacements().isEmpty());
}

// Valid and not empty, so the rows that use it fail for another reason.
const QVariantMap somePreferences{{QStringLiteral("a"), qint64(1)}};

// Each row breaks one condition: the identifier must be a string equal to the app's, case
// included; the preferences must be a map with at least one entry; and the root must be a map.
INSTANTIATE_TEST_SUITE_P(
    Table, AppPreferencesMismatch,
    ::testing::Values(
        BadBackup{"OtherBundle", QVariantMap{{"bundle", "org.example.Mail"}, {"preferences", somePreferences}}},
        BadBackup{"BundleCase", QVariantMap{{"bundle", "org.example.notes"}, {"preferences", somePreferences}}},
        BadBackup{"EmptyPreferences", QVariantMap{{"bundle", bundle}, {"preferences", QVariantMap()}}},
        BadBackup{"NoPreferences", QVariantMap{{"bundle", bundle}}},
        BadBackup{"ListPreferences", QVariantMap{{"bundle", bundle}, {"preferences", QVariantList{1}}}},
        BadBackup{"NumberBundle", QVariantMap{{"bundle", qint64(7)}, {"preferences", somePreferences}}},
        BadBackup{"ListRoot", QVariantList{bundle, somePreferences}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppPreferences, AnXmlCopyWithExtraKeysRestoresLikeABinaryOne)
{
    // The content decides how the copy is read: neither the XML form nor the other file ending
    // gets in the way.
    const QString path = files::root() + QStringLiteral("/Notes.xml");
    files::write(path, R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>bundle</key><string>org.example.Notes</string>
<key>extra</key><integer>3</integer>
<key>preferences</key><dict><key>font</key><string>Menlo</string><key>size</key><integer>12</integer></dict>
</dict></plist>)");
    act(ToolsKeys::restore, path, QStringLiteral("Replace"));
    // The whole domain is replaced, so nothing of the original eight keys remains, the extra key
    // is not carried over, and the integer returns as a qint64.
    EXPECT_EQ(domains().domain(bundle),
              (QVariantMap{{QStringLiteral("font"), QStringLiteral("Menlo")}, {QStringLiteral("size"), qint64(12)}}));
}

TEST_F(AppPreferences, EmptyDamagedOrMisplacedFilesAreRefused)
{
    const QString empty = files::root() + QStringLiteral("/Empty.app-settings");
    // An empty file gets the same text as an oversized one.
    files::write(empty, {});
    act(ToolsKeys::restore, empty);
    EXPECT_EQ(lastText(), tooLarge);

    const QString damaged = files::root() + QStringLiteral("/Damaged.app-settings");
    // The opening bytes look right but the rest does not decode. The detail text is only required
    // to exist, as its wording is not fixed here.
    files::write(damaged, "bplist00 not really");
    act(ToolsKeys::restore, damaged);
    EXPECT_EQ(lastAlert(), unavailable);
    EXPECT_FALSE(lastText().isEmpty());

    const QString folder = files::root() + QStringLiteral("/Folder.app-settings");
    // A folder with the right file ending is still not a regular file.
    files::folder(folder);
    act(ToolsKeys::restore, folder);
    EXPECT_EQ(lastText(), QStringLiteral("Select regular files for this action."));

    const QString downloads = files::root() + QStringLiteral("/Downloads/Notes.app-settings");
    // The export inside this call succeeds in the fixture root, so the copy is a good backup and
    // only its location can be the reason for the refusal.
    files::write(downloads, files::read(exported()));
    act(ToolsKeys::restore, downloads);
    EXPECT_EQ(lastText(), QStringLiteral("This location is outside Quorvantelis’s file access scope."));
    // The same location is refused as an export target.
    act(ToolsKeys::backup, files::root() + QStringLiteral("/Downloads/New.app-settings"));
    EXPECT_EQ(lastText(), QStringLiteral("This location is outside Quorvantelis’s file access scope."));
    EXPECT_TRUE(domains().replacements().isEmpty());
}

TEST_F(AppPreferences, ARunningAppMustQuitFirst)
{
    const QString path = exported();
    // Launched after the export, so the running app affects the restore alone.
    Sim::instance().workspace().launch(bundle, QStringLiteral("Notes"));
    domains().setDomain(bundle, {{QStringLiteral("other"), true}});
    act(ToolsKeys::restore, path, QStringLiteral("Replace"));
    EXPECT_EQ(lastAlert(), QStringLiteral("Quit Notes before restoring"));
    EXPECT_EQ(domains().domain(bundle), (QVariantMap{{QStringLiteral("other"), true}}));
}

TEST_F(AppPreferences, PrivateOrEmptyDomainsHaveNothingToExport)
{
    // Covers both ways to have nothing to export. The second pass resets the domains before
    // storing an empty one, so it does not rest on the private mark from the first.
    for (const bool hidden : {true, false}) {
        if (hidden)
            domains().setPrivate(bundle);
        else
            domains().reset(), domains().setDomain(bundle, {});
        act(ToolsKeys::backup);
        EXPECT_EQ(lastAlert(), QStringLiteral("No accessible preferences"));
        EXPECT_EQ(lastText(), QStringLiteral("Some apps use private storage or a sandbox."));
    }
    // No save panel was opened in either pass: the check comes before the user is asked for a
    // place.
    EXPECT_TRUE(dialogs().savePanels().empty());
}

TEST_F(AppPreferences, SystemAppsAreExcludedFromCopiesButNotFromTheReset)
{
    // Replaces the path that act() hands to the app panel, so the calls below act on Safari and
    // not on Notes.
    appPath = Sim::instance().workspace().install(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
    for (const QString& id : {ToolsKeys::backup, ToolsKeys::restore}) {
        act(id);
        EXPECT_EQ(lastAlert(), QStringLiteral("This app’s preferences are excluded"));
    }
    // The exclusion covers only export and restore; the permission reset works for the same app.
    act(ToolsKeys::privacy, {}, QStringLiteral("Reset"));
    EXPECT_EQ(lastAlert(), QStringLiteral("Permissions reset"));
    EXPECT_EQ(lastText(), QStringLiteral("Safari"));
}

TEST_F(AppPreferences, PermissionResetRunsTccutilAndReportsItsStatus)
{
    act(ToolsKeys::privacy, {}, QStringLiteral("Reset"));
    // The first alert is the question and the last one the outcome, hence front() here and
    // lastAlert() below.
    EXPECT_EQ(dialogs().shown().front().alert.messageText, QStringLiteral("Reset permissions for Notes?"));
    EXPECT_EQ(lastAlert(), QStringLiteral("Permissions reset"));
    EXPECT_EQ(lastText(), QStringLiteral("Notes"));
    // The expected arguments: the service All, then the bundle identifier.
    const std::vector<QStringList> resets{{QStringLiteral("All"), bundle}};
    EXPECT_EQ(Sim::instance().tools().privacyResets(), resets);

    // The tool runs but reports failure, which has an alert of its own.
    Sim::instance().tools().setExitStatus(QStringLiteral("/usr/bin/tccutil"), 1);
    act(ToolsKeys::privacy, {}, QStringLiteral("Reset"));
    EXPECT_EQ(lastAlert(), QStringLiteral("Couldn’t reset permissions"));

    // Here the tool cannot be launched at all, and the system's message is passed on as the detail
    // text.
    Sim::instance().tools().failLaunch(QStringLiteral("/usr/bin/tccutil"), QStringLiteral("No such file."));
    act(ToolsKeys::privacy, {}, QStringLiteral("Reset"));
    EXPECT_EQ(lastAlert(), unavailable);
    EXPECT_EQ(lastText(), QStringLiteral("No such file."));

    act(ToolsKeys::privacy, {}, QStringLiteral("Cancel"));
    // Still the single entry from the first run: neither the two failures nor the cancelled
    // question added one.
    EXPECT_EQ(Sim::instance().tools().privacyResets(), resets);
}

} // namespace
