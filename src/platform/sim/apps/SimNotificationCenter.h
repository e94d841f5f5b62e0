#pragma once

#include "platform/Workspace.h"
#include "platform/sim/SimAX.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace plat {

// Notification Center ("com.apple.notificationcenterui") on the simulated Mac: banners that come
// in as windows of their own, and the list of notifications that its window shows while it is
// open (the clock in the menu bar opens and closes it). Each notification is an "AXGroup" holding
// one "AXStaticText" per text ("AXValue") and, as arranged, a close button; "AXPress" on the group
// opens the notification, and whatever closes it removes it from the tree at once.
class SimNotificationCenter {
public:
    static inline const QString bundleId = QStringLiteral("com.apple.notificationcenterui");
    static inline const QString bannerSubrole = QStringLiteral("AXNotificationCenterBanner");
    static inline const QString alertSubrole = QStringLiteral("AXNotificationCenterAlert");

    // How a notification, or a stack of them, offers to go away.
    enum class Close {
        button,          // a button titled `closeText` ("Clear All", "Close"…)
        describedButton, // a button without a title, described `closeText`
        action,          // a custom action of the group, "Name:<closeText> Target:0x0 Selector:(null)"
        none,            // nothing dismisses it
    };

    struct Notification {
        // Its texts in order: the application, a title, a body…
        QStringList texts;
        Close close = Close::action;
        QString closeText = QStringLiteral("Close");
        // A banner's window: its subrole (empty: none) and identifier.
        QString subrole = bannerSubrole;
        QString identifier = {};
    };

    // Notification Center runs (as on every Mac), its window closed.
    void start();
    RunningApp app() const { return m_app; }

    // A banner comes in: a window of its own until it is opened or dismissed. Needs `start`.
    SimAX::NodeId showBanner(const Notification& banner);
    // A notification (or a stack) joins the end of the list, shown while the window is open.
    void add(const Notification& notification);

    // The window with the list; the clock in the menu bar opens and closes it.
    void open();
    void close();
    bool isOpen() const { return m_window != 0; }
    void clockPressed();

    int bannerCount() const { return int(m_banners.size()); }
    int listCount() const { return int(m_list.size()); }
    // The texts of each notification the program opened, in order.
    const std::vector<QStringList>& opened() const { return m_opened; }

    void reset() { *this = SimNotificationCenter(); }

private:
    struct Shown {
        quint64 serial;
        Notification notification;
        SimAX::NodeId window = 0; // a banner's own window
        SimAX::NodeId group = 0;  // 0 while the list is not shown
    };

    SimAX::NodeId build(SimAX::NodeId parent, const Shown& shown);
    void remove(quint64 serial, bool opened);
    // The application answers its windows: the list's first, then the banners, newest first.
    void updateWindows();

    RunningApp m_app;
    std::vector<Shown> m_banners;
    std::vector<Shown> m_list;
    std::vector<QStringList> m_opened;
    SimAX::NodeId m_window = 0;
    SimAX::NodeId m_scroll = 0;
    quint64 m_nextSerial = 1;
};

} // namespace plat
