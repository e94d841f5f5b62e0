#pragma once

#include "platform/Event.h"

#include <optional>

namespace plat::Events {

enum class TapLocation { hid, session };

// A keyboard event with no event source; none when the system cannot create one.
std::optional<Event> keyboard(std::uint16_t keyCode, bool keyDown);

// Posts an event into the system's event stream at the given tap.
void post(const Event& event, TapLocation location = TapLocation::hid);

} // namespace plat::Events
