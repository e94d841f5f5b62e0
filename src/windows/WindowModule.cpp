#include "windows/WindowModule.h"

#include "windows/WindowDock.h"
#include "windows/WindowKeys.h"

WindowModule::WindowModule() = default;

std::vector<Feature> WindowModule::features() const
{
    return catalogue();
}

void WindowModule::start()
{
    if (auto front = plat::Workspace::shared().frontmostApplication(); front && isTarget(*front))
        m_previous = front;
    m_activation =
        connect(&plat::Workspace::shared(), &plat::Workspace::didActivate, this, [this](const plat::RunningApp& app) {
            // A press aimed at the application that was in front no longer counts.
            m_guards.clear();
            if (isTarget(app))
                m_previous = app;
            // Its background count starts over at the next tick.
            if (app.activationPolicy() == plat::ActivationPolicy::regular)
                m_idle.forget(app.pid());
        });
    m_idle.refresh();
}

void WindowModule::stop()
{
    disconnect(m_activation);
    m_guards.clear();
    m_idle.stop();
}

void WindowModule::run(const QString& id)
{
    if (id == WindowKeys::appsRules)
        m_idle.configure();
    else if (id == WindowKeys::dockAlternative)
        WindowDock::chooseApp();
    else if (id.startsWith(WindowKeys::dockPrefix))
        WindowDock::edit(id);
}
void WindowModule::changed(const QString& id)
{
    // "window.protect", "apps.protect": a pending tap or hold was made under the old choice.
    if (id.endsWith(QLatin1String(".protect")))
        m_guards.clear();
    if (id == WindowKeys::appsIdle || id == WindowKeys::appsRules)
        m_idle.refresh();
}

bool WindowModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> WindowModule::eventTypes() const
{
    return {};
}

bool WindowModule::isTarget(const plat::RunningApp& app)
{
    return app.isValid() && app.activationPolicy() == plat::ActivationPolicy::regular && !app.isCurrent() &&
           !app.isTerminated();
}

std::optional<plat::RunningApp> WindowModule::active() const
{
    if (auto front = plat::Workspace::shared().frontmostApplication(); front && isTarget(*front))
        return front;
    if (m_previous && isTarget(*m_previous))
        return m_previous;
    return std::nullopt;
}
