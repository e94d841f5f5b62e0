#include "platform/Events.h"

#include "platform/Sim.h"

namespace plat::Events {

std::optional<Event> keyboard(std::uint16_t keyCode, bool keyDown)
{
    if (Sim::instance().events().creationFails())
        return std::nullopt;
    Event event;
    event.type = keyDown ? EventType::keyDown : EventType::keyUp;
    event.keyCode = keyCode;
    return event;
}

void post(const Event& event, TapLocation location)
{
    Sim::instance().events().record(event, location);
}

} // namespace plat::Events
