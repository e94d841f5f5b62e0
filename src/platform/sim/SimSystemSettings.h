#pragma once

#include "platform/sim/SimPrivacy.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace plat {

// The System Settings app of the simulated Mac. Opening an "x-apple.systempreferences:" address
// brings it to the front on the pane it names; it knows the Privacy & Security pane and its
// privacy lists, and the Login Items pane, and refuses every other address. What the lists show and what their switches
// do is the privacy database's (`SimPrivacy::entries` and friends).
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
    std::optional<Pane> m_shown;
    std::vector<Pane> m_journal;
    std::function<void(const Pane&)> m_presenter;
};

} // namespace plat
