#pragma once

#include "app/Module.h"
#include "utilities/CustomItem.h"

#include <QObject>

// The utilities module: keep awake, clipboard auto-clear, default browser, app-preferences
// copies, permission reset and the user's custom items.
class ToolsModule : public QObject, public Module {
    Q_OBJECT

public:
    ToolsModule();

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // The user's custom actions, read afresh from "custom.items"; empty when unreadable.
    std::vector<CustomItem> items() const;
    // Stores the list under "custom.items" (the catalogue follows).
    void setItems(const std::vector<CustomItem>& items);
    // Removes every custom action with this id and stores the rest, even when none matched.
    void remove(const QString& id);
};
