#include "finder/FinderModule.h"

FinderModule::FinderModule() = default;

std::vector<Feature> FinderModule::features() const
{
    return catalogue();
}

void FinderModule::start() {}
void FinderModule::stop() {}
void FinderModule::run(const QString&) {}
void FinderModule::changed(const QString&) {}

bool FinderModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> FinderModule::eventTypes() const
{
    return {};
}
