/*
 * Reads and writes the main output volume of a device and looks up outputs in a list the caller
 * supplies. Failures and misses come back as an empty optional or false, so the caller decides
 * what to report.
 */
#include "windows/WorkspaceSound.h"

#include "platform/AudioSystem.h"

#include <algorithm>

using namespace plat::AudioSystem;

namespace WorkspaceSound {

namespace {

const Address mainVolume{Selector::virtualMainVolume, Scope::output, mainElement};

std::optional<MixerOutput> first(const std::vector<MixerOutput>& outputs, auto matches)
{
    // The first match wins, and it is returned as a copy that does not depend on the list.
    const auto it = std::find_if(outputs.begin(), outputs.end(), matches);
    return it == outputs.end() ? std::nullopt : std::optional<MixerOutput>(*it);
}

} // namespace

std::optional<float> volume(std::uint32_t device)
{
    float value = 0;
    if (getFloat(device, mainVolume, value) != noErr)
        return std::nullopt;
    return value;
}

bool setVolume(std::uint32_t device, float value)
{
    // Clamped before the write: 1.2 goes out as 1 and -0.1 as 0.
    return setFloat(device, mainVolume, std::clamp(value, 0.0f, 1.0f)) == noErr;
}

std::optional<MixerOutput> withId(const std::vector<MixerOutput>& outputs, const QString& uid)
{
    return first(outputs, [&](const MixerOutput& o) { return o.id == uid; });
}

std::optional<MixerOutput> onDevice(const std::vector<MixerOutput>& outputs, std::optional<std::uint32_t> device)
{
    if (!device)
        return std::nullopt;
    return first(outputs, [&](const MixerOutput& o) { return o.device == *device; });
}

} // namespace WorkspaceSound
