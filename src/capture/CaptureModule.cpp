#include "capture/CaptureModule.h"

CaptureModule::CaptureModule() = default;

std::vector<Feature> CaptureModule::features() const
{
    return catalogue();
}

void CaptureModule::start() {}
void CaptureModule::stop() {}
void CaptureModule::run(const QString&) {}
void CaptureModule::changed(const QString&) {}

bool CaptureModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> CaptureModule::eventTypes() const
{
    return {};
}
