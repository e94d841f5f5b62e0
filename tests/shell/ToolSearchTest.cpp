/*
 * Checks the search over tools from the bottom up: how a text is cut into folded words, which tier
 * a query gives an entry, how tiers order a list, and which queries point to a settings row. A
 * lower tier is a better match, and an entry without a tier is left out. The tables use entries
 * made by tool(), while the catalogue tests search the features of a real Center, so changed tool
 * texts or aliases can move their results. The last tests on entries and custom items check that
 * edits show up in the next search.
 */
#include "shell/ToolSearch.h"

#include "app/Center.h"
#include "platform/Uuid.h"
#include "support/QtPrinters.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

std::vector<std::string> ids(const std::vector<Feature>& list)
{
    std::vector<std::string> result;
    for (const Feature& entry : list)
        result.push_back(entry.id.toStdString());
    return result;
}

// Detail and section are empty by default and then add no words. The group is not neutral, though:
// its title is searched too, so "awake utilities" finds an entry left in the default group.
Feature tool(const QString& id, const QString& title, const QString& detail = {}, const QString& section = {},
             Group group = Group::utilities)
{
    return Feature{id, group, title, detail, Feature::Kind::action(), QString(), false, section};
}

// Turns a tier into words, so a failed comparison reads "tier 2" against "not listed".
std::string describe(const std::optional<int>& tier)
{
    return tier ? "tier " + std::to_string(*tier) : std::string("not listed");
}

// Words ----------------------------------------------------------------------------------------

struct WordsCase {
    // Also becomes the name of the test, so it must be unique within its table and made of ASCII
    // letters, digits and underscores.
    const char* name;
    QString text;
    QStringList expected;
};

// GoogleTest finds this by the argument's type and uses it to print the parameter in messages.
void PrintTo(const WordsCase& c, std::ostream* os)
{
    *os << c.name;
}

class ToolSearchWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(ToolSearchWords, FoldsAndCutsTheText)
{
    EXPECT_EQ(ToolSearch::words(GetParam().text), GetParam().expected);
}

