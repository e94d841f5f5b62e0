#include "utilities/ToolsModule.h"

ToolsModule::ToolsModule() = default;

std::vector<Feature> ToolsModule::features() const
{
    return catalogue();
}

void ToolsModule::start() {}
void ToolsModule::stop() {}
void ToolsModule::run(const QString&) {}
void ToolsModule::changed(const QString&) {}

bool ToolsModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> ToolsModule::eventTypes() const
{
    return {};
}
