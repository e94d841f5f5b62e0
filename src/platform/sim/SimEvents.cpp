/*
 * Passes simulated user input through the event taps and keeps the input state that can be queried
 * afterwards. An injected event first updates the held keys, then visits the taps head first. If
 * none swallows it, it updates flags, buttons and times, is logged as delivered and goes to the
 * simulated applications until one accepts it. Events posted to a process skip the taps and go to
 * the receivers. Taps are held as raw pointers, so one must be removed before it is destroyed.
 */
#include "platform/sim/SimEvents.h"

#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/sim/SimMediaKeys.h"

#include <algorithm>

namespace plat {

bool SimEvents::inject(Event event)
{
    // A snapshot: a callback may create or remove taps.
    const std::vector<EventTap*> taps = m_taps;
    const std::uint64_t bit = EventTap::maskBit(event.type);
    // Stays ahead of the loop because a callback that returns false ends the method before track()
    // is reached.
    trackKeys(event);
    for (EventTap* tap : taps) {
        // An earlier callback may have removed this tap, so the pointer is looked up before it is
        // dereferenced.
        if (std::find(m_taps.begin(), m_taps.end(), tap) == m_taps.end())
            continue;
        if (!tap->isEnabled() || !(tap->mask() & bit))
            continue;
        if (!tap->m_callback(event))
            return false;
    }
    track(event);
    m_delivered.push_back(event);
    if (event.type == EventType::systemDefined)
        SimMediaKeys::reach(event);
    // The frontmost file manager, browser or editor answers its own shortcuts; other applications' windows
    // the usual ones.
    auto& sim = Sim::instance();
    if (!sim.finder().reach(event) && !sim.forkLift().reach(event) && !sim.safari().reach(event) &&
        !sim.editor().reach(event))
        sim.windows().reach(event);
    return true;
}

void SimEvents::disableTaps(bool byUserInput)
{
    const std::vector<EventTap*> taps = m_taps;
    for (EventTap* tap : taps) {
        if (std::find(m_taps.begin(), m_taps.end(), tap) == m_taps.end() || !tap->isEnabled())
            continue;
        // Cleared before the callback runs, so a callback that enables its tap again is not
        // overruled afterwards.
        tap->m_enabled = false;
        Event notice;
        notice.type = byUserInput ? EventType::tapDisabledByUserInput : EventType::tapDisabledByTimeout;
        tap->m_callback(notice);
    }
}

bool SimEvents::isKeyDown(std::uint16_t keyCode) const
{
    return std::find(m_keysDown.begin(), m_keysDown.end(), keyCode) != m_keysDown.end();
}

void SimEvents::reset()
{
    for (EventTap* tap : m_taps)
        tap->m_valid = false;
    m_taps.clear();
    m_posted.clear();
    m_delivered.clear();
    m_keysDown.clear();
    m_lastSeen.clear();
    m_buttons = 0;
    m_flags = 0;
    m_creationFails = false;
    m_tapCreationFails = false;
}

void SimEvents::record(const Event& event, Events::TapLocation location)
{
    m_posted.push_back({event, location, std::nullopt});
}

void SimEvents::postToPid(qint64 pid, const Event& event)
{
    m_posted.push_back({event, Events::TapLocation::session, pid});
    for (const Receiver& receiver : m_receivers)
        if (receiver(pid, event))
            return;
}

void SimEvents::removeTap(EventTap* tap)
{
    std::erase(m_taps, tap);
}

void SimEvents::track(const Event& event)
{
    if (event.type == EventType::keyDown || event.type == EventType::keyUp || event.type == EventType::flagsChanged)
        m_flags = event.flags;
    switch (event.type) {
    case EventType::leftMouseDown:
    case EventType::rightMouseDown:
    case EventType::otherMouseDown:
        // Button 2 sets bit 2, the value 4. Numbers above 31 share the top bit, since shifting a
        // 32-bit value by 32 or more is undefined.
        m_buttons |= 1u << std::min(event.buttonNumber, 31);
        break;
    case EventType::leftMouseUp:
    case EventType::rightMouseUp:
    case EventType::otherMouseUp:
        m_buttons &= ~(1u << std::min(event.buttonNumber, 31));
        break;
    default:
        break;
    }
    m_lastSeen[std::uint32_t(event.type)] = Clock::uptime();
}

void SimEvents::trackKeys(const Event& event)
{
    // A repeated keyDown for a held key adds no second entry.
    if (event.type == EventType::keyDown && !isKeyDown(event.keyCode))
        m_keysDown.push_back(event.keyCode);
    if (event.type == EventType::keyUp)
        std::erase(m_keysDown, event.keyCode);
}

double SimEvents::secondsSince(EventType type) const
{
    auto it = m_lastSeen.find(std::uint32_t(type));
    return it == m_lastSeen.end() ? 1e9 : Clock::uptime() - it->second;
}

} // namespace plat
