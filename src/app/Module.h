#pragma once

#include "app/Feature.h"
#include "platform/Event.h"

#include <QString>

#include <vector>

// A tool module: publishes catalogue entries, runs its actions, reacts to its settings and may
// take part in the shared event tap. Created and driven by Center, on the main thread.
class Module {
public:
    virtual ~Module() = default;

    // The catalogue entries in display order; read on every catalogue rebuild.
    virtual std::vector<Feature> features() const = 0;
    // Begins background work; called once, in module order, before the event tap is installed.
    virtual void start() = 0;
    // Ends that work and releases what the system handed out.
    virtual void stop() = 0;
    // Performs one of the module's action or config entries.
    virtual void run(const QString& id) = 0;
    // One of the module's settings was just written; the new value is already stored.
    virtual void changed(const QString& id) = 0;
    // An event of a type the module asked for; true swallows it. Must return at once.
    virtual bool handle(plat::EventType type, plat::Event& event) = 0;
    // The event types wanted now, computed from the current settings.
    virtual std::vector<plat::EventType> eventTypes() const = 0;
};
