/*
 * Checks the list of entries that ToolsModule::catalogue() returns, without creating a module. Two
 * plain tests cover the list as a whole, its length and the uniqueness of its ids. A parameterized
 * test then compares sampled entries with their full expected declaration, including group, texts,
 * kind, symbol and section. The comparisons themselves live in the shared testsupport helpers, so
 * a changed wording or a reordered choice has to be changed in the samples too.
 */
#include "utilities/ToolsModule.h"

#include "support/CatalogueSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using G = Group;
using K = Feature::Kind;

TEST(ToolsModuleCatalogue, ListsFifteenEntries)
{
    // Adding or removing an entry means changing this count. The samples below carry numbers from
    // 0 to 14, which fit a list of fifteen.
    EXPECT_EQ(ToolsModule::catalogue().size(), 15u);
}

TEST(ToolsModuleCatalogue, IdsAreUnique)
{
    testsupport::expectUniqueIds(ToolsModule::catalogue());
}

using Case = testsupport::CatalogueCase;

// Adds nothing to the gtest base; it gives the samples a suite of their own. Each sample's name
// becomes part of the test name, where gtest allows no dots, hence tools_awake beside the id
// tools.awake.
class ToolsModuleCatalogueEntry : public ::testing::TestWithParam<Case> {};

TEST_P(ToolsModuleCatalogueEntry, MatchesItsDeclaration)
{
    testsupport::expectEntry(ToolsModule::catalogue(), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Samples, ToolsModuleCatalogueEntry,
    ::testing::Values(
        Case{"tools_awake", 0,
            {"tools.awake", G::utilities, "Keep awake",
             "Prevent idle sleep while Quorvantelis is running. "
             "Hold ⌥ when turning on to invert the display option.",
             K::toggle(), "cup.and.saucer.fill", false, "Focus"}},
        Case{"tools_duration", 2,
            {"tools.duration", G::utilities, "Session duration",
             "Turn off Keep awake when the timer ends.",
             K::choice({"Until stopped", "15 minutes", "30 minutes", "60 minutes", "120 minutes"}),
             "", false, "Focus"}},
        Case{"tools_terminal", 7,
            {"tools.terminal", G::apps, "Toggle Terminal",
             "Open Terminal or hide it when already active.",
             K::action(), "terminal", false, "Launcher"}},
        Case{"tools_backup", 9,
            {"tools.backup", G::apps, "Export app settings",
             "Save a local .app-settings copy of an app’s preferences. "
             "This may include sensitive information.",
             K::action(), "square.and.arrow.up", false, "Preferences"}},
        Case{"clip_clear", 12,
            {"clip.clear", G::clipboard, "Clear clipboard",
             "Remove the current clipboard contents.",
             K::action(), "eraser", false, ""}},
        Case{"clip_handoff", 14,
            {"clip.handoff", G::clipboard, "Universal Clipboard",
             "Toggle clipboard sharing independently of Handoff. May require logging out.",
             K::action(), "iphone.and.arrow.forward", false, ""}}
    ),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
