#pragma once

#include "app/Module.h"

#include <QObject>

// The folder organizer: working-folder rules, calendar files, ejecting volumes, installing
// from disk images, emptying the Trash.
class OrganizerModule : public QObject, public Module {
    Q_OBJECT

public:
    OrganizerModule();

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;
};
