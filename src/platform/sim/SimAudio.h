#pragma once

#include "platform/AudioSystem.h"

#include <QString>

#include <optional>
#include <vector>

namespace plat {

// The simulated audio hardware: devices with their volume and mute, and the default devices.
// A bare Mac has the built-in speakers (output) and microphone (input).
class SimAudio {
public:
    struct Device {
        AudioSystem::ObjectID id;
        QString uid;
        QString name;
        bool output = true;
        float volume = 0.5f;
        bool muted = false;
        bool volumeSettable = true; // a fixed output (HDMI, some interfaces) cannot be set
    };

    AudioSystem::ObjectID add(Device device);
    Device* device(AudioSystem::ObjectID id);
    const std::vector<Device>& devices() const { return m_devices; }
    void setDefaultOutput(AudioSystem::ObjectID id) { m_defaultOutput = id; }
    void setDefaultInput(AudioSystem::ObjectID id) { m_defaultInput = id; }
    AudioSystem::ObjectID defaultOutput() const { return m_defaultOutput; }
    AudioSystem::ObjectID defaultInput() const { return m_defaultInput; }

    void reset();

private:
    std::vector<Device> m_devices;
    AudioSystem::ObjectID m_defaultOutput = 0;
    AudioSystem::ObjectID m_defaultInput = 0;
    AudioSystem::ObjectID m_next = 40;
};

} // namespace plat
