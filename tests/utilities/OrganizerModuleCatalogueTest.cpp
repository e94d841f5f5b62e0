/*
 * Checks the organizer module's catalogue against literal expectations. Two plain tests look at
 * the whole list, its length and the uniqueness of its ids, while a parameterized test hands five
 * sample entries to a shared helper for comparison. The samples cover the folder, choice, text
 * field, action and toggle kinds of entry, so a changed label, default or section in one of them
 * fails under that sample's name.
 */
#include "utilities/OrganizerModule.h"

#include "support/CatalogueSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using G = Group;
using K = Feature::Kind;

TEST(OrganizerModuleCatalogue, ListsElevenEntries)
{
    // The samples below cover five entries, so the fixed count is what notices an entry added or
    // dropped among the other six.
    EXPECT_EQ(OrganizerModule::catalogue().size(), 11u);
}

TEST(OrganizerModuleCatalogue, IdsAreUnique)
{
    testsupport::expectUniqueIds(OrganizerModule::catalogue());
}

using Case = testsupport::CatalogueCase;

class OrganizerModuleCatalogueEntry : public ::testing::TestWithParam<Case> {};

// Each sample looks the catalogue up afresh and shares nothing with the others.
TEST_P(OrganizerModuleCatalogueEntry, MatchesItsDeclaration)
{
    testsupport::expectEntry(OrganizerModule::catalogue(), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Samples, OrganizerModuleCatalogueEntry,
    ::testing::Values(
        Case{"organizer_folder", 0,
            {"organizer.folder", G::files, "Choose a working folder",
             "Enable rules for one folder. Downloads and system folders are excluded.",
             K::config(), "", false, "Folder rules"}},
        Case{"organizer_age", 2,
            {"organizer.age", G::files, "Archive after",
             "Files must be both added and last modified before this cutoff.",
             K::choice({"30 days", "7 days", "14 days", "60 days", "90 days", "180 days"}),
             "", false, "Folder rules"}},
        Case{"organizer_exclusions", 8,
            {"organizer.exclusions", G::files, "Keep mounted",
             "Comma-separated volume names to leave connected.",
             K::field("Backups, Media"), "", false, "Volumes & Trash"}},
        Case{"organizer_trash", 9,
            {"organizer.trash", G::files, "Empty Trash",
             "Permanently remove items after confirmation.",
             K::action(), "", false, "Volumes & Trash"}},
        Case{"organizer_mount", 10,
            {"organizer.mount", G::apps, "Offer to install from disk images",
             "Check newly mounted disk images. Always ask before copying to Applications.",
             K::toggle(), "", false, "Installation"}}
    ),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
