/*
 * Builds input events and hands them to the simulated event stream. Each builder gives none when
 * creation fails, and otherwise fills in its own fields and leaves the rest at the defaults of
 * Event, for the caller to change before posting.
 */
#include "platform/Events.h"

#include "platform/Sim.h"

namespace plat::Events {

std::optional<Event> keyboard(std::uint16_t keyCode, bool keyDown)
{
    if (Sim::instance().events().creationFails())
        return std::nullopt;
    // Flags stay 0 whatever modifiers are held; a caller that wants a shortcut sets them on the
    // returned event.
    Event event;
    event.type = keyDown ? EventType::keyDown : EventType::keyUp;
    event.keyCode = keyCode;
    return event;
}

std::optional<Event> empty()
{
    if (Sim::instance().events().creationFails())
        return std::nullopt;
    Event event;
    event.location = Sim::instance().pointer().location();
    return event;
}

std::optional<Event> mouse(EventType type, const QPointF& location, int button)
{
    if (Sim::instance().events().creationFails())
        return std::nullopt;
    Event event;
    event.type = type;
    event.location = location;
    event.buttonNumber = button;
    return event;
}

std::optional<Event> systemDefined(EventFlags flags, std::int16_t subtype, std::int64_t data1, std::int64_t data2)
{
    if (Sim::instance().events().creationFails())
        return std::nullopt;
    Event event;
    event.type = EventType::systemDefined;
    event.flags = flags;
    event.subtype = subtype;
    // Both words are stored unchecked; MediaKey::data1(play, keyDownState) arrives here as
    // 0x100A00.
    event.data1 = data1;
    event.data2 = data2;
    return event;
}

void post(const Event& event, TapLocation location)
{
    auto& events = Sim::instance().events();
    // Only the record receives the location: inject() is not told it, so hid and session posts
    // enter the stream alike.
    events.record(event, location);
    // Posted input enters the event stream like the user's: every session tap sees it.
    events.inject(event);
}

void postToPid(qint64 pid, const Event& event)
{
    Sim::instance().events().postToPid(pid, event);
}

} // namespace plat::Events
