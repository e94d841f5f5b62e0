#pragma once

#include "platform/Event.h"
#include "platform/Events.h"

#include <vector>

namespace plat {

// The simulated event system: what the program posted, in order, and the failures tests inject.
class SimEvents {
public:
    struct Posted {
        Event event;
        Events::TapLocation location;
    };

    const std::vector<Posted>& posted() const { return m_posted; }
    void clearPosted() { m_posted.clear(); }

    // While set, creating an event fails, as it does when the system refuses an event source.
    void setCreationFails(bool fails) { m_creationFails = fails; }
    bool creationFails() const { return m_creationFails; }

    void record(const Event& event, Events::TapLocation location) { m_posted.push_back({event, location}); }
    void reset() { *this = SimEvents(); }

private:
    std::vector<Posted> m_posted;
    bool m_creationFails = false;
};

} // namespace plat
