#pragma once

#include "platform/Timer.h"
#include "platform/sim/SimAX.h"
#include "platform/sim/SimPrivacy.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace plat {

// The System Settings app of the simulated Mac. Opening an "x-apple.systempreferences:" address
// brings it to the front on the pane it names; it knows the Privacy & Security pane and its
// privacy lists, the Login Items pane, and the panes of the system actions (`actionPanes`), and
// refuses every other address. What the lists show and what their switches do is the privacy
// database's (`SimPrivacy::entries` and friends). The panes of the system switches show their
// switch in a window of their own, in its accessibility tree: True Tone at once, Color Filters
// (described, untitled) at once, the function keys `functionKeysDelay` after the pane opens, Night
// Shift's "Turn On/Off Until Tomorrow" once its "Night Shift…" button was pressed, and the iPhone
// notifications switch once its button of the same title was pressed. A switch this Mac lacks is
// never shown.
class SimSystemSettings {
public:
    static inline const QString scheme = QStringLiteral("x-apple.systempreferences:");
    static inline const QString bundleId = QStringLiteral("com.apple.systempreferences");
    static inline const QString name = QStringLiteral("System Settings");
    static inline const QString privacyPane = QStringLiteral("com.apple.preference.security");
    static inline const QString loginItemsPane = QStringLiteral("com.apple.LoginItems-Settings.extension");

    // A pane and the anchor of one of its sections (empty: the pane's start).
    struct Pane {
        QString pane;
        QString anchor;
        bool operator==(const Pane&) const = default;
    };

    // The switches of the system actions' panes.
    enum class Switch { nightShift, trueTone, colorFilters, functionKeys, iPhoneNotifications };
    static constexpr double functionKeysDelay = 0.8;
    bool isOn(Switch which) const { return m_on.value(int(which)); }
    void setOn(Switch which, bool on) { m_on.insert(int(which), on); }
    // A Mac without the feature (True Tone, an iPhone nearby) shows no switch for it.
    void setAvailable(Switch which, bool available) { m_missing.insert(int(which), !available); }
    // The window of the switch pane showing now; 0 when none.
    SimAX::NodeId window() const;
    // The panes of the system actions, with their anchor where they have one.
    static const std::vector<Pane>& actionPanes();

    // The pane an address names; none for an address this app does not have.
    static std::optional<Pane> pane(const QString& address);
    // The privacy list of an anchor; none for the Automation list and for the pane's start.
    static std::optional<SimPrivacy::Service> service(const QString& anchor);
    static inline const QString automationAnchor = QStringLiteral("Privacy_Automation");
    // The anchors of the privacy lists, in the order the pane shows them.
    static const QStringList& privacyAnchors();

    // Opens the pane of an address and brings the app to the front; false, and nothing opens,
    // for an address it does not know.
    bool open(const QString& address);
    // The pane showing now; none once closed.
    const std::optional<Pane>& shown() const { return m_shown; }
    void close() { m_shown.reset(); }
    // Every pane opened, in order.
    const std::vector<Pane>& journal() const { return m_journal; }

    // In the app, what puts the pane on the screen.
    void setPresenter(std::function<void(const Pane&)> presenter) { m_presenter = std::move(presenter); }

    void reset();

private:
    // Shows the pane's switches in a fresh window; nothing for a pane without them.
    void showSwitches(const Pane& pane);
    // Adds the switch to the window, flipping its state when pressed.
    void addSwitch(SimAX::NodeId parent, Switch which, const QString& role, const QVariantMap& attributes);

    std::optional<Pane> m_shown;
    QHash<int, bool> m_on;
    QHash<int, bool> m_missing;
    SimAX::NodeId m_window = 0;
    Job m_reveal;
    std::vector<Pane> m_journal;
    std::function<void(const Pane&)> m_presenter;
};

} // namespace plat
