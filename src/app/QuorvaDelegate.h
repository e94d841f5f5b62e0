#pragma once

#include "app/Feature.h"
#include "platform/MenuModel.h"
#include "platform/StatusItem.h"
#include "platform/Timer.h"
#include "shell/Island.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <memory>

class Center;
class MainWindowView;
class QuickPanelPopoverView;

// The application delegate: the status item and its menu, the main menu and the Dock menu, the
// main window, the session HUD, and the launch and termination of the app around Center.
class QuorvaDelegate : public QObject {
    Q_OBJECT

public:
    explicit QuorvaDelegate(Center& center);
    ~QuorvaDelegate() override;

    // The launch sequence; `arguments` are the process's.
    void didFinishLaunching(const QStringList& arguments);

    // The main window: made on first use, kept while closed.
    MainWindowView& prepare();
    // Brings the main window to the front.
    void show();
    // Page actions of the menus.
    void showAbout();
    void permissions();
    void settings();
    void categorySettings(const QVariant& title);

    // Redraws the status item: its mark, tool tip and state marks.
    void icon();
    // The status menu, built anew for every opening.
    plat::MenuModel statusMenu();
    // Adds the menu item of one tool.
    void append(const Feature& feature, plat::MenuModel& menu);
    // The action of every tool item: runs the tool on the next turn, through the gate.
    void run(const QVariant& representedObject);
    plat::MenuModel dockMenu();
    // A click on the status item.
    void statusPressed(plat::StatusItem::Click click);
    // The quick panel of a left click, in a popover below the status item.
    void openPanel();
    void closePopover();
    QuickPanelPopoverView* popover() const;
    // The full status menu from the status item.
    void showFullMenu();
    // Mirrors keep awake and the Quick Look mute in the session HUD, after every settings change.
    void updateSession();
    Island& island() { return m_island; }
    // URLs opened with the app's scheme.
    void openUrls(const QStringList& urls);

    plat::StatusItem* statusItem() const { return m_status.get(); }
    bool isBackgroundLaunch() const { return m_background; }

    // The status title's state marks for the current settings and audio state.
    static QString stateMarks();
    // The drawn 19 × 19 bolt, a template image.
    static const QIcon& mark();

    static constexpr double maintenanceInterval = 2.0;
    static constexpr double maintenanceTolerance = 0.5;
    // A tile's tool runs this long after its popover began to close; the full menu opens after the other.
    static constexpr double tileDelay = 0.18;
    static constexpr double fullMenuDelay = 0.16;

private:
    void buildMainMenu();
    void setActivationPolicyForWindow(bool visible);
    void willTerminate();

    Center& m_model;
    QPointer<MainWindowView> m_window;
    std::unique_ptr<plat::StatusItem> m_status;
    Island m_island;
    QPointer<QuickPanelPopoverView> m_popover;
    bool m_lastAwake = false;
    bool m_lastIsland;
    QString m_lastDuration;
    bool m_lastMuted;
    plat::Timer m_timer;
    bool m_background = false;
};
