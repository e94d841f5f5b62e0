// The panes of System Settings that the system actions open, and the switches they show.

#include "platform/AX.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"
#include "platform/sim/SimSystemSettings.h"

namespace plat {

namespace {

const QString displays = QStringLiteral("com.apple.Displays-Settings.extension");
const QString accessibility = QStringLiteral("com.apple.Accessibility-Settings.extension");
const QString keyboard = QStringLiteral("com.apple.Keyboard-Settings.extension");
const QString notifications = QStringLiteral("com.apple.Notifications-Settings.extension");
const QString iPhoneNotifications = QStringLiteral("Allow notifications from iPhone");
constexpr double nightShiftDelay = 1.0;

} // namespace

// The list is built once and returned by reference. A pane's identifier alone does not single out
// an entry, since the Apple ID pane appears twice with different second values. The first four
// entries are the panes for which `showSwitches` opens a window.
const std::vector<SimSystemSettings::Pane>& SimSystemSettings::actionPanes()
{
    static const std::vector<Pane> panes = {
        {displays, {}},
        {accessibility, QStringLiteral("Display")},
        {keyboard, QStringLiteral("FunctionKeys")},
        {notifications, {}},
        {QStringLiteral("com.apple.Network-Settings.extension"), QStringLiteral("VPN")},
        {QStringLiteral("com.apple.systempreferences.AppleIDSettings"),
         QStringLiteral("email/prefs/storage?root=APPLE_ACCOUNT&path=ICLOUD_SERVICE/PRIVATE_EMAIL_MANAGE")},
        {QStringLiteral("com.apple.systempreferences.AppleIDSettings"),
         QStringLiteral("email/prefs/accountDetails?path=InternetPrivacy")},
        {QStringLiteral("com.apple.AirDrop-Handoff-Settings.extension"), {}},
        {QStringLiteral("com.apple.ExtensionsPreferences"),
         QStringLiteral("extensionPointIdentifier=com.apple.share-services")},
    };
    return panes;
}

// `m_window` may still hold the id of a window closed elsewhere, so it is checked each time and 0
// is returned for a closed one. The delayed reveals rely on this.
SimAX::NodeId SimSystemSettings::window() const
{
    return Sim::instance().windows().isOpen(m_window) ? m_window : 0;
}

// Adds nothing for a switch marked as missing. Otherwise the element starts with the stored state,
// and pressing it changes that state first and then copies it to the element's value, 1 for on and
// 0 for off.
void SimSystemSettings::addSwitch(SimAX::NodeId parent, Switch which, const QString& role,
                                  const QVariantMap& attributes)
{
    if (m_missing.value(int(which)))
        return;
    SimAX& ax = Sim::instance().ax();
    const SimAX::NodeId node = ax.add(parent, role, attributes);
    ax.setAttribute(node, AX::Attribute::value, isOn(which) ? 1 : 0);
    ax.addAction(node, AX::Action::press, QStringLiteral("press"), [this, which, node] {
        setOn(which, !isOn(which));
        Sim::instance().ax().setAttribute(node, AX::Attribute::value, isOn(which) ? 1 : 0);
    });
}

void SimSystemSettings::showSwitches(const Pane& pane)
{
    auto& sim = Sim::instance();
    // A pending reveal must be cancelled before a new window opens. Its own check only asks
    // whether some window is open, so it would pass for the new one and then add a switch to the
    // old pane's group.
    m_reveal.cancel();
    if (window())
        sim.windows().close(m_window);
    // Cleared before the early return, so that `window()` answers 0 for a pane without switches or
    // when the application is not running. In those cases the previous window has still been
    // closed.
    m_window = 0;
    const bool known =
        pane.pane == displays || pane.pane == accessibility || pane.pane == keyboard || pane.pane == notifications;
    const auto app = Workspace::shared().running(bundleId);
    if (!known || !app)
        return;
    SimWindows::Description description;
    description.title = name;
    m_window = sim.windows().open(*app, description);
    SimAX& ax = sim.ax();
    const SimAX::NodeId group = ax.add(m_window, QStringLiteral("AXGroup"));
    const QString checkBox = QStringLiteral("AXCheckBox");
    const auto title = [](const QString& text) { return QVariantMap{{AX::Attribute::title, text}}; };
    if (pane.pane == displays) {
        addSwitch(group, Switch::trueTone, checkBox, title(QStringLiteral("True Tone")));
        const SimAX::NodeId button = ax.add(group, QStringLiteral("AXButton"), title(QStringLiteral("Night Shift…")));
        // The Night Shift sheet opens a moment after its button is pressed.
        ax.addAction(button, AX::Action::press, QStringLiteral("press"), [this, group, checkBox] {
            // The window can be closed during the delay, so the callback checks for it before
            // touching the group.
            m_reveal = after(nightShiftDelay, nullptr, [this, group, checkBox] {
                if (!window())
                    return;
                // The title names what a press would do, so it depends on the state at the moment
                // of the reveal: when Night Shift is on it offers to turn it off. A later press
                // updates the value but not this title.
                addSwitch(group, Switch::nightShift, checkBox,
                          QVariantMap{{AX::Attribute::title, isOn(Switch::nightShift)
                                                                 ? QStringLiteral("Turn Off Until Tomorrow")
                                                                 : QStringLiteral("Turn On Until Tomorrow")}});
            });
        });
    } else if (pane.pane == accessibility) {
        // This switch carries its name in the description and has no title, so a search by title
        // alone does not find it.
        addSwitch(group, Switch::colorFilters, QStringLiteral("AXSwitch"),
                  QVariantMap{{AX::Attribute::description, QStringLiteral("Color filters")}});
    } else if (pane.pane == keyboard) {
        // The window opens with an empty group and the switch joins it only after the delay, so
        // code looking for it has to wait or try again.
        m_reveal = after(functionKeysDelay, nullptr, [this, group] {
            if (window())
                addSwitch(group, Switch::functionKeys, QStringLiteral("AXCheckBox"),
                          QVariantMap{{AX::Attribute::title,
                                       QStringLiteral("Use F1, F2, etc. keys as standard function keys")}});
        });
    } else if (!m_missing.value(int(Switch::iPhoneNotifications))) {
        // The button and the switch it reveals share one title, so only the role tells them apart.
        // When the switch is marked as missing, the button is left out too and the group stays
        // empty.
        const SimAX::NodeId button = ax.add(group, QStringLiteral("AXButton"), title(iPhoneNotifications));
        ax.addAction(button, AX::Action::press, QStringLiteral("press"), [this, group] {
            addSwitch(group, Switch::iPhoneNotifications, QStringLiteral("AXSwitch"),
                      QVariantMap{{AX::Attribute::title, iPhoneNotifications}});
        });
    }
}

} // namespace plat
