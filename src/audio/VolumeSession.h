#pragma once

#include "audio/MixerClient.h"

class StreamGain;

// One running per-application volume session, as the mixer keeps it: the client it serves, its
// gain, whether it is still attached to the output, and its teardown.
class VolumeSession {
public:
    virtual ~VolumeSession() = default;
    virtual const MixerClient& client() const = 0;
    virtual StreamGain& gain() const = 0;
    virtual bool attached() const = 0;
    virtual void close() = 0;
};
