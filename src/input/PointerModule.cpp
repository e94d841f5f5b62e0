#include "input/PointerModule.h"

PointerModule::PointerModule() = default;

std::vector<Feature> PointerModule::features() const
{
    return catalogue();
}

void PointerModule::start() {}
void PointerModule::stop() {}
void PointerModule::run(const QString&) {}
void PointerModule::changed(const QString&) {}

bool PointerModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> PointerModule::eventTypes() const
{
    return {};
}
