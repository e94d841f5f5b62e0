/*
 * Compares the audio module's declared feature list with what the tests expect of it. Two tests
 * look at the list as a whole, its length and the uniqueness of its ids, and a parameterised one
 * holds chosen entries against literal copies of their texts, options and icons. The comparing is
 * left to shared helpers in testsupport, so a wording change in a sampled entry has to be made
 * here as well.
 */
#include "audio/AudioModule.h"

#include "support/CatalogueSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using G = Group;
using K = Feature::Kind;

// A feature added or removed fails here even when no sample below covers it.
TEST(AudioModuleCatalogue, ListsTwelveEntries)
{
    EXPECT_EQ(AudioModule::catalogue().size(), 12u);
}

// The fixtures of other audio tests key their defaults by id, so a repeated id would overwrite an
// earlier default there.
TEST(AudioModuleCatalogue, IdsAreUnique)
{
    testsupport::expectUniqueIds(AudioModule::catalogue());
}

using Case = testsupport::CatalogueCase;

class AudioModuleCatalogueEntry : public ::testing::TestWithParam<Case> {};

// Runs once per sample, so a mismatch is reported under the sample's own name, such as audio_mic.
TEST_P(AudioModuleCatalogueEntry, MatchesItsDeclaration)
{
    testsupport::expectEntry(AudioModule::catalogue(), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Samples, AudioModuleCatalogueEntry,
    ::testing::Values(
        Case{"audio_preview", 0,
            {"audio.preview", G::audio, "Mute Quick Look",
             "Press Space in Finder for silent video previews. "
             "Also silences audio files played by Quick Look. Other apps keep their volume.",
             K::toggle(), "speaker.slash.fill", false, "Previews"}},
        Case{"audio_limit", 1,
            {"audio.limit", G::audio, "Volume after waking",
             "Lower the output to this maximum after wake or unlock. Never raises volume.",
             K::choice({"Off", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%"}),
             "sunrise.fill", false, "Playback"}},
        Case{"audio_mic", 5,
            {"audio.mic", G::audio, "Mute or unmute microphone",
             "Toggle the current input’s hardware mute when supported.",
             K::action(), "mic.fill", false, "Devices"}},
        Case{"audio_typing", 6,
            {"audio.typing", G::audio, "Mute microphone while typing",
             "Temporarily mute a live input until typing stops. Requires a mute-capable input.",
             K::toggle(), "keyboard", true, "Devices"}},
        Case{"audio_devices", 9,
            {"audio.devices", G::audio, "Select audio devices",
             "Choose the system input and output from a list.",
             K::config(), "slider.horizontal.3", false, "Devices"}},
        Case{"audio_indicator", 11,
            {"audio.indicator", G::audio, "Menu bar sound indicator",
             "Show the selected state next to the Quorvantelis icon.",
             K::choice({"Off", "Output muted", "Output audible", "Microphone muted", "Microphone live"}),
             "waveform", false, "Devices"}}
    ),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
