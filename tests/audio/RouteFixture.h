#pragma once

#include "audio/AppVolumeRoute.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <gtest/gtest.h>

#include <vector>

// A Mac on which Music plays full scale through the speakers, with System Audio Recording granted.
class RouteFixture : public ::testing::Test {
protected:
    RouteFixture()
    {
        music = audio.play(workspace.launch("com.apple.Music", "Music"));
        plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::systemAudioRecording);
    }

    MixerClient client() const { return {"com.apple.Music", "Music", {music}}; }

    // What the speakers play in the next cycles, interleaved.
    std::vector<float> play(int cycles = 1)
    {
        audio.clearHeard(speakers);
        audio.runCycles(speakers, cycles);
        return audio.heard(speakers);
    }

    plat::SimAudio& audio = plat::Sim::instance().audio();
    plat::SimWorkspace& workspace = plat::Sim::instance().workspace();
    const plat::AudioSystem::ObjectID speakers = audio.defaultOutput();
    plat::AudioSystem::ObjectID music = 0;
};
