#pragma once

#include <QtGlobal>

#include <optional>

// Display brightness, through the stand-in for the Mac's private display framework.
namespace plat::Displays {

// Whether the framework and its two functions could be loaded.
bool isAvailable();
// The display's brightness, 0 to 1; none when it cannot be read (an external display, say).
std::optional<float> brightness(quint32 displayId);
// False when the display does not take the value.
bool setBrightness(quint32 displayId, float value);

} // namespace plat::Displays
