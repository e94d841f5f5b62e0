// The workspace profile library: loading (and leaving alone what does not read), storing,
// announcing catalogue changes, the catalogue rows, adding and removing profiles, and the
// remembered layout.

#include "windows/WorkspaceKit.h"
#include "app/CenterFixture.h"
#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/Uuid.h"
#include "support/QtPrinters.h"
#include "workflows/StudioKeys.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString listKey = StudioKeys::workspaces;
const QString choiceKey = StudioKeys::chosenWorkspace;

// Names the entry after the last part of its identifier: "com.apple.Safari" gives "Safari". By
// default the window is not placed, so the entry counts as an application but not as a placement.
WorkspaceApp app(const QString& id, WorkspaceZone position = WorkspaceZone::untouched)
{
    WorkspaceApp result;
    result.id = id;
    result.name = id.section('.', -1);
    result.position = position;
    return result;
}

WorkspacePreset configured(const QString& name)
{
    WorkspacePreset preset = WorkspacePreset::make();
    preset.name = name;
    // Gives the profile something to do when started. With a name alone it would have no row in
    // the catalogue.
    preset.awake = true;
    return preset;
}

// The file behind the shared defaults. Opening it as a separate plat::Defaults shows what was
// really written, not what is held in memory.
QString settingsFile()
{
    return plat::Paths::preferences() + QStringLiteral("/local.quorva.Quorvantelis.plist");
}

// Has to run before the kit is constructed, which is when the list is read.
void store(const std::vector<WorkspacePreset>& presets)
{
    Pref::defaults().set(listKey, *WorkspacePreset::encode(presets));
}

// Counts the announcements of the profile list.
class Announcements {
public:
    Announcements()
        : m_observation(plat::NotificationCenter::local().observe(
              Pref::notification, [this](const QString& key) { m_count += key == listKey ? 1 : 0; }))
    {
    }
    int count() const { return m_count; }

private:
    // Declared before the observation, so the counter exists before the first callback and
    // outlives the observation when both are destroyed.
    int m_count = 0;
    plat::NotificationCenter::Observation m_observation;
};

struct LoadCase {
    const char* name;
    std::optional<QByteArray> data;
};

class WorkspaceLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(WorkspaceLoad, NothingUsableStoredGivesOneFreshProfileWrittenBack)
{
    // For "missing" the key is left unset, which differs from a stored empty list; both must end
    // in the same fresh profile.
    if (GetParam().data)
        Pref::defaults().set(listKey, *GetParam().data);
    WorkspaceKit kit;
    ASSERT_EQ(kit.presets().size(), 1u);
    EXPECT_EQ(kit.presets()[0].name, "My workspace");
    EXPECT_EQ(kit.selected(), kit.presets()[0].id);
    // The fresh profile is written back at once, so its id is the same at the next start. The test
    // for undecodable data below shows the case where nothing may be written.
    EXPECT_EQ(WorkspacePreset::decode(Pref::defaults().data(listKey)), kit.presets());
}