// Accents and case are folded, and anything that is neither letter, number nor modifier symbol
// cuts. Modifier symbols stay joined to what follows them: "⌘⇧C" gives "⌘⇧c", but "⌃-⇧" gives two
// words because of the hyphen. A combining mark is dropped without cutting, so "e" and "t" with
// separate accents give "ete", and letters stored as two UTF-16 units are folded as one.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToolSearchWords,
    ::testing::Values(
        WordsCase{"accents_case_and_modifier_symbols", QStringLiteral("Ünïcode-Copy ⌘⇧C"), {"unicode", "copy", "⌘⇧c"}},
        WordsCase{"empty", QString(), {}}, WordsCase{"punctuation_only", QStringLiteral(" -- ,.;!? … “” "), {}},
        WordsCase{"ampersand_separates", QStringLiteral("Mouse & Trackpad"), {"mouse", "trackpad"}},
        WordsCase{"runs_of_blanks_and_tabs", QStringLiteral("  Dárk \t  MODE\n"), {"dark", "mode"}},
        WordsCase{
            "precomposed_accents", QStringLiteral("Crème Brûlée à LA carte"), {"creme", "brulee", "a", "la", "carte"}},
        WordsCase{"decomposed_mark_does_not_split", QStringLiteral("e\u0301te\u0301"), {"ete"}},
        WordsCase{"greek_with_tonos", QStringLiteral("ΆΛΦΑ"), {"αλφα"}},
        WordsCase{"modifier_symbols_alone", QStringLiteral("⌥⌘D to show, ⌃-⇧"), {"⌥⌘d", "to", "show", "⌃", "⇧"}},
        WordsCase{"other_symbols_separate", QStringLiteral("⌫ Delete ⇥Tab ×2"), {"delete", "tab", "2"}},
        WordsCase{"curly_apostrophe_and_dash_separate", QStringLiteral("you’re F1–F12"), {"you", "re", "f1", "f12"}},
        WordsCase{"numbers_of_any_script", QStringLiteral("١٢٣ ½"), {"١٢٣", "½"}},
        WordsCase{"letters_beyond_the_basic_plane", QStringLiteral("𐐀x 𝐀"), {"𐐨x", "𝐀"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Tiers -----------------------------------------------------------------------------------------

const QUuid holiday("{5d2c1b7e-0a4f-4c61-9e3b-2f8a7d6c5b41}");
// Belongs to none of the entries, so steps stored under it must not help any of them.
const QUuid other("{0b7f3e2a-9c41-4d8e-a6f5-1e2d3c4b5a69}");
// Carries the same UUID as `holiday`, in upper case and without braces. The workflow cases depend
// on the two being matched in spite of the different spelling.
const QString holidayId = QStringLiteral("studio.recipe.5D2C1B7E-0A4F-4C61-9E3B-2F8A7D6C5B41");

// Title, detail and section are fixed here, but aliases are found by id in the search's own table,
// so these entries need ids of real tools for the alias cases.
const Feature awake = tool("tools.awake", "Keep awake", "Prevent idle sleep while the app runs.", "Focus");
const Feature dark = tool("toggles.dark", "Dark appearance", "Switch between light and dark.", "", Group::toggles);
const Feature catMode = tool("tools.lock.cat", "Cat mode", "Pause input for two minutes.", "Input lock");
const Feature erase = tool("files.delete", "Delete permanently", "Requires confirmation.", "Manage", Group::files);
const Feature holidayPhotos = tool(holidayId, "Holiday photos", "Run this workflow.", "Workflows", Group::files);
// Shares its id, and so its steps, with holidayPhotos. As "resize" is also in this title, it shows
// which of the two sources counts first.
const Feature resizeHoliday = tool(holidayId, "Resize holiday photos", "Run this workflow.", "Workflows", Group::files);

struct TierCase {
    const char* name;
    QString query;
    Feature entry;
    std::vector<RecipeSearchInfo> recipes;
    // Empty when the entry must not be listed at all.
    std::optional<int> expected;
};

void PrintTo(const TierCase& c, std::ostream* os)
{
    *os << c.name << " (\"" << c.query.toStdString() << "\")";
}

class ToolSearchTier : public ::testing::TestWithParam<TierCase> {};

TEST_P(ToolSearchTier, ScoresTheEntry)
{
    const TierCase& c = GetParam();
    EXPECT_EQ(describe(ToolSearch::tier(c.query, c.entry, c.recipes)), describe(c.expected));
    // The ranking lists exactly the entries that get a tier.
    EXPECT_EQ(ToolSearch::ranked(c.query, {c.entry}, c.recipes).size(), c.expected ? 1u : 0u);
}

const std::vector<RecipeSearchInfo> holidaySteps{{holiday, {"Resize images", "Package as ZIP"}}};

// Tier 0 is the whole title, 1 a whole alias, 2 title words by prefix in any order, 3 one alias
// phrase, 4 workflow steps, 5 title with detail, 6 section or group title as well. "keep idle"
// gets 5: "keep" is in the title, "idle" in the detail. Steps may be combined, so "zip resize"
// matches across two of them, but alias phrases may not, so "caffeine sleep" finds nothing. Lock
// and destructive tools are held back even where a title word fits, as with "mode" and
// "permanently", unless the query has one of their own words or is the exact title.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolSearchTier,
    ::testing::Values(
        TierCase{"title_word_for_word", "Keep Awake", awake, {}, 0},
        TierCase{"exact_title_bypasses_lock_guard", "cat-mode", catMode, {}, 0},
        TierCase{"exact_title_bypasses_destructive_guard", "delete permanently", erase, {}, 0},
        TierCase{"alias_word_for_word_folded", "Dárk-Mode", dark, {}, 1},
        TierCase{"title_covers_by_prefixes_in_any_order", "awa ke", awake, {}, 2},
        TierCase{"lock_tool_with_cat", "cat", catMode, {}, 2},
        TierCase{"destructive_tool_with_delete", "delete", erase, {}, 2},
        TierCase{"one_alias_phrase_covers", "caff", awake, {}, 3},
        TierCase{"alias_before_detail", "sleep prev", awake, {}, 3},
        TierCase{"workflow_steps_cover", "zip resize", holidayPhotos, holidaySteps, 4},
        TierCase{"workflow_title_covers_first", "resize", resizeHoliday, holidaySteps, 2},
        TierCase{"title_and_detail_cover", "keep idle", awake, {}, 5},
        TierCase{"section_covers", "awake focus", awake, {}, 6},
        TierCase{"group_title_covers", "awake utilities", awake, {}, 6},
        TierCase{"lock_tool_without_cat_or_cleaning", "mode", catMode, {}, std::nullopt},
        TierCase{"destructive_tool_without_its_words", "permanently", erase, {}, std::nullopt},
        TierCase{"words_of_two_alias_phrases_do_not_combine", "caffeine sleep", awake, {}, std::nullopt},
        TierCase{"later_workflow_with_same_id_replaces_earlier",
                 "resize",
                 holidayPhotos,
                 {{holiday, {"Resize images"}}, {holiday, {"Rename"}}},
                 std::nullopt},
        TierCase{"workflow_of_another_id", "resize", holidayPhotos, {{other, {"Resize images"}}}, std::nullopt},
        TierCase{"query_without_words", " -- ", awake, {}, std::nullopt},
        TierCase{"no_word_matches", "awake banana", awake, {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Ranking ---------------------------------------------------------------------------------------

TEST(ToolSearchRanked, BestTierFirstAndTiesKeepInputOrder)
{
    // Input order is mixed up on purpose against the tiers, with two pairs of ties: c and e at 2,
    // b and f at 5. Both pairs must come out in the order they went in, and g must be missing.
    const std::vector<Feature> features{
        tool("a", "Clean sweep", "Sweeps the desk.", "Mirror"), // section: 6
        tool("b", "Clean desk", "Mirror the screen."),          // detail: 5
        tool("c", "Mirroring"),                                 // title prefix: 2
        tool("d", "Mirror"),                                    // title exact: 0
        tool("e", "Display mirror"),                            // title: 2
        tool("f", "Other", "Mirrors nothing."),                 // detail: 5
        tool("g", "Unrelated", "Nothing here."),                // none
    };
    EXPECT_THAT(ids(ToolSearch::ranked("mirror", features, {})), ElementsAre("d", "c", "e", "b", "f", "a"));
}

class ToolSearchCatalogue : public ::testing::Test {
protected:
    // Built anew for each test and not started, except where custom items are needed; the
    // catalogue can be searched before the start.
    Center center;

    std::vector<Feature> search(const QString& query) const { return ToolSearch::ranked(query, center.features(), {}); }
};

TEST_F(ToolSearchCatalogue, RankingIsTierThenCataloguePosition)
{
    const auto& features = center.features();
    for (const QString query : {"copy", "copy file", "window", "dock", "⌘", "mute", "screen shot"}) {
        SCOPED_TRACE(query.toStdString());
        // The expected order is rebuilt from tier() alone. Pairs sort by tier and then by
        // position, and as no position occurs twice there are no ties for std::sort to shuffle.
        std::vector<std::pair<int, size_t>> expected;
        for (size_t i = 0; i < features.size(); ++i)
            if (const auto tier = ToolSearch::tier(query, features[i], {}))
                expected.emplace_back(*tier, i);
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> expectedIds;
        for (const auto& [tier, position] : expected)
            expectedIds.push_back(features[position].id.toStdString());

        // Without this, a query that finds nothing would compare two empty lists and pass.
        EXPECT_THAT(expectedIds, Not(IsEmpty()));
        EXPECT_EQ(ids(search(query)), expectedIds);
    }
}

TEST_F(ToolSearchCatalogue, FoldedQueriesFindDarkModeByItsAliasFirst)
{
    // The three spellings fold to the same two words, so they must give the same first result at
    // the same tier.
    for (const QString query : {"Dark Mode", "dark-mode", "dárk mode"}) {
        SCOPED_TRACE(query.toStdString());
        const auto results = search(query);
        ASSERT_THAT(results, Not(IsEmpty()));
        EXPECT_EQ(results.front().id, "toggles.dark");
        // Tier 1 shows that the alias made the match, not the title, which is "Dark appearance" in
        // the table above.
        EXPECT_EQ(ToolSearch::tier(query, results.front(), {}), 1);
    }
}

TEST_F(ToolSearchCatalogue, OcrListsCaptureTextFirstThroughItsAlias)
{
    const auto results = search("ocr");
    ASSERT_THAT(results, Not(IsEmpty()));
    // An alias typed in full outranks tools that merely contain the word in their texts.
    EXPECT_EQ(results.front().id, "capture.text");
    EXPECT_EQ(ToolSearch::tier("ocr", results.front(), {}), 1);
}

TEST_F(ToolSearchCatalogue, DestructiveToolsNeedADeliberateWord)
{
    // "files" is too general to bring up tools that delete. The list must still hold something, or
    // their absence would prove nothing.
    const auto loose = ids(search("files"));
    EXPECT_THAT(loose, Not(IsEmpty()));
    for (const char* id : {"files.trash", "files.delete", "organizer.trash"})
        EXPECT_THAT(loose, Not(Contains(id)));

    // Adding "trash" to the same word is enough to list the tool.
    EXPECT_THAT(ids(search("trash files")), Contains("files.trash"));
    EXPECT_EQ(ids(search("empty trash")).front(), "organizer.trash");
}

TEST_F(ToolSearchCatalogue, LockToolsNeedCatOrCleaningUnlessTheTitleIsTyped)
{
    for (const std::string& id : ids(search("mode")))
        EXPECT_FALSE(QString::fromStdString(id).startsWith("tools.lock.")) << id;
    // "cat" lets this lock tool through although it is one word of the title, while "mode", the
    // other one, does not.
    EXPECT_THAT(ids(search("cat")), Contains("tools.lock.cat"));
    EXPECT_EQ(ids(search("Cleaning Mode")).front(), "tools.lock.clean");
}

TEST_F(ToolSearchCatalogue, QueryOfBlanksOrPunctuationListsNothing)
{
    // These queries hold no words after cutting. They must list nothing, where a plain test that
    // every word matches would accept every tool.
    for (const QString query : {"", "   ", "-?!", "…", " / "})
        EXPECT_THAT(search(query), IsEmpty()) << query.toStdString();
}

TEST_F(ToolSearchCatalogue, StoredWorkflowIsFoundByItsStepsAfterBetterMatches)
{
    // Works on a copy, so the added workflow doesn't reach the center's own catalogue.
    std::vector<Feature> features = center.features();
    features.push_back(holidayPhotos);
    const auto results = ids(ToolSearch::ranked("resize", features, holidaySteps));
    ASSERT_THAT(results, Contains(holidayId.toStdString()));
    // "studio.workflow" has the alias "resize images" (tier 3) and so comes before the workflow.
    const auto workflow = std::find(results.begin(), results.end(), "studio.workflow");
    const auto recipe = std::find(results.begin(), results.end(), holidayId.toStdString());
    // Should "studio.workflow" be missing, its iterator is end(), which is not before the recipe,
    // so this fails in that case too.
    EXPECT_LT(workflow, recipe);
}

TEST_F(ToolSearchCatalogue, EveryAliasNamesACatalogueTool)
{
    // An alias whose id no tool has could never lead to a result, and nothing else would reveal a
    // misspelt id.
    for (const ToolSearch::Alias& alias : ToolSearch::aliases())
        EXPECT_TRUE(center.feature(alias.id).has_value()) << alias.id.toStdString();
}

TEST_F(ToolSearchCatalogue, ACustomItemIsFoundOnceAddedAndByItsNewNameOnceRenamed)
{
    center.start();
    CustomItem item{ToolsKeys::customPrefix + plat::uuidString(), QStringLiteral("Zanzibar notes"), std::nullopt, {}};
    // Searched once before the item exists, so words remembered from this search would be caught
    // by the next one.
    EXPECT_THAT(search("zanzibar"), IsEmpty());

    // Hands over the whole list of items; the center's features must include the new one straight
    // away.
    center.tools().setItems({item});
    EXPECT_THAT(ids(search("zanzibar")), ElementsAre(item.id.toStdString()));

    // The id stays the same and just the name changes. The old name must stop matching, so words
    // can't be kept by id alone.
    item.name = QStringLiteral("Quokka notes");
    center.tools().setItems({item});
    EXPECT_THAT(search("zanzibar"), IsEmpty());
    EXPECT_THAT(ids(search("quokka")), ElementsAre(item.id.toStdString()));
    center.stop();
}

TEST(ToolSearchRanked, FollowsAnEntryEditedInPlace)
{
    std::vector<Feature> features{tool("a", "Mirror"), tool("b", "Other", "Nothing here.")};
    EXPECT_THAT(ToolSearch::ranked("lantern", features, {}), IsEmpty());
    // The entry changes inside the same vector, with the same id at the same address. Search words
    // remembered by either would still be the old ones and "lantern" would go on finding nothing.
    features[1].detail = QStringLiteral("Lights the lantern.");
    EXPECT_THAT(ids(ToolSearch::ranked("lantern", features, {})), ElementsAre("b"));
    // The group's title is part of the words as well: "other" comes from the title of b,
    // "keyboard" from its new group.
    features[1].group = Group::keyboard;
    EXPECT_THAT(ids(ToolSearch::ranked("other keyboard", features, {})), ElementsAre("b"));
}

// Settings link ---------------------------------------------------------------------------------

struct LinkCase {
    const char* name;
    QString query;
    // Empty when the query should offer no link to the settings.
    std::optional<QString> expected;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name << " (\"" << c.query.toStdString() << "\")";
}

class ToolSearchSettingsLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ToolSearchSettingsLink, NamesTheSettingsRow)
{
    EXPECT_EQ(ToolSearch::settingsLink(GetParam().query), GetParam().expected);
}

// The row titles as settingsLink() must return them, compared letter for letter.
const QString dockRow = QStringLiteral("Show Quorvantelis in the Dock");
const QString menuRow = QStringLiteral("Menu bar symbol and primary click");

// Single general words such as "dock" or "menu" give no link, nor does "menu bar"; a second word
// like "icon" or "click" decides. "symbol" is enough by itself and wins over "dock", so "dock
// symbol" goes to the menu bar row. Words are folded and cut as in the tool search but must be
// complete: "dock ico" gives nothing, where a tool title would accept the prefix.
INSTANTIATE_TEST_SUITE_P(
    Queries, ToolSearchSettingsLink,
    ::testing::Values(LinkCase{"dock_icon", "dock icon", dockRow}, LinkCase{"hide_dock", "hide dock", dockRow},
                      LinkCase{"show_dock", "Show Dock", dockRow}, LinkCase{"dock_settings", "dock settings", dockRow},
                      LinkCase{"quorvantelis_in_dock_folded", "QUORVANTELIS dóck", dockRow},
                      LinkCase{"cut_at_punctuation", "dock-icon", dockRow},
                      LinkCase{"menu_click", "menu click", menuRow}, LinkCase{"symbol", "symbol", menuRow},
                      LinkCase{"menu_classic", "classic menu", menuRow}, LinkCase{"menu_icon", "menu icon", menuRow},
                      LinkCase{"dock_with_symbol", "dock symbol", menuRow},
                      LinkCase{"dock_alone", "dock", std::nullopt}, LinkCase{"menu_alone", "menu", std::nullopt},
                      LinkCase{"menu_bar", "menu bar", std::nullopt},
                      LinkCase{"prefix_is_not_a_word", "dock ico", std::nullopt}, LinkCase{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
