#pragma once

#include "app/Module.h"

#include <QObject>

#include <functional>

// The pointer module: centre or hide the pointer, trackpad gestures, display brightness.
class PointerModule : public QObject, public Module {
    Q_OBJECT

public:
    PointerModule();

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // Rebuilds the trackpad gestures from the settings and the Input Monitoring state.
    void refreshGestures() {}

    // Installed by Center: input is locked or all input rules are suspended; gestures are dropped then.
    std::function<bool()> inputLocked;
};
