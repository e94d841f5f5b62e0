/*
 * Drives PreviewMute against a simulated audio server and checks what it builds, when it rebuilds,
 * what it destroys and which failures it reports. The route under test is a muting process tap
 * plus an aggregate device holding that tap. Results are judged by the mix at the speakers:
 * Safari's 0.25 alone means the preview is silenced, while 0.25 + 0.5 = 0.75 means it is heard.
 * Listener notices and delayed checks are let through by Clock::advance, so the order of advances,
 * faults and process starts in a test is part of what it tests.
 */
#include "audio/PreviewMute.h"
#include "audio/AudioKeys.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/Uuid.h"
#include "platform/sim/Scenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

namespace A = plat::AudioSystem;
using plat::Clock;
using plat::SimAudio;
using Signal = plat::SimAudioSignal;

// Safari plays quietly through the speakers; Quick Look previews play loud, whenever they start.
class PreviewMuteTest : public ::testing::Test {
protected:
    // The default member initialisers have run before this body, so audio and mute are already
    // usable here.
    PreviewMuteTest()
    {
        audio.play(plat::Sim::instance().workspace().launch("com.apple.Safari", "Safari"), Signal::constant(0.25f));
        mute->failure = [this](int status) { failures.push_back(status); };
    }

    // The first sample the speakers play now (a server restart gives them a new id).
    float heard()
    {
        const A::ObjectID speakers = audio.defaultOutput();
        // Samples of earlier cycles must go first, or front() would return an old one.
        audio.clearHeard(speakers);
        audio.runCycles(speakers, 1);
        const auto samples = audio.heard(speakers);
        // No expected mix is negative, so -1 fails the comparisons instead of passing for silence.
        return samples.empty() ? -1 : samples.front();
    }

    // Taps, aggregate devices and procs the program made and still holds.
    int objects() const { return int(audio.clientObjects().size()); }

    // Counts calls made, not objects alive: a route built twice and destroyed once shows here but
    // not in objects().
    int calls(SimAudio::Call call) const { return audio.callCount(call); }

    SimAudio& audio = plat::Sim::instance().audio();
    std::unique_ptr<PreviewMute> mute = std::make_unique<PreviewMute>();
    std::vector<int> failures;
};

TEST_F(PreviewMuteTest, WithoutQuickLookRunningItStillMutesAPreviewThatStartsLater)
{
    mute->start();
    ASSERT_TRUE(mute->route());
    // No process is targeted yet, so the bundle identifier checked below is what ties the tap to a
    // later preview.
    EXPECT_TRUE(mute->route()->targets.empty());
    const SimAudio::Tap* tap = audio.tap(mute->route()->tap);
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->description.name, PreviewMute::label);
    EXPECT_EQ(tap->description.bundleIDs, QStringList{PreviewMute::serviceBundleId});
    EXPECT_TRUE(tap->description.processRestore);
    EXPECT_TRUE(tap->description.isPrivate);
    // An exclusive tap takes its list as exceptions, so it would mute everything except the
    // previews.
    EXPECT_FALSE(tap->description.exclusive);
    EXPECT_EQ(tap->description.muteBehavior, A::MuteBehavior::muted);
    const SimAudio::Aggregate* device = audio.aggregate(mute->route()->device);
    ASSERT_TRUE(device);
    // One UID serves the whole route: the tap carries it as it is, the device with the private
    // prefix in front.
    EXPECT_EQ(device->uid, AudioKeys::privateDevicePrefix + mute->route()->uid);
    EXPECT_EQ(device->taps, QStringList{mute->route()->uid});
    EXPECT_TRUE(device->tapAutostart);
    EXPECT_TRUE(device->isPrivate);
    EXPECT_TRUE(device->subdevices.empty());
    EXPECT_EQ(calls(SimAudio::Call::createIOProc), 0) << "nothing ever reads the tap";

    const auto preview = plat::scene::quickLookPreview(Signal::constant(0.5f));
    // No clock advance has happened since the preview started, so this silence comes from the
    // first tap and not from a rebuild.
    EXPECT_EQ(heard(), 0.25f) << "the service is taken in by its bundle identifier";
    Clock::advance(0); // the process list changed: the tap is built over the new process
    Clock::advance(0);
    ASSERT_TRUE(mute->route());
    EXPECT_EQ(mute->route()->targets, std::set<A::ObjectID>{preview.process});
    EXPECT_EQ(heard(), 0.25f);
    // One tap and one aggregate device; if both routes were alive there would be four.
    EXPECT_EQ(objects(), 2) << "the first route went once the second was in place";
    Clock::advance(PreviewMute::verifyDelay);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(mute->attached());
}

