#pragma once

#include "audio/MixerClient.h"
#include "platform/AudioSystem.h"

#include <QString>

#include <optional>

// The mixer's mute of one application that has no volume route: a private process tap that
// silences the application's processes while it exists, started by a private aggregate device of
// its own that nothing reads. A value: `release()` destroys what is still its own.
struct ClientMute {
    MixerClient client; // as it was when the tap was made
    plat::AudioSystem::ObjectID tap = plat::AudioSystem::unknownObject;
    plat::AudioSystem::ObjectID device = plat::AudioSystem::unknownObject;
    QString uid; // the tap's UUID

    // Taps the client's processes; none when it has none or the tap or device cannot be made
    // (then nothing of the attempt remains).
    static std::optional<ClientMute> make(const MixerClient& client);

    // The tap still carries its UUID and the device holds exactly that tap.
    bool intact() const;
    // Destroys the device, then the tap, each only while it still carries this mute's UID.
    void release() const;

    QString deviceUID() const;
};
