// The "Workspace Profiles" page and its settings form, driven through their widgets and menus on
// a started Center and its workspace kit.

#include "windows/WorkspacePage.h"
#include "app/Pref.h"
#include "platform/Appearance.h"
#include "platform/Paths.h"
#include "shell/kit/Color.h"
#include "shell/kit/DisclosureGroupView.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/Switch.h"
#include "shell/kit/TextBlock.h"
#include "windows/WorkspaceAppRowView.h"
#include "windows/WorkspaceAppsView.h"
#include "windows/WorkspaceFoldersView.h"
#include "windows/WorkspaceKit.h"
#include "windows/WorkspaceLaunchView.h"
#include "windows/WorkspaceProfilesView.h"
#include "windows/WorkspaceSessionView.h"
#include "windows/WorkspaceSettingsFormView.h"
#include "windows/WorkspaceShortcutsView.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioModule.h"

#include "ShellFixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Builds an app entry from its bundle id alone. The name is whatever follows the last dot, so
// "com.example.Twice" is named "Twice". With no position given the zone is untouched, which
// matters to the tests that look for a display picker.
WorkspaceApp app(const QString& id, WorkspaceZone position = WorkspaceZone::untouched)
{
    WorkspaceApp result;
    result.id = id;
    result.name = id.section('.', -1);
    result.position = position;
    return result;
}

// Copies the menu's titles into a QStringList so that tests can call contains() and front() on
// them or compare the whole list in order.
QStringList titles(const plat::MenuModel& menu)
{
    QStringList list;
    for (const QString& title : menu.titles())
        list << title;
    return list;
}

// Runs each test against a live kit and real widgets: a test changes something through a widget, a
// menu or the kit, calls flush(), then compares what the widgets show with what the kit has
// stored. The helpers look widgets up by object name, because a change may replace the widget a
// test was holding.
class WorkspacePageTest : public shelltest::ShellFixture {
protected:
    void SetUp() override { startCenter(); }

    // Goes through the current center on each call, so it still gives the right kit after a test
    // has torn down one Center and started another. A reference kept across such a restart would
    // dangle.
    WorkspaceKit& kit() { return center->studio().workspace; }

    plat::Sim& sim = plat::Sim::instance();

    // Stores these profiles, selects the first, and shows the page.
    WorkspaceProfilesView* open(const std::vector<WorkspacePreset>& presets)
    {
        // The list must not be empty, since its first element is read for the selection. The
        // profiles go in before the selection so that the selected id already exists.
        kit().setPresets(presets);
        kit().setSelected(presets.front().id);
        auto* view = new WorkspaceProfilesView(kit(), center.get());
        show(view);
        flush();
        return view;
    }

