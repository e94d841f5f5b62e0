/*
 * Checks AppVolumeRoute on a simulated audio system: the route taps an app's sound, scales it and
 * plays it to the default output through a private aggregate device. Construction goes from
 * checking the output to the tap, the aggregate device, the I/O proc and the start, and a failure
 * at any stage throws an Error that names it. Tests arrange faults in the simulator, build a
 * route, and then judge it by the samples play() returns and by the simulator's record of objects
 * and calls. Samples are interleaved stereo, so heard[2 * frame] is left and heard[2 * frame + 1]
 * is right. Closing must undo what the route made, but leave alone an object whose id has passed
 * to another owner.
 */
#include "RouteFixture.h"

#include "audio/AudioKeys.h"
#include "audio/PreviewMute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

namespace A = plat::AudioSystem;
using plat::SimAudio;
using Failure = AppVolumeRoute::Failure;
using Fault = SimAudio::PropertyFault;

// Adds nothing to the fixture; it gives the plain tests a suite of their own beside the
// parameterised ones.
class Route : public RouteFixture {};

TEST_F(Route, PlaysTheAppAtItsNewLevelAfterAOneHundredTwentyEightFrameRamp)
{
    AppVolumeRoute route(client(), 100);
    EXPECT_TRUE(route.attached());
    EXPECT_EQ(route.outputUID(), "BuiltInSpeakerDevice");
    auto heard = play();
    EXPECT_EQ(heard[0], 1.0f); // through the route only: the app's own playback is muted
    EXPECT_EQ(heard[2 * 511 + 1], 1.0f);
    // Set once the route has handled usable buffers; it stays false in the test with unusable
    // buffers below.
    EXPECT_TRUE(route.gain().validated.load());

    // The two buffers that follow hold 1024 frames, so the ramp and the steady level after it,
    // across the buffer boundary, are both seen.
    route.gain().setLevel(0.5f);
    heard = play(2);
    // The ramp moves one 128th of the way per frame, starting with the first: frame 0 is 1 - 0.5 /
    // 128 = 0.99609375, frame 63 is 0.75 and frame 127 is 0.5.
    for (int frame = 0; frame < 128; ++frame)
        EXPECT_NEAR(heard[2 * frame], 1.0f - 0.5f * float(frame + 1) / 128, 1e-6) << frame;
    // Starts at the ramp's last frame on purpose and compares exactly: the ramp must land on 0.5
    // itself, with no rounding rest carried into the frames after it.
    for (int frame = 127; frame < 1024; ++frame) {
        EXPECT_EQ(heard[2 * frame], 0.5f) << frame;
        EXPECT_EQ(heard[2 * frame + 1], 0.5f) << frame;
    }
}

TEST_F(Route, ClosingLetsTheAppPlayUntouchedAndLeavesNothingBehind)
{
    AppVolumeRoute route(client(), 30);
    EXPECT_FLOAT_EQ(play()[0], 0.3f);
    EXPECT_EQ(audio.clientObjects().size(), 3u); // tap, aggregate device, I/O proc
    route.close();
    EXPECT_TRUE(route.closed());
    EXPECT_FALSE(route.attached());
    EXPECT_TRUE(audio.clientObjects().empty());
    // With the tap gone the app's own playback is no longer muted, so the sample returns from 0.3
    // to full level.
    EXPECT_EQ(play()[0], 1.0f);
}

TEST_F(Route, IsBuiltAsThePlatformExpectsIt)
{
    AppVolumeRoute route(client(), 50);
    const SimAudio::Tap* tap = audio.tap(route.tap());
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->uid, route.uid());
    EXPECT_EQ(tap->description.name, "Quorvantelis • Music");
    EXPECT_EQ(tap->description.processes, std::vector<A::ObjectID>{music});
    EXPECT_EQ(tap->description.deviceUID, "BuiltInSpeakerDevice");
    EXPECT_TRUE(tap->description.isPrivate);
    // Not exclusive means the process list names what is tapped; an exclusive tap would take every
    // process except those listed.
    EXPECT_FALSE(tap->description.exclusive);
    EXPECT_FALSE(tap->description.processRestore);
    // The app is muted only while its tap is being read, so it becomes audible again by itself
    // when the reading stops.
    EXPECT_EQ(tap->description.muteBehavior, A::MuteBehavior::mutedWhenTapped);
    const SimAudio::Aggregate* aggregate = audio.aggregate(route.aggregate());
    ASSERT_NE(aggregate, nullptr);
    // The device UID ends in the route's uid, which is also the tap's UID and the one entry in the
    // aggregate's tap list.
    EXPECT_EQ(aggregate->uid, "local.quorva.Quorvantelis.QuickLook.Level." + route.uid());
    EXPECT_EQ(aggregate->name, "Quorvantelis • Music");
    EXPECT_TRUE(aggregate->isPrivate);
    EXPECT_FALSE(aggregate->tapAutostart);
    EXPECT_EQ(aggregate->master, "BuiltInSpeakerDevice");
    EXPECT_EQ(aggregate->taps, QStringList{route.uid()});
    EXPECT_TRUE(audio.isRunning(route.aggregate()));
    route.close();
}

