/*
 * Checks how MixerKit sets, mutes and restores application levels against simulated audio,
 * workspace, clock and scripting. Two fixtures each prepare one client: an ordinary application,
 * whose level is applied through a route with a requested gain, and a music player, whose level
 * travels through a "sound volume" script instead. Tests change a level, advance the clock or let
 * pending work settle, then compare what the mixer reports with what the simulation recorded. A
 * client has to come from the list filled by updateClients, because a level is accepted only for
 * the processes playing now.
 */
#include "MixerFixture.h"

#include "app/Center.h"
#include "audio/AudioKeys.h"
#include "audio/StreamGain.h"
#include "platform/AppleScript.h"

#include <bit>

using namespace plat::AudioSystem;
using Origin = MixerKit::Origin;

namespace {

// The requested gain is stored as the bits of a float in another type of the same size, so it is
// reinterpreted, not converted: level 60 reads back as 0.6. The route is dereferenced unchecked,
// so a caller must know that it exists.
float requested(VolumeSession* route)
{
    return std::bit_cast<float>(route->gain().requested.load());
}

class MixerLevels : public MixerFixture {
protected:
    MixerLevels()
    {
        // The application has to play before the mixer updates its clients; otherwise the list
        // could be empty and front() would be undefined.
        process = playing("com.example.Player", "Player");
        started().updateClients();
        client = mixer->clients().front();
    }