    // Lets pending work settle, then deletes widgets that were released with deleteLater(). Qt
    // does not run those deletions in an ordinary pass over the events, so without the second step
    // a replaced widget could still be found by name beside its successor.
    static void flush()
    {
        testsupport::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Finds the first descendant of the window with this type and object name that is not hidden.
    // isVisibleTo() asks whether the widget would show if the window did, so the answer does not
    // depend on the window being on screen. Null means either missing or hidden, and tests use it
    // for both.
    template <class T> T* shown(const QString& name) const
    {
        for (T* found : window->findChildren<T*>(name))
            if (found->isVisibleTo(window.get()))
                return found;
        return nullptr;
    }

    // Gives an empty string when the block is missing or hidden, so a match with a non-empty text
    // also proves that the block is shown.
    QString textOf(const QString& name) const
    {
        const auto* block = shown<TextBlock>(name);
        return block ? block->text() : QString();
    }

    // Lists the picker's labels in order, or nothing when the picker is not shown. Check the size
    // before indexing into the result.
    QStringList choices(const QString& picker) const
    {
        QStringList labels;
        if (const auto* popUp = shown<PopUpButton>(picker))
            for (int i = 0; i < popUp->count(); ++i)
                labels << popUp->itemText(i);
        return labels;
    }

    // Picks an entry by its label as a user would. Setting the index from code does not count as a
    // user's choice, so activated is emitted by hand afterwards. The flush may delete the pop-up
    // or the row it sits in, so callers must look widgets up again before using them.
    void choose(PopUpButton* popUp, const QString& label)
    {
        // A failed ASSERT returns from this helper only. The test that called it goes on, with the
        // failure recorded.
        ASSERT_NE(popUp, nullptr);
        const int index = popUp->findText(label);
        ASSERT_GE(index, 0) << label.toStdString();
        popUp->setCurrentIndex(index);
        Q_EMIT popUp->activated(index);
        flush();
    }

    // Sends a real mouse click to a visible button. A button inside a closed group is not found,
    // so expand the group first.
    void click(const QString& name)
    {
        auto* button = shown<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        flush();
    }

    // Returns a copy of the profile as the kit holds it now; changing the copy stores nothing. An
    // unknown id records a failure and gives a default profile, so the expectations that follow
    // still run, but against defaults.
    WorkspacePreset stored(const QUuid& id)
    {
        for (const WorkspacePreset& preset : kit().presets())
            if (preset.id == id)
                return preset;
        ADD_FAILURE() << "no profile";
        return {};
    }

    // Makes an editor around the profile as stored at this moment. The id must already be in the
    // kit, or stored() reports a failure.
    WorkspacePage page(const QUuid& id) { return {&kit(), center.get(), stored(id)}; }
};

TEST_F(WorkspacePageTest, StoredProfilesThatDoNotReadAreSaidToBeKeptAside)
{
    open({WorkspacePreset::make()});
    EXPECT_EQ(shown<TextBlock>(WorkspaceProfilesView::keptAsideName), nullptr);

    // The page goes first because it was built on the kit that belongs to this Center. Only then
    // is the Center stopped and destroyed.
    window.reset();
    center->stop();
    center.reset();
    // Well-formed JSON, but "later" is not a UUID, which is what profile ids are. It must be in
    // the defaults before the new Center starts, so that the new kit meets it when it loads.
    Pref::defaults().set(StudioKeys::workspaces, QByteArray(R"([{"id":"later"}])"));
    startCenter();
    show(new WorkspaceProfilesView(kit(), center.get()));
    flush();
    EXPECT_EQ(textOf(WorkspaceProfilesView::keptAsideName), WorkspaceKit::keptAside);
    click(WorkspaceProfilesView::newName);
    // Creating a profile stores a new list over the old value. The old bytes must survive
    // unchanged under the second key, and the notice must stay after that write.
    EXPECT_EQ(Pref::defaults().data(StudioKeys::workspaces + ".unreadable"), QByteArray(R"([{"id":"later"}])"));
    EXPECT_EQ(textOf(WorkspaceProfilesView::keptAsideName), WorkspaceKit::keptAside);
}

TEST_F(WorkspacePageTest, AWriteForAProfileThatVanishedIsDropped)
{
    WorkspacePreset kept = WorkspacePreset::make();
    WorkspacePreset gone = WorkspacePreset::make();
    gone.name = QStringLiteral("Gone");
    kit().setPresets({kept, gone});
    // The editor carries its own copy of the profile, and the next call removes that profile from
    // the kit. read() then has only the copy to fall back on, and write() has no entry with a
    // matching id to replace.
    const WorkspacePage editor{&kit(), center.get(), gone};
    kit().setPresets({kept});

    WorkspacePreset edited = editor.read();
    EXPECT_EQ(edited.name, "Gone"); // the profile as it was when drawn
    edited.awake = true;
    editor.write(edited);
    ASSERT_EQ(kit().presets().size(), 1u);
    // Comparing the whole profile shows that the write was neither appended nor applied to the
    // remaining one.
    EXPECT_EQ(kit().presets()[0], kept);
}

TEST_F(WorkspacePageTest, TypingANameStoresEveryKeystrokeAndThePickerAndTitleFollow)
{
    WorkspacePreset first = WorkspacePreset::make();
    // Keeping awake counts as a setting, so the card shows the profile's name and not "Build a
    // workspace". The second profile below is needed because the picker is hidden when there is
    // just one.
    first.awake = true;
    open({first, WorkspacePreset::make()});
    auto* field = shown<QLineEdit>(WorkspaceSettingsForm::nameFieldName);
    ASSERT_NE(field, nullptr);
    // With the old name selected, the first key replaces it. Otherwise "D" would be added to the
    // existing text.
    field->selectAll();
    QStringList names;
    // One key per pass with a flush in between, so that a form rebuilt after a keystroke would
    // show up as a lost field or a lost letter. The stored names must run "D", "De", "Dev".
    for (const QString& key : {QStringLiteral("D"), QStringLiteral("e"), QStringLiteral("v")}) {
        QTest::keyClicks(field, key);
        flush();
        names << stored(first.id).name;
        EXPECT_EQ(shown<PopUpButton>(WorkspaceProfilesView::pickerName)->currentText(), names.back());
        EXPECT_EQ(textOf(WorkspaceLaunchView::titleName), names.back());
    }
    EXPECT_EQ(names, QStringList({"D", "De", "Dev"}));
    // The field being typed in is never rebuilt under the user.
    EXPECT_EQ(shown<QLineEdit>(WorkspaceSettingsForm::nameFieldName), field);
    EXPECT_EQ(field->text(), "Dev");

    // A blank name shows as untitled; the stored name stays as typed.
    field->setText(QString());
    // setText() does not send textEdited, Qt's signal for typing, so the blanks are typed as real
    // keys. The two spaces must be stored untrimmed, while the title and the picker show the
    // placeholder.
    QTest::keyClicks(field, QStringLiteral("  "));
    flush();
    EXPECT_EQ(stored(first.id).name, "  ");
    EXPECT_EQ(textOf(WorkspaceLaunchView::titleName), "Untitled workspace");
    EXPECT_EQ(shown<PopUpButton>(WorkspaceProfilesView::pickerName)->currentText(), "Untitled workspace");
}

TEST_F(WorkspacePageTest, AFreshProfileBecomesConfiguredWithItsFirstSetting)
{
    const WorkspacePreset fresh = WorkspacePreset::make();
    auto* view = open({fresh});
    EXPECT_EQ(shown<PopUpButton>(WorkspaceProfilesView::pickerName), nullptr); // one profile: no picker
    EXPECT_EQ(textOf(WorkspaceLaunchView::titleName), "Build a workspace");
    EXPECT_EQ(textOf(WorkspaceLaunchView::subtitleName), "Choose what to open or set up a session below.");
    EXPECT_NE(shown<PlainButton>(WorkspaceLaunchView::addName), nullptr);
    EXPECT_EQ(titles(view->launch()->menu()).front(), "Add apps…");
    // The app and folder cards exist even for a fresh profile and are just hidden, so their
    // visibility is tested and not their presence.
    EXPECT_FALSE(view->form()->apps()->isVisibleTo(window.get()));
    EXPECT_FALSE(view->form()->folders()->isVisibleTo(window.get()));

    // The session section starts closed, and click() finds only visible buttons, so the switch
    // cannot be reached until the group is expanded.
    view->form()->session()->group()->setExpanded(true);
    flush();
    click(WorkspaceSessionView::awakeName);
    EXPECT_TRUE(stored(fresh.id).awake);
    EXPECT_TRUE(view->form()->apps()->isVisibleTo(window.get()));
    EXPECT_NE(shown<TextBlock>(WorkspaceAppsView::hintName), nullptr);
    EXPECT_NE(shown<TextBlock>(WorkspaceFoldersView::hintName), nullptr);
    EXPECT_EQ(textOf(WorkspaceLaunchView::titleName), "My workspace");
    // The expected text is computed from the stored profile, so this checks that the card follows
    // the new setting, whatever the wording of the summary.
    EXPECT_EQ(textOf(WorkspaceLaunchView::subtitleName), stored(fresh.id).startSummary());
    EXPECT_NE(shown<SoftButton>(WorkspaceLaunchView::startName), nullptr);
    EXPECT_NE(shown<PlainButton>(WorkspaceLaunchView::pinName), nullptr);
    EXPECT_EQ(titles(view->launch()->menu()).front(), "Start My workspace");
    EXPECT_EQ(textOf(WorkspaceSessionView::summaryName), "Current output  ·  Current volume  ·  Keep awake");

    // A second profile brings the picker.
    kit().create(WorkspaceKit::Source::fresh);
    flush();
    EXPECT_NE(shown<PopUpButton>(WorkspaceProfilesView::pickerName), nullptr);
}

TEST_F(WorkspacePageTest, ChoosingAnotherProfileRebuildsTheFormWithItsSectionsClosed)
{
    const WorkspacePreset first = WorkspacePreset::make();
    WorkspacePreset second = WorkspacePreset::make();
    second.name = QStringLiteral("Second");
    auto* view = open({first, second});
    // Both sections are opened first, so finding them closed afterwards can only come from the
    // change of profile.
    view->form()->session()->group()->setExpanded(true);
    view->form()->shortcuts()->group()->setExpanded(true);
    choose(shown<PopUpButton>(WorkspaceProfilesView::pickerName), "Second");
    EXPECT_EQ(kit().selected(), second.id);
    // The form is fetched from the view again, because choosing a profile builds a new one. A form
    // pointer taken before the choice must not be used here.
    EXPECT_FALSE(view->form()->session()->group()->isExpanded());
    EXPECT_FALSE(view->form()->shortcuts()->group()->isExpanded());
    EXPECT_EQ(shown<QLineEdit>(WorkspaceSettingsForm::nameFieldName)->text(), "Second");
}

TEST_F(WorkspacePageTest, TheOutputPickerKeepsADisconnectedChoiceAndKeepCurrentClearsBoth)
{
    WorkspacePreset preset = WorkspacePreset::make();
    // This id matches no connected output. The name stored beside it is what lets the picker and
    // the summary still say which device was meant.
    preset.output = QStringLiteral("UnpluggedDock");
    preset.outputName = QStringLiteral("Dock Speakers");
    auto* view = open({preset});
    view->form()->session()->group()->setExpanded(true);
    flush();
    const QStringList labels = choices(WorkspaceSessionView::outputName);
    EXPECT_EQ(labels.front(), "Keep current output");
    EXPECT_EQ(labels.back(), "Dock Speakers · Disconnected");
    EXPECT_EQ(shown<PopUpButton>(WorkspaceSessionView::outputName)->currentText(), "Dock Speakers · Disconnected");
    EXPECT_EQ(textOf(WorkspaceSessionView::summaryName), "Dock Speakers  ·  Current volume  ·  Normal sleep");

    // Three labels mean "Keep current output" first, at least one connected device, and the
    // disconnected choice last. Without this check labels[1] could be the disconnected entry.
    ASSERT_GE(labels.size(), 3); // a connected device sits between
    choose(shown<PopUpButton>(WorkspaceSessionView::outputName), labels[1]);
    EXPECT_EQ(stored(preset.id).outputName, labels[1]);
    EXPECT_FALSE(stored(preset.id).output.isEmpty());

    // The id and the name are stored as a pair, so going back to the current output has to clear
    // both. A name left behind would belong to no device.
    choose(shown<PopUpButton>(WorkspaceSessionView::outputName), "Keep current output");
    EXPECT_EQ(stored(preset.id).output, "");
    EXPECT_EQ(stored(preset.id).outputName, "");
    EXPECT_TRUE(textOf(WorkspaceSessionView::summaryName).startsWith("Current output"));
}

TEST_F(WorkspacePageTest, SetVolumeShowsTheSliderAtTheStoredLevel)
{
    const WorkspacePreset preset = WorkspacePreset::make();
    auto* view = open({preset});
    view->form()->session()->group()->setExpanded(true);
    flush();
    EXPECT_EQ(shown<QSlider>(WorkspaceSessionView::levelName), nullptr);
    // A new profile leaves the volume alone, so the slider is absent until this switch is on. It
    // then appears at 30, the level the profile already held.
    click(WorkspaceSessionView::volumeName);
    auto* slider = shown<QSlider>(WorkspaceSessionView::levelName);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 30);
    // One change of the slider has to reach three places: the stored level becomes 55, the label
    // reads "55%" and the summary says "Volume 55%".
    slider->setValue(55);
    flush();
    EXPECT_EQ(stored(preset.id).level, 55);
    EXPECT_EQ(textOf(WorkspaceSessionView::percentName), "55%");
    EXPECT_EQ(textOf(WorkspaceSessionView::summaryName), "Current output  ·  Volume 55%  ·  Normal sleep");
}

