#include "utilities/OrganizerModule.h"

OrganizerModule::OrganizerModule() = default;

std::vector<Feature> OrganizerModule::features() const
{
    return catalogue();
}

void OrganizerModule::start() {}
void OrganizerModule::stop() {}
void OrganizerModule::run(const QString&) {}
void OrganizerModule::changed(const QString&) {}

bool OrganizerModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> OrganizerModule::eventTypes() const
{
    return {};
}
