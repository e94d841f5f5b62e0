#pragma once

#include "platform/MenuModel.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWindow;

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

    // This application's windows as the window server orders them. The main window is the
    // frontmost of its ordinary windows on screen (a panel, menu, tool tip or pop-up never is one):
    // the key window's, else the one that last took the keyboard, else the first shown; none when
    // no ordinary window is on screen. The key window takes the keyboard, a panel included.
    QWindow* mainWindow() const;
    QWindow* keyWindow() const;
    // Takes a window off the screen without closing it; it keeps its place and contents.
    static void orderOut(QWindow* window);
    // Puts it back on screen in front of this application's windows and gives it the keyboard.
    static void makeKeyAndOrderFront(QWindow* window);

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
    void followFocus();

    std::function<MenuModel()> m_dockMenu;
    // Ordinary windows in the order they last took the keyboard, most recent first.
    QList<QPointer<QWindow>> m_focusOrder;
    bool m_followsFocus = false;
    std::vector<MenuModel> m_mainMenu;
    bool m_terminating = false;
};

} // namespace plat