TEST_F(WorkspacePageTest, Summaries)
{
    struct Row {
        const char* name;
        QString enter, leave, expected;
    };
    const Row rows[] = {
        {"neither", "", "", "Run a named shortcut when this workspace starts or ends."},
        {"onlyLeave", "", "Focus off", "Focus off"},
        {"onlyEnter", "Focus on", "", "Focus on"},
        {"both", "Focus on", "Focus off", "Focus on  ·  Focus off"},
    };
    // The summary is made from the profile alone, with no widgets. An empty name is left out along
    // with its separator, so "Focus off" by itself has no dot before it, and two empty names give
    // the explanatory sentence.
    for (const Row& row : rows) {
        WorkspacePreset preset = WorkspacePreset::make();
        preset.enter = row.enter;
        preset.leave = row.leave;
        EXPECT_EQ(WorkspacePage::shortcutSummary(preset), row.expected) << row.name;
    }
    WorkspacePreset preset = WorkspacePreset::make();
    // A level is set but the volume switch is not turned on, so the 80 must not appear and the
    // summary still says "Current volume".
    preset.level = 80;
    EXPECT_EQ(WorkspacePage::sessionSummary(preset), "Current output  ·  Current volume  ·  Normal sleep");
}

TEST_F(WorkspacePageTest, ReorderIsOfferedOnlyWhereTheAppCanMove)
{
    struct Row {
        const char* name;
        int count;
        int index;
        bool earlier, later;
    };
    // An app can move earlier when its index is above 0 and later when it is below count - 1. For
    // 3 apps, index 1 allows both, index 0 only later and index 2 only earlier; a single app
    // allows neither.
    const Row rows[] = {
        {"single", 1, 0, false, false},
        {"first", 3, 0, false, true},
        {"middle", 3, 1, true, true},
        {"last", 3, 2, true, false},
    };
    for (const Row& row : rows) {
        WorkspacePreset preset = WorkspacePreset::make();
        for (int i = 0; i < row.count; ++i)
            preset.apps.push_back(app(QStringLiteral("com.example.App%1").arg(i)));
        kit().setPresets({preset});
        // The profile has to be in the kit before page() is called, since that reads it back by
        // id. The menu finds the app's place in the list from the app it is given.
        const QStringList menu = titles(page(preset.id).appMenu(preset.apps[size_t(row.index)]));
        EXPECT_EQ(menu.contains("Open earlier"), row.earlier) << row.name;
        EXPECT_EQ(menu.contains("Open later"), row.later) << row.name;
    }
    WorkspacePreset preset = WorkspacePreset::make();
    preset.apps = {app("com.example.A"), app("com.example.B")};
    kit().setPresets({preset});
    // Starting from A, B, moving B earlier stores B, A. An app that is not in the profile has no
    // place to move from, so the menu made for it offers no "Open later".
    EXPECT_TRUE(page(preset.id).appMenu(preset.apps[1]).choose({"Open earlier"}));
    EXPECT_EQ(stored(preset.id).apps[0].id, "com.example.B");
    EXPECT_FALSE(titles(page(preset.id).appMenu(app("com.example.Missing"))).contains("Open later"));
}

