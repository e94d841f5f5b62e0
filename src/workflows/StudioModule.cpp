#include "workflows/StudioModule.h"

StudioModule::StudioModule() = default;

std::vector<Feature> StudioModule::features() const
{
    return catalogue();
}

void StudioModule::start()
{
    workspace.mixer.start();
}

void StudioModule::stop()
{
    workspace.mixer.stop();
}
void StudioModule::run(const QString&) {}

void StudioModule::changed(const QString&)
{
    // The studio's settings are read where they are used.
}

bool StudioModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> StudioModule::eventTypes() const
{
    return {};
}

void StudioModule::addFileActions(plat::MenuModel&, const QStringList&, MenuForm) {}
