#include "input/InputModule.h"

InputModule::InputModule() = default;

std::vector<Feature> InputModule::features() const
{
    return catalogue();
}

void InputModule::start() {}
void InputModule::stop() {}
void InputModule::run(const QString&) {}
void InputModule::changed(const QString&) {}

bool InputModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> InputModule::eventTypes() const
{
    return {};
}

void InputModule::unlock(bool refreshRouter)
{
    Q_UNUSED(refreshRouter);
    m_locked = false;
}

void InputModule::setSound(const Chord&)
{
    // The sound chooser comes with the shortcut sounds.
}
