/*
 * Pins the studio module's catalogue by its size, the uniqueness of its ids and the full content
 * of seven sample entries. Each sample is a literal row fed to one parameterized test, so a
 * changed title, description, symbol or group in a sampled entry fails under that row's name.
 * Entries without a row are covered by the size and id checks alone, so a wording change there
 * passes.
 */
#include "workflows/StudioModule.h"

#include "support/CatalogueSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using G = Group;
using K = Feature::Kind;

// Adding or removing an entry means changing this number too.
TEST(StudioModuleCatalogue, ListsTwentyOneEntries)
{
    EXPECT_EQ(StudioModule::catalogue().size(), 21u);
}

// Callers pick a tool by its id string, so two entries sharing one could not be told apart.
TEST(StudioModuleCatalogue, IdsAreUnique)
{
    testsupport::expectUniqueIds(StudioModule::catalogue());
}

using Case = testsupport::CatalogueCase;

// Holds no state: the row arrives through GetParam(), and the class name ties the test body to its
// instantiation.
class StudioModuleCatalogueEntry : public ::testing::TestWithParam<Case> {};

// Runs once per row. The row's name becomes the test's suffix, as in
// MatchesItsDeclaration/studio_pixels, so it must stay unique and use letters, digits and
// underscores.
TEST_P(StudioModuleCatalogueEntry, MatchesItsDeclaration)
{
    testsupport::expectEntry(StudioModule::catalogue(), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Samples, StudioModuleCatalogueEntry,
    ::testing::Values(
        Case{"studio_workflow", 0,
            {"studio.workflow", G::files, "Prepare files",
             "Batch resize, convert, compress, clean, rename, sort and package files with workflows.",
             K::config(), "square.stack.3d.up", false, "Workflows"}},
        Case{"studio_pixels", 4,
            {"studio.pixels", G::screenshots, "Screenshot Studio",
             "Style, stitch, redact, annotate and export screenshots.",
             K::config(), "photo.on.rectangle.angled", false, "Edit"}},
        Case{"studio_next", 11,
            {"studio.next", G::clipboard, "Paste next item",
             "Send the next queued text item to the active app.",
             K::action(), "text.line.first.and.arrowtriangle.forward", true, "Text"}},
        Case{"studio_layout", 13,
            {"studio.layout", G::apps, "Start selected workspace",
             "Apply your chosen profile with window positioning.",
             K::action(), "macwindow.on.rectangle", false, "Workspaces"}},
        Case{"studio_restore", 14,
            {"studio.restore", G::apps, "Restore workspace",
             "Restore the last session’s window and audio settings where possible.",
             K::action(), "arrow.uturn.backward", false, "Workspaces"}},
        Case{"studio_microphone", 16,
            {"studio.microphone", G::audio, "Toggle microphone with feedback",
             "Mute or unmute supported microphone hardware and show the status island.",
             K::action(), "mic", false, "Mixer"}},
        Case{"studio_selection", 20,
            {"studio.selection", G::utilities, "Actions for selected text",
             "Read the text selected in the active app when invoked. Or use right-click → Services.",
             K::action(), "text.cursor", true, "Context"}}
    ),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
