/*
 * Collects the event types the modules want into one mask, holds one event tap for that mask, and
 * offers each event to the modules routed for its type. update() must run again whenever a
 * module's types change. The first module that handles an event consumes it; otherwise it travels
 * on.
 */
#include "input/InputRouter.h"

#include "app/QV.h"
#include "platform/Privacy.h"
#include "platform/Timer.h"

#include <QPointer>

#include <algorithm>

InputRouter::~InputRouter()
{
    stop();
}

void InputRouter::update()
{
    if (suspended)
        return;
    for (auto& route : m_routes)
        route.clear();
    std::uint64_t mask = 0;
    for (Module* module : modules) {
        for (plat::EventType type : module->eventTypes()) {
            const auto raw = std::uint32_t(type);
            if (raw >= m_routes.size())
                continue;
            auto& route = m_routes[raw];
            // Checking the last entry is enough, because one module's types are added in a single
            // run.
            if (route.empty() || route.back() != module) // a type listed twice routes once
                route.push_back(module);
            mask |= plat::EventTap::maskBit(type);
        }
    }
    const bool trusted = plat::Privacy::isTrusted();
    // The routes are already new here; only the tap is spared when its mask still fits.
    if (mask == m_mask && m_tap && m_tap->isEnabled() && trusted)
        return;
    stop();
    if (mask == 0 || !trusted)
        return;
    m_tap = plat::EventTap::create(mask, [this](plat::Event& event) { return route(event); });
    if (!m_tap)
        return; // refused: the next rebuild tries again
    m_mask = mask;
    m_tap->setEnabled(true);
}

void InputRouter::stop()
{
    if (m_tap)
        m_tap->invalidate();
    m_tap.reset();
    m_mask = 0;
}

void InputRouter::suspend()
{
    suspended = true;
    plat::post(this, [this] {
        if (!suspended)
            return; // resumed meanwhile
        stop();
        Q_EMIT tapSuspended();
    });
}

bool InputRouter::route(plat::Event& event)
{
    // The system switched the tap off. suspend() postpones its removal, so the tap is not
    // destroyed inside its own callback.
    if (event.type == plat::EventType::tapDisabledByTimeout || event.type == plat::EventType::tapDisabledByUserInput) {
        if (!suspended)
            suspend();
        return true;
    }
    if (suspended || paused)
        return true;
    if (event.userData == QV::eventTag)
        return true; // the program's own synthetic input
    const auto raw = std::uint32_t(event.type);
    if (raw >= m_routes.size())
        return true;
    // By index: a module may rebuild the routes from inside its handler.
    const auto& route = m_routes[raw];
    for (size_t i = 0; i < route.size(); ++i)
        if (route[i]->handle(event.type, event))
            return false;
    return true;
}
