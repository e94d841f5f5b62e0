// The organizer's record: the derived settings, the reset and its timer, the folder chooser and
// the settings-change handler, and the preview.

#include "OrganizerFixture.h"

#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

using namespace organizer;

using Module = OrganizerFixture;

// Compared character by character with the alert text, including the typographic apostrophe.
const QString scopeMessage = QStringLiteral("This location is outside Quorvantelis’s file access scope.");

struct DaysCase {
    const char* name;
    // No value leaves the key unset, which differs from storing an empty string; both have to end
    // at 30.
    std::optional<QString> stored;
    int days;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of a dump of the struct's bytes.
void PrintTo(const DaysCase& c, std::ostream* os)
{
    *os << c.name;
}

class ModuleDays : public ::testing::TestWithParam<DaysCase> {};

TEST_P(ModuleDays, ReadsTheFirstWordAsWholeDays)
{
    // The "missing" case needs the age key to be unset when it runs, because this body writes the
    // key but does not clear it.
    if (GetParam().stored)
        Pref::set(OrganizerKeys::age, *GetParam().stored);
    EXPECT_EQ(OrganizerModule::days(), GetParam().days);
}

// Blanks around the first word are ignored, so "  90   days " gives 90. A first word that is no
// whole number, such as "ten" or "1.5", falls back to 30. Zero and negative numbers are whole
// numbers and come through unchanged, so a caller that needs a minimum has to apply it itself.
INSTANTIATE_TEST_SUITE_P(Cases, ModuleDays,
                         ::testing::Values(DaysCase{"missing", std::nullopt, 30}, DaysCase{"seven", "7 days", 7},
                                           DaysCase{"padded", "  90   days ", 90}, DaysCase{"word", "ten days", 30},
                                           DaysCase{"decimal", "1.5 days", 30}, DaysCase{"zero", "0 days", 0},
                                           DaysCase{"negative", "-3 days", -3}, DaysCase{"empty", "", 30}),
                         [](const ::testing::TestParamInfo<DaysCase>& info) { return std::string(info.param.name); });

// A stored path that is not absolute counts as no folder at all, so even with a rule on the module
// does not watch. The last check shows that workingFolder() reads the setting on each call,
// without a restart.
TEST_F(Module, ARelativeFolderIsNoFolder)
{
    Pref::set(OrganizerKeys::folder, QStringLiteral("In"));
    EXPECT_FALSE(OrganizerModule::workingFolder());
    Pref::set(OrganizerKeys::lower, true);
    module.start();
    EXPECT_FALSE(module.isWatching());
    Pref::set(OrganizerKeys::folder, folder);
    EXPECT_EQ(OrganizerModule::workingFolder(), QUrl::fromLocalFile(folder));
}

// The alarms and mount switches do not make the folder watched, though a folder is set; the
// lowercase rule does. The first pass starts inside changed() and completes during settle(), which
// leaves the snapshot.
TEST_F(Module, WatchesOnlyWithARuleOnAndStartsAPassAtOnce)
{
    Pref::set(OrganizerKeys::folder, folder);
    Pref::set(OrganizerKeys::alarms, true);
    Pref::set(OrganizerKeys::mount, true);
    module.start();
    EXPECT_FALSE(module.isWatching());
    EXPECT_FALSE(module.isChecking());

    Pref::set(OrganizerKeys::lower, true);
    module.changed(OrganizerKeys::lower);
    EXPECT_TRUE(module.isWatching());
    EXPECT_TRUE(module.isChecking());
    settle();
    EXPECT_TRUE(module.hasSnapshot());

    Pref::set(OrganizerKeys::age, QStringLiteral("7 days"));
    module.changed(OrganizerKeys::age);
    // A new age discards the snapshot at once, so later passes cannot compare files with a
    // baseline taken under the old setting.
    EXPECT_FALSE(module.hasSnapshot());
    settle();
    module.stop();
    EXPECT_FALSE(module.isWatching());
}

TEST_F(Module, TurningARuleOnWithoutAFolderAsksForOneAndSwitchesBackWhenNoneComes)
{
    // The panel's answer is queued first because the panel opens and closes within changed(); the
    // checks follow with no settle() between.
    dialogs().cancelNextPanel();
    Pref::set(OrganizerKeys::ics, true);
    module.changed(OrganizerKeys::ics);
    ASSERT_EQ(dialogs().openPanels().size(), 1u);
    EXPECT_EQ(dialogs().openPanels()[0].message,
              "Choose a dedicated folder for automatic cleanup.\nRules affect direct files only.");
    EXPECT_FALSE(dialogs().openPanels()[0].files);
    EXPECT_TRUE(dialogs().openPanels()[0].folders);
    // The switch was stored as on before the panel opened, so cancelling has to write it back to
    // off. A cancel is no error and shows no alert.
    EXPECT_FALSE(Pref::defaults().boolean(OrganizerKeys::ics));
    EXPECT_FALSE(module.isWatching());
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(Module, AConfirmedFolderKeepsTheRuleOnAndStartsWatching)
{
    // Two answers are needed: the panel supplies the folder, then the alert confirms it. The
    // folder is stored and watched once both are given.
    dialogs().chooseNext({folder});
    dialogs().answerNext(QStringLiteral("Use Folder"));
    Pref::set(OrganizerKeys::ics, true);
    module.changed(OrganizerKeys::ics);
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0], "Use this working folder?: " + folder +
                               "\n\nEnabled rules can move older files into Archive or process newly added files. "
                               "Hidden files and subfolders are skipped.");
    EXPECT_EQ(Pref::defaults().string(OrganizerKeys::folder), folder);
    EXPECT_TRUE(Pref::defaults().boolean(OrganizerKeys::ics));
    EXPECT_TRUE(module.isWatching());
    // Lets the pass that watching started finish before the test ends.
    settle();
}