TEST_F(WorkspacePageTest, TheAccessibilityHintGoesOnceAccessIsGranted)
{
    WorkspacePreset preset = WorkspacePreset::make();
    // The left zone is what calls for Accessibility, since the app's window has to be placed.
    preset.apps = {app("com.example.A", WorkspaceZone::left)};
    open({preset});
    // Looks the hint up on each call and does not keep a pointer, which might be stale after the
    // flush.
    auto hint = [this] { return shown<QWidget>(WorkspaceAppsView::accessName); };
    ASSERT_NE(hint(), nullptr) << "placing windows needs Accessibility";
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    // Granting access in the simulator does not by itself update the page. The forced check makes
    // the Center read the permission again.
    center->checkAccess(Center::Survey::forced);
    flush();
    EXPECT_EQ(hint(), nullptr);
}

TEST_F(WorkspacePageTest, RemovingAnAppRemovesEveryEntryWithItsBundleId)
{
    WorkspacePreset preset = WorkspacePreset::make();
    preset.apps = {app("com.example.Twice"), app("com.example.Other"), app("com.example.Twice", WorkspaceZone::fill)};
    open({preset});
    // Two rows share this name, as both entries have the same bundle id, and the first one found
    // is used. Removing through it must also take the other entry, which has a different zone,
    // leaving 1 app of 3.
    auto* row = shown<WorkspaceAppRowView>(WorkspaceAppRowView::nameFor("com.example.Twice"));
    ASSERT_NE(row, nullptr);
    // Each row has its own remove button under the same object name, so the search is limited to
    // this row. click() would take the first such button in the window.
    QTest::mouseClick(row->findChild<PlainButton*>(WorkspaceAppRowView::removeName), Qt::LeftButton);
    flush();
    ASSERT_EQ(stored(preset.id).apps.size(), 1u);
    EXPECT_EQ(stored(preset.id).apps[0].id, "com.example.Other");

    // The last app of an otherwise empty profile: the cards go and the card asks to build again.
    row = shown<WorkspaceAppRowView>(WorkspaceAppRowView::nameFor("com.example.Other"));
    ASSERT_NE(row, nullptr);
    // The second removal goes through the row's menu, so the button and the menu are both covered.
    EXPECT_TRUE(row->menu().choose({"Remove from workspace"}));
    flush();
    EXPECT_TRUE(stored(preset.id).apps.empty());
    EXPECT_EQ(shown<WorkspaceAppsView>(QStringLiteral("workspaceAppsCard")), nullptr);
    EXPECT_EQ(textOf(WorkspaceLaunchView::titleName), "Build a workspace");
}

