#pragma once

#include "app/Module.h"
#include "platform/Timer.h"
#include "utilities/CustomItem.h"

#include <QObject>

#include <cstdint>
#include <memory>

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

    // The user's custom actions, read afresh from ToolsKeys::customItems; empty when unreadable.
    // Stored items whose id is no custom action's are left out.
    std::vector<CustomItem> items() const;
    // Stores the list under ToolsKeys::customItems (the catalogue follows).
    void setItems(const std::vector<CustomItem>& items);
    // Removes every custom action with this id and stores the rest, even when none matched. Stored
    // elements that do not decode stay stored.
    void remove(const QString& id);

    // Keep awake: the power assertion held while it is on (0 when none), and the one-shot timer
    // that ends it after the chosen duration (none, or stopped, when it runs without a limit).
    std::uint32_t assertion() const { return m_assertion; }
    const plat::Timer* awakeTimer() const { return m_awakeTimer.get(); }

protected:
    std::uint32_t m_assertion = 0;
    std::unique_ptr<plat::Timer> m_awakeTimer;
};
