#include "platform/Application.h"

#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <QGuiApplication>

namespace plat {

Application& Application::shared()
{
    static Application application;
    return application;
}

void Application::terminate()
{
    if (m_terminating)
        return;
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
    m_dockMenu = {};
    m_mainMenu.clear();
    m_terminating = false;
}

} // namespace plat