struct LevelCase {
    const char* name;
    // The level as requested, which may lie outside 0 to 100: 250 is played as 1.0 and -5 as 0.0.
    int percent;
    float heard;
};

class RouteLevel : public RouteFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(RouteLevel, StartsAtItsClampedLevelWithoutARamp)
{
    AppVolumeRoute route(client(), GetParam().percent);
    const auto heard = play();
    // The very first frame must already have the level. A ramp down from full would give 1 - 1 /
    // 128, about 0.992, there for the silent case.
    EXPECT_FLOAT_EQ(heard[0], GetParam().heard);
    EXPECT_FLOAT_EQ(heard[2 * 511], GetParam().heard);
    route.close();
}

INSTANTIATE_TEST_SUITE_P(Table, RouteLevel,
                         ::testing::Values(LevelCase{"silent", 0, 0.0f}, LevelCase{"unity", 100, 1.0f},
                                           LevelCase{"above_full", 250, 1.0f}, LevelCase{"below_zero", -5, 0.0f},
                                           LevelCase{"part", 37, 0.37f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every way the constructor can fail, each arranged on the healthy Mac of the fixture.
struct FailureCase {
    const char* name;
    // Runs before the route is built. The client is passed by reference because a case may change
    // it too, as "no_processes" does when it empties the targets.
    std::function<void(SimAudio& audio, MixerClient& client)> arrange;
    Failure failure;
};

class RouteFailure : public RouteFixture, public ::testing::WithParamInterface<FailureCase> {
public:
    void arrange(MixerClient& c) { GetParam().arrange(audio, c); }
};

QString message(Failure failure)
{
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // new Failure without a text. The texts are spelled out here so that a change of wording in
    // the route fails the test.
    switch (failure) {
    case Failure::output:
        return "App volume requires playback through a supported stereo output.";
    case Failure::tap:
        return "Couldn’t isolate this app’s audio. Try again while it’s playing.";
    case Failure::stream:
        return "This device doesn’t expose an isolated stereo playback stream.";
    case Failure::start:
        return "Couldn’t start app volume. Check System Audio Recording access in Privacy & Security.";
    }
    return {};
}

TEST_P(RouteFailure, ThrowsItsFailureAndLeavesNothingBehind)
{
    MixerClient c = client();
    arrange(c);
    // The error itself is inspected, which EXPECT_THROW would not allow: its kind, its localized
    // text and the UTF-8 text of what() must agree with the case.
    try {
        AppVolumeRoute route(c, 50);
        FAIL() << "built a route";
    } catch (const AppVolumeRoute::Error& error) {
        EXPECT_EQ(error.failure(), GetParam().failure);
        EXPECT_EQ(error.localizedDescription(), message(GetParam().failure));
        EXPECT_EQ(QString::fromUtf8(error.what()), message(GetParam().failure));
    }
    EXPECT_TRUE(audio.clientObjects().empty());
    // Each object made was destroyed by the constructor itself.
    for (auto [made, destroyed] :
         {std::pair{SimAudio::Call::createProcessTap, SimAudio::Call::destroyProcessTap},
          std::pair{SimAudio::Call::createAggregateDevice, SimAudio::Call::destroyAggregateDevice}}) {
        const auto& calls = audio.calls();
        // Counts only calls that succeeded and gave a real id. In "tap_without_an_id" the call
        // reports noErr but makes nothing, so no destroy call may follow; in "start_refused" one
        // tap and one aggregate were made, so one of each must be destroyed.
        const auto count = std::count_if(calls.begin(), calls.end(), [&](const SimAudio::CallRecord& r) {
            return r.call == made && r.status == A::noErr && r.object != A::unknownObject;
        });
        EXPECT_EQ(count, audio.callCount(destroyed));
    }
}

// Adds a second output device and returns its id. It does not become the default output by this; a
// caller either switches to it or moves just the app's sound there.
A::ObjectID headphones(SimAudio& audio)
{
    return audio.add({0, "Headphones", "Headphones"});
}

// The cases follow the order of construction, and each disturbs one thing on an otherwise healthy
// system. The expected Failure therefore shows which stage noticed it: output before anything is
// made, then tap, then stream for the aggregate device and its format, then start.
INSTANTIATE_TEST_SUITE_P(
    Table, RouteFailure,
    ::testing::Values(
        FailureCase{"no_default_output", [](SimAudio& a, auto&) { a.setDefaultOutput(0); }, Failure::output},
        FailureCase{
            "default_output_unreadable",
            [](SimAudio& a, auto&) { a.setFault(A::systemObject, A::Selector::defaultOutputDevice, Fault::refused); },
            Failure::output},
        FailureCase{"no_processes", [](auto&, MixerClient& c) { c.targets.clear(); }, Failure::output},
        FailureCase{"output_uid_unreadable",
                    [](SimAudio& a, auto&) { a.setFault(a.defaultOutput(), A::Selector::deviceUID, Fault::nullValue); },
                    Failure::output},
        FailureCase{"default_output_is_our_own_device",
                    [](SimAudio& a, auto&) {
                        // The UID begins with the prefix of the route's own aggregate devices, so
                        // accepting this output would feed one route into another.
                        a.setDefaultOutput(a.add({0, AudioKeys::levelDevicePrefix + "OLD", "Old route"}));
                    },
                    Failure::output},
        FailureCase{"output_with_two_streams",
                    [](SimAudio& a, auto&) {
                        // Both streams are stereo float, so the number of streams is the one thing
                        // wrong here.
                        a.setStreams(a.defaultOutput(), {A::StreamFormat::float32(2), A::StreamFormat::float32(2)});
                    },
                    Failure::output},
        FailureCase{"mono_output",
                    [](SimAudio& a, auto&) { a.setStreams(a.defaultOutput(), {A::StreamFormat::float32(1)}); },
                    Failure::output},
        FailureCase{"sixteen_bit_output",
                    [](SimAudio& a, auto&) { a.setStreams(a.defaultOutput(), {A::StreamFormat::int16(2)}); },
                    Failure::output},
        FailureCase{"app_is_silent", [](SimAudio& a, MixerClient& c) { a.setPlaying(*c.targets.begin(), false); },
                    Failure::output},
        FailureCase{"app_plays_elsewhere",
                    [](SimAudio& a, MixerClient& c) {
                        // The default output stays what it was and only the app plays to the
                        // headphones, so a tap for the default output would have nothing of the
                        // app to play.
                        headphones(a);
                        a.setOutputs(*c.targets.begin(), {"Headphones"});
                    },
                    Failure::output},
        FailureCase{"tap_refused",
                    [](SimAudio& a, auto&) { a.failNext(SimAudio::Call::createProcessTap, A::unspecifiedError); },
                    Failure::tap},
        FailureCase{"tap_without_an_id",
                    [](SimAudio& a, auto&) { a.failNext(SimAudio::Call::createProcessTap, A::noErr); }, Failure::tap},
        FailureCase{"aggregate_refused",
                    [](SimAudio& a, auto&) { a.failNext(SimAudio::Call::createAggregateDevice, A::unspecifiedError); },
                    Failure::stream},
        FailureCase{"aggregate_without_an_id",
                    [](SimAudio& a, auto&) { a.failNext(SimAudio::Call::createAggregateDevice, A::noErr); },
                    Failure::stream},
        FailureCase{"aggregate_without_the_tap",
                    [](SimAudio& a, auto&) { a.setFault(A::unknownObject, A::Selector::tapList, Fault::nullValue); },
                    Failure::stream},
        FailureCase{"tap_stream_not_stereo", [](SimAudio& a, auto&) { a.setTapFormat(A::StreamFormat::float32(1)); },
                    Failure::stream},
        FailureCase{"io_proc_refused",
                    [](SimAudio& a, auto&) { a.failNext(SimAudio::Call::createIOProc, A::unspecifiedError); },
                    Failure::start},
        FailureCase{"io_proc_without_an_id",
                    [](SimAudio& a, auto&) { a.failNext(SimAudio::Call::createIOProc, A::noErr); }, Failure::start},
        FailureCase{"output_changed_while_building",
                    [](SimAudio& a, auto&) {
                        const A::ObjectID other = headphones(a);
                        // The switch happens just before the I/O proc is made, long after the
                        // first look at the output succeeded. The constructor has to compare the
                        // output again before it finishes, or the route would play to a device
                        // that is no longer the default.
                        a.beforeNext(SimAudio::Call::createIOProc, [&a, other] { a.setDefaultOutput(other); });
                    },
                    Failure::start},
        FailureCase{"start_refused", [](SimAudio& a, auto&) { a.failNext(SimAudio::Call::start, A::unspecifiedError); },
                    Failure::start},
        FailureCase{
            "system_audio_recording_denied",
            [](auto&, auto&) { plat::Sim::instance().privacy().deny(plat::SimPrivacy::Service::systemAudioRecording); },
            Failure::start}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Route, AFailedStartUndoesEveryStepAndTheAppPlaysOnUntouched)
{
    // Start is the last step, so by then the tap, the aggregate device and the I/O proc all exist
    // and each has to be destroyed once.
    audio.failNext(SimAudio::Call::start, A::unspecifiedError);
    EXPECT_THROW(AppVolumeRoute(client(), 50), AppVolumeRoute::Error);
    EXPECT_EQ(audio.callCount(SimAudio::Call::destroyIOProc), 1);
    EXPECT_EQ(audio.callCount(SimAudio::Call::destroyAggregateDevice), 1);
    EXPECT_EQ(audio.callCount(SimAudio::Call::destroyProcessTap), 1);
    EXPECT_EQ(play()[0], 1.0f);
}

TEST_F(Route, ClosingTwiceStopsAndDestroysOnce)
{
    AppVolumeRoute route(client(), 50);
    route.close();
    route.close();
    // These calls take ids, and an id may belong to something else by the time of the second
    // close, so repeating them would not be harmless.
    for (auto call : {SimAudio::Call::stop, SimAudio::Call::destroyIOProc, SimAudio::Call::destroyAggregateDevice,
                      SimAudio::Call::destroyProcessTap})
        EXPECT_EQ(audio.callCount(call), 1);
}

TEST_F(Route, NeverDestroysAnAggregateIdNowOwnedBySomeoneElse)
{
    AppVolumeRoute route(client(), 50);
    // The id stays valid but now names another owner's device, so close() has to check ownership
    // as well as existence. Stopping and destroying the I/O proc also act on that device and are
    // withheld with the rest.
    audio.takeOver(route.aggregate());
    route.close();
    EXPECT_EQ(audio.callCount(SimAudio::Call::stop), 0);
    EXPECT_EQ(audio.callCount(SimAudio::Call::destroyIOProc), 0);
    EXPECT_EQ(audio.callCount(SimAudio::Call::destroyAggregateDevice), 0);
    ASSERT_NE(audio.aggregate(route.aggregate()), nullptr);
    EXPECT_EQ(audio.aggregate(route.aggregate())->owner, SimAudio::Owner::other);
    EXPECT_FALSE(audio.exists(route.tap())); // still ours: gone
    EXPECT_TRUE(audio.clientObjects().empty());
}

TEST_F(Route, NeverDestroysATapIdNowOwnedBySomeoneElse)
{
    AppVolumeRoute route(client(), 50);
    audio.takeOver(route.tap());
    route.close();
    EXPECT_EQ(audio.callCount(SimAudio::Call::destroyProcessTap), 0);
    ASSERT_NE(audio.tap(route.tap()), nullptr);
    EXPECT_EQ(audio.tap(route.tap())->owner, SimAudio::Owner::other);
    // Ownership is judged for each object by itself: losing the tap does not keep the route from
    // destroying its own aggregate device.
    EXPECT_EQ(audio.callCount(SimAudio::Call::destroyAggregateDevice), 1);
}

TEST_F(Route, AfterAServerRestartClosingTouchesNothing)
{
    AppVolumeRoute route(client(), 50);
    // The restart invalidates the ids the route still holds, so closing must make no stop or
    // destroy call with them.
    audio.restartServer();
    EXPECT_FALSE(route.attached());
    route.close();
    EXPECT_EQ(audio.callCount(SimAudio::Call::stop), 0);
    EXPECT_EQ(audio.callCount(SimAudio::Call::destroyProcessTap), 0);
}

struct AttachCase {
    const char* name;
    // Receives the finished route because the ids of its tap and aggregate device are known only
    // after construction.
    std::function<void(SimAudio& audio, const AppVolumeRoute& route)> breakIt;
};

class RouteAttachment : public RouteFixture, public ::testing::WithParamInterface<AttachCase> {};

TEST_P(RouteAttachment, EndsWhenWhatTheRouteWasBuiltOnChanges)
{
    AppVolumeRoute route(client(), 50);
    GetParam().breakIt(audio, route);
    EXPECT_FALSE(route.attached());
    route.close();
}

INSTANTIATE_TEST_SUITE_P(
    Table, RouteAttachment,
    ::testing::Values(
        AttachCase{"output_switched", [](SimAudio& a, auto&) { a.setDefaultOutput(headphones(a)); }},
        AttachCase{"output_uid_changed", [](SimAudio& a, auto&) { a.device(a.defaultOutput())->uid = "Renamed"; }},
        AttachCase{"tap_recycled", [](SimAudio& a, const auto& r) { a.takeOver(r.tap()); }},
        AttachCase{"aggregate_recycled", [](SimAudio& a, const auto& r) { a.takeOver(r.aggregate()); }},
        AttachCase{"tap_list_unreadable",
                   [](SimAudio& a, const auto& r) { a.setFault(r.aggregate(), A::Selector::tapList, Fault::refused); }},
        AttachCase{
            "default_output_unreadable",
            [](SimAudio& a, auto&) { a.setFault(A::systemObject, A::Selector::defaultOutputDevice, Fault::refused); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Route, PlaysBetweenBuffersOfEitherLayout)
{
    AppVolumeRoute route(client(), 50);
    using Layout = SimAudio::Layout;
    // Split buffers hold one channel each, interleaved ones alternate left and right. The same
    // route serves all three pairs, so the layout has to be read from the buffers given and not
    // remembered from before.
    for (auto [in, out] : {std::pair{Layout::split, Layout::interleaved}, std::pair{Layout::interleaved, Layout::split},
                           std::pair{Layout::split, Layout::split}}) {
        audio.setBuffers(route.aggregate(), SimAudio::Side::input, in);
        audio.setBuffers(route.aggregate(), SimAudio::Side::output, out);
        const auto heard = play();
        EXPECT_EQ(heard[0], 0.5f);
        // Index 1023 is the right channel of the last frame, so a wrong stride or a skipped
        // channel would show here even if the first sample is correct.
        EXPECT_EQ(heard[2 * 511 + 1], 0.5f);
    }
    route.close();
}

TEST_F(Route, UnusableBuffersLeaveTheOutputSilentAndTheRouteUnvalidated)
{
    AppVolumeRoute route(client(), 50);
    using Fault = SimAudio::BufferFault;
    // Fault means BufferFault in this test and hides the alias for property faults above. No good
    // buffer is played before or between these, so validated must stay false throughout.
    for (Fault fault : {Fault::frameMismatch, Fault::threeChannels, Fault::misaligned, Fault::nullData}) {
        audio.setBuffers(route.aggregate(), SimAudio::Side::output, SimAudio::Layout::interleaved, fault);
        EXPECT_EQ(play()[0], 0.0f); // the app stays muted while its tap is read
        EXPECT_FALSE(route.gain().validated.load());
    }
    route.close();
}

TEST_F(Route, NonFiniteSoundOfTheAppIsPlayedAsSilence)
{
    // Scaling cannot remove such samples: NaN times 0.8 is still NaN and infinity times 0.8 is
    // still infinity. The route has to replace them with zero, checked once on the left and once
    // on the right channel.
    audio.setSignal(music, plat::SimAudioSignal::notANumber());
    AppVolumeRoute route(client(), 80);
    EXPECT_EQ(play()[0], 0.0f);
    audio.setSignal(music, plat::SimAudioSignal::infinity());
    EXPECT_EQ(play()[1], 0.0f);
    route.close();
}

} // namespace