TEST_F(WorkspacePageTest, TheDisplayPickerFollowsTheLayoutAndKeepsADisconnectedDisplay)
{
    WorkspacePreset preset = WorkspacePreset::make();
    WorkspaceApp placed = app("com.example.Placed", WorkspaceZone::left);
    // No connected display has this id. The picker must still add an entry for it and select it,
    // or the stored choice would seem to be lost.
    placed.screen = QStringLiteral("UNPLUGGED");
    preset.apps = {app("com.example.Still"), placed};
    open({preset});
    auto* still = shown<WorkspaceAppRowView>(WorkspaceAppRowView::nameFor("com.example.Still"));
    auto* moved = shown<WorkspaceAppRowView>(WorkspaceAppRowView::nameFor("com.example.Placed"));
    ASSERT_TRUE(still && moved);
    // An untouched app is not placed anywhere, so its row has no display picker. One appears once
    // a layout such as "Fill" is chosen.
    EXPECT_EQ(still->findChild<PopUpButton*>(WorkspaceAppRowView::displayName), nullptr);
    auto* display = moved->findChild<PopUpButton*>(WorkspaceAppRowView::displayName);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->itemText(display->count() - 1), "Disconnected");
    EXPECT_EQ(display->currentText(), "Disconnected");
    // No remembered frame: no "Remembered" in the picker nor in the menu.
    auto* layout = moved->findChild<PopUpButton*>(WorkspaceAppRowView::layoutName);
    EXPECT_EQ(layout->findText("Remembered"), -1);
    // The menu is searched by path: the "Position" submenu first, then the entry within it.
    EXPECT_EQ(moved->menu().find(std::vector<QString>{"Position", "Remembered"}), nullptr);

    choose(still->findChild<PopUpButton*>(WorkspaceAppRowView::layoutName), "Fill");
    // The change of layout may have replaced the row, so it is fetched again and the old pointer
    // dropped.
    still = shown<WorkspaceAppRowView>(WorkspaceAppRowView::nameFor("com.example.Still"));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(stored(preset.id).apps[0].position, WorkspaceZone::fill);
    display = still->findChild<PopUpButton*>(WorkspaceAppRowView::displayName);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->currentText(), "Primary display");

    // Starts from the stored copy so that the "Fill" just chosen is kept. Index 1 is the "Placed"
    // app, and giving it a frame is what brings "Remembered" into its picker and its menu.
    WorkspacePreset remembered = stored(preset.id);
    remembered.apps[1].frame = QRectF(0, 0, 0.5, 0.5);
    kit().setPresets({remembered});
    flush();
    moved = shown<WorkspaceAppRowView>(WorkspaceAppRowView::nameFor("com.example.Placed"));
    EXPECT_NE(moved->findChild<PopUpButton*>(WorkspaceAppRowView::layoutName)->findText("Remembered"), -1);
    EXPECT_NE(moved->menu().find(std::vector<QString>{"Position", "Remembered"}), nullptr);
}

