/*
 * Checks the context menu that Dashboard::actions builds for a tool row, both the titles it offers
 * and what choosing them changes. A test sets up pins, shortcuts or custom items on a started
 * center, asks for the menu of one entry and picks an item by its title. The effects are then read
 * back from the pinned ids, the saved bindings, the recording state, the pasteboard or the list of
 * custom tools. A menu reflects the state at the time it was built, so the tests build a new one
 * after a change.
 */
#include "shell/Dashboard.h"
#include "shell/ToolRow.h"

#include "input/Chord.h"
#include "platform/Pasteboard.h"
#include "shell/ShellFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace shelltest;

namespace {

// Converts to std::string so that the matchers can compare with plain literals and print readable
// titles on failure.
std::vector<std::string> titles(const plat::MenuModel& menu)
{
    std::vector<std::string> result;
    for (const QString& title : menu.titles())
        result.push_back(title.toStdString());
    return result;
}

// Option is held as well as Command, although the name mentions just one of them.
const Chord commandK{40, Chord::command | Chord::option};

// ---- Pin order -------------------------------------------------------------------------------

struct PinCase {
    // The name labels the test, pinned is the whole stored pin list, id is the entry whose menu is
    // opened, and items are all its titles in order.
    const char* name;
    QStringList pinned;
    const char* id;
    std::vector<std::string> items;
};

void PrintTo(const PinCase& c, std::ostream* os)
{
    *os << c.name;
}

class PinMenu : public ShellFixture, public ::testing::WithParamInterface<PinCase> {};

TEST_P(PinMenu, OffersOnlyTheMovesThePositionAllows)
{
    startCenter();
    Pref::set("pinned", GetParam().pinned);
    // ElementsAreArray compares length and order too, so an extra item, such as a Move up on the
    // first pin, fails the case.
    EXPECT_THAT(titles(Dashboard::actions(*center, entry(GetParam().id))), ElementsAreArray(GetParam().items));
}

// The first pin cannot move up, the last cannot move down, and a lone pin can do neither. An
// unpinned tool is offered pinning instead. The key.inspect entry gets no Record shortcut item
// even though it can be pinned.
INSTANTIATE_TEST_SUITE_P(
    Rows, PinMenu,
    ::testing::Values(
        PinCase{"First",
                {"window.fill", "tools.awake", "capture.text"},
                "window.fill",
                {"Unpin", "Move down", "Record shortcut…", "Copy Shortcuts script"}},
        PinCase{"Middle",
                {"window.fill", "tools.awake", "capture.text"},
                "tools.awake",
                {"Unpin", "Move up", "Move down", "Record shortcut…", "Copy Shortcuts script"}},
        PinCase{"Last",
                {"window.fill", "tools.awake", "capture.text"},
                "capture.text",
                {"Unpin", "Move up", "Record shortcut…", "Copy Shortcuts script"}},
        PinCase{"Only", {"capture.text"}, "capture.text", {"Unpin", "Record shortcut…", "Copy Shortcuts script"}},
        PinCase{"Unpinned",
                {"capture.text"},
                "window.fill",
                {"Pin to menu bar", "Record shortcut…", "Copy Shortcuts script"}},
        PinCase{"RecordsItsOwnShortcut", {}, "key.inspect", {"Pin to menu bar", "Copy Shortcuts script"}}),
    [](const ::testing::TestParamInfo<PinCase>& info) { return std::string(info.param.name); });

class Actions : public ShellFixture {};

TEST_F(Actions, MovesUseTheFirstPositionOfTheId)
{
    startCenter();
    Pref::set("pinned", QStringList{"window.fill", "tools.awake", "capture.text"});
    // Move up swaps tools.awake from second place to first, and Move down below brings it back.
    // Each step builds its menu again, because the available moves depend on the current position.
    ASSERT_TRUE(Dashboard::actions(*center, entry("tools.awake")).choose({"Move up"}));
    EXPECT_EQ(ToolRow::pinnedIds(), (QStringList{"tools.awake", "window.fill", "capture.text"}));
    ASSERT_TRUE(Dashboard::actions(*center, entry("tools.awake")).choose({"Move down"}));
    EXPECT_EQ(ToolRow::pinnedIds(), (QStringList{"window.fill", "tools.awake", "capture.text"}));
    // Unpinning the last id leaves the order of the other two unchanged.
    ASSERT_TRUE(Dashboard::actions(*center, entry("capture.text")).choose({"Unpin"}));
    EXPECT_EQ(ToolRow::pinnedIds(), (QStringList{"window.fill", "tools.awake"}));
}

TEST_F(Actions, ShortcutItemsFollowTheRegistry)
{
    startCenter();
    // The saved chord is what makes Remove shortcut appear. Record shortcut stays beside it, so a
    // chord can be replaced without removing it first.
    ASSERT_TRUE(center->bindings().assign(commandK, "window.fill"));
    const plat::MenuModel menu = Dashboard::actions(*center, entry("window.fill"));
    EXPECT_THAT(titles(menu),
                ElementsAre("Pin to menu bar", "Record shortcut…", "Remove shortcut", "Copy Shortcuts script"));
    ASSERT_TRUE(menu.choose({"Remove shortcut"}));
    EXPECT_FALSE(center->bindings().saved().contains("window.fill"));

    ASSERT_TRUE(Dashboard::actions(*center, entry("window.fill")).choose({"Record shortcut…"}));
    // Choosing the item just starts recording for this tool. No chord is assigned until one is
    // typed.
    EXPECT_EQ(center->recording(), "window.fill");
}

TEST_F(Actions, CopiesTheScriptingLineOfTheTool)
{
    startCenter();
    ASSERT_TRUE(Dashboard::actions(*center, entry("window.fill")).choose({"Copy Shortcuts script"}));
    // The tool's id, not its visible title, goes into the script, with quotes around it.
    EXPECT_EQ(plat::Pasteboard::general().string(),
              "tell application \"Quorvantelis\" to perform tool \"window.fill\"");
}

TEST_F(Actions, RemoveActionOfAPinnedCustomItemWithAShortcutLeavesNothingBehind)
{
    startCenter();
    const QString id = addCustomItem("Open Editor");
    // The second custom item is never touched. It is there to show that removal takes out one item
    // and not the whole list.
    const QString other = addCustomItem("Open Notes");
    // With one pin already stored, the custom item lands in second and last place, which is why
    // its menu has Move up but no Move down.
    Pref::set("pinned", QStringList{"capture.text"});
    center->pin(id);
    ASSERT_TRUE(center->bindings().assign(commandK, id));
    ASSERT_TRUE(center->feature(id).has_value());

    const plat::MenuModel menu = Dashboard::actions(*center, entry(id));
    EXPECT_THAT(titles(menu), ElementsAre("Unpin", "Move up", "Record shortcut…", "Remove shortcut",
                                          "Copy Shortcuts script", "Remove action"));
    const plat::MenuItem* remove = menu.find(QStringLiteral("Remove action"));
    ASSERT_NE(remove, nullptr);
    // The flag marks the item as destructive, and the menu model carries it separately from the
    // title.
    EXPECT_TRUE(remove->destructive);
    ASSERT_TRUE(menu.choose({"Remove action"}));
    // Events run first, so the checks below see the state after the removal has fully taken
    // effect.
    testsupport::settle();

    // The id has to vanish from the bindings, the pins and the catalogue alike. A leftover in one
    // of them would refer to a tool that no longer exists.
    EXPECT_FALSE(center->bindings().saved().contains(id));
    EXPECT_EQ(ToolRow::pinnedIds(), QStringList{"capture.text"});
    EXPECT_FALSE(center->feature(id).has_value());
    ASSERT_EQ(center->tools().items().size(), 1u);
    EXPECT_EQ(center->tools().items()[0].id, other);
}

TEST_F(Actions, ChoicesAndFieldsOfferNoShortcut)
{
    startCenter();
    // Such an entry can still be pinned and scripted, so just the shortcut items are absent.
    EXPECT_THAT(titles(Dashboard::actions(*center, entry("tools.duration"))),
                ElementsAre("Pin to menu bar", "Copy Shortcuts script"));
}

} // namespace
