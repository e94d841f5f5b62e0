#pragma once

#include "app/Module.h"

#include <QObject>

#include <functional>
#include <vector>

// The one event tap and the routes that hand its events to the modules.
class InputRouter : public QObject {
    Q_OBJECT

public:
    // Rebuilds the routes from every module's current event types and installs or removes the tap.
    void update();
    void stop();

    bool hasTap() const { return m_hasTap; }
    bool isTapEnabled() const { return m_hasTap; }

    // While set, every event passes untouched (a shortcut is being recorded).
    bool paused = false;
    // While set, every event passes untouched and the tap is removed (input rules suspended).
    bool suspended = false;
    std::function<void()> onSuspend;
    std::vector<Module*> modules;

private:
    bool m_hasTap = false;
    std::vector<plat::EventType> m_types;
};