TEST_F(WorkspacePageTest, FoldersOpenInFinderOrWarnWhenUnavailable)
{
    const QString there = plat::Paths::home() + QStringLiteral("/Project");
    // Only this folder is created on disk. "/Missing" is listed in the profile but never made,
    // which leads to the warning below.
    QDir().mkpath(there);
    WorkspacePreset preset = WorkspacePreset::make();
    preset.folders = {QUrl::fromLocalFile(there), QUrl::fromLocalFile(plat::Paths::home() + "/Missing"),
                      QUrl::fromLocalFile(there)};
    open({preset});
    const WorkspacePage editor = page(preset.id);
    EXPECT_TRUE(editor.folderMenu(preset.folders[1]).choose({"Open in Finder"}));
    EXPECT_EQ(kit().message(), "This folder is unavailable.");
    EXPECT_TRUE(kit().warning());
    EXPECT_NE(shown<QWidget>(WorkspaceProfilesView::noticeName), nullptr);

    // Counted after the failed attempt, so the growth can only come from the folder that exists.
    // The check also guarantees that back() has an element to read.
    const auto opened = sim.workspace().openedURLs().size();
    EXPECT_TRUE(editor.folderMenu(preset.folders[0]).choose({"Open in Finder"}));
    ASSERT_GT(sim.workspace().openedURLs().size(), opened);
    EXPECT_EQ(sim.workspace().openedURLs().back(), preset.folders[0].toString());

    // Removing takes every copy of the folder.
    auto* row = shown<QWidget>(WorkspaceFoldersView::rowName(preset.folders[0]));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row->findChild<PlainButton*>(WorkspaceFoldersView::removeName), Qt::LeftButton);
    flush();
    // The list was Project, Missing, Project. Removing Project leaves just Missing, so a folder
    // that is unavailable stays until it is removed itself.
    ASSERT_EQ(stored(preset.id).folders.size(), 1u);
    EXPECT_EQ(stored(preset.id).folders[0], preset.folders[1]);
}

