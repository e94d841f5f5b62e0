/*
 * Checks the pointer module's feature list: its length, that no id occurs twice, and six sample
 * entries field by field, with the comparisons done by helpers in testsupport. The list comes from
 * a static call, so no module is started. The four entries without a sample are covered by the
 * count and the id check alone.
 */
#include "input/PointerModule.h"

#include "support/CatalogueSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using G = Group;
using K = Feature::Kind;

// Catches an added or dropped entry that no sample names.
TEST(PointerModuleCatalogue, ListsTenEntries)
{
    EXPECT_EQ(PointerModule::catalogue().size(), 10u);
}

// Ids are also the keys settings are stored under and the names actions are run by, so two entries
// with one id would share a value or an action.
TEST(PointerModuleCatalogue, IdsAreUnique)
{
    testsupport::expectUniqueIds(PointerModule::catalogue());
}

using Case = testsupport::CatalogueCase;

class PointerModuleCatalogueEntry : public ::testing::TestWithParam<Case> {};

// The choice texts are more than labels: a setting is stored as its text, such as "3 fingers", and
// the gesture code recognises it by that text. Rewording a choice therefore also affects stored
// settings and the code that reads them.
TEST_P(PointerModuleCatalogueEntry, MatchesItsDeclaration)
{
    testsupport::expectEntry(PointerModule::catalogue(), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Samples, PointerModuleCatalogueEntry,
    ::testing::Values(
        Case{"pointer_centerWake", 0,
            {"pointer.centerWake", G::pointer, "Center after wake or unlock",
             "Move the pointer to the middle of your primary display.",
             K::toggle(), "scope", false, "Pointer"}},
        Case{"pointer_idle", 2,
            {"pointer.idle", G::pointer, "Hide when idle",
             "Move or click to reveal the pointer.",
             K::choice({"Off", "2 seconds", "5 seconds", "10 seconds", "30 seconds", "60 seconds"}),
             "cursorarrow", false, "Pointer"}},
        Case{"pointer_middle", 4,
            {"pointer.middle", G::pointer, "Middle-click gesture",
             "Tap or click with the selected number of fingers. Lift all fingers to reset.",
             K::choice({"Off", "3 fingers", "4 fingers", "5 fingers"}), "computermouse", true, "Trackpad"}},
        Case{"pointer_method", 5,
            {"pointer.method", G::pointer, "Trigger on",
             "Use a light tap or a physical click.",
             K::choice({"Tap", "Click"}), "", false, "Trackpad"}},
        Case{"pointer_brightness", 7,
            {"pointer.brightness", G::pointer, "Adjust display brightness",
             "Slide vertically to adjust the primary display if supported.",
             K::choice({"Off", "Left edge", "Right edge", "3 fingers", "4 fingers", "5 fingers"}),
             "sun.max", true, "Trackpad"}},
        Case{"pointer_sensitivity", 9,
            {"pointer.sensitivity", G::pointer, "Gesture sensitivity",
             "Set how much one swipe changes the level.",
             K::choice({"Normal", "Fine", "Fast"}), "", false, "Trackpad"}}
    ),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
