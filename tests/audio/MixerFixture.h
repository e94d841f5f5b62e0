#pragma once

#include "app/CenterKeys.h"
#include "app/Pref.h"
#include "audio/MixerKit.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <memory>

// A Mac with the built-in speakers (default, volume 0.5) and headphones (volume 0.8), System Audio
// Recording granted, and a mixer made on it (not started). The mixer is stopped at the end.
class MixerFixture : public ::testing::Test {
protected:
    using ObjectID = plat::AudioSystem::ObjectID;

    MixerFixture()
    {
        plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::systemAudioRecording);
        Pref::defaults().set(CenterKeys::sessionIsland, true);
    }
    ~MixerFixture() override
    {
        if (mixer)
            mixer->stop();
    }

    // Makes the mixer, reading the rules stored by then.
    MixerKit& make()
    {
        mixer = std::make_unique<MixerKit>();
        return *mixer;
    }
    MixerKit& started()
    {
        make().start();
        return *mixer;
    }

    // Delivers pending listener work without moving time.
    static void deliver() { testsupport::settle(); }

    // A regular application playing through the default output; returns its process object.
    ObjectID playing(const QString& bundleId, const QString& name)
    {
        return audio.play(workspace.launch(bundleId, name));
    }

    float volumeOf(ObjectID device) { return audio.device(device)->volume; }

    plat::SimAudio& audio = plat::Sim::instance().audio();
    plat::SimWorkspace& workspace = plat::Sim::instance().workspace();
    const ObjectID speakers = audio.defaultOutput();
    const ObjectID headphones = audio.add({0, "Headphones", "External Headphones", true, 0.8f});
    std::unique_ptr<MixerKit> mixer;
};
