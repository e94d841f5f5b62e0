#include "platform/AudioSystem.h"

#include "platform/Sim.h"

#include <cmath>

namespace plat::AudioSystem {

namespace {

SimAudio& sim()
{
    return Sim::instance().audio();
}

} // namespace

int getUInt32(ObjectID object, const Address& address, std::uint32_t& value)
{
    if (object == systemObject) {
        if (address.selector == Selector::defaultOutputDevice) {
            value = sim().defaultOutput();
            return noErr;
        }
        if (address.selector == Selector::defaultInputDevice) {
            value = sim().defaultInput();
            return noErr;
        }
        return unknownPropertyError;
    }
    auto* device = sim().device(object);
    if (!device)
        return badObjectError;
    if (address.selector == Selector::mute) {
        value = device->muted ? 1 : 0;
        return noErr;
    }
    return unknownPropertyError;
}

int setUInt32(ObjectID object, const Address& address, std::uint32_t value)
{
    if (object == systemObject) {
        if (address.selector == Selector::defaultOutputDevice && sim().device(value)) {
            sim().setDefaultOutput(value);
            return noErr;
        }
        if (address.selector == Selector::defaultInputDevice && sim().device(value)) {
            sim().setDefaultInput(value);
            return noErr;
        }
        return illegalOperationError;
    }
    auto* device = sim().device(object);
    if (!device)
        return badObjectError;
    if (address.selector == Selector::mute) {
        device->muted = value != 0;
        return noErr;
    }
    return unknownPropertyError;
}

int getFloat(ObjectID object, const Address& address, float& value)
{
    auto* device = sim().device(object);
    if (!device)
        return badObjectError;
    if (address.selector != Selector::virtualMainVolume)
        return unknownPropertyError;
    value = device->volume;
    return noErr;
}

int setFloat(ObjectID object, const Address& address, float value)
{
    auto* device = sim().device(object);
    if (!device)
        return badObjectError;
    if (address.selector != Selector::virtualMainVolume)
        return unknownPropertyError;
    if (!device->volumeSettable)
        return unsupportedOperationError;
    if (!std::isfinite(value))
        return illegalOperationError;
    device->volume = std::clamp(value, 0.0f, 1.0f);
    return noErr;
}

bool isSettable(ObjectID object, const Address& address)
{
    auto* device = sim().device(object);
    if (!device)
        return object == systemObject &&
               (address.selector == Selector::defaultOutputDevice || address.selector == Selector::defaultInputDevice);
    if (address.selector == Selector::virtualMainVolume)
        return device->volumeSettable;
    return address.selector == Selector::mute;
}

} // namespace plat::AudioSystem
