#pragma once

#include "platform/AudioSystem.h"

#include <QStringList>

// The Quick Look mute. Filled in with the mute itself; today it offers the read that the volume
// routes share with it.
class PreviewMute {
public:
    // The tap UUIDs that an aggregate device holds, in order; [] when the read fails or the value
    // is not a list of strings.
    static QStringList tapUIDs(plat::AudioSystem::ObjectID device);
};