    ObjectID process = 0;
    MixerClient client;
};

TEST_F(MixerLevels, ALevelOfZeroThenUnmuteRestoresTheRememberedLevel)
{
    mixer->setAppLevel(client, 60);
    ASSERT_TRUE(mixer->hasRoute(client.id));
    EXPECT_FLOAT_EQ(requested(mixer->route(client.id)), 0.6f);
    EXPECT_EQ(mixer->appLevel(client), 60);

    // Zero is a mute that keeps the route's history: 60 moves to the remembered level and the
    // client is marked as silenced, which is what the toggle below relies on.
    mixer->setAppLevel(client, 0);
    EXPECT_EQ(mixer->remembered(client.id), 60);
    EXPECT_TRUE(mixer->silenced().contains(client.id));
    EXPECT_EQ(mixer->appLevel(client), 0);

    mixer->toggleAppMute(client);
    EXPECT_EQ(mixer->appLevel(client), 60);
    EXPECT_FLOAT_EQ(requested(mixer->route(client.id)), 0.6f);
    EXPECT_FALSE(mixer->silenced().contains(client.id));
}

TEST_F(MixerLevels, UnmutingWithNothingRememberedPlaysTheApplicationUntouched)
{
    mixer->setAppLevel(client, 0);
    ASSERT_TRUE(mixer->hasRoute(client.id));
    EXPECT_EQ(mixer->remembered(client.id), 100); // it played at its own level before
    // Dropping the level first makes the next zero start from an application without any stored
    // level. Unmuting then ends at 100, which needs no route, so no audio object may stay behind.
    mixer->removeLevel(client.id);
    mixer->setAppLevel(client, 0);
    mixer->toggleAppMute(client);
    EXPECT_FALSE(mixer->hasRoute(client.id));
    EXPECT_EQ(mixer->appLevel(client), 100);
    EXPECT_TRUE(audio.clientObjects().empty());
}

TEST_F(MixerLevels, FullLevelRemovesTheRouteAndWhatWasRemembered)
{
    mixer->setAppLevel(client, 30);
    mixer->setAppLevel(client, 0);
    // Full level means original playback, so it is not stored as a level of 100: the route, the
    // remembered 30 and the level entry all go.
    mixer->setAppLevel(client, 100);
    EXPECT_FALSE(mixer->hasRoute(client.id));
    EXPECT_EQ(mixer->remembered(client.id), std::nullopt);
    EXPECT_TRUE(mixer->appLevels().isEmpty());
    EXPECT_TRUE(audio.clientObjects().empty());
}

TEST_F(MixerLevels, AFailedRouteIsNotRetriedWithinASecond)
{
    audio.failNext(plat::SimAudio::Call::createProcessTap, unspecifiedError);
    mixer->setAppLevel(client, 50);
    const QString message = "Couldn’t isolate this app’s audio. Try again while it’s playing.";
    EXPECT_EQ(mixer->issue(), message);
    // The call count is the proof that nothing was tried: half a second after the failure, a new
    // level must add no audio call and must leave the message standing.
    const auto calls = audio.calls().size();
    plat::Clock::advance(0.5);
    mixer->setAppLevel(client, 40);
    EXPECT_EQ(audio.calls().size(), calls);
    EXPECT_EQ(mixer->issue(), message);
    EXPECT_FALSE(mixer->hasRoute(client.id));

    // The two half seconds add up to the full second since the failure. The injected fault covered
    // one call, so this attempt succeeds and clears the message.
    plat::Clock::advance(0.5);
    mixer->setAppLevel(client, 40);
    EXPECT_TRUE(mixer->hasRoute(client.id));
    EXPECT_EQ(mixer->issue(), "");
}

TEST_F(MixerLevels, LevelsNeedTheClientAsItPlaysNow)
{
    mixer->setAppLevel(MixerClient{client.id, client.name, {}}, 50); // nothing of it plays
    EXPECT_FALSE(mixer->hasRoute(client.id));
    EXPECT_EQ(mixer->issue(), "");

    // One process that still plays does not suffice: the unknown 999 makes the whole request
    // stale, and this is reported, unlike the empty process list above, which is ignored silently.
    mixer->setAppLevel(MixerClient{client.id, client.name, {process, 999}}, 50);
    EXPECT_EQ(mixer->issue(), "Playback changed. Try the current app again.");
    EXPECT_FALSE(mixer->hasRoute(client.id));

    // The process is real but belongs to the other application, so a matching process under a
    // wrong id gives no route either.
    mixer->setAppLevel(MixerClient{"com.example.Gone", "Gone", {process}}, 50);
    EXPECT_FALSE(mixer->hasRoute("com.example.Gone"));
}

TEST_F(MixerLevels, ARouteTakesOverFromAMuteTapAndRestoringLevelsLeavesTapsAlone)
{
    playing("com.example.Other", "Other");
    mixer->updateClients();
    // The order of the clients is not assumed; the other one is found by its id.
    const MixerClient other = mixer->clients()[0].id == client.id ? mixer->clients()[1] : mixer->clients()[0];
    mixer->toggleAppMute(client); // a tap: no route yet
    ASSERT_NE(mixer->mute(client.id), nullptr);
    // A mute tap and a route must not both hold the same application, so setting a level replaces
    // the tap.
    mixer->setAppLevel(client, 50);
    EXPECT_EQ(mixer->mute(client.id), nullptr);
    EXPECT_TRUE(mixer->hasRoute(client.id));

    mixer->toggleAppMute(other);
    mixer->resetAppLevels();
    EXPECT_FALSE(mixer->hasRoute(client.id));
    EXPECT_NE(mixer->mute(other.id), nullptr);
}

TEST_F(MixerLevels, AHealthyRouteStaysAndOneWithOtherProcessesIsDroppedWithAMessage)
{
    mixer->setAppLevel(client, 50);
    audio.runCycles(speakers, 2); // the route renders
    mixer->updateClients();
    ASSERT_TRUE(mixer->hasRoute(client.id));
    EXPECT_EQ(mixer->issue(), "");

    // A further process of the same application makes the existing route incomplete. It is dropped
    // and the original level restored, not extended to the new process.
    audio.play(*plat::Workspace::shared().running(client.id));
    mixer->updateClients();
    EXPECT_FALSE(mixer->hasRoute(client.id));
    EXPECT_EQ(mixer->issue(),
              "Restored Player to its original level. Check the output and System Audio Recording access.");
    EXPECT_TRUE(audio.clientObjects().empty());
}

TEST_F(MixerLevels, AnOutputChangeRestoresRoutedApplications)
{
    mixer->setAppLevel(client, 50);
    audio.setDefaultOutput(headphones);
    // The mixer learns of the new default output only when the notification is delivered.
    deliver();
    EXPECT_FALSE(mixer->hasRoute(client.id));
    EXPECT_EQ(mixer->issue(), "The output changed. Restored original playback for Player.");
    EXPECT_TRUE(audio.clientObjects().empty());
}

// ---- Players ----

class MixerPlayers : public MixerFixture {
protected:
    MixerPlayers()
    {
        // Automation is granted before the mixer meets the player, so the volume scripts in these
        // tests are not held up by a missing permission.
        workspace.launch(AudioKeys::musicApp, "Music");
        plat::Sim::instance().privacy().setAutomation(AudioKeys::musicApp, plat::SimPrivacy::Automation::granted);
        started().center = &center;
        mixer->updateClients();
        music = mixer->clients().front();
    }

    // Filters by text, so that scripts sent for other purposes do not disturb the counts.
    QStringList volumeScriptsSent() const { return plat::Sim::instance().appleScript().sent().filter("sound volume"); }

