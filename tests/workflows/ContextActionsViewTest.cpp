// The "Context Actions" page: the five group switches over their settings, the shortcut of the
// action menu, and the Finder menu's switch with its "Set up…" button.

#include "workflows/ContextActionsView.h"

#include "input/Chord.h"
#include "platform/Paths.h"
#include "shell/ShellFixture.h"
#include "shell/kit/Divider.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/Switch.h"
#include "workflows/StudioModule.h"

#include <QDir>
#include <QFile>

using namespace shelltest;

namespace {

// Every test here starts with `center` running, because page() dereferences it to build the view.
// A test that needs settings or permissions in a certain state sets them itself, before or after
// calling page().
class ContextActions : public ShellFixture {
protected:
    void SetUp() override { startCenter(); }

    ContextActionsView* page()
    {
        auto* view = new ContextActionsView(*center);
        show(view, 700);
        return view;
    }

    Switch* group(ContextActionsView* view, ActionGroup which)
    {
        // The switch's object name is the group's settings key, such as "context.hide.shelf", so
        // renaming a key breaks this lookup too. findChild() gives null when no child has that
        // name, which the first page test checks for each group.
        return view->findChild<Switch*>(ActionGroups::id(which));
    }
};

TEST(ActionGroupRecord, CasesIdsAndRawValues)
{
    QStringList ids;
    for (ActionGroup group : ActionGroups::allCases) {
        ids << ActionGroups::id(group);
        EXPECT_EQ(ActionGroups::fromRawValue(ActionGroups::rawValue(group)), group);
    }
    // The comparison fixes both the spelling and the order of the groups. The ids double as the
    // keys under which the settings are stored, so changing one would leave a user's saved choice
    // behind.
    EXPECT_EQ(ids, (QStringList{"context.hide.media", "context.hide.workflows", "context.hide.shelf",
                                "context.hide.text", "context.hide.app"}));
    // Near misses of a raw value: another case, the full id, a plural and a leading space.
    // Matching is exact, without trimming or case folding.
    for (const char* other : {"", "Media", "context.hide.media", "apps", " text"})
        EXPECT_FALSE(ActionGroups::fromRawValue(QString::fromUtf8(other)).has_value()) << other;
}

TEST_F(ContextActions, WithNothingStoredEveryGroupIsShown)
{
    ContextActionsView* view = page();
    for (ActionGroup which : ActionGroups::allCases) {
        ASSERT_NE(group(view, which), nullptr);
        EXPECT_TRUE(group(view, which)->isChecked()) << ActionGroups::id(which).toStdString();
        // The model is asked as well as the widget: a missing key has to read as "not hidden" in
        // both places.
        EXPECT_TRUE(ActionGroups::shown(which));
    }
}

TEST_F(ContextActions, SwitchingShelfOffStoresTrueAndOnAgainStoresFalse)
{
    ContextActionsView* view = page();
    group(view, ActionGroup::shelf)->click();
    testsupport::settle();
    // The key says "hide" while the switch says "shown", so the stored value is the opposite of
    // the switch: off stores true.
    EXPECT_EQ(Pref::defaults().object("context.hide.shelf"), QVariant(true));
    EXPECT_FALSE(group(view, ActionGroup::shelf)->isChecked());

    QDir().mkpath(plat::Paths::desktop());
    const QString file = plat::Paths::desktop() + QStringLiteral("/a.txt");
    QFile(file).open(QIODevice::WriteOnly);
    plat::MenuModel menu;
    // The setting must reach the menu itself and not just this page, so the full file menu is
    // built for a real file and searched for the shelf entry.
    center->studio().addFileActions(menu, {file}, StudioModule::MenuForm::full);
    EXPECT_EQ(menu.find("Add to shelf"), nullptr);

    group(view, ActionGroup::shelf)->click();
    testsupport::settle();
    // A missing key also reads as not hidden, so isStored() is what tells an explicit false from a
    // key that was removed.
    EXPECT_TRUE(Pref::defaults().isStored("context.hide.shelf"));
    EXPECT_EQ(Pref::defaults().object("context.hide.shelf"), QVariant(false));
    EXPECT_TRUE(group(view, ActionGroup::shelf)->isChecked());
}

TEST_F(ContextActions, ASettingWrittenElsewhereRedrawsItsSwitch)
{
    ContextActionsView* view = page();
    // Written straight to the settings, past the view, so the switch can change only if the page
    // follows the stored value. True means hidden, hence unchecked.
    Pref::set(QStringLiteral("context.hide.app"), true);
    testsupport::settle();
    EXPECT_FALSE(group(view, ActionGroup::app)->isChecked());
}

TEST_F(ContextActions, TheShortcutButtonShowsTheStoredShortcutAndRecordsANewOne)
{
    ContextActionsView* view = page();
    auto* button = view->findChild<SoftButton*>(ContextActionsView::shortcutName);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Assign shortcut…");

    const Chord chord{0, Chord::command | Chord::option};
    // The binding is made through the center and not the button, so the new text shows that the
    // button follows the bindings. Without the assertion, a refused chord would look like a button
    // that failed to redraw.
    ASSERT_TRUE(center->bindings().assign(chord, QStringLiteral("studio.actions")));
    testsupport::settle();
    EXPECT_EQ(button->text(), chord.pretty());

    button->click();
    EXPECT_EQ(center->recording(), std::optional<QString>(QStringLiteral("studio.actions")));
    center->cancel();
}

TEST_F(ContextActions, SetUpNamesEachMissingPermissionAndGoesOnceGranted)
{
    const Feature finderMenu = entry(QStringLiteral("finder.menu"));
    const std::vector<PermissionKey> missing = center->missing(finderMenu);
    // With nothing missing, the checks on the button and its tooltip would have nothing to show.
    ASSERT_FALSE(missing.empty());
    ContextActionsView* view = page();
    auto* setUp = view->findChild<PlainButton*>(ContextActionsView::setUpName);
    ASSERT_NE(setUp, nullptr);
    EXPECT_TRUE(setUp->isVisible());
    QStringList names;
    for (const PermissionKey& key : missing)
        names << (key.isAutomation() ? key.title() + QStringLiteral(" automation") : key.title());
    EXPECT_EQ(setUp->toolTip(), names.join(QStringLiteral(", ")));
    EXPECT_TRUE(setUp->toolTip().contains(QStringLiteral("Finder automation")));

    // Flipping the switch while access is missing stores nothing and keeps the switch off.
    auto* toggle = view->findChild<Switch*>(ContextActionsView::finderSwitchName);
    toggle->click();
    testsupport::settle();
    EXPECT_FALSE(Pref::defaults().boolean(QStringLiteral("finder.menu")));
    EXPECT_FALSE(toggle->isChecked());
    center->dismissAccess();

    for (const PermissionKey& key : missing)
        setState(key, PermissionState::granted);
    EXPECT_FALSE(setUp->isVisible());
    // The same click that stored nothing above now goes through, as the permissions are the one
    // thing changed in between.
    toggle->click();
    testsupport::settle();
    EXPECT_TRUE(Pref::defaults().boolean(QStringLiteral("finder.menu")));
    EXPECT_TRUE(toggle->isChecked());
}

TEST_F(ContextActions, EveryGroupRowButTheLastIsFollowedByADivider)
{
    ContextActionsView* view = page();
    // The rows are layouts and not widgets, so a switch's parent is the card itself. Five rows
    // leave four gaps, and the direct-children search counts the card's own dividers alone.
    QWidget* card = group(view, ActionGroup::media)->parentWidget();
    EXPECT_EQ(card->findChildren<Divider*>(Qt::FindDirectChildrenOnly).size(), 4);
    auto* layout = card->layout();
    QWidget* last = nullptr;
    // Tracks what the last entry is: a widget, such as a divider, is remembered, a nested row
    // layout clears it, and a spacer changes nothing. Null at the end means that no widget follows
    // the last row.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayoutItem* item = layout->itemAt(i); item->widget())
            last = item->widget();
        else if (item->layout())
            last = nullptr;
    EXPECT_EQ(last, nullptr); // the last entry is the app row, no divider after it
}

} // namespace
