/*
 * Answers queries about modifiers, keys, buttons and elapsed time from the simulated events,
 * keeping no state here.
 */
#include "platform/EventState.h"

#include "platform/Sim.h"

namespace plat::EventState {

EventFlags flags()
{
    return Sim::instance().events().flags();
}

bool isKeyDown(std::uint16_t keyCode)
{
    return Sim::instance().events().isKeyDown(keyCode);
}

bool isButtonDown(int buttonNumber)
{
    // The range test comes first because the shift count must stay within 32 bits; when
    // buttonsDown() is 5, buttons 0 and 2 are held.
    return buttonNumber >= 0 && buttonNumber < 32 && (Sim::instance().events().buttonsDown() >> buttonNumber) & 1u;
}

std::uint32_t pressedButtons()
{
    return Sim::instance().events().buttonsDown();
}

double secondsSinceLast(EventType type)
{
    return Sim::instance().events().secondsSince(type);
}

} // namespace plat::EventState
