/*
 * Checks the list that FinderModule::catalogue returns, fetched by static calls without a module
 * or a fixture. Whole-list tests cover its size, its unique ids and the split into two groups by
 * position. Parameterised samples then compare single entries, text included, through the shared
 * support helpers. Because the samples carry indexes, inserting a row shifts the later ones and
 * the samples have to follow.
 */
#include "finder/FinderModule.h"

#include "support/CatalogueSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using G = Group;
using K = Feature::Kind;

// The total is made of 21 Finder rows, at 0 to 20, and 59 file tasks, at 21 to 79.
TEST(FinderModuleCatalogue, ListsEightyEntries)
{
    EXPECT_EQ(FinderModule::catalogue().size(), 80u);
}

TEST(FinderModuleCatalogue, IdsAreUnique)
{
    testsupport::expectUniqueIds(FinderModule::catalogue());
}

TEST(FinderModuleCatalogue, FinderRowsComeFirstThenOneActionPerFileTask)
{
    const std::vector<Feature> entries = FinderModule::catalogue();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Feature& entry = entries[i];
        SCOPED_TRACE(entry.id.toStdString());
        // The boundary is fixed by position, so a new Finder row has to go before index 21 and
        // moves this number.
        EXPECT_EQ(entry.group, i < 21 ? Group::finder : Group::files);
        EXPECT_TRUE(entry.icon.isEmpty());
        if (entry.group == Group::files) {
            EXPECT_TRUE(entry.id.startsWith("files."));
            EXPECT_TRUE(entry.kind.is(Feature::Kind::Case::action));
            // Of the file tasks, just these two may be marked as needing access; a third one would
            // fail here.
            EXPECT_EQ(entry.access, entry.id == "files.resize" || entry.id == "files.hidden");
        }
    }
}

using Case = testsupport::CatalogueCase;

// The number in a case is the entry's place in the catalogue. The samples include both sides of
// the group boundary, 20 and 21, and both ends of the list, 0 and 79.
class FinderModuleCatalogueEntry : public ::testing::TestWithParam<Case> {};

TEST_P(FinderModuleCatalogueEntry, MatchesItsDeclaration)
{
    testsupport::expectEntry(FinderModule::catalogue(), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Samples, FinderModuleCatalogueEntry,
    ::testing::Values(
        Case{"finder_menu", 0,
            {"finder.menu", G::finder, "File menu with ⌥ + right-click",
             "Select items in Finder first. Open Quorvantelis commands, favorites and sharing.",
             K::toggle(), "", true, "Browsing"}},
        Case{"finder_delete", 5,
            {"finder.delete", G::finder, "Delete key",
             "Choose what ⌫ does when you’re browsing.",
             K::choice({"Default", "Go back", "Move to Trash"}), "", true, "Keyboard"}},
        Case{"finder_ext", 9,
            {"finder.ext", G::finder, "New file extension",
             "A single extension, such as txt, md or swift.",
             K::field("txt"), "", false, "File creation"}},
        Case{"finder_spacer", 20,
            {"finder.spacer", G::finder, "Create sidebar spacer",
             "Reveal an invisible-name folder to drag to Favorites.",
             K::action(), "", false, "Browsing"}},
        Case{"files_newFile", 21,
            {"files.newFile", G::files, "New text file",
             "Use a selected folder or the front Finder window.",
             K::action(), "", false, "Create"}},
        Case{"files_hidden", 30,
            {"files.hidden", G::files, "Show or hide hidden files",
             "Switch visibility in Finder using ⇧⌘.",
             K::action(), "", true, "Navigation"}},
        Case{"files_dimensions", 50,
            {"files.dimensions", G::files, "Copy dimensions",
             "Width × height in pixels for images and video.",
             K::action(), "", false, "Inspect"}},
        Case{"files_delete", 79,
            {"files.delete", G::files, "Delete permanently",
             "Requires confirmation. Skips the Trash.",
             K::action(), "", false, "Manage"}}
    ),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