    Center center;
    MixerClient music;
};

TEST_F(MixerPlayers, ALevelNeedsTheVolumeReadFirst)
{
    // Without a volume read beforehand, the change is discarded, not queued: a second later no
    // script has gone out and the level is still unknown.
    mixer->setAppLevel(music, 30);
    plat::Clock::advance(1);
    testsupport::settle();
    EXPECT_TRUE(volumeScriptsSent().isEmpty());
    EXPECT_EQ(mixer->appLevel(music), std::nullopt);

    mixer->playerVolume(music, std::nullopt);
    testsupport::settle();
    EXPECT_EQ(mixer->appLevel(music), 50);
    EXPECT_EQ(volumeScriptsSent(), QStringList{*MixerKit::playerScript(AudioKeys::musicApp, std::nullopt)});
}

TEST_F(MixerPlayers, QuickChangesSendOneScriptWithTheLastLevel)
{
    mixer->playerVolume(music, std::nullopt);
    testsupport::settle();
    // The changes come at 0, 0.03 and 0.06 seconds, each before the previous one has been written,
    // so 20 and 25 never reach the player.
    for (int level : {20, 25, 30}) {
        mixer->setAppLevel(music, level);
        plat::Clock::advance(0.03);
    }
    EXPECT_EQ(mixer->appLevel(music), 30);
    plat::Clock::advance(MixerKit::playerWriteDelay);
    testsupport::settle();
    EXPECT_EQ(volumeScriptsSent().size(), 2); // the read, then one write
    EXPECT_EQ(volumeScriptsSent().last(), *MixerKit::playerScript(AudioKeys::musicApp, 30));
    EXPECT_EQ(plat::Sim::instance().music().volume(), 30);
    EXPECT_FALSE(mixer->hasPendingPlayerWrite(AudioKeys::musicApp));
}

TEST_F(MixerPlayers, APlayerAtZeroUnmutesOnlyToARememberedLevel)
{
    plat::Sim::instance().music().setVolume(0);
    mixer->playerVolume(music, std::nullopt);
    testsupport::settle();
    // The player was found at zero and nothing is remembered, so there is no level to return to
    // and the user is asked to choose one.
    mixer->toggleAppMute(music);
    EXPECT_EQ(mixer->issue(), "Choose a volume on the Music slider to unmute.");

    mixer->setAppLevel(music, 40);
    mixer->toggleAppMute(music);
    EXPECT_EQ(mixer->appLevel(music), 0);
    EXPECT_EQ(mixer->remembered(AudioKeys::musicApp), 40);
    mixer->toggleAppMute(music);
    EXPECT_EQ(mixer->appLevel(music), 40);
}

TEST_F(MixerPlayers, AFailedScriptDropsTheLevelAndSaysWhy)
{
    mixer->playerVolume(music, std::nullopt);
    testsupport::settle();
    plat::Sim::instance().music().setLatency(5); // slower than the script's two seconds
    // The player answered 50 before, but after a failed script that value can no longer be relied
    // on, so the level becomes unknown. The recorded wait is the script's own two seconds, not the
    // player's five.
    mixer->playerVolume(music, 10);
    testsupport::settle();
    EXPECT_EQ(mixer->appLevel(music), std::nullopt);
    EXPECT_EQ(mixer->issue(), "Couldn’t read the volume from Music. Check Automation in Permissions.");
    EXPECT_EQ(plat::Sim::instance().appleScript().blocked().back(), 2.0);
}

TEST_F(MixerPlayers, AQuitPlayerLosesItsLevelAndPendingWrite)
{
    mixer->playerVolume(music, std::nullopt);
    testsupport::settle();
    mixer->setAppLevel(music, 10);
    workspace.terminate(*plat::Workspace::shared().running(AudioKeys::musicApp));
    mixer->updateClients();
    EXPECT_TRUE(mixer->playerLevels().isEmpty());
    EXPECT_FALSE(mixer->hasPendingPlayerWrite(AudioKeys::musicApp));
    // Gives the cancelled write time to show up if it were still pending. Only the initial read
    // may have been sent; AppleScript's tell can launch an application that is not running.
    plat::Clock::advance(1);
    EXPECT_EQ(volumeScriptsSent().size(), 1);
}

// A level of 140 is cut to 100. Without a level the set line stays as an indented blank, so
// reading and writing share one layout. An application that is not a supported player gives no
// script.
TEST(MixerPlayerScript, HasTheSixLinesPlayersAnswer)
{
    EXPECT_EQ(*MixerKit::playerScript("com.spotify.client", 140),
              "with timeout of 2 seconds\n    tell application id \"com.spotify.client\"\n"
              "        set sound volume to 100\n        return sound volume as integer\n    end tell\nend timeout");
    EXPECT_EQ(*MixerKit::playerScript("com.apple.Music", std::nullopt),
              "with timeout of 2 seconds\n    tell application id \"com.apple.Music\"\n        \n"
              "        return sound volume as integer\n    end tell\nend timeout");
    EXPECT_EQ(MixerKit::playerScript("com.example.Other", 5), std::nullopt);
}

} // namespace
