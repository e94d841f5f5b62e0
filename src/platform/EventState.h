#pragma once

#include "platform/Event.h"

#include <cstdint>

// The combined state of the event sources, as the Mac's event services report it.
namespace plat::EventState {

EventFlags flags();
bool isKeyDown(std::uint16_t keyCode);
bool isButtonDown(int buttonNumber);
// The mouse buttons held down now: bit n for button n.
std::uint32_t pressedButtons();
// Seconds since the last event of this type; very large when none came.
double secondsSinceLast(EventType type);

} // namespace plat::EventState
