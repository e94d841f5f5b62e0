#pragma once

#include "app/Module.h"

#include <QObject>

// The capture and system-actions module: region capture, text recognition, code scanning,
// colour sampling, note links, system toggles and quick actions.
class CaptureModule : public QObject, public Module {
    Q_OBJECT

public:
    CaptureModule();

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // Shows the note a note link names in Notes; ignores anything that is not a note link.
    static void openNote(const QString& url);
};
