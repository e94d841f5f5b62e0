/*
 * Checks the feature list that CaptureModule::catalogue() returns. Two tests look at the list as a
 * whole, for its length and for repeated ids, and a parameterized test compares sampled entries
 * with their full declaration. Each sample carries a test name, a position in the list and the
 * expected fields, so the order of the entries is checked as well as their content. Inserting or
 * moving an entry therefore shifts the positions of the samples behind it.
 */
#include "capture/CaptureModule.h"

#include "support/CatalogueSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using G = Group;
using K = Feature::Kind;

TEST(CaptureModuleCatalogue, ListsFiftyFourEntries)
{
    // Adding or removing an entry means changing this number along with the test's name. The last
    // sample sits at position 53, one less than the size, as positions start at 0.
    EXPECT_EQ(CaptureModule::catalogue().size(), 54u);
}

TEST(CaptureModuleCatalogue, IdsAreUnique)
{
    // Covers the whole catalogue, so a repeated id is caught even between entries that are not
    // among the samples.
    testsupport::expectUniqueIds(CaptureModule::catalogue());
}

using Case = testsupport::CatalogueCase;

class CaptureModuleCatalogueEntry : public ::testing::TestWithParam<Case> {};

TEST_P(CaptureModuleCatalogueEntry, MatchesItsDeclaration)
{
    // The whole catalogue is handed over, since the sample itself says which position to compare.
    testsupport::expectEntry(CaptureModule::catalogue(), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Samples, CaptureModuleCatalogueEntry,
    ::testing::Values(
        Case{"capture_text", 0,
            {"capture.text", G::capture, "Capture text",
             "Drag over text to recognize it locally with Vision.",
             K::action(), "text.viewfinder", false, ""}},
        Case{"capture_format", 5,
            {"capture.format", G::capture, "Color format",
             "Colors are converted from sRGB.",
             K::choice({"Hex", "RGB", "OKLCH"}), "", false, ""}},
        Case{"screenshots_viewer", 8,
            {"screenshots.viewer", G::screenshots, "Screenshot viewer",
             "Choose where screenshots open.",
             K::choice({"Preview", "Quick Look", "Default app", "Custom app"}), "", false, ""}},
        Case{"screenshots_markup", 13,
            {"screenshots.markup", G::screenshots, "Show Markup in Preview",
             "Reveal the Markup toolbar when Quorvantelis opens a screenshot in Preview.",
             K::toggle(), "", true, ""}},
        Case{"notifications_dismiss", 22,
            {"notifications.dismiss", G::notifications, "Dismiss Shortcuts automation banners",
             "Look for “Running your automation” in visible English banners.",
             K::toggle(), "", true, ""}},
        Case{"sharing_recipient", 24,
            {"sharing.recipient", G::sharing, "Preferred AirDrop recipient",
             "Try to focus this exact device name in Quorvantelis’s AirDrop picker. "
             "You confirm the transfer.",
             K::field("Device name"), "", true, ""}},
        Case{"toggles_keys", 44,
            {"toggles.keys", G::toggles, "Standard function keys",
             "Switch between F1–F12 and media controls on supported Apple keyboards.",
             K::action(), "", true, ""}},
        Case{"system_dns", 53,
            {"system.dns", G::system, "Flush DNS cache",
             "Clear cached network names on this Mac. Requires administrator approval.",
             K::action(), "", false, ""}}
    ),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
