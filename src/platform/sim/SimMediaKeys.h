#pragma once

#include "platform/Event.h"

// What the simulated Mac does with a media key that reached it: the sound keys change the
// default output's volume, the brightness keys the main display's brightness, the illumination
// keys the keyboard backlight, the transport keys (play, next, previous, fast, rewind) go to the
// running player or start Music. Shift and Option together make a quarter step, as on a Mac.
namespace plat::SimMediaKeys {

// One normal step, of the 0 to 1 range.
inline constexpr double step = 1.0 / 16;

void reach(const Event& event);

} // namespace plat::SimMediaKeys
