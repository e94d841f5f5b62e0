#pragma once

#include "platform/Event.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace plat {

// A session event tap: sees the input events of the types in its mask before the system acts on
// them, on the main thread, and may change or swallow them. The system may disable it (a callback
// too slow, or the user's input); it then receives one event of a "disabled" pseudo-type.
class EventTap {
public:
    // Answers whether the event travels on (false swallows it). Must return at once.
    using Callback = std::function<bool(Event& event)>;

    // None when this process is not trusted for Accessibility or the system refuses the tap.
    // A new tap sits at the head of the existing ones.
    static std::unique_ptr<EventTap> create(std::uint64_t mask, Callback callback);

    ~EventTap();
    EventTap(const EventTap&) = delete;
    EventTap& operator=(const EventTap&) = delete;

    std::uint64_t mask() const { return m_mask; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled && m_valid; }
    void invalidate();

    // The bit of an event type in a mask; types beyond 63 have none.
    static std::uint64_t maskBit(EventType type);

private:
    friend class SimEvents;
    EventTap(std::uint64_t mask, Callback callback) : m_mask(mask), m_callback(std::move(callback)) {}
    std::uint64_t m_mask;
    Callback m_callback;
    bool m_enabled = false;
    bool m_valid = true;
};

} // namespace plat
