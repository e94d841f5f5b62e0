#pragma once

#include <optional>

// Display brightness for the trackpad gesture, on the main display.
namespace PointerBrightness {

// The gesture never dims the display below this.
inline constexpr float floor = 0.025f;

// Moves the main display's brightness by a signed step, kept between `floor` and 1. Answers the new
// brightness, or none when the display or the display framework does not allow it.
std::optional<float> adjust(float step);

} // namespace PointerBrightness
