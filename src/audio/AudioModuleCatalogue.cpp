#include "audio/AudioModule.h"

#include "audio/AudioKeys.h"

namespace {
using G = Group;
using K = Feature::Kind;
} // namespace

// The module's fixed catalogue entries, in display order.
std::vector<Feature> AudioModule::catalogue()
{
    // clang-format off
    return {
        {AudioKeys::preview, G::audio, "Mute Quick Look",
         "Press Space in Finder for silent video previews. Also silences audio files played by Quick Look. "
         "Other apps keep their volume.",
         K::toggle(), "speaker.slash.fill", false, "Previews"},
        {AudioKeys::limit, G::audio, "Volume after waking",
         "Lower the output to this maximum after wake or unlock. Never raises volume.",
         K::choice({"Off", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%"}),
         "sunrise.fill", false, "Playback"},
        {AudioKeys::music, G::audio, "Prevent Music opening",
         "Close Music when launched by a media key, or after any launch.",
         K::choice({"Off", "Media keys", "All launches"}), "music.note", true, "Playback"},
        {AudioKeys::player, G::audio, "Send media keys to",
         "Direct play, pause and track controls to one player.",
         K::choice({"Default", "Music", "Spotify", "Podcasts"}), "playpause.fill", true, "Playback"},
        {AudioKeys::mute, G::audio, "Mute or unmute output",
         "Toggle the current sound output.",
         K::action(), "speaker.wave.2.fill", false, "Devices"},
        {AudioKeys::mic, G::audio, "Mute or unmute microphone",
         "Toggle the current input’s hardware mute when supported.",
         K::action(), "mic.fill", false, "Devices"},
        {AudioKeys::typing, G::audio, "Mute microphone while typing",
         "Temporarily mute a live input until typing stops. Requires a mute-capable input.",
         K::toggle(), "keyboard", true, "Devices"},
        {AudioKeys::output, G::audio, "Next output",
         "Cycle through available speakers, headphones and other outputs.",
         K::action(), "headphones", false, "Devices"},
        {AudioKeys::input, G::audio, "Next microphone",
         "Cycle through available input devices.",
         K::action(), "mic.badge.plus", false, "Devices"},
        {AudioKeys::devices, G::audio, "Select audio devices",
         "Choose the system input and output from a list.",
         K::config(), "slider.horizontal.3", false, "Devices"},
        {AudioKeys::showInputs, G::audio, "Show microphones in Sound",
         "Open the menu bar Sound control with input devices visible.",
         K::toggle(), "mic.and.signal.meter", true, "Devices"},
        {AudioKeys::indicator, G::audio, "Menu bar sound indicator",
         "Show the selected state next to the Quorvantelis icon.",
         K::choice({"Off", "Output muted", "Output audible", "Microphone muted", "Microphone live"}),
         "waveform", false, "Devices"},
    };
    // clang-format on
}
