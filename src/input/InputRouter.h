#pragma once

#include "app/Module.h"
#include "platform/EventTap.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The one event tap of the application and the routes that hand its events to the modules.
class InputRouter : public QObject {
    Q_OBJECT

public:
    ~InputRouter() override;

    // Rebuilds the routes from every module's current event types, and keeps, creates or removes
    // the tap to match. Does nothing while suspended.
    void update();
    // Removes the tap.
    void stop();
    // Marks the router suspended and, on the next turn unless resumed meanwhile, removes the tap
    // and announces `tapSuspended`.
    void suspend();

    bool hasTap() const { return m_tap != nullptr; }
    bool isTapEnabled() const { return m_tap && m_tap->isEnabled(); }
    std::uint64_t mask() const { return m_mask; }

    // The tap's callback: answers whether the event travels on.
    bool route(plat::Event& event);

    // While set, every event passes untouched (a shortcut is being recorded).
    bool paused = false;
    // While set, every event passes untouched and rebuilding does nothing (input rules suspended).
    bool suspended = false;
    std::vector<Module*> modules;

Q_SIGNALS:
    // The tap was removed because input rules were suspended.
    void tapSuspended();

private:
    // Routes by event type; types without a mask bit (the tap's pseudo-types) are never routed.
    std::array<std::vector<Module*>, 64> m_routes;
    std::unique_ptr<plat::EventTap> m_tap;
    std::uint64_t m_mask = 0;
};
