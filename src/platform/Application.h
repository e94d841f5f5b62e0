#pragma once

#include "platform/MenuModel.h"

#include <QObject>

#include <functional>
#include <vector>

namespace plat {

// This application as the system sees it: requests to reopen (a Dock click, a second launch),
// hiding, quitting, and the Dock menu it offers.
class Application : public QObject {
    Q_OBJECT

public:
    static Application& shared();

    // Quits: tells observers, then ends the main loop (tests only record the request).
    void terminate();
    bool terminationRequested() const { return m_terminating; }

    // What the Dock shows when the user right-clicks the app's icon; built anew each time.
    void setDockMenuProvider(std::function<MenuModel()> provider) { m_dockMenu = std::move(provider); }
    MenuModel dockMenu() const { return m_dockMenu ? m_dockMenu() : MenuModel(); }

    // The menus of the app's menu bar while it is a regular application.
    void setMainMenu(std::vector<MenuModel> menus) { m_mainMenu = std::move(menus); }
    const std::vector<MenuModel>& mainMenu() const { return m_mainMenu; }

    // In the app: a click on one of this application's real windows makes it the simulated Mac's
    // active application, as clicking a window does on a Mac.
    void followDesktopActivation();

    // The app is opened again while it runs (a Dock click, a second launch).
    void reopen() { Q_EMIT reopenRequested(); }

    // The simulated Mac's side.
    void reset();

Q_SIGNALS:
    void reopenRequested();
    void didHide();
    void didUnhide();
    void willTerminate();

private:
    std::function<MenuModel()> m_dockMenu;
    std::vector<MenuModel> m_mainMenu;
    bool m_terminating = false;
};

} // namespace plat
