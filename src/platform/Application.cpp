#include "platform/Application.h"

#include "platform/Sim.h"

#include <QCoreApplication>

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

void Application::reset()
{
    m_dockMenu = {};
    m_mainMenu.clear();
    m_terminating = false;
}

} // namespace plat
