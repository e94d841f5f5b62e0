/*
 * Keeps banners and listed notifications as records and mirrors them as accessibility nodes.
 * `start` supplies the application that the windows hang from; `build` turns a record into a group
 * whose actions call back into `remove` by serial number. List records outlast their nodes: `open`
 * builds the groups and `close` forgets them, while a banner keeps its window until it is removed.
 * Whatever adds or removes a window ends in `updateWindows`, which publishes the application's
 * window list again.
 */
#include "platform/sim/apps/SimNotificationCenter.h"

#include "platform/AX.h"
#include "platform/Sim.h"

#include <algorithm>

namespace plat {

namespace {

SimAX& ax()
{
    return Sim::instance().ax();
}

} // namespace

void SimNotificationCenter::start()
{
    const auto running = Workspace::shared().running(bundleId);
    m_app = running ? *running
                    : Sim::instance().workspace().launch(bundleId, QStringLiteral("Notification Center"),
                                                         ActivationPolicy::accessory);
    updateWindows();
}

SimAX::NodeId SimNotificationCenter::showBanner(const Notification& banner)
{
    if (!m_app.isValid())
        return 0;
    // Banners and list entries draw on one counter, so a serial identifies a record across both
    // vectors.
    Shown shown{m_nextSerial++, banner};
    QVariantMap attributes;
    if (!banner.subrole.isEmpty())
        attributes.insert(AX::Attribute::subrole, banner.subrole);
    if (!banner.identifier.isEmpty())
        attributes.insert(AX::Attribute::identifier, banner.identifier);
    shown.window = ax().add(ax().application(m_app.pid()), AX::Role::window, attributes);
    ax().setLayer(shown.window, SimAX::floatingLayer);
    shown.group = build(shown.window, shown);
    m_banners.push_back(shown);
    updateWindows();
    return shown.window;
}

void SimNotificationCenter::add(const Notification& notification)
{
    Shown shown{m_nextSerial++, notification};
    // With the window closed the group stays 0, and `open` builds it later.
    if (isOpen())
        shown.group = build(m_scroll, shown);
    m_list.push_back(shown);
}

void SimNotificationCenter::open()
{
    // Does nothing when already open; a second window would overwrite the id of the first.
    if (!m_app.isValid() || m_app.isTerminated() || isOpen())
        return;
    m_window = ax().add(ax().application(m_app.pid()), AX::Role::window,
                        {{AX::Attribute::title, QStringLiteral("Notification Center")},
                         {AX::Attribute::subrole, QStringLiteral("AXSystemDialog")}});
    ax().setLayer(m_window, SimAX::floatingLayer);
    m_scroll = ax().add(m_window, AX::Role::scrollArea);
    for (Shown& shown : m_list)
        shown.group = build(m_scroll, shown);
    updateWindows();
}

void SimNotificationCenter::close()
{
    if (!isOpen())
        return;
    ax().remove(m_window);
    m_window = m_scroll = 0;
    // The groups belonged to the removed window, so their ids no longer name anything and must not
    // be kept.
    for (Shown& shown : m_list)
        shown.group = 0;
    updateWindows();
}

void SimNotificationCenter::clockPressed()
{
    if (isOpen())
        close();
    else
        open();
}

SimAX::NodeId SimNotificationCenter::build(SimAX::NodeId parent, const Shown& shown)
{
    const SimAX::NodeId group = ax().add(parent, AX::Role::group);
    for (const QString& text : shown.notification.texts)
        ax().add(group, AX::Role::staticText, {{AX::Attribute::value, text}});
    // The actions capture the serial by value, not a reference to the record: the record moves
    // when its vector grows or an earlier entry is erased.
    const quint64 serial = shown.serial;
    // Pressing the group counts as opening and is recorded in `m_opened`; the close button and the
    // custom action pass false and only remove.
    ax().addAction(group, AX::Action::press, QStringLiteral("press"), [this, serial] { remove(serial, true); });
    const QString& closeText = shown.notification.closeText;
    switch (shown.notification.close) {
    case Close::button:
    case Close::describedButton: {
        // The two button kinds differ only in which attribute carries the text, so a described
        // button has no title to be found by.
        const QString attribute =
            shown.notification.close == Close::button ? AX::Attribute::title : AX::Attribute::description;
        const SimAX::NodeId button = ax().add(group, AX::Role::button, {{attribute, closeText}});
        ax().addAction(button, AX::Action::press, QStringLiteral("press"), [this, serial] { remove(serial, false); });
        break;
    }
    case Close::action: {
        const QString name = QStringLiteral("Name:%1 Target:0x0 Selector:(null)").arg(closeText);
        ax().addAction(group, name, name, [this, serial] { remove(serial, false); });
        break;
    }
    case Close::none:
        break;
    }
    return group;
}

void SimNotificationCenter::remove(quint64 serial, bool opened)
{
    for (std::vector<Shown>* shown : {&m_banners, &m_list}) {
        const auto found =
            std::find_if(shown->begin(), shown->end(), [serial](const Shown& s) { return s.serial == serial; });
        if (found == shown->end())
            continue;
        if (opened)
            m_opened.push_back(found->notification.texts);
        // A banner goes with its whole window; a list entry has no window of its own, so only its
        // group is taken out.
        const SimAX::NodeId node = found->window ? found->window : found->group;
        // Erasing invalidates `found`, which is why the texts and the node id are read before
        // this.
        shown->erase(found);
        if (node)
            ax().remove(node);
        updateWindows();
        return;
    }
}

void SimNotificationCenter::updateWindows()
{
    if (!m_app.isValid())
        return;
    QVariantList windows;
    if (isOpen())
        windows.append(QVariant::fromValue(ax().element(m_window)));
    // Banners are appended as they arrive, so walking backwards puts the newest first: with the
    // list open and banners 1, 2 and 3, the order is list, 3, 2, 1.
    for (auto banner = m_banners.rbegin(); banner != m_banners.rend(); ++banner)
        windows.append(QVariant::fromValue(ax().element(banner->window)));
    ax().setAttribute(ax().application(m_app.pid()), AX::Attribute::windows, windows);
}

} // namespace plat
