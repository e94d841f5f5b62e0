#include "platform/MenuPresenter.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>

namespace {

using plat::MenuItem;
using plat::MenuModel;

// What the menu shows of an action: its text with mnemonic marks read, before the shortcut column.
QString shown(const QAction* action)
{
    return action->iconText().section(QLatin1Char('\t'), 0, 0);
}

TEST(MenuPresenter, TitlesWithAmpersandsShowAsTheyStand)
{
    auto submenu = std::make_shared<MenuModel>();
    submenu->add(MenuItem::make(QStringLiteral("Drag & Drop"), [] {}));
    MenuModel model(QStringLiteral("Tools & More"));
    model.add(MenuItem::make(QStringLiteral("Mouse & Trackpad"), [] {}));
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
    EXPECT_EQ(action->shortcut(), QKeySequence(GetParam().shortcut));
}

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

} // namespace
