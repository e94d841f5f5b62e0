#include "audio/AudioModule.h"

AudioModule::AudioModule() = default;

std::vector<Feature> AudioModule::features() const
{
    return catalogue();
}

void AudioModule::start() {}
void AudioModule::stop() {}
void AudioModule::run(const QString&) {}
void AudioModule::changed(const QString&) {}

bool AudioModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> AudioModule::eventTypes() const
{
    return {};
}