TEST_F(PreviewMuteTest, WhileHealthyAndCurrentNothingIsBuiltAgain)
{
    plat::scene::quickLookPreview();
    mute->start();
    // Counted after the first start(), so a second start() that registered its listeners again
    // would raise the number.
    const int listeners = audio.listenerCount();
    mute->start();
    mute->refresh();
    Clock::advance(1);
    EXPECT_EQ(calls(SimAudio::Call::createProcessTap), 1);
    EXPECT_EQ(calls(SimAudio::Call::createAggregateDevice), 1);
    EXPECT_EQ(audio.listenerCount(), listeners);
    EXPECT_EQ(heard(), 0.25f);
}

TEST_F(PreviewMuteTest, AfterAServerRestartTheOldRouteIsForgottenAndANewOneBuilt)
{
    plat::scene::quickLookPreview(Signal::constant(0.5f));
    mute->start();
    const QString before = mute->route()->uid;
    audio.restartServer();
    // Measured before the clock lets the mute react: 0.25 from Safari plus 0.5 from the preview.
    EXPECT_EQ(heard(), 0.75f) << "the server dropped the tap";
    Clock::advance(0);
    Clock::advance(0);
    ASSERT_TRUE(mute->route());
    EXPECT_NE(mute->route()->uid, before);
    // The restart already dropped the old objects and their ids may be handed out again, so the
    // old route is forgotten without a destroy call.
    EXPECT_EQ(calls(SimAudio::Call::destroyProcessTap), 0);
    EXPECT_EQ(calls(SimAudio::Call::destroyAggregateDevice), 0);
    EXPECT_EQ(heard(), 0.25f);
    // No time has passed since the first start(), so a check left over from the old route would
    // fall due here as well and must not report anything.
    Clock::advance(PreviewMute::verifyDelay);
    EXPECT_TRUE(failures.empty());
}

// The ids of the old route now name another owner's objects (a restart whose notice was lost, the
// ids handed out again): stopping leaves those objects alone.
TEST_F(PreviewMuteTest, OnlyObjectsThatStillCarryItsOwnUIDsAreDestroyed)
{
    mute->start();
    // A copy is needed, because stop() clears the route and the ids are still compared afterwards.
    const PreviewMute::Route route = *mute->route();
    audio.takeOver(route.device);
    audio.takeOver(route.tap);
    mute->stop();
    EXPECT_TRUE(audio.exists(route.device));
    EXPECT_TRUE(audio.exists(route.tap));
    EXPECT_EQ(calls(SimAudio::Call::destroyProcessTap), 0);
    EXPECT_EQ(calls(SimAudio::Call::destroyAggregateDevice), 0);
    EXPECT_FALSE(mute->route());

    // The same when a route is replaced.
    mute->start();
    const PreviewMute::Route second = *mute->route();
    // The tap alone changes owner this time, which shows that ownership is decided object by
    // object and not once for the whole route.
    audio.takeOver(second.tap);
    plat::scene::quickLookPreview();
    Clock::advance(0);
    Clock::advance(0);
    ASSERT_TRUE(mute->route());
    EXPECT_NE(mute->route()->uid, second.uid);
    EXPECT_TRUE(audio.exists(second.tap)) << "someone else's tap now";
    EXPECT_FALSE(audio.exists(second.device)) << "still its own: destroyed";
}

TEST_F(PreviewMuteTest, ARouteNotInPlaceAMomentLaterStopsTheMuteWithBadDevice)
{
    plat::scene::quickLookPreview(Signal::constant(0.5f));
    mute->start();
    // Taken over after start() has succeeded, so the delayed check is what finds the loss.
    audio.takeOver(mute->route()->tap);
    Clock::advance(PreviewMute::verifyDelay - 0.01);
    EXPECT_TRUE(failures.empty());
    Clock::advance(0.01);
    EXPECT_EQ(failures, std::vector<int>{A::badDeviceError});
    EXPECT_FALSE(mute->isStarted());
    EXPECT_FALSE(mute->route());
}

TEST_F(PreviewMuteTest, TheCheckOfAReplacedRouteDoesNothing)
{
    mute->start(); // over no process
    Clock::advance(0.2);
    plat::scene::quickLookPreview();
    Clock::advance(0);
    Clock::advance(0); // a second route, built at 0.2 s
    // Now the current route is broken while the first route's check is still pending. That check
    // falls due at verifyDelay, the second one's at verifyDelay + 0.2, so a check that looked at
    // whichever route is current would report 0.2 s too early.
    audio.takeOver(mute->route()->tap);
    Clock::advance(PreviewMute::verifyDelay - 0.2);
    EXPECT_TRUE(failures.empty()) << "the first route's check is about a route that is gone";
    Clock::advance(0.2);
    EXPECT_EQ(failures, std::vector<int>{A::badDeviceError}) << "the second route's own check";
}

