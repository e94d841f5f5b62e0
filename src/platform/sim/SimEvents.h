#pragma once

#include "platform/Event.h"
#include "platform/EventTap.h"
#include "platform/Events.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace plat {

// The simulated event system: taps in order, input from the user, what the program posted and
// what reached the system, and the failures tests inject.
class SimEvents {
public:
    struct Posted {
        Event event;
        Events::TapLocation location;
        // Posted straight to this process instead of into the event stream.
        std::optional<qint64> pid;
    };
    // A simulated application that reacts to events posted to its process; answers whether the
    // process was its own.
    using Receiver = std::function<bool(qint64 pid, const Event& event)>;

    // What the program posted, in order.
    const std::vector<Posted>& posted() const { return m_posted; }
    void clearPosted() { m_posted.clear(); }
    // Events that passed every tap and reached the system (user input and posted events alike).
    const std::vector<Event>& delivered() const { return m_delivered; }

    // The user presses a key, clicks, scrolls…: the event passes the taps, head first.
    // Answers whether it reached the system.
    bool inject(Event event);
    // The system disables every enabled tap, by time-out or because of user input.
    void disableTaps(bool byUserInput);
    int tapCount() const { return int(m_taps.size()); }

    // While set, creating an event fails, as it does when the system refuses an event source.
    void setCreationFails(bool fails) { m_creationFails = fails; }
    bool creationFails() const { return m_creationFails; }
    void setTapCreationFails(bool fails) { m_tapCreationFails = fails; }

    // Modifier flags of the last event, as the event source state reports.
    EventFlags flags() const { return m_flags; }
    // Keys held down at the hardware, whether or not a tap swallowed their events.
    bool isKeyDown(std::uint16_t keyCode) const;
    // Mouse buttons held (bit n for button n).
    std::uint32_t buttonsDown() const { return m_buttons; }
    // Seconds since the last event of this type reached the system; very large when never.
    double secondsSince(EventType type) const;

    void reset();

    // Used by the platform layer.
    void record(const Event& event, Events::TapLocation location);
    // An event posted to a process: recorded, then handed to the application that runs it.
    void postToPid(qint64 pid, const Event& event);
    void addReceiver(Receiver receiver) { m_receivers.push_back(std::move(receiver)); }
    bool tapCreationFails() const { return m_tapCreationFails; }
    void addTap(EventTap* tap) { m_taps.insert(m_taps.begin(), tap); }
    void removeTap(EventTap* tap);

private:
    void track(const Event& event);
    void trackKeys(const Event& event);

    std::vector<Posted> m_posted;
    std::vector<Receiver> m_receivers;
    std::vector<Event> m_delivered;
    std::vector<EventTap*> m_taps; // head first
    std::vector<std::uint16_t> m_keysDown;
    std::map<std::uint32_t, double> m_lastSeen; // event type -> uptime
    std::uint32_t m_buttons = 0;
    EventFlags m_flags = 0;
    bool m_creationFails = false;
    bool m_tapCreationFails = false;
};

} // namespace plat
