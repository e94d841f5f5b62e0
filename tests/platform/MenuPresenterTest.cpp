/*
 * Checks how a MenuModel becomes a QMenu and how a scripted menu answers. The first tests build
 * real menus and inspect their actions for text, shortcuts and headers. The ScriptedMenu tests
 * queue an answer with the simulated dialogs, pop the menu up, then advance the clock, because a
 * choice runs on a later turn and not inside popUp.
 */
#include "platform/MenuPresenter.h"

#include "platform/Clock.h"
#include "platform/Sim.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

using plat::MenuItem;
using plat::MenuModel;

// What the menu shows of an action: its text with mnemonic marks read, before the shortcut column.
QString shown(const QAction* action)
{
    // iconText drops single mnemonic marks and reads a doubled ampersand as one, so the result can
    // be compared with the model's title.
    return action->iconText().section(QLatin1Char('\t'), 0, 0);
}

TEST(MenuPresenter, TitlesWithAmpersandsShowAsTheyStand)
{
    auto submenu = std::make_shared<MenuModel>();
    submenu->add(MenuItem::make(QStringLiteral("Drag & Drop"), [] {}));
    MenuModel model(QStringLiteral("Tools & More"));
    model.add(MenuItem::make(QStringLiteral("Mouse & Trackpad"), [] {}));
    // This title already holds two ampersands. Each is doubled on its own, giving four in the Qt
    // title, which Qt then draws as two again.
    MenuItem group = MenuItem::make(QStringLiteral("Windows && Apps"));
    group.submenu = submenu;
    model.add(group);

    std::unique_ptr<QMenu> menu(plat::MenuPresenter::build(model));
    EXPECT_EQ(menu->title(), "Tools && More");
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Mouse && Trackpad");
    EXPECT_EQ(shown(actions[0]), "Mouse & Trackpad");
    ASSERT_NE(actions[1]->menu(), nullptr);
    EXPECT_EQ(actions[1]->menu()->title(), "Windows &&&& Apps");
    EXPECT_EQ(shown(actions[1]), "Windows && Apps");
    EXPECT_EQ(shown(actions[1]->menu()->actions().value(0)), "Drag & Drop");
}

// One key string as the model takes it, with the shortcut column and the Qt shortcut it must
// produce.
struct ShortcutCase {
    const char* name;
    const char* key;
    const char* column;
    QKeyCombination shortcut;
};

void PrintTo(const ShortcutCase& c, std::ostream* os)
{
    *os << c.name;
}

class MenuShortcuts : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(MenuShortcuts, ShowTheMacSymbolsAndKeepTheKey)
{
    MenuModel model;
    model.add(MenuItem::make(
        QStringLiteral("Quit & Leave"), [] {}, QString::fromLatin1(GetParam().key)));
    std::unique_ptr<QMenu> menu(plat::MenuPresenter::build(model));
    const QAction* action = menu->actions().value(0);
    ASSERT_NE(action, nullptr);
    // The menu draws what follows the tab in its shortcut column.
    EXPECT_EQ(action->text(), QStringLiteral("Quit && Leave\t") + QString::fromUtf8(GetParam().column));
    EXPECT_EQ(shown(action), "Quit & Leave");
    // The symbols in the text are for show, and the shortcut itself must be set as well for the
    // key to be known to the action.
    EXPECT_EQ(action->shortcut(), QKeySequence(GetParam().shortcut));
}

