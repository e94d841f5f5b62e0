#pragma once

#include "app/Module.h"
#include "app/StoredRecord.h"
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
    // Stores the list under ToolsKeys::customItems and announces it (the catalogue follows). A
    // stored list that did not read whole is first kept aside unchanged.
    void setItems(const std::vector<CustomItem>& items);
    // Removes every custom action with this id and stores the rest, even when none matched. The
    // rest is every stored element that reads on its own: one that does not costs no other, and
    // it is kept aside, with the whole list as stored, first.
    void remove(const QString& id);
    // Whether stored actions that could not be read are kept, in place or set aside.
    bool keepsUnreadable() const;
    static inline const QString keptAside =
        QStringLiteral("Saved actions that couldn’t be read are kept aside unchanged.");

    // Keep awake: the power assertion held while it is on (0 when none), and the one-shot timer
    // that ends it after the chosen duration (none, or stopped, when it runs without a limit).
    std::uint32_t assertion() const { return m_assertion; }
    const plat::Timer* awakeTimer() const { return m_awakeTimer.get(); }

protected:
    // Writes the list over the stored one, which is set aside first unless it read whole.
    void store(const std::vector<CustomItem>& items);

    StoredRecord m_store;
    std::uint32_t m_assertion = 0;
    std::unique_ptr<plat::Timer> m_awakeTimer;
};
