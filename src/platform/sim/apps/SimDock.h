#pragma once

#include "platform/Workspace.h"

#include <QObject>
#include <QVariantMap>

#include <memory>

namespace plat {

// The Dock of the simulated Mac ("com.apple.dock"): a background application that reads its
// preference domain when it starts and starts again a moment after it quits, as the system
// restarts it. Its items are built by `scene::dock`.
class SimDock {
public:
    static inline const QString bundleId = QStringLiteral("com.apple.dock");
    static constexpr double restartDelay = 0.5;

    // Starts the Dock when it does not run; the running Dock.
    RunningApp start();
    // The domain's values as the running Dock read them at its last start.
    QVariantMap loaded() const { return m_loaded; }
    // How many times it has started again after quitting.
    int restarts() const { return m_restarts; }
    void reset();

private:
    std::unique_ptr<QObject> m_watch;
    QVariantMap m_loaded;
    int m_restarts = 0;
};

} // namespace plat
