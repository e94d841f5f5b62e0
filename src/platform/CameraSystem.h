#pragma once

#include <cstdint>

// Cameras as the Mac's media device layer reports them: property reads on (object, selector) with
// the audio layer's status codes. The system object answers its device list ('dev#'); each device
// whether some process is running it ('gone'). Main thread only.
namespace plat::CameraSystem {

using ObjectID = std::uint32_t;
inline constexpr ObjectID systemObject = 1;

namespace Selector {
inline constexpr std::uint32_t devices = 0x64657623;            // 'dev#'
inline constexpr std::uint32_t isRunningSomewhere = 0x676F6E65; // 'gone'
} // namespace Selector

// The size in bytes of the property's value; a status other than 0 on failure.
int getPropertyDataSize(ObjectID object, std::uint32_t selector, std::uint32_t& size);
// Copies at most `size` bytes of the value and sets `size` to what was copied.
int getPropertyData(ObjectID object, std::uint32_t selector, std::uint32_t& size, void* data);

} // namespace plat::CameraSystem
