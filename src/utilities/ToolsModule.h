#pragma once

#include "app/Module.h"
#include "app/StoredRecord.h"
#include "platform/NotificationCenter.h"
#include "platform/Timer.h"
#include "utilities/CustomItem.h"

#include <QDateTime>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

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
    // When the running session ends; none while it runs until stopped (or does not run).
    std::optional<QDateTime> awakeEnd() const;
    static inline const QString assertionName = QStringLiteral("Quorvantelis • Keep awake");
    // The longest span one arming of the duration timer covers (what a system timer can hold);
    // a longer session re-arms against its deadline.
    static constexpr double awakeSpan = 2147483.0;

    // Clipboard auto-clear: the poll timer while armed, the change count last seen, and when the
    // clipboard is to be cleared.
    static constexpr double clipPoll = 0.8;
    static constexpr double clipDelay = 60.0;
    const plat::Timer* clipTimer() const { return m_clipTimer.get(); }
    bool isClipArmed() const { return m_clipTimer != nullptr; }
    qint64 generation() const { return m_generation; }
    std::optional<QDateTime> clipDeadline() const { return m_clipDeadline; }

    // Opens the application with this bundle identifier, or hides it when it is in front.
    void toggleApp(const QString& bundleIdentifier);
    // Lets the user choose the default web browser.
    void browser();
    // The application the user picks in /Applications: its bundle identifier and name.
    std::optional<std::pair<QString, QString>> chooseApp();
    // Asks for a Shortcuts shortcut by name and adds it, pinned.
    void newShortcut();
    // Called with the id of each custom action the user adds, to pin it.
    void setPinner(std::function<void(const QString& id)> pin) { m_pin = std::move(pin); }
    // Export, restore or permission reset of another application's preferences, by tool id.
    void preferences(const QString& id);

protected:
    // Writes the list over the stored one, which is set aside first unless it read whole.
    void store(const std::vector<CustomItem>& items);

    StoredRecord m_store;
    std::uint32_t m_assertion = 0;
    std::unique_ptr<plat::Timer> m_awakeTimer;
    std::optional<double> m_awakeDeadline; // on Clock::uptime

private:
    void restartAwake(const QString& key);
    void releaseAwake();
    void armAwake();
    void awakeTimerFired();
    void updateClip();
    void stopClip();
    void clipTick();
    void clearClip();
    void addItem(CustomItem item);
    void runCustom(const QString& id);
    void switchHandoff();

    std::function<void(const QString&)> m_pin;
    std::unique_ptr<plat::Timer> m_clipTimer;
    QMetaObject::Connection m_sleepToken;
    plat::NotificationCenter::Observation m_lockToken;
    qint64 m_generation = 0;
    std::optional<QDateTime> m_clipDeadline;
};
