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
    auto& events = Sim::instance().events();
    events.record(event, location);
    // Posted input enters the event stream like the user's: every session tap sees it.
    events.inject(event);
}

} // namespace plat::Events
