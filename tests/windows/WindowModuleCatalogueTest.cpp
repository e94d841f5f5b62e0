/*
 * Pins down the feature list returned by WindowModule::catalogue(). The first tests look at the
 * list as a whole: its length, its ids, the group of each entry, and the order and size of its
 * sections. The parametrised test then compares sample entries with their full declaration at a
 * given index. Adding, removing or moving an entry therefore means updating the total, the section
 * sizes and the sample indexes together.
 */
#include "windows/WindowModule.h"

#include "support/CatalogueSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using G = Group;
using K = Feature::Kind;

TEST(WindowModuleCatalogue, ListsFortyEightEntries)
{
    // Equals the sum of the section sizes below: 10 + 4 + 5 + 4 + 2 + 7 + 1 + 2 + 7 + 6 = 48.
    EXPECT_EQ(WindowModule::catalogue().size(), 48u);
}

TEST(WindowModuleCatalogue, IdsAreUnique)
{
    testsupport::expectUniqueIds(WindowModule::catalogue());
}

TEST(WindowModuleCatalogue, GroupFollowsTheIdPrefix)
{
    for (const Feature& entry : WindowModule::catalogue()) {
        // Any other prefix falls through to windows, so an id with a new prefix is expected in
        // that group until a case is added here.
        const Group expected = entry.id.startsWith("dock.")   ? Group::dock
                               : entry.id.startsWith("apps.") ? Group::apps
                                                              : Group::windows;
        EXPECT_EQ(entry.group, expected) << entry.id.toStdString();
    }
}

TEST(WindowModuleCatalogue, SectionsRunInOrderWithTheirSizes)
{
    // Neighbouring entries of one section are counted as a run. A section split in two would give
    // two runs with the same name and fail the comparison, which a plain count per name would not
    // notice.
    std::vector<std::pair<std::string, int>> runs;
    for (const Feature& entry : WindowModule::catalogue()) {
        if (runs.empty() || runs.back().first != entry.section.toStdString())
            runs.emplace_back(entry.section.toStdString(), 0);
        // Counts the current entry too, which is why a new run starts at 0.
        ++runs.back().second;
    }
    // Adding up the sizes gives each section's indexes: Spaces follows the ten entries of Organize
    // and covers 10 to 13, which fits the sample window.left at 12.
    const std::vector<std::pair<std::string, int>> expected{
        {"Organize", 10}, {"Spaces", 4},     {"Window buttons", 5}, {"Pointer", 4}, {"Shortcuts", 2},
        {"Quitting", 7},  {"Activation", 1}, {"Inactivity", 2},     {"Icons", 7},   {"Layout", 6}};
    EXPECT_EQ(runs, expected);
}

using Case = testsupport::CatalogueCase;

class WindowModuleCatalogueEntry : public ::testing::TestWithParam<Case> {};

TEST_P(WindowModuleCatalogueEntry, MatchesItsDeclaration)
{
    // The case carries the index along with the expected entry, so its place in the list is part
    // of what is declared.
    testsupport::expectEntry(WindowModule::catalogue(), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Samples, WindowModuleCatalogueEntry,
    ::testing::Values(
        Case{"window_fill", 0,
            {"window.fill", G::windows, "Fill or restore window",
             "Fit the front window to the available screen area.",
             K::action(), "arrow.up.left.and.arrow.down.right", true, "Organize"}},
        Case{"window_isolate", 1,
            {"window.isolate", G::windows, "Isolate window",
             "Hide other apps and minimize the rest of this app’s windows.",
             K::action(), "rectangle.center.inset.filled", true, "Organize"}},
        Case{"window_left", 12,
            {"window.left", G::windows, "Previous Space",
             "Send Control–Left Arrow with the system transition.",
             K::action(), "", true, "Spaces"}},
        Case{"window_redApps", 17,
            {"window.redApps", G::windows, "Red button apps",
             "Applies to all apps until you choose specific ones.",
             K::field("Mail, Safari"), "", false, "Window buttons"}},
        Case{"window_drag", 20,
            {"window.drag", G::windows, "Move with modifiers",
             "Hold these keys and move the pointer. Add Shift to resize from a corner.",
             K::choice({"Off", "⌃⌘", "⌃⌥", "⌥⌘", "⌃⌥⌘"}), "", true, "Pointer"}},
        Case{"apps_protect", 25,
            {"apps.protect", G::apps, "Protect ⌘Q",
             "Keep Command down. Press Q twice, hold for 0.8 seconds or add Shift.",
             K::choice({"Off", "Double tap", "Hold", "Add Shift"}), "", true, "Quitting"}},
        Case{"dock_middle", 36,
            {"dock.middle", G::dock, "Middle-click an app",
             "Act on a running app without switching to it first.",
             K::choice({"Off", "Hide", "Minimize", "Cycle", "Restore", "Quit"}), "", true, "Icons"}},
        Case{"dock_files", 47,
            {"dock.files", G::dock, "Add folder spacer",
             "Insert a gap on the folder side of the Dock.",
             K::action(), "", false, "Layout"}}
    ),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