// Letter case carries the shift: "q" gives Meta+Q, while "Z" gives Meta+Shift+Z.
INSTANTIATE_TEST_SUITE_P(Keys, MenuShortcuts,
                         ::testing::Values(ShortcutCase{"letter", "q", "⌘Q", Qt::META | Qt::Key_Q},
                                           ShortcutCase{"upper_case_adds_shift", "Z", "⇧⌘Z",
                                                        Qt::META | Qt::SHIFT | Qt::Key_Z},
                                           ShortcutCase{"punctuation", ",", "⌘,", Qt::META | Qt::Key_Comma}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuPresenter, ItemsWithoutAKeyHaveNoShortcutColumn)
{
    MenuModel model;
    model.add(MenuItem::make(QStringLiteral("About Quorvantelis"), [] {}));
    std::unique_ptr<QMenu> menu(plat::MenuPresenter::build(model));
    EXPECT_EQ(menu->actions().value(0)->text(), "About Quorvantelis");
    EXPECT_TRUE(menu->actions().value(0)->shortcut().isEmpty());
}

TEST(MenuPresenter, AHeaderIsABoldRowThatCannotBeChosen)
{
    MenuModel model;
    model.addHeader(QStringLiteral("Selected · R&D.txt"));
    model.add(MenuItem::make(QStringLiteral("Copy path"), [] {}));
    // titles() puts a header in brackets, which tells it apart from an item with the same title.
    EXPECT_EQ(model.titles(), (std::vector<QString>{"[Selected · R&D.txt]", "Copy path"}));
    // Choosing by the header's own title must fail, since a header has no action to run.
    EXPECT_FALSE(model.choose({QStringLiteral("Selected · R&D.txt")}));

    std::unique_ptr<QMenu> menu(plat::MenuPresenter::build(model));
    const QAction* header = menu->actions().value(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(shown(header), "Selected · R&D.txt");
    EXPECT_FALSE(header->isEnabled());
    EXPECT_TRUE(header->font().bold());
    EXPECT_TRUE(header->icon().isNull());
    // The row is also drawn by a label, found by its object name. Its text keeps the single
    // ampersand, unlike an action's text, where it has to be doubled.
    const auto* label = menu->findChild<QLabel*>(QString::fromLatin1(plat::MenuPresenter::headerName));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Selected · R&D.txt");
    EXPECT_TRUE(label->font().bold());
}

// Offers a header and a Send submenu with one enabled and one disabled item. The items write their
// title to chosen when they run, so a test can see which action ran, if any.
class ScriptedMenu : public ::testing::Test {
protected:
    static plat::SimDialogs& dialogs() { return plat::Sim::instance().dialogs(); }

    MenuModel menu()
    {
        auto sub = std::make_shared<MenuModel>(QStringLiteral("Send"));
        // The action captures the fixture, so the fixture has to outlive a choice that is still
        // waiting for its turn.
        sub->add(MenuItem::make(QStringLiteral("AirDrop"), [this] { chosen.append(QStringLiteral("AirDrop")); }));
        MenuItem off = MenuItem::make(QStringLiteral("Mail"), [this] { chosen.append(QStringLiteral("Mail")); });
        off.enabled = false;
        sub->add(off);
        MenuModel model(QStringLiteral("Files"));
        model.addHeader(QStringLiteral("2 selected items"));
        MenuItem send = MenuItem::make(QStringLiteral("Send"));
        send.submenu = sub;
        model.add(send);
        return model;
    }

    QStringList chosen;
};

TEST_F(ScriptedMenu, RecordsTheMenuAndRunsTheQueuedChoiceOnALaterTurn)
{
    // The answer is queued before popUp, as a path of titles from the top menu down into the
    // submenu.
    dialogs().chooseNextMenuItem({QStringLiteral("Send"), QStringLiteral("AirDrop")});
    {
        // The model is destroyed at the end of this block, before the clock advances, so the
        // pending choice must not depend on the caller's model.
        const MenuModel model = menu();
        plat::MenuPresenter::popUp(model, QPoint(40, 60));
    }
    EXPECT_TRUE(chosen.isEmpty()) << "never inside the menu";
    // Advancing by zero runs what is already due without moving the time on.
    plat::Clock::advance(0);
    EXPECT_EQ(chosen, QStringList{"AirDrop"});

    ASSERT_EQ(dialogs().menus().size(), 1u);
    const auto& shown = dialogs().menus()[0];
    EXPECT_EQ(shown.position, QPoint(40, 60));
    EXPECT_EQ(shown.menu.title(), "Files");
    EXPECT_EQ(shown.menu.titles(), (std::vector<QString>{"[2 selected items]", "Send"}));
    EXPECT_EQ(shown.chosen, (std::vector<QString>{"Send", "AirDrop"}));
}

// A way to leave the menu without a choice: arrange prepares the simulated dialogs before the menu
// pops up.
struct Unanswered {
    const char* name;
    std::function<void(plat::SimDialogs&)> arrange;
};

class ScriptedMenuClosed : public ScriptedMenu, public ::testing::WithParamInterface<Unanswered> {};

TEST_P(ScriptedMenuClosed, WithoutAChoice)
{
    GetParam().arrange(dialogs());
    plat::MenuPresenter::popUp(menu(), QPoint(0, 0));
    // Gives a wrongly queued action its chance to run, so that an empty list proves something.
    plat::Clock::advance(0);
    EXPECT_TRUE(chosen.isEmpty());
    ASSERT_EQ(dialogs().menus().size(), 1u);
    // The menu is still recorded when it closes without a choice, with an empty path.
    EXPECT_TRUE(dialogs().menus()[0].chosen.empty());
}

// The queued paths fail for different reasons: Fax does not exist, Mail is disabled, Send alone
// names a submenu with no action of its own, and the header cannot be chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedMenuClosed,
    ::testing::Values(Unanswered{"nothingQueued", [](plat::SimDialogs&) {}},
                      Unanswered{"closed", [](plat::SimDialogs& d) { d.closeNextMenu(); }},
                      Unanswered{"unknownTitle",
                                 [](plat::SimDialogs& d) {
                                     d.chooseNextMenuItem({"Send", "Fax"});
                                 }},
                      Unanswered{"disabled",
                                 [](plat::SimDialogs& d) {
                                     d.chooseNextMenuItem({"Send", "Mail"});
                                 }},
                      Unanswered{"submenuItself", [](plat::SimDialogs& d) { d.chooseNextMenuItem({"Send"}); }},
                      Unanswered{"header", [](plat::SimDialogs& d) { d.chooseNextMenuItem({"2 selected items"}); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
