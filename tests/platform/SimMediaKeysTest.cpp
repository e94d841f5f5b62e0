// The transport keys on the simulated Mac: what reaches the system goes to a running player or
// starts Music; what the program posts to Podcasts' process reaches Podcasts alone.

#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <gtest/gtest.h>

namespace {

namespace Media = plat::Events::MediaKey;
using plat::Clock;

plat::Sim& sim()
{
    return plat::Sim::instance();
}

// Packs key, state and repeat into the data word of a system-defined event. The result is
// dereferenced without a check, so the arguments must be ones for which an event is made.
plat::Event mediaKey(int key, int state, Media::Repeat repeat = Media::Repeat::first)
{
    return *plat::Events::systemDefined(0, Media::subtype, Media::data1(key, state, repeat), -1);
}

TEST(SimMediaKeys, DataWordCarriesKeyStateAndRepeat)
{
    const auto data = Media::data1(Media::next, Media::keyDownState, Media::Repeat::repeated);
    // The key sits above bit 16, the state in the byte above bit 8 and the repeat flag in the
    // lowest bit. For key 17, state 0x0A and a repeat the word is 0x110A01.
    EXPECT_EQ(data, (17 << 16) | (0x0A << 8) | 1);
    EXPECT_EQ(Media::key(data), Media::next);
    EXPECT_EQ(Media::state(data), Media::keyDownState);
    EXPECT_TRUE(Media::isKeyDown(data));
    EXPECT_TRUE(Media::isRepeat(data));
    // The repeat argument is left out here, so it takes its default, which must not read as a
    // repeat.
    EXPECT_FALSE(Media::isRepeat(Media::data1(Media::next, Media::keyUpState)));
}

TEST(SimMediaKeys, TransportKeysGoToTheRunningPlayerOnKeyDownOnly)
{
    sim().workspace().launch("com.spotify.client", "Spotify");
    // Ten events go in, a press and a release for each of five keys, and five commands come out,
    // so releases do nothing. The fast key acts as next and the rewind key as previous.
    for (int key : {Media::play, Media::next, Media::fast, Media::previous, Media::rewind})
        for (int state : {Media::keyDownState, Media::keyUpState})
            sim().events().inject(mediaKey(key, state));
    EXPECT_EQ(sim().spotify().journal(),
              (QStringList{"playpause", "next track", "next track", "previous track", "previous track"}));
    EXPECT_TRUE(sim().music().journal().isEmpty());
}

TEST(SimMediaKeys, PlayWithNoPlayerRunningStartsAnInstalledMusic)
{
    // This press must come before the install below, since it shows that a missing Music is not
    // started.
    sim().events().inject(mediaKey(Media::play, Media::keyDownState));
    EXPECT_FALSE(plat::Workspace::shared().running("com.apple.Music")) << "not installed: nothing starts";

    sim().workspace().install("com.apple.Music", "Music");
    sim().events().inject(mediaKey(Media::play, Media::keyDownState));
    EXPECT_TRUE(plat::Workspace::shared().running("com.apple.Music"));
}

TEST(SimMediaKeys, KeysPostedToPodcastsReachItAndNoTap)
{
    const auto podcasts = sim().workspace().launch("com.apple.podcasts", "Podcasts");
    // Posts a press, then turns the same event into a release and posts that too. Four calls
    // therefore make the eight posted events counted below.
    auto key = [&](std::uint16_t code, plat::EventFlags flags) {
        auto event = *plat::Events::keyboard(code, true);
        event.flags = flags;
        plat::Events::postToPid(podcasts.pid(), event);
        event.type = plat::EventType::keyUp;
        plat::Events::postToPid(podcasts.pid(), event);
    };
    // Key 49 alone toggles playback. Keys 124 and 123 change track only with the command flag;
    // without it, 124 is recorded as a plain key. One toggle from the initial state leaves the
    // player playing.
    key(49, 0);
    key(124, plat::EventFlag::command);
    key(123, plat::EventFlag::command);
    key(124, 0);
    EXPECT_EQ(sim().podcasts().journal(), (QStringList{"playpause", "next track", "previous track", "key 124"}));
    EXPECT_TRUE(sim().podcasts().isPlaying());
    EXPECT_TRUE(sim().events().delivered().empty()) << "posted to a process, not into the event stream";
    ASSERT_EQ(sim().events().posted().size(), 8u);
    EXPECT_EQ(sim().events().posted().front().pid, podcasts.pid());
}

TEST(SimMediaKeys, KeysPostedToAnotherProcessLeavePodcastsAlone)
{
    sim().workspace().launch("com.apple.podcasts", "Podcasts");
    const auto safari = sim().workspace().launch("com.apple.Safari", "Safari");
    // Podcasts is running here, so its empty journal shows that the process id decides who gets
    // the event.
    plat::Events::postToPid(safari.pid(), *plat::Events::keyboard(49, true));
    EXPECT_TRUE(sim().podcasts().journal().isEmpty());
}

TEST(SimWorkspaceOpen, OpeningAnInstalledAppLaunchesItInFront)
{
    const QString path = sim().workspace().install("com.apple.podcasts", "Podcasts");
    std::optional<plat::RunningApp> opened;
    QObject context;
    // The request is answered later through the callback, which writes to opened by reference.
    // Both opened and context must stay alive until the clock has moved past the delay.
    plat::Workspace::shared().openApplication(path, &context, [&](auto app, const QString&) { opened = app; });
    EXPECT_FALSE(plat::Workspace::shared().running("com.apple.podcasts")) << "lands a moment later";
    Clock::advance(plat::SimWorkspace::requestDelay);
    // Checked before use, since opened stays empty if the callback did not run or was given no
    // application.
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->bundleIdentifier(), "com.apple.podcasts");
    EXPECT_TRUE(opened->isActive());
    EXPECT_EQ(sim().workspace().openedApplications(), QStringList{path});
}

TEST(SimWorkspaceOpen, TerminateRequestQuitsTheAppAMomentLater)
{
    const auto music = sim().workspace().launch("com.apple.Music", "Music");
    // This only asks the application to quit. The handle keeps answering afterwards, so the same
    // object shows both the running and the ended state on either side of the clock step.
    music.terminate();
    EXPECT_FALSE(music.isTerminated());
    Clock::advance(plat::SimWorkspace::requestDelay);
    EXPECT_TRUE(music.isTerminated());
    EXPECT_EQ(sim().workspace().journal().back().kind, plat::SimWorkspace::Request::Kind::terminate);
}

} // namespace