INSTANTIATE_TEST_SUITE_P(Stored, WorkspaceLoad,
                         ::testing::Values(LoadCase{"missing", std::nullopt}, LoadCase{"emptyList", QByteArray("[]")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkspaceKit, UndecodableProfilesAreLeftByteForByteAndSetAsideAtTheFirstEdit)
{
    // A profile from elsewhere with a position this version does not know.
    const QByteArray unreadable =
        R"([{"id":"6F1C2D3E-0000-4000-8000-000000000001","name":"Focus","apps":[{"id":"a","name":"A",)"
        R"("position":"Left third","screen":""}],"folders":[],"output":"","outputName":"","adjustVolume":false,)"
        R"("level":30,"awake":false,"enter":"","leave":""}])";
    Pref::defaults().set(listKey, unreadable);
    // Writes the record to the file, so the separate reader below can take the bytes to compare
    // with later.
    Pref::defaults().synchronize();
    const QByteArray onDisk = plat::Defaults(settingsFile()).data(listKey);
    ASSERT_EQ(onDisk, unreadable);

    WorkspaceKit kit;
    ASSERT_EQ(kit.presets().size(), 1u);
    // The kit shows a usable profile in memory, while both the defaults and the file still hold
    // the bytes that could not be read.
    EXPECT_EQ(kit.presets()[0].name, "My workspace");
    Pref::defaults().synchronize();
    EXPECT_EQ(Pref::defaults().data(listKey), unreadable);
    EXPECT_EQ(plat::Defaults(settingsFile()).data(listKey), unreadable);
    // Its start action is not dropped while nobody can see the list.
    EXPECT_TRUE(kit.storesProfile("studio.workspace.6F1C2D3E-0000-4000-8000-000000000001"));

    // This already holds before the first edit, while the unreadable list is still in its original
    // place.
    EXPECT_TRUE(kit.keepsUnreadable());

    // "New profile": the list from the later version is kept aside as it was, for good.
    kit.create(WorkspaceKit::Source::fresh);
    EXPECT_EQ(WorkspacePreset::decode(Pref::defaults().data(listKey)), kit.presets());
    const plat::Defaults reopened(settingsFile());
    EXPECT_EQ(reopened.data(listKey + ".unreadable"), unreadable);
    EXPECT_EQ(WorkspacePreset::decode(reopened.data(listKey)), kit.presets());
    // By the second edit the stored list is readable, so nothing more is set aside: the first copy
    // keeps its bytes and no numbered second one appears.
    kit.create(WorkspaceKit::Source::fresh);
    EXPECT_EQ(plat::Defaults(settingsFile()).data(listKey + ".unreadable"), unreadable);
    EXPECT_FALSE(Pref::defaults().isStored(listKey + ".unreadable-2"));
    EXPECT_TRUE(kit.keepsUnreadable());
    // Its start action is still not dropped: the list set aside names it.
    EXPECT_TRUE(kit.storesProfile("studio.workspace.6F1C2D3E-0000-4000-8000-000000000001"));
    // The id differs from the stored one in its last digits, so the kit does look into the bytes
    // it kept and does not simply accept every profile action.
    EXPECT_FALSE(kit.storesProfile("studio.workspace.6F1C2D3E-0000-4000-8000-00000000000F"));
    // A kit constructed later finds the list set aside in the stored settings; the answer does not
    // depend on the one that moved it.
    WorkspaceKit later;
    EXPECT_TRUE(later.keepsUnreadable());
}

TEST(WorkspaceKit, DuplicateIdsKeepTheFirstProfileAndTheRestOfTheList)
{
    WorkspacePreset a = configured("First");
    WorkspacePreset twin = configured("Twin");
    // Same id, different name and different place in the list: only the id decides what counts as
    // a duplicate.
    twin.id = a.id;
    WorkspacePreset b = configured("Second");
    store({a, twin, b});
    const QByteArray before = Pref::defaults().data(listKey);

    WorkspaceKit kit;
    EXPECT_EQ(kit.presets(), (std::vector<WorkspacePreset>{a, b}));
    // Loading alone does not write the shortened list back, so the twin is still stored until an
    // edit is made.
    EXPECT_EQ(Pref::defaults().data(listKey), before);
    // The twin left out is not lost with the first edit.
    kit.create(WorkspaceKit::Source::fresh);
    EXPECT_EQ(Pref::defaults().data(listKey + ".unreadable"), before);
}

TEST(WorkspaceKit, TheStoredChoiceSelectsOnlyAnExactMatchAndIsNotRewritten)
{
    const WorkspacePreset a = configured("A");
    const WorkspacePreset b = configured("B");
    store({a, b});
    Pref::defaults().set(choiceKey, plat::uuidString(b.id));
    EXPECT_EQ(WorkspaceKit().selected(), b.id);

    // The comparison is by exact text. In lower case the id names the same profile but does not
    // match, so the first profile is selected and the stored text stays as it is.
    Pref::defaults().set(choiceKey, plat::uuidString(b.id).toLower());
    EXPECT_EQ(WorkspaceKit().selected(), a.id);
    EXPECT_EQ(Pref::defaults().string(choiceKey), plat::uuidString(b.id).toLower());
}

// One edit to a profile and whether it changes what the catalogue shows for it: its title, whether
// it needs access, or whether it has a row at all.
struct EditCase {
    const char* name;
    std::function<void(WorkspacePreset&)> edit;
    bool announced;
};

class WorkspaceAnnouncement : public ::testing::TestWithParam<EditCase> {};

TEST_P(WorkspaceAnnouncement, OnlyEditsThatChangeACatalogueRowAreAnnounced)
{
    WorkspacePreset preset = configured("Focus");
    // Mail is the only placed window, so the edits below can remove the last placement through
    // apps[1] or add a second one through apps[0].
    preset.apps = {app("com.apple.Safari"), app("com.apple.Mail", WorkspaceZone::fill)};
    store({preset});
    WorkspaceKit kit;
    // Created after the kit, so nothing that loading may announce is counted.
    Announcements announcements;
    GetParam().edit(preset);
    kit.setPresets({preset});

    // Saving and announcing are separate: an edit that leaves the row alone is stored without a
    // word, which spares the observers a rebuild for every change of a level or folder.
    EXPECT_EQ(announcements.count(), GetParam().announced ? 1 : 0);
    EXPECT_EQ(WorkspacePreset::decode(Pref::defaults().data(listKey)), kit.presets()); // stored either way
    EXPECT_EQ(kit.presets()[0], preset);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, WorkspaceAnnouncement,
    ::testing::Values(
        EditCase{"rename", [](WorkspacePreset& p) { p.name = "Deep focus"; }, true},
        EditCase{"renameOnlyInBlanks", [](WorkspacePreset& p) { p.name = " Focus "; }, false},
        EditCase{"level", [](WorkspacePreset& p) { p.level = 70; }, false},
        EditCase{"addFolder", [](WorkspacePreset& p) { p.folders.push_back(QUrl("file:///Users/me/")); }, false},
        EditCase{"fillToLeft", [](WorkspacePreset& p) { p.apps[1].position = WorkspaceZone::left; }, false},
        EditCase{"untouchedToFill", [](WorkspacePreset& p) { p.apps[0].position = WorkspaceZone::fill; }, false},
        EditCase{"lastPlacementToUntouched", [](WorkspacePreset& p) { p.apps[1].position = WorkspaceZone::untouched; },
                 true},
        EditCase{"nothingLeftToDo",
                 [](WorkspacePreset& p) {
                     p.apps.clear();
                     p.awake = false;
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkspaceKit, SelectingAlwaysStoresAndAnnounces)
{
    const WorkspacePreset a = configured("A");
    const WorkspacePreset b = configured("B");
    store({a, b});
    WorkspaceKit kit;
    Announcements announcements;
    int changes = 0;
    QObject::connect(&kit, &WorkspaceKit::selectedChanged, [&] { ++changes; });
    kit.setSelected(b.id);
    // Choosing the same profile again is stored and announced again, hence 2 announcements, but
    // selectedChanged is emitted only for a real change, hence 1.
    kit.setSelected(b.id);
    EXPECT_EQ(Pref::defaults().string(choiceKey), plat::uuidString(b.id));
    EXPECT_EQ(announcements.count(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(kit.choice(), b);
}

TEST(WorkspaceKit, CatalogueRowsForConfiguredProfilesOnly)
{
    // Has a name but nothing to start, so it is stored without getting a row; that is why 3
    // profiles give 2 rows.
    WorkspacePreset nameOnly = WorkspacePreset::make();
    nameOnly.name = "Just a name";
    WorkspacePreset blank = configured(" ");
    WorkspacePreset placing = configured("Code");
    placing.apps = {app("com.apple.Terminal", WorkspaceZone::right)};
    store({nameOnly, blank, placing});
    WorkspaceKit kit;

    const std::vector<Feature> rows = kit.profileActions();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "studio.workspace." + plat::uuidString(blank.id));
    EXPECT_EQ(rows[0].title, "Start Untitled workspace");
    // This profile only keeps the Mac awake. Access is needed for placing windows, which is why
    // the row for Code below does ask for it.
    EXPECT_FALSE(rows[0].access);
    EXPECT_EQ(rows[1].title, "Start Code");
    EXPECT_EQ(rows[1].detail, "Open this workspace and apply its settings.");
    EXPECT_EQ(rows[1].group, Group::utilities);
    EXPECT_TRUE(rows[1].kind.is(Feature::Kind::Case::action));
    EXPECT_EQ(rows[1].icon, "rectangle.3.group");
    EXPECT_TRUE(rows[1].access);
    EXPECT_EQ(rows[1].section, "Workspace profiles");
}

TEST(WorkspaceKit, ACopyTakesTheChoiceWithANewIdAndIsSelected)
{
    WorkspacePreset focus = configured("  Focus ");
    focus.apps = {app("com.apple.Safari", WorkspaceZone::left)};
    focus.folders = {QUrl("file:///Users/me/")};
    store({focus});
    WorkspaceKit kit;
    kit.create(WorkspaceKit::Source::copy);
    ASSERT_EQ(kit.presets().size(), 2u);
    WorkspacePreset copy = kit.presets()[1];
    // The blanks around the original name are dropped before the suffix is added, so "  Focus "
    // becomes "Focus copy".
    EXPECT_EQ(copy.name, "Focus copy");
    EXPECT_NE(copy.id, focus.id);
    EXPECT_EQ(kit.selected(), copy.id);
    // Id and name are the two fields meant to differ. With both put back, one comparison covers
    // all the others, including any added to the profile later.
    copy.id = focus.id;
    copy.name = focus.name;
    EXPECT_EQ(copy, focus);

    kit.create(WorkspaceKit::Source::fresh);
    // The number comes from the place in the list: two profiles are there already, so the new one
    // is the third.
    EXPECT_EQ(kit.presets()[2].name, "Workspace 3");
}

// A Center on fake modules, but with the real studio hub, whose catalogue carries the profiles.
class WorkspaceKitCenter : public centertest::CenterFixture {
protected:
    // Inherits the constructors and replaces a single factory method, so everything but the studio
    // module stays a fake that works with the fixture's log.
    struct RealStudio : centertest::Fakes {
        using Fakes::Fakes;
        std::unique_ptr<StudioModule> studio() override { return std::make_unique<StudioModule>(); }
    };
    // Call it after the settings are stored: the kit lives in the studio module, which is created
    // along with the Center and reads the list then.
    void build()
    {
        center = std::make_unique<Center>(RealStudio(log));
        center->reload();
    }
};

TEST_F(WorkspaceKitCenter, RemovingTheOnlyProfileResetsItAndDropsItsPinAndShortcut)
{
    const WorkspacePreset only = configured("Focus");
    store({only});
    build();
    WorkspaceKit& kit = center->studio().workspace;
    // The same identifier names the catalogue row, the pin and the shortcut, so removing the
    // profile has to clear all three.
    const QString action = only.toolId();
    center->start();
    center->pin(action);
    // These are asserted because the checks after the removal would mean nothing if the shortcut
    // or the row had never existed.
    ASSERT_TRUE(center->bindings().assign(Chord{3, 256}, action));
    ASSERT_TRUE(center->feature(action));

    // Queued in advance, because remove() asks for confirmation and needs the answer while it
    // runs.
    plat::Sim::instance().dialogs().answerNext(QStringLiteral("Remove profile"));
    kit.remove();

    // The list is never left empty: the removed profile is replaced by a fresh one with a new id,
    // which also becomes the selection.
    ASSERT_EQ(kit.presets().size(), 1u);
    EXPECT_NE(kit.presets()[0].id, only.id);
    EXPECT_EQ(kit.presets()[0].name, "My workspace");
    EXPECT_EQ(kit.selected(), kit.presets()[0].id);
    EXPECT_FALSE(Center::pinnedIds().contains(action));
    EXPECT_FALSE(center->bindings().saved().contains(action));
    EXPECT_FALSE(center->feature(action));
    EXPECT_EQ(alerts().back().messageText, "Remove Focus?");
}

// Pruning goes by whether the profile is stored and not by whether it has a row. The kept profile
// has nothing to start and so no row, yet its pin survives; otherwise emptying a profile for a
// while would cost the user the pin.
TEST_F(WorkspaceKitCenter, StartingPrunesOnlyActionsOfProfilesNoLongerStored)
{
    const WorkspacePreset kept = WorkspacePreset::make(); // stored, but with nothing to start
    store({kept});
    const QString gone = QStringLiteral("studio.workspace.6F1C2D3E-0000-4000-8000-00000000000F");
    Pref::set("pinned", QStringList{kept.toolId(), gone});
    build();
    center->start();
    EXPECT_EQ(Center::pinnedIds(), QStringList{kept.toolId()});
}

TEST_F(WorkspaceKitCenter, UnreadableProfilesKeepTheirPinsAtStart)
{
    const QString pinned = QStringLiteral("studio.workspace.6F1C2D3E-0000-4000-8000-000000000001");
    // Valid JSON, but the profile lacks everything except its id, so the list cannot be decoded.
    // The pin has to stay, since the profile it belongs to may still be there.
    Pref::defaults().set(listKey, QByteArray("[{\"id\":\"6F1C2D3E-0000-4000-8000-000000000001\"}]"));
    Pref::set("pinned", QStringList{pinned});
    build();
    center->start();
    EXPECT_EQ(Center::pinnedIds(), QStringList{pinned});
}

TEST_F(WorkspaceKitCenter, TheStudioCatalogueCarriesTheRowsAndTheLayoutActionFollowsTheChoice)
{
    WorkspacePreset placing = configured("Code");
    placing.apps = {app("com.apple.Terminal", WorkspaceZone::right)};
    store({placing});
    build();
    center->start();
    ASSERT_TRUE(center->feature(placing.toolId()));
    // The layout action asks for access because the chosen profile places a window.
    EXPECT_TRUE(center->feature(StudioKeys::layout)->access);

    WorkspaceKit& kit = center->studio().workspace;
    placing.name = "Terminal";
    placing.apps[0].position = WorkspaceZone::untouched;
    // One edit changes both the title and the last placement. The Center has to follow without a
    // reload by the test: the row gets its new title, and the layout action no longer asks for
    // access.
    kit.setPresets({placing});
    EXPECT_EQ(center->feature(placing.toolId())->title, "Start Terminal");
    EXPECT_FALSE(center->feature(StudioKeys::layout)->access);
}

} // namespace
