/*
 * Ties a tap's registration with the simulated events to its lifetime: create() registers it,
 * still disabled, and invalidate() or the destructor removes it once.
 */
#include "platform/EventTap.h"

#include "platform/Privacy.h"
#include "platform/Sim.h"

namespace plat {

std::unique_ptr<EventTap> EventTap::create(std::uint64_t mask, Callback callback)
{
    auto& events = Sim::instance().events();
    if (!Privacy::isTrusted() || events.tapCreationFails())
        return nullptr;
    std::unique_ptr<EventTap> tap(new EventTap(mask, std::move(callback)));
    events.addTap(tap.get());
    return tap;
}

EventTap::~EventTap()
{
    invalidate();
}

void EventTap::invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    Sim::instance().events().removeTap(this);
}

std::uint64_t EventTap::maskBit(EventType type)
{
    const auto raw = std::uint32_t(type);
    // Shifting by 64 or more is undefined, so the tapDisabled types give 0; keyDown (10) gives
    // 0x400.
    return raw < 64 ? (std::uint64_t(1) << raw) : 0;
}

} // namespace plat
