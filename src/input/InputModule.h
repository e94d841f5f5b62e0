#pragma once

#include "app/Module.h"
#include "input/Chord.h"
#include "input/HyperKey.h"

#include <QObject>

#include <functional>

// The keyboard module: shortcut sounds, the ⌘Tab block, fine volume and brightness steps, keyboard
// backlight, Spotlight jumps, the Caps Lock delay and the input lock.
class InputModule : public QObject, public Module {
    Q_OBJECT

public:
    InputModule();

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    HyperKey& hyper() { return m_hyper; }

    // Whether an input-lock session runs; while it does no tool runs.
    bool isLocked() const { return m_locked; }
    // Ends an input-lock session, optionally rebuilding the router's routes.
    void unlock(bool refreshRouter);

    // A shortcut was recorded for a shortcut sound: asks which sound plays for it.
    void setSound(const Chord& chord);

    // Installed by Center: the event tap runs and is enabled.
    std::function<bool()> isReady;
    // Installed by Center: rebuilds the event tap's routes (an input lock begins or ends).
    std::function<void()> refreshRouter;

protected:
    HyperKey m_hyper;
    bool m_locked = false;
};
