#pragma once

#include "app/Module.h"

#include <QObject>

#include <functional>

// The audio module: media keys, output cycling, wake volume limit, Sound menu additions and the
// Quick Look mute.
class AudioModule : public QObject, public Module {
    Q_OBJECT

public:
    AudioModule();

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // Installed by Center: asks the permission gate for the chosen player before driving it.
    std::function<void(const QString& player, std::function<void()> then)> authorizePlayer;
};
