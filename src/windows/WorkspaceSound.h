#pragma once

#include "audio/MixerOutput.h"

#include <cstdint>
#include <optional>
#include <vector>

// The output device reads and writes of a workspace session, asked of the hardware each time.
namespace WorkspaceSound {

// The device's main volume scalar; none when it cannot be read.
std::optional<float> volume(std::uint32_t device);
// Writes the main volume scalar, limited to 0…1; false when the device refuses.
bool setVolume(std::uint32_t device, float value);
// The listed output with this UID, or on this device (none without a device).
std::optional<MixerOutput> withId(const std::vector<MixerOutput>& outputs, const QString& uid);
std::optional<MixerOutput> onDevice(const std::vector<MixerOutput>& outputs, std::optional<std::uint32_t> device);

} // namespace WorkspaceSound
