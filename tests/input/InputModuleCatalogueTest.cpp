/*
 * Pins the list of features that the input module publishes. One test fixes its length and another
 * hands it to a shared helper that looks for repeated ids. A parameterised test then compares a
 * sample of rows with full copies written out here, so rewording a title, description or symbol of
 * a sampled row means editing the table as well. The numbers beside the sample names run from 0 to
 * 14, within the fifteen entries.
 */
#include "input/InputModule.h"

#include "support/CatalogueSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using G = Group;
using K = Feature::Kind;

TEST(InputModuleCatalogue, ListsFifteenEntries)
{
    // Adding or removing a feature has to change this number too.
    EXPECT_EQ(InputModule::catalogue().size(), 15u);
}

TEST(InputModuleCatalogue, IdsAreUnique)
{
    // An id such as key.fine is also the settings key, and one such as key.spot.clip is what run()
    // receives, so two rows with one id would share a setting or an action.
    testsupport::expectUniqueIds(InputModule::catalogue());
}

using Case = testsupport::CatalogueCase;

// Needs no members, because the whole expectation travels in the parameter.
class InputModuleCatalogueEntry : public ::testing::TestWithParam<Case> {};

TEST_P(InputModuleCatalogueEntry, MatchesItsDeclaration)
{
    testsupport::expectEntry(InputModule::catalogue(), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Samples, InputModuleCatalogueEntry,
    ::testing::Values(
        Case{"key_inspect", 0,
            {"key.inspect", G::keyboard, "Inspect a shortcut",
             "Check a combination against macOS and Quorvantelis registrations. "
             "Other owners can be anonymous.",
             K::config(), "magnifyingglass", false, "Shortcuts"}},
        Case{"key_sound", 1,
            {"key.sound", G::keyboard, "Add a shortcut sound",
             "Play a local sound when a combination is pressed, without taking over the shortcut.",
             K::config(), "speaker.wave.2", true, "Shortcuts"}},
        Case{"key_hyper", 3,
            {"key.hyper", G::keyboard, "Caps Lock as Hyper",
             "Hold Caps Lock for ⌃⌥⇧⌘. Reserves F20 until disabled or you quit.",
             K::toggle(), "capslock", true, "Keys"}},
        Case{"key_fine", 6,
            {"key.fine", G::keyboard, "Precise volume and brightness",
             "Use smaller increments on Apple media keys. Hold Shift and Option to bypass.",
             K::choice({"Default", "Half steps", "Quarter steps"}), "", true, "Keys"}},
        Case{"key_spot_clip", 12,
            {"key.spot.clip", G::keyboard, "Spotlight clipboard",
             "Show the system Clipboard tab. Requires Clipboard History enabled in Spotlight.",
             K::action(), "", true, "Spotlight"}},
        Case{"tools_lock_cat", 14,
            {"tools.lock.cat", G::utilities, "Cat mode",
             "Keep displays visible and pause input for two minutes. Press Esc to exit.",
             K::action(), "cat.fill", true, "Input lock"}}
    ),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
