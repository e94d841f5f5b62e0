// The system toggles and quick actions: preference flips, pauses that the next run restores, the
// hardware accent, tools, scripts, panes, and the errors each may meet.

#include "capture/CaptureSystem.h"

#include "app/Pref.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Notices.h"
#include "platform/Pasteboard.h"
#include "platform/PrefDomains.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

namespace {

using plat::SimTools;
const QString global = plat::PrefDomains::globalDomain;
const QString unavailable = QStringLiteral("Action unavailable");
const QString notSaved = QStringLiteral("macOS could not save this preference.");
const QString paused = QStringLiteral("Paused. Run this action again to restore your previous settings.");
const QString restored = QStringLiteral("Previous settings restored.");

// Shared base for the tests here. They set up the simulator, run an action by its id, then compare
// alerts and stored values.
struct CaptureSystemFixture : testing::Test {
    plat::Sim& sim = plat::Sim::instance();

    // Every alert shown, as "message|informative text".
    QStringList alerts() const
    {
        QStringList shown;
        for (const auto& alert : sim.dialogs().shown())
            shown.append(alert.alert.messageText + QLatin1Char('|') + alert.alert.informativeText);
        return shown;
    }
    QVariant value(const QString& domain, const QString& key) const { return sim.prefDomains().value(domain, key); }
    // Replaces the whole domain, so keys not listed are gone afterwards. Passing an empty map
    // clears it.
    void setValues(const QString& domain, const QVariantMap& values) { sim.prefDomains().setDomain(domain, values); }
};

// Bool preferences flipped by their rows, with the value a missing key stands for.
struct Flip {
    const char* name;
    const char* id;
    QString domain;
    const char* key;
    // With false here the first run writes true and reports "On"; with true it writes false and
    // reports "Off".
    bool absent;
    const char* title;
};

// Adds the row parameter to the common fixture.
class CaptureSystemFlip : public CaptureSystemFixture, public testing::WithParamInterface<Flip> {};

// Two runs from a missing key must end at the key's default, now written out. For the pointer row
// that is true, then false; for the TextEdit row it is false, then true.
TEST_P(CaptureSystemFlip, MissingValueCountsAsItsDefaultThenFlipsBack)
{
    const Flip& row = GetParam();
    const QString key = QString::fromUtf8(row.key);
    const QString title = QString::fromUtf8(row.title);
    CaptureSystem::run(QString::fromUtf8(row.id));
    EXPECT_EQ(value(row.domain, key), QVariant(!row.absent));
    CaptureSystem::run(QString::fromUtf8(row.id));
    EXPECT_EQ(value(row.domain, key), QVariant(row.absent));
    const QString first = row.absent ? QStringLiteral("Off") : QStringLiteral("On");
    const QString second = row.absent ? QStringLiteral("On") : QStringLiteral("Off");
    EXPECT_EQ(alerts(), QStringList({title + QLatin1Char('|') + first, title + QLatin1Char('|') + second}));
    EXPECT_TRUE(sim.dialogs().shown().front().alert.bringAppForward);
    // A value of another type counts as missing.
    setValues(row.domain, {{key, QStringLiteral("yes")}});
    // The text "yes" is not read as true. It counts as missing, so this run writes the same value
    // as the very first one did.
    CaptureSystem::run(QString::fromUtf8(row.id));
    EXPECT_EQ(value(row.domain, key), QVariant(!row.absent));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CaptureSystemFlip,
    testing::Values(Flip{"Pointer", "screenshots.pointer", QStringLiteral("com.apple.screencapture"), "showsCursor",
                         false, "Pointer in screenshots"},
                    Flip{"TextEditPicker", "apple.textedit", QStringLiteral("com.apple.TextEdit"),
                         "NSShowAppCentricOpenPanelInsteadOfUntitledFile", true, "Show the file picker on launch"},
                    Flip{"DesktopIcons", "toggles.icons", QStringLiteral("com.apple.WindowManager"),
                         "StandardHideDesktopIcons", false, "Hide desktop icons"},
                    Flip{"Widgets", "toggles.widgets", QStringLiteral("com.apple.WindowManager"), "StandardHideWidgets",
                         false, "Hide desktop widgets"},
                    Flip{"MenuBar", "toggles.menu", plat::PrefDomains::globalDomain, "_HIHideMenuBar", false,
                         "Automatically hide the menu bar"}),
    [](const testing::TestParamInfo<Flip>& info) { return std::string(info.param.name); });

// The callback runs while the alert is open and notes the notifications posted so far. The
// announcement must come after the alert closes, so that list is empty then and holds one name at
// the end.
TEST_F(CaptureSystemFixture, MenuBarChangeIsAnnouncedAfterTheAlert)
{
    QStringList seen;
    sim.dialogs().setWhileOpen([&seen](const plat::Alert&) { seen = plat::Notices::shared().distributedPosts(); });
    CaptureSystem::run(QStringLiteral("toggles.menu"));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(plat::Notices::shared().distributedPosts(),
              QStringList({QStringLiteral("com.apple.HIToolbox.hideMenuBarChanged")}));
}

// When saving fails, the failure takes the place of the usual On or Off alert, so the user isn't
// told of a change that was not stored.
TEST_F(CaptureSystemFixture, FailedSaveIsShownAsUnavailable)
{
    sim.prefDomains().failSynchronize(QStringLiteral("com.apple.screencapture"));
    CaptureSystem::run(QStringLiteral("screenshots.pointer"));
    EXPECT_EQ(alerts(), QStringList({unavailable + QLatin1Char('|') + notSaved}));
}

// Starts from one corner with an action and one unrelated Dock key. That lets the tests tell
// restored, removed and untouched keys apart.
struct Corners : CaptureSystemFixture {
    const QString dock = QStringLiteral("com.apple.dock");
    void SetUp() override
    {
        // Only the bottom-right corner has an action: the screen saver.
        setValues(dock, {{QStringLiteral("wvous-br-corner"), qint64(5)},
                         {QStringLiteral("orientation"), QStringLiteral("bottom")}});
        // Started after the preferences are in place, so the Dock begins with these values.
        sim.dock().start();
    }
    bool killedDock() const
    {
        // The path and the single argument must match exactly; another command, or killall with
        // other arguments, doesn't count.
        for (const QStringList& run : sim.tools().journal())
            if (run == QStringList{QStringLiteral("/usr/bin/killall"), QStringLiteral("Dock")})
                return true;
        return false;
    }
};

// Pausing writes 1 to all four corners but saves just the one that had a value, {br: 5}. A corner
// missing from the saved map is thereby known to have had none.
TEST_F(Corners, PauseSavesSetCornersOnlyAndRestartsTheDockAfterTheAlert)
{
    // Starts as true, so the test fails if no alert opens and the callback never runs.
    bool killedWhileOpen = true;
    sim.dialogs().setWhileOpen([&](const plat::Alert&) { killedWhileOpen = killedDock(); });
    CaptureSystem::run(QStringLiteral("toggles.corners"));
    for (const char* corner : {"tl", "tr", "bl", "br"})
        EXPECT_EQ(value(dock, QStringLiteral("wvous-%1-corner").arg(QLatin1String(corner))), QVariant(qint64(1)))
            << corner;
    EXPECT_EQ(Pref::defaults().object(CaptureSystem::cornersSaved),
              QVariant(QVariantMap{{QStringLiteral("wvous-br-corner"), qint64(5)}}));
    EXPECT_EQ(alerts(), QStringList({QStringLiteral("Hot corners|") + paused}));
    EXPECT_FALSE(killedWhileOpen);
    EXPECT_TRUE(killedDock());
    // Gives the killed Dock time to start again. What it has loaded afterwards shows that the new
    // values were really read.
    plat::Clock::advance(1);
    testsupport::settle();
    EXPECT_EQ(sim.dock().restarts(), 1);
    EXPECT_EQ(sim.dock().loaded().value(QStringLiteral("wvous-tl-corner")), QVariant(qint64(1)));
}

// The second run writes 5 back to the bottom-right corner and removes the other three, which had
// no value before. Orientation is never touched. The saved map goes too, so a third run would
// pause again.
TEST_F(Corners, SecondRunRestoresAndRemovesCornersThatHadNoValue)
{
    CaptureSystem::run(QStringLiteral("toggles.corners"));
    CaptureSystem::run(QStringLiteral("toggles.corners"));
    EXPECT_EQ(sim.prefDomains().domain(dock), (QVariantMap{{QStringLiteral("wvous-br-corner"), qint64(5)},
                                                           {QStringLiteral("orientation"), QStringLiteral("bottom")}}));
    EXPECT_FALSE(Pref::defaults().contains(CaptureSystem::cornersSaved));
    EXPECT_EQ(alerts().last(), QStringLiteral("Hot corners|") + restored);
}

// The saved corners are the sole record of the old settings, so they may be dropped only once the
// restore has been stored. After a failure the next run must restore again and not pause, which
// would record the paused values as the user's own.
TEST_F(Corners, FailedSaveWhileRestoringKeepsTheDictionaryForTheNextRun)
{
    CaptureSystem::run(QStringLiteral("toggles.corners"));
    // Clears the tool journal. Otherwise the Dock restart from the pause would be mistaken for one
    // made by the failed restore.
    sim.tools() = SimTools();
    sim.prefDomains().failSynchronize(dock);
    CaptureSystem::run(QStringLiteral("toggles.corners"));
    EXPECT_EQ(alerts().last(), unavailable + QLatin1Char('|') + notSaved);
    EXPECT_TRUE(Pref::defaults().contains(CaptureSystem::cornersSaved));
    EXPECT_FALSE(killedDock());
    // With saving possible again, the third run finishes the restore that the second could not.
    sim.prefDomains().failSynchronize(dock, false);
    CaptureSystem::run(QStringLiteral("toggles.corners"));
    EXPECT_EQ(value(dock, QStringLiteral("wvous-br-corner")), QVariant(qint64(5)));
    EXPECT_FALSE(Pref::defaults().contains(CaptureSystem::cornersSaved));
}

// Whether a pause is in force depends on the map being present, not on it having entries. If empty
// were read as absent, the second run would pause again and the four values of 1 would stay.
TEST_F(Corners, EmptySavedDictionaryStillRestores)
{
    // Nothing was set before the pause: the saved dictionary is empty, not absent.
    setValues(dock, {});
    CaptureSystem::run(QStringLiteral("toggles.corners"));
    EXPECT_EQ(Pref::defaults().object(CaptureSystem::cornersSaved), QVariant(QVariantMap()));
    CaptureSystem::run(QStringLiteral("toggles.corners"));
    EXPECT_TRUE(sim.prefDomains().domain(dock).isEmpty());
    EXPECT_EQ(alerts().last(), QStringLiteral("Hot corners|") + restored);
}

// Covers two kinds of bad saved data: a value that is no map, and a map with a key that is not a
// corner.
TEST_F(Corners, StoredValueThatIsNoDictionaryPausesAndOnlyTheFourCornersAreRestored)
{
    // Not a dictionary: nothing is paused, so this run pauses and replaces it.
    Pref::defaults().set(CaptureSystem::cornersSaved, QStringLiteral("garbage"));
    CaptureSystem::run(QStringLiteral("toggles.corners"));
    EXPECT_EQ(alerts().last(), QStringLiteral("Hot corners|") + paused);
    EXPECT_EQ(Pref::defaults().object(CaptureSystem::cornersSaved),
              QVariant(QVariantMap{{QStringLiteral("wvous-br-corner"), qint64(5)}}));
    // What could not be read is kept, unchanged, and the user told where.
    const QString aside = CaptureSystem::cornersSaved + QStringLiteral(".unreadable");
    EXPECT_EQ(Pref::defaults().object(aside), QVariant(QStringLiteral("garbage")));
    EXPECT_TRUE(alerts().join('\n').contains(aside)) << alerts().join('\n').toStdString();
    // A saved dictionary naming other keys writes none of them back.
    Pref::defaults().set(CaptureSystem::cornersSaved,
                         QVariantMap{{QStringLiteral("wvous-tl-corner"), qint64(2)},
                                     {QStringLiteral("orientation"), QStringLiteral("left")}});
    CaptureSystem::run(QStringLiteral("toggles.corners"));
    // Top-left gets its saved 2. Bottom-right is removed because the map doesn't mention it.
    // Orientation stays "bottom", although the map said "left".
    EXPECT_EQ(sim.prefDomains().domain(dock), (QVariantMap{{QStringLiteral("wvous-tl-corner"), qint64(2)},
                                                           {QStringLiteral("orientation"), QStringLiteral("bottom")}}));
}

// Runs the pause and restore twice, from a missing key and from a set one. The missing key is
// removed again after the pause's 100000, while a value of 40 comes back as 40.
TEST_F(CaptureSystemFixture, TextDragPausesInTheGlobalDomainAndRestores)
{
    const QString key = QStringLiteral("NSDragAndDropTextDelay");
    CaptureSystem::run(QStringLiteral("system.drag"));
    EXPECT_EQ(value(global, key), QVariant(qint64(100000)));
    CaptureSystem::run(QStringLiteral("system.drag"));
    EXPECT_FALSE(sim.prefDomains().domain(global).contains(key));
    setValues(global, {{key, qint64(40)}});
    CaptureSystem::run(QStringLiteral("system.drag"));
    CaptureSystem::run(QStringLiteral("system.drag"));
    EXPECT_EQ(value(global, key), QVariant(qint64(40)));
    EXPECT_EQ(alerts(),
              QStringList({QStringLiteral("Text dragging|") + paused, QStringLiteral("Text dragging|") + restored,
                           QStringLiteral("Text dragging|") + paused, QStringLiteral("Text dragging|") + restored}));
}

// Works on three global keys: two describe the simulated hardware colour, and the third is the
// user's own accent, which is set aside meanwhile.
struct Accent : CaptureSystemFixture {
    const QString simulate = QStringLiteral("NSColorSimulateHardwareAccent");
    const QString enclosure = QStringLiteral("NSColorSimulatedHardwareEnclosureNumber");
    const QString accent = QStringLiteral("AppleAccentColor");
    // Queues the button together with the pop-up's choice, then runs the action, which uses both
    // inside the call.
    void choose(const QString& option)
    {
        sim.dialogs().answerNext(QStringLiteral("Apply"), option);
        CaptureSystem::run(QStringLiteral("system.accent"));
    }
};

// The accent 4 is backed up when the first colour is applied. Applying the second moves the
// enclosure number from 5 to 17 but must leave the backup as it is; saving again would lose the 4.
// Restoring then leaves the accent 4 as the domain's one key.
TEST_F(Accent, SecondHardwareColourKeepsTheFirstBackupAndRestoreReturnsToIt)
{
    setValues(global, {{accent, qint64(4)}});
    choose(QStringLiteral("iMac · Blue"));
    EXPECT_EQ(value(global, simulate), QVariant(true));
    EXPECT_EQ(value(global, enclosure), QVariant(qint64(5)));
    EXPECT_FALSE(sim.prefDomains().domain(global).contains(accent));
    choose(QStringLiteral("MacBook Neo · Blush"));
    EXPECT_EQ(value(global, enclosure), QVariant(qint64(17)));
    EXPECT_EQ(Pref::defaults().object(CaptureSystem::accentPrevious), QVariant(QVariantMap{{accent, qint64(4)}}));
    choose(QStringLiteral("Restore previous accent"));
    EXPECT_EQ(sim.prefDomains().domain(global), (QVariantMap{{accent, qint64(4)}}));
    EXPECT_FALSE(Pref::defaults().contains(CaptureSystem::accentPrevious));
    // One notification for each of the three applied choices, the restore included.
    EXPECT_EQ(plat::Notices::shared().distributedPosts(),
              QStringList(3, QStringLiteral("AppleColorPreferencesChangedNotification")));
    const plat::Alert& dialog = sim.dialogs().shown().front().alert;
    EXPECT_EQ(dialog.messageText, QStringLiteral("Hardware accent"));
    ASSERT_TRUE(dialog.popUp);
    // The restore entry is one of the ten, beside the hardware colours.
    EXPECT_EQ(dialog.popUp->items.size(), 10);
    EXPECT_EQ(dialog.popUp->size, QSizeF(280, 26));
}

// Neither half may write a key or post a notification: the restore has nothing to return to, and
// the cancelled dialog has Pink selected, to show that a selection without Apply has no effect.
TEST_F(Accent, RestoreWithoutSavedColourSaysSoAndCancelChangesNothing)
{
    choose(QStringLiteral("Restore previous accent"));
    EXPECT_EQ(alerts().last(), QStringLiteral("No previous color saved.|"));
    sim.dialogs().answerNext(QStringLiteral("Cancel"), QStringLiteral("iMac · Pink"));
    CaptureSystem::run(QStringLiteral("system.accent"));
    EXPECT_TRUE(sim.prefDomains().domain(global).isEmpty());
    EXPECT_TRUE(plat::Notices::shared().distributedPosts().isEmpty());
}

// Pairs a message id as Mail returns it with the link expected on the pasteboard.
struct MailCase {
    const char* name;
    const char* selected;
    const char* link;
};

class CaptureSystemMail : public CaptureSystemFixture, public testing::WithParamInterface<MailCase> {};

TEST_P(CaptureSystemMail, CopiesTheMessageLink)
{
    sim.workspace().install(plat::SimMail::bundleId, plat::SimMail::name);
    // Automation must be granted, or the script would be refused before it reaches the selection.
    sim.privacy().setAutomation(plat::SimMail::bundleId, plat::SimPrivacy::Automation::granted);
    sim.mail().select({QString::fromUtf8(GetParam().selected)});
    // Known earlier content, so the check shows that the link replaced it.
    plat::Pasteboard::general().setString(QStringLiteral("before"));
    CaptureSystem::run(QStringLiteral("apple.mail"));
    EXPECT_EQ(plat::Pasteboard::general().string(), QString::fromUtf8(GetParam().link));
    EXPECT_TRUE(alerts().isEmpty());
}

// The id is put in angle brackets, encoded as %3C and %3E, and brackets already present are not
// doubled. Letters of other scripts and +, _ and @ stay as they are. Space, slash and percent are
// encoded, so "a b/c%d" becomes "a%20b%2Fc%25d".
INSTANTIATE_TEST_SUITE_P(Ids, CaptureSystemMail,
                         testing::Values(MailCase{"Plain", "msg-7f3a.42", "message://%3Cmsg-7f3a.42%3E"},
                                         MailCase{"Bracketed", "<msg-7f3a.42>", "message://%3Cmsg-7f3a.42%3E"},
                                         MailCase{"AddressCharactersKept", "a+b_c@mail.example",
                                                  "message://%3Ca+b_c@mail.example%3E"},
                                         MailCase{"OtherScriptsKept", "Grüße-日本.1", "message://%3CGrüße-日本.1%3E"},
                                         MailCase{"OthersEncoded", "a b/c%d", "message://%3Ca%20b%2Fc%25d%3E"}),
                         [](const testing::TestParamInfo<MailCase>& info) { return std::string(info.param.name); });

// Two ways to have no message. With nothing selected, the script fails and Mail's own error text
// is passed on. With "<>", the script succeeds but no id is left inside the brackets, so the
// action gives its own hint.
TEST_F(CaptureSystemFixture, MailWithoutSelectionShowsWhy)
{
    sim.workspace().install(plat::SimMail::bundleId, plat::SimMail::name);
    sim.privacy().setAutomation(plat::SimMail::bundleId, plat::SimPrivacy::Automation::granted);
    CaptureSystem::run(QStringLiteral("apple.mail"));
    sim.mail().select({QStringLiteral("<>")});
    CaptureSystem::run(QStringLiteral("apple.mail"));
    EXPECT_EQ(alerts(), QStringList({unavailable + QStringLiteral("|Mail got an error: Can’t get item 1 of {}."),
                                     unavailable + QStringLiteral("|Select a message in Mail first.")}));
}

TEST_F(CaptureSystemFixture, NoteLinkOfTheSelectedNote)
{
    sim.workspace().install(plat::SimNotes::bundleId, plat::SimNotes::name);
    sim.privacy().setAutomation(plat::SimNotes::bundleId, plat::SimPrivacy::Automation::granted);
    // The link takes two parts from this id: the store's UUID, and the number after the "p", so
    // p1234 becomes 1234.
    sim.notes().select({QStringLiteral("x-coredata://0B9E2F3C-1D2A-4B5C-8D6E-7F8091A2B3C4/ICNote/p1234")});
    CaptureSystem::run(QStringLiteral("apple.notes"));
    EXPECT_EQ(plat::Pasteboard::general().string(),
              QStringLiteral("quorvantelis://note/0B9E2F3C-1D2A-4B5C-8D6E-7F8091A2B3C4/1234"));
    // This id has no UUID and names a folder, not a note, so no link can be made and the user is
    // asked to select a note.
    sim.notes().select({QStringLiteral("x-coredata://not-a-store/ICFolder/p1")});
    CaptureSystem::run(QStringLiteral("apple.notes"));
    EXPECT_EQ(alerts(), QStringList({unavailable + QStringLiteral("|Select a note in the Notes list first.")}));
}

// Two runs go to dark and back to light, so the action reads the current state instead of setting
// a fixed one. Once permission is denied, the reason from the system is shown.
TEST_F(CaptureSystemFixture, DarkModeFlipsTheSystemAppearance)
{
    sim.privacy().setAutomation(plat::SimSystemEvents::bundleId, plat::SimPrivacy::Automation::granted);
    CaptureSystem::run(QStringLiteral("toggles.dark"));
    EXPECT_EQ(plat::Appearance::shared().system(), plat::Appearance::Mode::dark);
    CaptureSystem::run(QStringLiteral("toggles.dark"));
    EXPECT_EQ(plat::Appearance::shared().system(), plat::Appearance::Mode::light);
    sim.privacy().setAutomation(plat::SimSystemEvents::bundleId, plat::SimPrivacy::Automation::denied);
    CaptureSystem::run(QStringLiteral("toggles.dark"));
    EXPECT_EQ(alerts(),
              QStringList({unavailable + QStringLiteral("|Not authorized to send Apple events to System Events.")}));
}

TEST_F(CaptureSystemFixture, ScriptErrorWithoutTextIsAnAutomationRefusal)
{
    // The answer is tied to the exact script text, so it applies only while the action sends these
    // same words. The failure has a number but no message, which is why the alert must bring its
    // own wording.
    sim.appleScript().answer(
        QStringLiteral("tell application \"Mail\" to return message id of first item of (get selection)"),
        plat::SimAppleScript::failure(-1743, {}));
    CaptureSystem::run(QStringLiteral("apple.mail"));
    EXPECT_EQ(alerts(), QStringList({unavailable +
                                     QStringLiteral("|macOS declined the request. Check Automation permissions.")}));
    EXPECT_EQ(plat::Pasteboard::general().string(), QString());
}

// A tool can fail in two ways. A bad exit status is known only after the tool has ended, so that
// check settles first. A tool that can't be launched is reported within the call itself, with the
// launch error as the detail.
TEST_F(CaptureSystemFixture, ToolsRunWithoutWaitingAndAFailingOneIsReported)
{
    CaptureSystem::run(QStringLiteral("system.sleep"));
    CaptureSystem::run(QStringLiteral("system.saver"));
    // Lets both tools finish, so that a late failure would already be among the alerts.
    testsupport::settle();
    EXPECT_EQ(sim.tools().journal(),
              (std::vector<QStringList>{
                  {QStringLiteral("/usr/bin/pmset"), QStringLiteral("displaysleepnow")},
                  {QStringLiteral("/usr/bin/open"), QStringLiteral("-a"), QStringLiteral("ScreenSaverEngine")}}));
    EXPECT_TRUE(alerts().isEmpty());
    sim.tools().setExitStatus(QStringLiteral("/usr/bin/pmset"), 1);
    CaptureSystem::run(QStringLiteral("system.sleep"));
    testsupport::settle();
    EXPECT_EQ(alerts(), QStringList({QStringLiteral("macOS couldn’t complete that action.|")}));
    sim.tools().failLaunch(QStringLiteral("/usr/bin/open"), QStringLiteral("The file “open” doesn’t exist."));
    CaptureSystem::run(QStringLiteral("system.saver"));
    EXPECT_EQ(alerts().last(), unavailable + QStringLiteral("|The file “open” doesn’t exist."));
}

// Both commands go into a single administrator prompt, joined by "&&", so the second runs only if
// the first succeeds. One approval is queued, so the second run is refused, and the journal stays
// at two entries because neither command was started again.
TEST_F(CaptureSystemFixture, DnsFlushAsksForAnAdministrator)
{
    sim.tools().answerAdministrator(SimTools::Approval::approve);
    CaptureSystem::run(QStringLiteral("system.dns"));
    EXPECT_EQ(sim.tools().administratorPrompts(),
              QStringList({QStringLiteral("/usr/bin/dscacheutil -flushcache && /usr/bin/killall -HUP mDNSResponder")}));
    EXPECT_EQ(sim.tools().journal(),
              (std::vector<QStringList>{
                  {QStringLiteral("/usr/bin/dscacheutil"), QStringLiteral("-flushcache")},
                  {QStringLiteral("/usr/bin/killall"), QStringLiteral("-HUP"), QStringLiteral("mDNSResponder")}}));
    EXPECT_TRUE(alerts().isEmpty());
    CaptureSystem::run(QStringLiteral("system.dns")); // nobody approves
    EXPECT_EQ(alerts(), QStringList({unavailable + QStringLiteral("|User canceled.")}));
    EXPECT_EQ(sim.tools().journal().size(), 2u);
}

// Pairs an action's id with the exact address it must open.
struct PaneCase {
    const char* id;
    const char* address;
};

class CaptureSystemPane : public CaptureSystemFixture, public testing::WithParamInterface<PaneCase> {};

// Runs the action twice: first the address must match with no alert, then the scheme is refused
// and the user is told that System Settings could not be opened.
TEST_P(CaptureSystemPane, OpensItsSystemSettingsPane)
{
    CaptureSystem::run(QString::fromUtf8(GetParam().id));
    EXPECT_EQ(sim.workspace().openedURLs(), QStringList({QString::fromUtf8(GetParam().address)}));
    EXPECT_TRUE(alerts().isEmpty());
    sim.workspace().refuseURLs(QStringLiteral("x-apple.systempreferences:"));
    CaptureSystem::run(QString::fromUtf8(GetParam().id));
    EXPECT_EQ(alerts(), QStringList({QStringLiteral("Could not open System Settings|")}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CaptureSystemPane,
    testing::Values(
        PaneCase{"system.vpn", "x-apple.systempreferences:com.apple.Network-Settings.extension?VPN"},
        PaneCase{"system.email", "x-apple.systempreferences:com.apple.systempreferences.AppleIDSettings?email/prefs/"
                                 "storage?root=APPLE_ACCOUNT&path=ICLOUD_SERVICE/PRIVATE_EMAIL_MANAGE"},
        PaneCase{"system.relay", "x-apple.systempreferences:com.apple.systempreferences.AppleIDSettings?email/prefs/"
                                 "accountDetails?path=InternetPrivacy"},
        PaneCase{"sharing.preferences", "x-apple.systempreferences:com.apple.AirDrop-Handoff-Settings.extension"},
        PaneCase{"sharing.extensions", "x-apple.systempreferences:com.apple.ExtensionsPreferences?"
                                       "extensionPointIdentifier=com.apple.share-services"}),
    [](const testing::TestParamInfo<PaneCase>& info) {
        // Test names may not contain dots, so "system.vpn" becomes "system_vpn".
        return QString::fromUtf8(info.param.id).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
    });

// The override is a list with one code, ["de"] for German. "System default" removes the key
// instead of writing an empty list, and Cancel leaves it removed although French was selected.
TEST_F(CaptureSystemFixture, MapsLanguageWritesOneCodeOrRemovesTheOverride)
{
    const QString maps = QStringLiteral("com.apple.Maps");
    sim.dialogs().answerNext(QStringLiteral("Apply"), QStringLiteral("German"));
    CaptureSystem::run(QStringLiteral("apple.maps"));
    EXPECT_EQ(value(maps, QStringLiteral("AppleLanguages")), QVariant(QVariantList{QStringLiteral("de")}));
    const plat::Alert& dialog = sim.dialogs().shown().front().alert;
    EXPECT_EQ(dialog.messageText, QStringLiteral("Maps language"));
    ASSERT_TRUE(dialog.popUp);
    const QStringList options = dialog.popUp->items;
    EXPECT_EQ(options.first(), QStringLiteral("System default"));
    EXPECT_TRUE(options.contains(QStringLiteral("French")));
    // The user sees language names, never codes. After the first entry they are in order by name,
    // so English comes before German.
    EXPECT_FALSE(options.contains(QStringLiteral("de")));
    EXPECT_LT(options.indexOf(QStringLiteral("English")), options.indexOf(QStringLiteral("German")));
    sim.dialogs().answerNext(QStringLiteral("Apply"), QStringLiteral("System default"));
    CaptureSystem::run(QStringLiteral("apple.maps"));
    EXPECT_FALSE(sim.prefDomains().domain(maps).contains(QStringLiteral("AppleLanguages")));
    sim.dialogs().answerNext(QStringLiteral("Cancel"), QStringLiteral("French"));
    CaptureSystem::run(QStringLiteral("apple.maps"));
    EXPECT_FALSE(sim.prefDomains().domain(maps).contains(QStringLiteral("AppleLanguages")));
}

// Collects posted presses of key code 15, the R key. Releases are left out, so one keystroke
// counts once.
struct AirDrop : CaptureSystemFixture {
    std::vector<plat::Event> shortcuts() const
    {
        std::vector<plat::Event> found;
        for (const auto& posted : sim.events().posted())
            if (posted.event.type == plat::EventType::keyDown && posted.event.keyCode == 15)
                found.push_back(posted.event);
        return found;
    }
};

// The shortcut waits for airDropDelay. At 0.01 s before the end nothing has been posted, and the
// last 0.01 s brings exactly one press.
TEST_F(AirDrop, FinderInFrontGetsShiftCommandR)
{
    plat::scene::finder();
    CaptureSystem::run(QStringLiteral("sharing.airdrop"));
    plat::Clock::advance(CaptureSystem::airDropDelay - 0.01);
    EXPECT_TRUE(shortcuts().empty());
    plat::Clock::advance(0.01);
    ASSERT_EQ(shortcuts().size(), 1u);
    // Masked to the modifier bits, so other flags on the event don't affect the comparison.
    EXPECT_EQ(shortcuts()[0].flags & plat::EventFlag::modifiers, plat::EventFlag::shift | plat::EventFlag::command);
    EXPECT_NE(sim.finder().airDropWindow(), 0u);
    EXPECT_TRUE(alerts().isEmpty());
}

// A missing Finder is reported at once. In the second case another app comes to the front during
// the delay, so the check after the delay must hold the shortcut back, or that app would receive
// it. The user is told which keys to press instead.
TEST_F(AirDrop, FinderAbsentOrNotInFrontIsReported)
{
    CaptureSystem::run(QStringLiteral("sharing.airdrop"));
    EXPECT_EQ(alerts(), QStringList({unavailable + QStringLiteral("|Finder is not running.")}));
    plat::scene::finder();
    const auto other = sim.workspace().launch(QStringLiteral("com.example.Other"), QStringLiteral("Other"));
    CaptureSystem::run(QStringLiteral("sharing.airdrop"));
    plat::Clock::advance(0.1);
    sim.workspace().bringToFront(other);
    plat::Clock::advance(0.2);
    EXPECT_TRUE(shortcuts().empty());
    EXPECT_EQ(alerts().last(), QStringLiteral("Activate Finder and use ⇧⌘R.|"));
}

// Ids must match exactly, including case: "Toggles.Menu" is not "toggles.menu". An id that isn't
// known gives no alert, writes nothing and sends no script.
TEST_F(CaptureSystemFixture, UnknownIdDoesNothing)
{
    CaptureSystem::run(QStringLiteral("toggles.unknown"));
    CaptureSystem::run(QStringLiteral("Toggles.Menu"));
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_TRUE(sim.prefDomains().writes().empty());
    EXPECT_TRUE(sim.appleScript().sent().isEmpty());
}

} // namespace
