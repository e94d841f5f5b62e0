#include "platform/sim/SimAudio.h"

namespace plat {

AudioSystem::ObjectID SimAudio::add(Device device)
{
    device.id = m_next++;
    m_devices.push_back(device);
    return device.id;
}

SimAudio::Device* SimAudio::device(AudioSystem::ObjectID id)
{
    for (Device& d : m_devices)
        if (d.id == id)
            return &d;
    return nullptr;
}

void SimAudio::reset()
{
    m_devices.clear();
    m_next = 40;
    m_defaultOutput = add({0, QStringLiteral("BuiltInSpeakerDevice"), QStringLiteral("MacBook Pro Speakers"), true});
    m_defaultInput =
        add({0, QStringLiteral("BuiltInMicrophoneDevice"), QStringLiteral("MacBook Pro Microphone"), false});
}

} // namespace plat
