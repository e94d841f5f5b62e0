#include "windows/WindowModule.h"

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
            if (isTarget(app))
                m_previous = app;
        });
}

void WindowModule::stop()
{
    disconnect(m_activation);
}

void WindowModule::run(const QString&) {}
void WindowModule::changed(const QString&) {}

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