TEST_F(WorkspacePageTest, AFolderPathFollowsALiveAppearanceSwitch)
{
    using Mode = plat::Appearance::Mode;
    // Sets a known starting mode, so that the later change to dark is a real switch whatever the
    // mode was before.
    plat::Appearance::shared().setSystem(Mode::light);
    WorkspacePreset preset = WorkspacePreset::make();
    preset.folders = {QUrl::fromLocalFile(plat::Paths::home() + QStringLiteral("/Project"))};
    open({preset});
    auto* row = shown<QWidget>(WorkspaceFoldersView::rowName(preset.folders[0]));
    ASSERT_NE(row, nullptr);
    auto* path = row->findChild<QLabel*>();
    ASSERT_NE(path, nullptr);
    // Kept as a value, since the label's palette is about to change. The same label is read again
    // after the switch, so the test relies on the row being recolored in place and not rebuilt.
    const QColor light = path->palette().color(QPalette::WindowText);
    EXPECT_EQ(light, Color::ink().resolved());
    plat::Appearance::shared().setSystem(Mode::dark);
    flush();
    EXPECT_EQ(path->palette().color(QPalette::WindowText), Color::ink().resolved());
    // Needed beside the check above, which would also pass if the ink color were the same in both
    // modes.
    EXPECT_NE(path->palette().color(QPalette::WindowText), light);
}

