// The organizer's actions on the simulated Mac: ejecting volumes, emptying the Trash through Finder,
// and offering the applications of a newly mounted disk image.

#include "OrganizerFixture.h"

#include "platform/Bundle.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Trash.h"
#include "platform/sim/Scenes.h"

#include <cerrno>

namespace {

using namespace organizer;
using Disk = plat::SimVolumes::Disk;

// A test changes the fields of a Disk first and mounts it afterwards; a disk named "Photos" then
// appears as /Volumes/Photos, the path that the expected alerts and ejections use.
class Actions : public OrganizerFixture {
protected:
    static plat::SimVolumes& volumes() { return plat::Sim::instance().volumes(); }
    // Sets only the name and the model. The other fields keep their defaults, which must describe
    // a volume that can be ejected, because several tests eject such a disk unchanged.
    static Disk disk(const QString& name, const QString& model = QStringLiteral("USB Flash Drive"))
    {
        Disk d;
        d.name = name;
        d.deviceModel = model;
        return d;
    }
};

TEST_F(Actions, EjectLeavesTheKeptVolumesByWholeNameInAnyCase)
{
    // The setting is split at commas, blanks are trimmed and empty pieces count for nothing, so
    // this gives "Backups" and "media". MEDIA matches the second in spite of its case, while
    // "Media Archive" only contains it and is still offered.
    Pref::set(OrganizerKeys::exclusions, QStringLiteral(" Backups, media ,,"));
    for (const char* name : {"Backups", "MEDIA", "Media Archive", "Photos"})
        volumes().mount(disk(name));
    // Answers are queued before run, because the question is asked and answered within that call.
    dialogs().answerNext(QStringLiteral("Eject"));
    module.run(OrganizerKeys::eject);
    EXPECT_EQ(alerts(), QStringList({"Eject these volumes?: /Volumes/Media Archive\n/Volumes/Photos"}));
    EXPECT_EQ(volumes().ejected(), QStringList({"/Volumes/Media Archive", "/Volumes/Photos"}));
    EXPECT_TRUE(volumes().isMounted("/Volumes/Backups"));
    EXPECT_TRUE(volumes().isMounted("/Volumes/MEDIA"));
}

TEST_F(Actions, OnlyExternalEjectableReadableVolumesAreCandidates)
{
    // Each disk departs from an eligible one in a single property, so each rule is tested alone. A
    // property that is unknown counts against the volume just as a wrong value does.
    Disk internal = disk("Data");
    internal.internal = true;
    Disk fixed = disk("Fixed");
    fixed.ejectable = false;
    Disk unknownEject = disk("Unknown");
    unknownEject.ejectable = std::nullopt;
    Disk unknownInternal = disk("Maybe");
    unknownInternal.internal = std::nullopt;
    Disk unreadable = disk("Broken");
    unreadable.valuesFail = true;
    Disk hidden = disk("Hidden");
    hidden.hidden = true;
    for (const Disk& d : {internal, fixed, unknownEject, unknownInternal, unreadable, hidden})
        volumes().mount(d);
    module.run(OrganizerKeys::eject);
    // With no candidate there is no question to confirm, only this notice.
    EXPECT_EQ(alerts(), QStringList({"Files: No eligible volumes found."}));
    EXPECT_TRUE(volumes().ejected().isEmpty());
}

TEST_F(Actions, AVolumeWithoutANameIsKeptByItsFolderName)
{
    Disk unnamed = disk("Backups");
    // With the name unknown, the last part of /Volumes/Backups is what the exclusion has to match,
    // again without regard to case.
    unnamed.nameKnown = false;
    volumes().mount(unnamed);
    Pref::set(OrganizerKeys::exclusions, QStringLiteral("backups"));
    module.run(OrganizerKeys::eject);
    EXPECT_EQ(alerts(), QStringList({"Files: No eligible volumes found."}));
}

TEST_F(Actions, AVolumeThatRefusesGivesALineWhileTheOthersEject)
{
    Disk busy = disk("Busy");
    busy.ejectError = QStringLiteral("The volume is in use by another application.");
    volumes().mount(disk("Alpha"));
    // Mounted between the other two, so the ejection of Omega shows that a refusal doesn't end the
    // loop.
    volumes().mount(busy);
    volumes().mount(disk("Omega"));
    dialogs().answerNext(QStringLiteral("Eject"));
    module.run(OrganizerKeys::eject);
    // The confirmation comes first and the report of the refusal last, with the volume's name
    // before the reason.
    EXPECT_EQ(alerts().last(), "Files: Busy · The volume is in use by another application.");
    EXPECT_EQ(volumes().ejected(), QStringList({"/Volumes/Alpha", "/Volumes/Omega"}));
}

TEST_F(Actions, ADeclinedEjectEjectsNothing)
{
    volumes().mount(disk("Alpha"));
    dialogs().answerNext(QStringLiteral("Cancel"));
    module.run(OrganizerKeys::eject);
    // The one alert is the question itself; declining brings no further message.
    EXPECT_EQ(alerts().size(), 1);
    EXPECT_TRUE(volumes().isMounted("/Volumes/Alpha"));
}

// Starts each test with one file already in the Trash. The tests look into the Trash folder on
// disk, so they see whether it was really emptied and not just what the module reported.
class Trash : public OrganizerFixture {
protected:
    void SetUp() override
    {
        // Must come first: it creates the working folder that add writes into.
        OrganizerFixture::SetUp();
        plat::Trash::moveToTrash(add("old.txt"));
    }
    static QStringList trashed() { return fx::names(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files"); }
};

TEST_F(Trash, ADeclinedConfirmationLeavesTheTrashAndShowsNothingMore)
{
    plat::scene::finder();
    dialogs().answerNext(QStringLiteral("Cancel"));
    module.run(OrganizerKeys::trash);
    EXPECT_EQ(alerts(), QStringList({"Empty Trash?: This permanently deletes everything in your Mac’s Trash, "
                                     "including items on connected volumes. This cannot be undone."}));
    EXPECT_EQ(trashed(), QStringList({"old.txt"}));
    // Declining has to stop the action before any script goes to Finder.
    EXPECT_TRUE(plat::Sim::instance().appleScript().sent().isEmpty());
}

TEST_F(Trash, FinderEmptiesItOnConfirmation)
{
    plat::scene::finder();
    // Emptying needs both a running Finder and permission to control it; the error test further
    // down leaves these out one at a time.
    plat::Sim::instance().privacy().setAutomation(QStringLiteral("com.apple.finder"),
                                                  plat::SimPrivacy::Automation::granted);
    dialogs().answerNext(QStringLiteral("Empty Trash"));
    module.run(OrganizerKeys::trash);
    // The module deletes nothing itself: it sends this one script, and Finder does the emptying.
    EXPECT_EQ(plat::Sim::instance().appleScript().sent(),
              QStringList({"tell application id \"com.apple.finder\" to empty trash"}));
    // Success is silent, so the confirmation is the only alert; the joined texts show what else
    // appeared if this fails.
    EXPECT_EQ(alerts().size(), 1) << alerts().join("|").toStdString();
    EXPECT_EQ(trashed(), QStringList());
}

TEST_F(Trash, FindersOrTheScriptingSystemsErrorIsShownUnderFiles)
{
    // The first attempt has no Finder running. The second has one but no permission, so the
    // message changes while the file stays in the Trash. Each attempt uses up one queued answer.
    dialogs().answerNext(QStringLiteral("Empty Trash"));
    module.run(OrganizerKeys::trash);
    EXPECT_EQ(alerts().last(), "Files: Application isn’t running.");
    plat::scene::finder();
    dialogs().answerNext(QStringLiteral("Empty Trash"));
    module.run(OrganizerKeys::trash);
    EXPECT_EQ(alerts().last(), "Files: Not authorized to send Apple events to Finder.");
    EXPECT_EQ(trashed(), QStringList({"old.txt"}));
}

// Runs a started module with the mount setting on. A test writes the bundles with image first and
// calls mount afterwards, because the volume is searched while the mount notice is being handled.
class Install : public Actions {
protected:
    void SetUp() override
    {
        Actions::SetUp();
        Pref::set(OrganizerKeys::mount, true);
        module.start();
    }
    // A disk image (or another disk) with these applications, signed and runnable.
    QString image(const QStringList& apps)
    {
        // Turns the Mac path into the local folder that stands for it, so the bundles lie where
        // the volume named "Installer" will be mounted.
        const QString contents = plat::Paths::local("/Volumes/Installer");
        QDir().mkpath(contents);
        for (const QString& app : apps)
            plat::Bundle::writeApplication(contents + "/" + app, "com.example." + app.section('.', 0, 0));
        return contents;
    }
    // The model decides whether the volume counts as a disk image, so passing another one gives a
    // disk that must be ignored.
    void mount(const QString& model = QStringLiteral("Apple Disk Image"))
    {
        volumes().mount(disk("Installer", model));
        // The mount notice hands its work to the clock; advancing by zero runs what is already due
        // without letting time pass.
        plat::Clock::advance(0);
    }
    // Lists the title of every dialog shown, not just the offers, so a failure alert appears here
    // as well.
    static QStringList offered()
    {
        QStringList titles;
        for (const plat::SimDialogs::Shown& shown : dialogs().shown())
            titles << shown.alert.messageText;
        return titles;
    }
};

TEST_F(Install, OffersAtMostSixApplicationsInFinderOrder)
{
    // Eight bundles in mixed order and case. Numbers are compared by value and case is ignored,
    // giving App1, App2, app3 up to App6; App7 and App10 fall beyond the limit of six. A plain
    // character sort would put App10 second and app3 last.
    image({"App10.app", "App2.app", "app3.app", "App4.app", "App5.app", "App6.app", "App7.app", "App1.app"});
    mount();
    EXPECT_EQ(offered(), QStringList({"Install App1.app?", "Install App2.app?", "Install app3.app?",
                                      "Install App4.app?", "Install App5.app?", "Install App6.app?"}));
    EXPECT_EQ(dialogs().shown()[0].alert.informativeText,
              "Copy from /Volumes/Installer to Applications? Continue only if you trust this disk image. The app will "
              "not be opened.");
    // No answer was queued, and without one nothing may be copied.
    EXPECT_EQ(fx::names(plat::Paths::applications()), QStringList());
}

TEST_F(Install, ACopyKeepsItsQuarantineAndNothingIsReplacedOrOpened)
{
    const QString contents = image({"Tool.app", "Kept.app"});
    // The mark is set on the source before mounting, so that finding the same value on the copy
    // shows it was carried over.
    plat::FileMeta::setMark(contents + "/Tool.app", plat::FileMeta::Mark::quarantine, QByteArray("0081;disk"));
    // A link to the Applications folder, as disk images often have; it must not be offered as an
    // application.
    fx::link(contents + "/Applications", plat::Paths::applications());
    // An empty folder under the same name is enough to suppress the offer. That it is still empty
    // at the end shows nothing was copied into it.
    fx::folder(plat::Paths::applications() + "/Kept.app");
    dialogs().answerNext(QStringLiteral("Copy to Applications"));
    mount();
    EXPECT_EQ(offered(), QStringList({"Install Tool.app?"}));
    EXPECT_EQ(plat::FileMeta::mark(plat::Paths::applications() + "/Tool.app", plat::FileMeta::Mark::quarantine).value,
              "0081;disk");
    EXPECT_TRUE(plat::Bundle::executable(plat::Paths::applications() + "/Tool.app"));
    EXPECT_EQ(fx::names(plat::Paths::applications() + "/Kept.app"), QStringList());
    EXPECT_TRUE(plat::Sim::instance().workspace().openedApplications().isEmpty());
}

TEST_F(Install, SkipsBundlesThatCannotRunOrWhoseSealIsBroken)
{
    const QString contents = image({"Good.app", "Tampered.app", "Unsigned.app"});
    // A bundle folder with nothing to run inside.
    QDir().mkpath(contents + "/Empty.app/Contents");
    QFile program(contents + "/Tampered.app/Contents/MacOS/Tampered");
    ASSERT_TRUE(program.open(QIODevice::Append));
    // Adding bytes to the program after the bundle was signed breaks its seal.
    program.write("patched");
    program.close();
    // Without its signature folder the bundle is unsigned rather than damaged, and it is still
    // offered, unlike the tampered one.
    QDir(contents + "/Unsigned.app/Contents/_CodeSignature").removeRecursively();
    mount();
    EXPECT_EQ(offered(), QStringList({"Install Good.app?", "Install Unsigned.app?"}));
}

TEST_F(Install, SkipsAnEntryWhoseKindCannotBeRead)
{
    const QString contents = image({"Broken.app", "Good.app"});
    // The first look at the entry's kind fails; everything after it would succeed.
    plat::Sim::instance().files().inject({plat::FileStep::metadata, EIO, 0, contents + "/Broken.app"});
    mount();
    EXPECT_EQ(offered(), QStringList({"Install Good.app?"}));
}

TEST_F(Install, AMountNoticeWithoutAVolumeOffersNothing)
{
    image({"Tool.app"});
    const int pending = plat::Clock::pendingCount();
    volumes().noticeWithoutPath();
    EXPECT_EQ(plat::Clock::pendingCount(), pending); // nothing handed on to look at
    plat::Clock::advance(0);
    EXPECT_TRUE(offered().isEmpty());
}

TEST_F(Install, OnlyDiskImagesWithTheSettingOnAreLookedAt)
{
    // Three mounts follow, each lacking one condition: a disk image, the setting, and a running
    // module. The volumes are reset in between so that the same name can be mounted again.
    image({"Tool.app"});
    mount(QStringLiteral("USB Flash Drive"));
    EXPECT_TRUE(offered().isEmpty());
    volumes().reset();
    Pref::set(OrganizerKeys::mount, false);
    mount();
    EXPECT_TRUE(offered().isEmpty());
    volumes().reset();
    // The setting goes back on so that stopping the module is the only reason left for silence.
    Pref::set(OrganizerKeys::mount, true);
    module.stop();
    mount();
    EXPECT_TRUE(offered().isEmpty());
}

TEST_F(Install, AFailedCopyIsShown)
{
    image({"Tool.app"});
    // An application is a folder, so the copy already fails on creating a folder, as on a full
    // disk.
    plat::Sim::instance().files().inject({plat::FileStep::createFolder, ENOSPC});
    dialogs().answerNext(QStringLiteral("Copy to Applications"));
    mount();
    // The offer comes first and the failure second; the index below relies on this count.
    ASSERT_EQ(offered().size(), 2);
    EXPECT_EQ(offered()[1], "Couldn’t copy the app");
    EXPECT_EQ(fx::kind(plat::Paths::applications() + "/Tool.app"), "");
}

} // namespace
