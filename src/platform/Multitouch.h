#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The stand-in for the Mac's private multitouch framework, loaded at run time: trackpad devices
// that deliver raw contact frames to a registered callback on a thread of the framework.
namespace plat::Multitouch {

// An opaque device reference; 0 is none.
using DeviceRef = std::uintptr_t;

// Receives one contact frame: the device, its contact records and their number. Called on a thread
// of the framework, never the main thread; answers 0.
using FrameCallback = int (*)(DeviceRef device, const void* contacts, int count);

// The layout of one contact record. Only the state (3 or 4: a finger on the surface) and the
// normalised position (0 to 1; x from the left edge, y from the bottom edge) are read.
namespace Record {
inline constexpr std::size_t size = 96;
inline constexpr std::size_t stateOffset = 20; // 32-bit integer
inline constexpr std::size_t xOffset = 32;     // 32-bit float
inline constexpr std::size_t yOffset = 36;     // 32-bit float
} // namespace Record

// The framework's functions. One the framework lacks is null.
struct Functions {
    // The devices present; none when the framework cannot list them.
    std::optional<std::vector<DeviceRef>> (*createList)() = nullptr;
    // Writes the device's family id; answers 0 on success.
    int (*familyId)(DeviceRef device, std::int32_t* id) = nullptr;
    void (*registerCallback)(DeviceRef device, FrameCallback callback) = nullptr;
    void (*unregisterCallback)(DeviceRef device, FrameCallback callback) = nullptr;
    // Starts delivering the device's frames; answers 0 on success.
    int (*start)(DeviceRef device, int mode) = nullptr;
    void (*stop)(DeviceRef device) = nullptr;

    bool complete() const { return createList && familyId && registerCallback && unregisterCallback && start && stop; }
};

// Opens the framework, once per process; null when it is missing. Main thread.
const Functions* load();

} // namespace plat::Multitouch