TEST_F(PreviewMuteTest, StoppedItHearsNothingAndStoppingAgainDoesNothing)
{
    // Stopping before any start must not even query the audio server.
    mute->stop();
    EXPECT_EQ(audio.calls().size(), 0u);
    mute->start();
    mute->stop();
    EXPECT_EQ(objects(), 0);
    EXPECT_EQ(audio.listenerCount(), 0);
    const auto preview = plat::scene::quickLookPreview(Signal::constant(0.5f));
    Clock::advance(1);
    // The one tap is from the start() above; the preview that came after stop() led to no other.
    EXPECT_EQ(calls(SimAudio::Call::createProcessTap), 1);
    EXPECT_EQ(heard(), 0.75f);
    // With the old preview gone, the one launched after the reset enters the process list as a new
    // arrival, the event a leftover listener would react to.
    audio.removeProcess(preview.process);
    mute.reset(); // destroying it registers nothing and fires nothing later
    plat::scene::quickLookPreview();
    Clock::advance(1);
    EXPECT_EQ(calls(SimAudio::Call::createProcessTap), 1);
}

// One row of the failure table: the named call fails once during start(), with or without a
// preview running, and the row gives the reports expected and whether the mute stays started.
struct FailureCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    bool previewRunning;
    SimAudio::Call call;
    int status; // 0: the call succeeds without an object
    std::vector<int> failures;
    bool started;
};

class PreviewMuteFailure : public PreviewMuteTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PreviewMuteFailure, StopsAndReportsOrKeepsWhatItHas)
{
    const FailureCase& c = GetParam();
    if (c.previewRunning)
        plat::scene::quickLookPreview();
    // Armed before start(), so it hits the first call of this kind that start() makes.
    audio.failNext(c.call, c.status);
    mute->start();
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(mute->isStarted(), c.started);
    EXPECT_FALSE(mute->route());
    EXPECT_EQ(objects(), 0) << "nothing of a failed attempt is left";
    // A mute that stays started keeps listening, so it can try again when a preview appears; one
    // that gave up must leave no listener behind.
    if (!c.started)
        EXPECT_EQ(audio.listenerCount(), 0);
}

// A refused tap is tolerated only while nothing previews; a refused device ends the mute even
// then. A call that succeeds without giving an object is reported as unspecifiedError, since there
// is no status of its own to pass on.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewMuteFailure,
    ::testing::Values(
        FailureCase{"listener_refused",
                    true,
                    SimAudio::Call::addListener,
                    A::illegalOperationError,
                    {A::illegalOperationError},
                    false},
        FailureCase{"tap_refused_while_nothing_previews",
                    false,
                    SimAudio::Call::createProcessTap,
                    A::illegalOperationError,
                    {},
                    true},
        FailureCase{"tap_refused_while_previewing",
                    true,
                    SimAudio::Call::createProcessTap,
                    A::illegalOperationError,
                    {A::illegalOperationError},
                    false},
        FailureCase{
            "tap_missing_while_previewing", true, SimAudio::Call::createProcessTap, 0, {A::unspecifiedError}, false},
        FailureCase{"device_refused",
                    false,
                    SimAudio::Call::createAggregateDevice,
                    A::badDeviceError,
                    {A::badDeviceError},
                    false},
        FailureCase{"device_missing", true, SimAudio::Call::createAggregateDevice, 0, {A::unspecifiedError}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewMuteTest, WithoutTheRestartListenerRestartsAreNotFollowed)
{
    // The hooks are used up in order: the empty one lets the first listener through, the next arms
    // the failure just before the second. This relies on start() registering the restart listener
    // second; a refused first listener stops the mute, as the table above shows.
    audio.beforeNext(SimAudio::Call::addListener, [] {});
    audio.beforeNext(SimAudio::Call::addListener,
                     [this] { audio.failNext(SimAudio::Call::addListener, A::illegalOperationError); });
    plat::scene::quickLookPreview(Signal::constant(0.5f));
    mute->start();
    EXPECT_TRUE(mute->isStarted());
    EXPECT_TRUE(failures.empty());
    audio.restartServer();
    Clock::advance(0);
    EXPECT_EQ(calls(SimAudio::Call::createProcessTap), 1);
    // The restart dropped the tap and nothing told the mute, so the preview is audible again.
    EXPECT_EQ(heard(), 0.75f);
}

} // namespace
