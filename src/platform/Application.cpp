/*
 * Works out this application's main window from the order in which its ordinary windows took the
 * keyboard, and turns requests to show, hide and quit into Qt calls. The focus signal feeds that
 * order and mainWindow() reads it. Activation on the real desktop is passed on to the simulated
 * workspace.
 */
#include "platform/Application.h"

#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <QGuiApplication>
#include <QWindow>

namespace plat {

namespace {

// A window that can be main: an ordinary window or dialog, not a panel (tool), menu, tool tip or
// pop-up.
bool isOrdinary(const QWindow* window)
{
    if (!window || window->parent())
        return false;
    const Qt::WindowType type = window->type();
    return type == Qt::Window || type == Qt::Dialog;
}

bool onScreen(const QWindow* window)
{
    return window && window->isVisible() && window->visibility() != QWindow::Minimized;
}

} // namespace

Application& Application::shared()
{
    static Application application;
    // Tried on each access, since the singleton may be built before the QGuiApplication exists;
    // the flag keeps it to one connection.
    application.followFocus();
    return application;
}

void Application::followFocus()
{
    if (m_followsFocus || !qGuiApp)
        return;
    m_followsFocus = true;
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        QWindow* window = focused;
        // Focus can land in a child window, so its top-level window is the one recorded.
        while (window && window->parent())
            window = window->parent();
        if (!isOrdinary(window))
            return;
        // Drops destroyed windows and this window's old place, so it is listed once: with A, B, C
        // known, focusing C gives C, A, B.
        m_focusOrder.removeIf([window](const QPointer<QWindow>& known) { return !known || known == window; });
        m_focusOrder.prepend(window);
    });
}

QWindow* Application::keyWindow() const
{
    return qGuiApp ? QGuiApplication::focusWindow() : nullptr;
}

QWindow* Application::mainWindow() const
{
    if (!qGuiApp)
        return nullptr;
    if (QWindow* key = keyWindow(); isOrdinary(key) && onScreen(key))
        return key;
    // Only ordinary windows enter this list, so being on screen is all that is left to check;
    // destroyed ones read as null and fail it.
    for (const QPointer<QWindow>& window : m_focusOrder)
        if (onScreen(window))
            return window;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (isOrdinary(window) && onScreen(window))
            return window;
    return nullptr;
}

void Application::orderOut(QWindow* window)
{
    if (window)
        window->hide();
}

void Application::makeKeyAndOrderFront(QWindow* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->requestActivate();
}

void Application::terminate()
{
    if (m_terminating)
        return;
    // Set before the signal, so an observer that calls terminate() again returns at once.
    m_terminating = true;
    Q_EMIT willTerminate();
    if (!Sim::instance().isScripted())
        QCoreApplication::quit();
}

void Application::followDesktopActivation()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    connect(app, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        auto& workspace = Workspace::shared();
        const auto front = workspace.frontmostApplication();
        if (state == Qt::ApplicationActive && !(front && front->isCurrent()))
            Sim::instance().workspace().bringToFront(workspace.current());
    });
}

void Application::reset()
{
    // m_followsFocus stays set, because the focus connection outlives a reset and would otherwise
    // be made twice.
    m_dockMenu = {};
    m_mainMenu.clear();
    m_focusOrder.clear();
    m_terminating = false;
}

} // namespace plat
