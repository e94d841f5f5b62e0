/*
 * Keeps a simulated Dock alive: the first `start` sets up one termination watch, whose delayed
 * callback calls `start` again, and each launch made here takes a fresh copy of the preferences.
 */
#include "platform/sim/apps/SimDock.h"

#include "platform/Sim.h"
#include "platform/Timer.h"

namespace plat {

RunningApp SimDock::start()
{
    auto& sim = Sim::instance();
    if (!m_watch) {
        m_watch = std::make_unique<QObject>();
        QObject::connect(&Workspace::shared(), &Workspace::didTerminate, m_watch.get(), [this](const RunningApp& app) {
            // No restart is due while another Dock still runs.
            if (app.bundleIdentifier() != bundleId || Workspace::shared().running(bundleId))
                return;
            after(restartDelay, m_watch.get(), [this] {
                ++m_restarts;
                start();
            });
        });
    }
    if (const auto running = Workspace::shared().running(bundleId))
        return *running;
    const RunningApp dock = sim.workspace().launch(bundleId, QStringLiteral("Dock"), ActivationPolicy::accessory);
    m_loaded = sim.prefDomains().domain(bundleId);
    return dock;
}

void SimDock::reset()
{
    // Destroying the context object disconnects the handler, so later quits restart nothing.
    m_watch.reset();
    m_loaded.clear();
    m_restarts = 0;
}

} // namespace plat