TEST_F(WorkspacePageTest, AddingAppsAndFoldersFromTheOpenPanel)
{
    const WorkspacePreset preset = WorkspacePreset::make();
    open({preset});
    const QString editor = plat::Paths::local(sim.workspace().install("com.example.Editor", "Editor"));
    // The panel's answer is queued before choose() opens it. The same path is given twice to show
    // that duplicates within one selection are dropped.
    sim.dialogs().chooseNext({editor, editor});
    kit().choose(WorkspaceKit::Adding::apps);
    flush();
    ASSERT_EQ(stored(preset.id).apps.size(), 1u); // the same app twice is added once
    EXPECT_EQ(stored(preset.id).apps[0].id, "com.example.Editor");
    EXPECT_EQ(stored(preset.id).apps[0].name, "Editor");
    EXPECT_NE(shown<WorkspaceAppRowView>(WorkspaceAppRowView::nameFor("com.example.Editor")), nullptr);

    // A refused location stops the rest; what came before stays.
    const QString folder = plat::Paths::home() + QStringLiteral("/Site");
    QDir().mkpath(folder);
    const QString refused = plat::Paths::downloads() + QStringLiteral("/Inbox");
    QDir().mkpath(refused);
    // The order matters: the first folder is added, the second is refused and ends the loop, and
    // the third is never reached. One folder is therefore stored, with the warning set.
    sim.dialogs().chooseNext({folder, refused, plat::Paths::home()});
    kit().choose(WorkspaceKit::Adding::folders);
    flush();
    ASSERT_EQ(stored(preset.id).folders.size(), 1u);
    EXPECT_EQ(kit().message(), "This location is outside Quorvantelis’s file access scope.");
    EXPECT_TRUE(kit().warning());

    // A folder that is no app.
    sim.dialogs().chooseNext({folder});
    kit().choose(WorkspaceKit::Adding::apps);
    EXPECT_EQ(kit().message(), "Choose another installed app.");
    EXPECT_EQ(stored(preset.id).apps.size(), 1u);
}

TEST_F(WorkspacePageTest, PinningFromTheCardFlipsTheIconAndTheMenu)
{
    WorkspacePreset preset = WorkspacePreset::make();
    // One setting is enough to make the profile configured; a fresh one would show the invitation
    // to build without the pin button.
    preset.awake = true;
    auto* view = open({preset});
    EXPECT_EQ(shown<PlainButton>(WorkspaceLaunchView::pinName)->symbol(), "pin");
    EXPECT_TRUE(titles(view->launch()->menu()).contains("Pin to menu bar"));
    click(WorkspaceLaunchView::pinName);
    // Pins are kept by the Center under the profile's tool id, not in the profile. The test pins
    // with the button and unpins through the menu, so both ways must change the same list.
    EXPECT_TRUE(Center::pinnedIds().contains(preset.toolId()));
    EXPECT_EQ(shown<PlainButton>(WorkspaceLaunchView::pinName)->symbol(), "pin.fill");
    EXPECT_TRUE(view->launch()->menu().choose({"Unpin from menu bar"}));
    // Choosing from the menu does not go through click(), so the flush has to be done here before
    // the icon is read.
    flush();
    EXPECT_FALSE(Center::pinnedIds().contains(preset.toolId()));
    EXPECT_EQ(shown<PlainButton>(WorkspaceLaunchView::pinName)->symbol(), "pin");
}

TEST_F(WorkspacePageTest, ASessionDisablesTheBarAndTheFormAndOffersOnlyRestore)
{
    WorkspacePreset preset = WorkspacePreset::make();
    preset.name = QStringLiteral("Deep work");
    // Without a setting the card would not offer a start button, and the click below would fail.
    preset.awake = true;
    auto* view = open({preset, WorkspacePreset::make()});
    click(WorkspaceLaunchView::startName);
    ASSERT_TRUE(kit().active().has_value());
    EXPECT_FALSE(shown<QWidget>(WorkspaceProfilesView::barName)->isEnabled());
    EXPECT_FALSE(view->form()->isEnabled());
    EXPECT_EQ(textOf(WorkspaceLaunchView::titleName), "Deep work");
    // Compares the whole list, so any other entry left in the menu during a session fails the
    // test.
    EXPECT_EQ(titles(view->launch()->menu()), QStringList{"Restore workspace"});
    auto* restore = shown<SoftButton>(WorkspaceLaunchView::restoreName);
    ASSERT_NE(restore, nullptr);
    // The kit may still be starting the session or may have finished by now. The label has to
    // agree with whichever state it is in, so the test does not depend on timing.
    EXPECT_EQ(restore->text(), kit().busy() ? "Stop & restore" : "Restore");
    click(WorkspaceLaunchView::restoreName);
    // Restoring must end the session and also give back the bar and the form, or the profile could
    // not be edited again.
    EXPECT_FALSE(kit().active().has_value());
    EXPECT_TRUE(shown<QWidget>(WorkspaceProfilesView::barName)->isEnabled());
    EXPECT_TRUE(view->form()->isEnabled());
}

} // namespace