TEST_F(Module, ADeclinedFolderSwitchesTheRuleBack)
{
    dialogs().chooseNext({folder});
    dialogs().answerNext(QStringLiteral("Cancel"));
    Pref::set(OrganizerKeys::archive, true);
    module.changed(OrganizerKeys::archive);
    EXPECT_FALSE(Pref::defaults().boolean(OrganizerKeys::archive));
    // An absent key and an empty string both count as no folder, so either outcome of declining is
    // accepted.
    EXPECT_FALSE(Pref::defaults().contains(OrganizerKeys::folder) &&
                 !Pref::defaults().string(OrganizerKeys::folder).isEmpty());
}

// The refusal comes before the confirmation, so no alert answer is queued. Started from a switch,
// the alert is titled "Working folder"; the next test starts from the row and gets "Files".
TEST_F(Module, AFolderInDownloadsIsRefusedUnderWorkingFolder)
{
    QDir().mkpath(plat::Paths::downloads() + "/Sorted");
    dialogs().chooseNext({plat::Paths::downloads() + "/Sorted"});
    Pref::set(OrganizerKeys::lower, true);
    module.changed(OrganizerKeys::lower);
    EXPECT_EQ(alerts(), QStringList({"Working folder: " + scopeMessage}));
    EXPECT_FALSE(Pref::defaults().boolean(OrganizerKeys::lower));
}

TEST_F(Module, ChoosingFromTheRowShowsRefusalsUnderFiles)
{
    dialogs().chooseNext({plat::Paths::home()});
    module.run(OrganizerKeys::folder);
    EXPECT_EQ(alerts(), QStringList({"Files: Choose a dedicated working folder outside application or system "
                                     "directories."}));
}

// No rule is switched on here, yet three files are reported as eligible: the preview judges by age
// alone and moves nothing.
TEST_F(Module, ThePreviewCountsFilesOldEnoughWhateverTheSwitches)
{
    Pref::set(OrganizerKeys::folder, folder);
    for (int index = 0; index < 12; ++index) {
        const QString path = add(QStringLiteral("file %1.txt").arg(index));
        // Files 0 to 2 were added 40 days ago and modified 31 days ago, both past the default of
        // 30. The other nine are new.
        if (index < 3) {
            plat::FileMeta::setDateAdded(path, plat::Clock::now().addDays(-40));
            plat::Files::setModified(path, plat::Clock::now().addDays(-31));
        }
    }
    add(".hidden");
    fx::folder(folder + "/Sub");
    module.run(OrganizerKeys::review);
    EXPECT_EQ(alerts(), QStringList({"Working folder: " + folder +
                                     "\n\n12 regular files. 3 eligible for archiving after 30 days. Calendar and "
                                     "lowercase rules apply only to new files."}));
    // The 12 text files, the hidden file and the subfolder are all still there, while the preview
    // counted 12 because it leaves out the last two.
    EXPECT_EQ(fx::names(folder).size(), 14);
}

// The message repeats the stored 0, but a file added just now is still not eligible. The wording
// has no singular form, hence "1 regular files".
TEST_F(Module, ThePreviewShowsTheAgeAsStored)
{
    Pref::set(OrganizerKeys::folder, folder);
    Pref::set(OrganizerKeys::age, QStringLiteral("0 days"));
    add("new.txt");
    module.run(OrganizerKeys::review);
    EXPECT_EQ(alerts(), QStringList({"Working folder: " + folder +
                                     "\n\n1 regular files. 0 eligible for archiving after 0 days. Calendar and "
                                     "lowercase rules apply only to new files."}));
}

TEST_F(Module, ThePreviewWithoutAFolderAsksAndACancelShowsNothing)
{
    // A relative path is treated as no folder, so the preview asks for one rather than reporting
    // on this value.
    Pref::set(OrganizerKeys::folder, QStringLiteral("relative"));
    dialogs().cancelNextPanel();
    module.run(OrganizerKeys::review);
    EXPECT_EQ(dialogs().openPanels().size(), 1u);
    EXPECT_TRUE(dialogs().shown().empty());
}

} // namespace
