/*
 * Exercises the simulated audio server through the AudioSystem calls a program makes, while
 * SimAudio is the control side that plays apps, fails calls, restarts the server and runs IO
 * cycles. A typical test launches an app, gives it an audio process, creates a tap on it and an
 * aggregate device holding that tap, then compares what the speakers played. Changes reach
 * listeners when Clock::advance(0) runs, so tests advance the clock before they count
 * notifications. The fixture refers to the one shared Sim and does not own it.
 */
#include "platform/AudioSystem.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/Uuid.h"
#include "platform/Workspace.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

namespace A = plat::AudioSystem;
using plat::SimAudio;
using Signal = plat::SimAudioSignal;

// Bundles the steps from tap to aggregate device to running IO block. The helpers use EXPECT, so a
// failed call is recorded and the test goes on with the identifier the call left; tests that
// cannot go on without a result use ASSERT themselves.
class SimAudioTest : public ::testing::Test {
protected:
    SimAudio& audio = plat::Sim::instance().audio();
    plat::SimWorkspace& workspace = plat::Sim::instance().workspace();
    // Initialised from audio, so it has to be declared after it. It is read once per test and goes
    // on naming the first default output when a test switches the default or restarts the server.
    const A::ObjectID speakers = audio.defaultOutput();

    QString speakersUID() const { return plat::Sim::instance().audio().device(speakers)->uid; }

    A::ObjectID makeTap(A::TapDescription description)
    {
        A::ObjectID tap = 0;
        EXPECT_EQ(A::createProcessTap(description, tap), A::noErr);
        return tap;
    }

    // Ends up as the aggregate's tapautostart entry: automatic starts the tap with no IO block at
    // all, whenRead leaves it idle until a block runs on the device.
    enum class TapStart { automatic, whenRead };
    enum class Plays { nowhere, onSpeakers };

    // An aggregate device with only the tap, which it starts itself or only while read.
    A::ObjectID holder(const A::TapDescription& tap, TapStart start = TapStart::automatic)
    {
        return makeAggregate(tap, start, Plays::nowhere);
    }

    // An aggregate device that reads the tap and plays what its blocks write on the speakers.
    A::ObjectID reader(const A::TapDescription& tap)
    {
        return makeAggregate(tap, TapStart::whenRead, Plays::onSpeakers);
    }

    // The aggregate names its tap by the text form of the UUID, not by the identifier makeTap()
    // returns, so a test has to pass the same description to both. The random uid keeps two
    // aggregates within one test apart.
    A::ObjectID makeAggregate(const A::TapDescription& tap, TapStart start, Plays plays)
    {
        const bool autostart = start == TapStart::automatic;
        const bool output = plays == Plays::onSpeakers;
        QVariantMap description{{"name", "Test"},
                                {"uid", "test.aggregate." + plat::uuidString()},
                                {"private", true},
                                {"tapautostart", autostart},
                                {"taps", QVariantList{QVariantMap{{"uid", plat::uuidString(tap.uuid)}}}}};
        // Only a device that plays gets a main device and a subdevice. With channels-in 0 the
        // speakers add no input stream, which leaves the tap as the only input.
        if (output) {
            description["master"] = speakersUID();
            description["subdevices"] =
                QVariantList{QVariantMap{{"uid", speakersUID()}, {"channels-in", 0}, {"channels-out", 2}}};
        }
        A::ObjectID device = 0;
        EXPECT_EQ(A::createAggregateDevice(description, device), A::noErr);
        return device;
    }

    // Starts a block on the device that copies the last input stream into the first output stream.
    A::IOProcID startCopying(A::ObjectID device)
    {
        A::IOProcID proc = 0;
        EXPECT_EQ(A::createIOProc(device, copyLastInput, proc), A::noErr);
        EXPECT_EQ(A::start(device, proc), A::noErr);
        return proc;
    }

    // Runs as an IO block on the device's IO thread, so it is static and touches nothing but its
    // buffers. It takes the last input because tap streams are listed after a device's own. Input
    // and output layouts are told apart separately, by a channel count of 1, and mono buffers are
    // expected in pairs, left before right.
    static void copyLastInput(std::span<const A::Buffer> input, std::span<A::Buffer> output)
    {
        if (input.empty() || output.empty())
            return;
        // Interleaved stereo, or the last two mono buffers.
        const bool split = input.back().channels == 1;
        const A::Buffer& left = split ? input[input.size() - 2] : input.back();
        const A::Buffer& right = input.back();
        const bool outSplit = output[0].channels == 1;
        // Samples are 4-byte floats. An interleaved stereo buffer of 4096 bytes gives 4096 / 4 / 2
        // = 512 frames; a mono buffer of 2048 bytes gives 2048 / 4 = 512 as well.
        const std::uint32_t frames = left.byteSize / 4 / (split ? 1 : left.channels);
        for (std::uint32_t i = 0; i < frames; ++i) {
            // In a mono buffer frame i is sample i; in an interleaved one it starts at i times the
            // channel count, with the right sample next to it.
            const float l = static_cast<float*>(left.data)[split ? i : i * left.channels];
            const float r = static_cast<float*>(right.data)[split ? i : i * left.channels + 1];
            if (outSplit) {
                static_cast<float*>(output[0].data)[i] = l;
                static_cast<float*>(output[1].data)[i] = r;
            } else {
                static_cast<float*>(output[0].data)[2 * i] = l;
                static_cast<float*>(output[0].data)[2 * i + 1] = r;
            }
        }
    }

    // The first frame the speakers played in one cycle.
    std::pair<float, float> heardNow()
    {
        // Dropping what earlier cycles left makes the size check meaningful: one cycle is 512
        // frames of two channels, 1024 samples.
        audio.clearHeard(speakers);
        audio.runCycles(speakers, 1);
        const auto heard = audio.heard(speakers);
        EXPECT_EQ(heard.size(), 2u * 512);
        // The tests expect no negative level, so -1 fails their comparison instead of reading past
        // an empty recording.
        return heard.size() >= 2 ? std::pair{heard[0], heard[1]} : std::pair{-1.0f, -1.0f};
    }
};

TEST_F(SimAudioTest, ListenersAreRemovedByTheirOwnHandleNeverByAnEqualBlock)
{
    int heard = 0;
    // One block serves both listeners, so only the handle can tell them apart. Removing the first
    // must leave the second in place: one call for the one change, and one listener still counted.
    const A::ListenerBlock count = [&](A::ObjectID, const A::Address&) { ++heard; };
    A::Listener first = A::addListener(A::systemObject, {A::Selector::defaultOutputDevice}, nullptr, count);
    A::Listener second = A::addListener(A::systemObject, {A::Selector::defaultOutputDevice}, nullptr, count);
    ASSERT_TRUE(first.isActive() && second.isActive());
    EXPECT_EQ(first.remove(), A::noErr);
    EXPECT_NE(first.remove(), A::noErr); // already gone
    // The input device is simply a different value at hand; what counts is that the property
    // changes.
    audio.setDefaultOutput(audio.defaultInput());
    plat::Clock::advance(0);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(audio.listenerCount(), 1);
}

TEST_F(SimAudioTest, NothingIsDeliveredAfterTheListenerOrItsContextWent)
{
    int heard = 0;
    auto owner = std::make_unique<QObject>();
    A::Listener held = A::addListener(A::systemObject, {A::Selector::processObjectList}, owner.get(),
                                      [&](A::ObjectID, const A::Address&) { ++heard; });
    A::Listener removed = A::addListener(A::systemObject, {A::Selector::processObjectList}, nullptr,
                                         [&](A::ObjectID, const A::Address&) { ++heard; });
    // The process list changes while both listeners are still registered. One then loses its
    // context object and the other is removed, and only afterwards does the clock deliver, so a
    // notification already under way has to be dropped too.
    audio.play(workspace.launch("com.apple.Music", "Music"));
    owner.reset();
    removed.remove();
    plat::Clock::advance(0);
    EXPECT_EQ(heard, 0);
}

TEST_F(SimAudioTest, WildcardListenersHearEveryChangeOfTheObject)
{
    std::vector<std::uint32_t> selectors;
    // The block receives the address of the property that changed, not the wildcards it was
    // registered with. That is why the collected selectors can be compared with the two writes, in
    // their order.
    A::Listener all = A::addListener(speakers, {A::Selector::wildcard, A::Scope::wildcard, A::wildcardElement}, nullptr,
                                     [&](A::ObjectID, const A::Address& a) { selectors.push_back(a.selector); });
    A::setFloat(speakers, {A::Selector::virtualMainVolume, A::Scope::output}, 0.3f); // the program's own write
    A::setUInt32(speakers, {A::Selector::mute, A::Scope::output}, 1);
    plat::Clock::advance(0);
    EXPECT_EQ(selectors, (std::vector<std::uint32_t>{A::Selector::virtualMainVolume, A::Selector::mute}));
}

TEST_F(SimAudioTest, RegistrationRefusedOnRequestIsNeverActive)
{
    // Queued before the call it is meant for. addListener() returns a handle rather than a status,
    // so the refusal is read from the handle afterwards.
    audio.failNext(SimAudio::Call::addListener, A::illegalOperationError);
    A::Listener refused = A::addListener(A::systemObject, {A::Selector::processObjectList}, nullptr,
                                         [](A::ObjectID, const A::Address&) {});
    EXPECT_EQ(refused.status(), A::illegalOperationError);
    EXPECT_FALSE(refused.isActive());
    EXPECT_EQ(audio.listenerCount(), 0);
}

TEST_F(SimAudioTest, ServerRestartDropsClientObjectsAndReassignsIdentifiers)
{
    // Sets up one of each kind the restart must deal with: a process, a tap and an aggregate of
    // the program, a listener on the system object and one on a device.
    const A::ObjectID music = audio.play(workspace.launch("com.apple.Music", "Music"));
    const auto tap = A::TapDescription::stereoMixdown({music});
    makeTap(tap);
    holder(tap);
    int restarts = 0;
    A::Listener restart = A::addListener(A::systemObject, {A::Selector::serviceRestarted}, nullptr,
                                         [&](A::ObjectID, const A::Address&) { ++restarts; });
    A::Listener onDevice = A::addListener(speakers, {A::Selector::virtualMainVolume, A::Scope::output}, nullptr,
                                          [](A::ObjectID, const A::Address&) {});

    audio.restartServer(SimAudio::RestartNotice::delivered);
    plat::Clock::advance(0);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(audio.clientObjects().empty());
    // The old identifier is dead although the device itself is still there: the next check but one
    // finds it through the new default output and recognises it by its uid, which outlives the
    // restart.
    EXPECT_FALSE(audio.exists(speakers));
    EXPECT_FALSE(audio.exists(music));
    EXPECT_EQ(audio.device(audio.defaultOutput())->uid, "BuiltInSpeakerDevice");
    EXPECT_EQ(audio.listenerCount(), 1); // only the system object's

    // This restart happens without any notification, so the count stays at the 1 from the first.
    audio.restartServer(SimAudio::RestartNotice::lost);
    plat::Clock::advance(0);
    EXPECT_EQ(restarts, 1);
}

TEST_F(SimAudioTest, TakenOverIdentifiersNameAnotherOwnersObject)
{
    const auto description = A::TapDescription::stereoMixdown({});
    const A::ObjectID tap = makeTap(description);
    const A::ObjectID device = holder(description);
    // After a takeover the identifiers still resolve, but to objects of another owner, and the
    // tap's uid no longer matches the description. An identifier that exists is therefore no proof
    // that the object is still the program's own.
    audio.takeOver(device);
    audio.takeOver(tap);
    ASSERT_TRUE(audio.aggregate(device) && audio.tap(tap));
    EXPECT_EQ(audio.aggregate(device)->owner, SimAudio::Owner::other);
    EXPECT_EQ(audio.tap(tap)->owner, SimAudio::Owner::other);
    EXPECT_NE(audio.tap(tap)->uid, plat::uuidString(description.uuid));
    EXPECT_TRUE(audio.clientObjects().empty());
}

// One row of the mute table: autostart says whether the device starts the tap itself, read whether
// an IO block runs on the device, and heard is what the speakers still play of an app at level
// 0.25.
struct MuteCase {
    const char* name;
    A::MuteBehavior behaviour;
    bool autostart;
    bool read;
    float heard;
};

// Joins the fixture with a table row, so that the cases can use its helpers.
class SimAudioMute : public SimAudioTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(SimAudioMute, SilencesTheTappedAppAsItsBehaviourSays)
{
    const MuteCase& c = GetParam();
    const A::ObjectID music = audio.play(workspace.launch("com.apple.Music", "Music"), Signal::constant(0.25f));
    // Needed by the rows that read: starting a block on a device with a tap is refused without
    // this grant.
    plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::systemAudioRecording);
    auto tap = A::TapDescription::stereoMixdown({music});
    tap.muteBehavior = c.behaviour;
    makeTap(tap);
    const A::ObjectID device = holder(tap, c.autostart ? TapStart::automatic : TapStart::whenRead);
    if (c.read) {
        A::IOProcID proc = 0;
        // An empty block is enough to count as reading; it copies nothing.
        ASSERT_EQ(A::createIOProc(
                      device, [](auto, auto) {}, proc),
                  A::noErr);
        ASSERT_EQ(A::start(device, proc), A::noErr);
    }
    // holder() does not play on the speakers, so whatever is heard comes straight from the app.
    // All levels in the table are exact as floats, which allows an exact comparison.
    EXPECT_EQ(heardNow().first, c.heard);
}

// A muted tap silences the app once it is started, be it by its device or by a reader, and not
// before. mutedWhenTapped needs a reader: with autostart alone the app is still heard at 0.25. An
// unmuted tap leaves the 0.25 even while it is read.
INSTANTIATE_TEST_SUITE_P(
    Table, SimAudioMute,
    ::testing::Values(MuteCase{"unmuted_and_read", A::MuteBehavior::unmuted, true, true, 0.25f},
                      MuteCase{"muted_but_never_started", A::MuteBehavior::muted, false, false, 0.25f},
                      MuteCase{"muted_and_started_by_its_device", A::MuteBehavior::muted, true, false, 0.0f},
                      MuteCase{"muted_while_read", A::MuteBehavior::muted, false, true, 0.0f},
                      MuteCase{"muted_when_tapped_but_not_read", A::MuteBehavior::mutedWhenTapped, true, false, 0.25f},
                      MuteCase{"muted_when_tapped_and_read", A::MuteBehavior::mutedWhenTapped, false, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimAudioTest, RestoringTapsFollowTheirBundleIdentifierAcrossProcesses)
{
    // No process is listed, and Music has none yet when the tap is created; the bundle identifier
    // alone has to bind the two. Unmuted, both apps would add up to 0.5 + 0.125 = 0.625.
    auto tap = A::TapDescription::stereoMixdown({});
    tap.bundleIDs = {"com.apple.Music"};
    tap.processRestore = true;
    tap.muteBehavior = A::MuteBehavior::muted;
    makeTap(tap);
    holder(tap);
    audio.play(workspace.launch("com.apple.Music", "Music"), Signal::constant(0.5f));
    audio.play(workspace.launch("com.apple.Safari", "Safari"), Signal::constant(0.125f));
    EXPECT_EQ(heardNow().first, 0.125f); // Music, started after the tap, is silenced too

    // The new UUID makes this a tap of its own beside the first one. The first is still in place
    // and goes on silencing Music, hence the same 0.125.
    tap.uuid = QUuid::createUuid();
    tap.processRestore = false;
    makeTap(tap);
    holder(tap);
    EXPECT_EQ(heardNow().first, 0.125f);
}

TEST_F(SimAudioTest, ExclusiveTapsTapEveryProcessButTheListedOnes)
{
    const A::ObjectID music = audio.play(workspace.launch("com.apple.Music", "Music"), Signal::constant(0.5f));
    audio.play(workspace.launch("com.apple.Safari", "Safari"), Signal::constant(0.125f));
    auto tap = A::TapDescription::stereoMixdown({music});
    // Turns the list from the processes to tap into the ones to leave out. Safari's 0.125 is
    // silenced and Music's 0.5 remains; without this line it would be the other way round.
    tap.exclusive = true;
    tap.muteBehavior = A::MuteBehavior::muted;
    makeTap(tap);
    holder(tap);
    EXPECT_EQ(heardNow().first, 0.5f);
}

TEST_F(SimAudioTest, AggregateDevicesListTheirTapStreamsLast)
{
    const A::ObjectID music = audio.play(workspace.launch("com.apple.Music", "Music"));
    const auto tap = A::TapDescription::ofProcesses({music}, speakersUID(), 0);
    makeTap(tap);
    const A::ObjectID device = reader(tap);
    const SimAudio::Aggregate* aggregate = audio.aggregate(device);
    ASSERT_NE(aggregate, nullptr);
    EXPECT_EQ(aggregate->taps, QStringList{plat::uuidString(tap.uuid)});
    // The speakers take part with no input channels, so this one stream is the tap's.
    ASSERT_EQ(aggregate->inputStreams.size(), 1u);
    EXPECT_EQ(aggregate->inputStreams[0].format.channelsPerFrame, 2u);
    ASSERT_EQ(aggregate->outputStreams.size(), 1u);
    // The tap and the aggregate device; the process belongs to the app and does not count.
    EXPECT_EQ(audio.clientObjects().size(), 2u);
}

TEST_F(SimAudioTest, TapStreamsCarryTheTappedSoundInEitherLayout)
{
    plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::systemAudioRecording);
    audio.play(workspace.launch("com.apple.Music", "Music"), Signal::ramp(1, 64));
    const A::ObjectID safari = audio.play(workspace.launch("com.apple.Safari", "Safari"), Signal::constant(0.5f));
    auto tap = A::TapDescription::ofProcesses({safari}, speakersUID(), 0);
    // Keeps Safari from being heard twice, once directly at 0.5 and once more through the copying
    // block.
    tap.muteBehavior = A::MuteBehavior::mutedWhenTapped;
    makeTap(tap);
    const A::ObjectID device = reader(tap);
    startCopying(device);
    for (auto layout : {SimAudio::Layout::interleaved, SimAudio::Layout::split}) {
        audio.setBuffers(device, SimAudio::Side::input, layout);
        audio.setBuffers(device, SimAudio::Side::output, layout);
        audio.clearHeard(speakers);
        // The cycle is run on the aggregate, not on the speakers, so that the copying block takes
        // part.
        audio.runCycles(device, 1);
        const auto heard = audio.heard(speakers);
        // The recording is interleaved whichever layout the buffers have, so the left sample of a
        // frame is at 2 * frame. The ramp repeats every 64 frames: frame 5 gives 0.5 + 5/64 =
        // 0.578125, frame 63 gives 0.5 + 63/64 = 1.484375, and frame 64 is back at 0.5.
        ASSERT_EQ(heard.size(), 2u * 512);
        // Safari through the copying block, Music straight from the speakers.
        for (int frame : {0, 5, 63, 64, 511})
            EXPECT_FLOAT_EQ(heard[2 * frame], 0.5f + float(frame % 64) / 64) << frame;
    }
}

TEST_F(SimAudioTest, WithoutTheRecordingGrantTapReadersAskOnceThenRefuseOrHearSilence)
{
    auto& privacy = plat::Sim::instance().privacy();
    const A::ObjectID music = audio.play(workspace.launch("com.apple.Music", "Music"));
    const auto tap = A::TapDescription::ofProcesses({music}, speakersUID(), 0);
    makeTap(tap);
    const A::ObjectID device = reader(tap);
    A::IOProcID proc = 0;
    ASSERT_EQ(A::createIOProc(device, copyLastInput, proc), A::noErr);

    // The answer has to be waiting before the first start, which asks. The second start is refused
    // on the strength of that denial, so only one prompt is recorded.
    privacy.setPromptAnswer("audio", plat::SimPrivacy::PromptAnswer::deny);
    EXPECT_EQ(A::start(device, proc), A::illegalOperationError);
    EXPECT_EQ(A::start(device, proc), A::illegalOperationError);
    EXPECT_EQ(privacy.prompts(), QStringList{"audio"});

    // Switches from refusing the start to letting it succeed with a silent tap. Here noErr alone
    // does not tell a program that it hears anything.
    audio.setUngrantedTapsSilent(true);
    ASSERT_EQ(A::start(device, proc), A::noErr);
    EXPECT_EQ(heardNow().first, 1.0f); // the tap hears nothing, Music plays on untouched
}

TEST_F(SimAudioTest, ADestroyedProcReleasesItsBlockOnceTheIOThreadLetGoOfIt)
{
    plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::systemAudioRecording);
    const auto tap = A::TapDescription::stereoMixdown({});
    makeTap(tap);
    const A::ObjectID device = reader(tap);
    // The pointer is moved into the block, which then holds the only reference. The weak pointer
    // expires exactly when the last copy of the block is gone.
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    std::thread::id ranOn;
    A::IOProcID proc = 0;
    ASSERT_EQ(A::createIOProc(
                  device, [held = std::move(held), &ranOn](auto, auto) { ranOn = std::this_thread::get_id(); }, proc),
              A::noErr);
    ASSERT_EQ(A::start(device, proc), A::noErr);
    audio.runCycles(device, 2);
    // ranOn is a plain variable written on the IO thread; reading it here relies on runCycles()
    // returning only after its cycles are done.
    EXPECT_EQ(ranOn, audio.ioThread(device));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // Destroyed while still started, with no stop in between. The block must be gone by the time
    // this call returns, and the device stops running because it was its only one.
    EXPECT_EQ(A::destroyIOProc(device, proc), A::noErr);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(audio.isRunning(device));
}

TEST_F(SimAudioTest, FreeRunningClocksCycleOnTheirOwn)
{
    plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::systemAudioRecording);
    const auto tap = A::TapDescription::stereoMixdown({});
    makeTap(tap);
    const A::ObjectID device = reader(tap);
    startCopying(device);
    // From here cycles pass without runCycles(). Going back to manual before counting holds the
    // number still, and the check asks for at least 50 because more may have passed by then.
    audio.setDriving(SimAudio::Driving::freeRunning);
    audio.awaitCycles(device, 50);
    audio.setDriving(SimAudio::Driving::manual);
    EXPECT_GE(audio.cycles(device), 50u);
    std::uint32_t running = 0;
    // Asked of the speakers rather than the aggregate: no app is playing, so they run only as the
    // aggregate's subdevice.
    EXPECT_EQ(A::getUInt32(speakers, {A::Selector::deviceIsRunningSomewhere}, running), A::noErr);
    EXPECT_EQ(running, 1u);
}

TEST_F(SimAudioTest, ProcessesEndWithTheirAppAndTheListIsAnnounced)
{
    const auto music = workspace.launch("com.apple.Music", "Music");
    const A::ObjectID process = audio.play(music);
    int changes = 0;
    // Added after play(), so the only change it counts is the end of the process.
    A::Listener list = A::addListener(A::systemObject, {A::Selector::processObjectList}, nullptr,
                                      [&](A::ObjectID, const A::Address&) { ++changes; });
    std::int32_t pid = 0;
    std::uint32_t size = sizeof pid;
    ASSERT_EQ(A::getPropertyData(process, {A::Selector::processPID}, size, &pid), A::noErr);
    EXPECT_EQ(pid, music.pid());
    workspace.terminate(music);
    plat::Clock::advance(0);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(audio.exists(process));
}

TEST_F(SimAudioTest, ProcessesThatFollowTheDefaultOutputReportIt)
{
    const A::ObjectID process = audio.play(workspace.launch("com.apple.Music", "Music"));
    const A::ObjectID headphones = audio.add({0, "Headphones", "Headphones"});
    auto devices = [&] {
        std::vector<A::ObjectID> ids(4);
        // Room for four identifiers of 4 bytes each. The call sets size to the bytes it filled: 4
        // for one device, which leaves one element, or 0 for none, which leaves an empty list.
        std::uint32_t size = 16;
        A::getPropertyData(process, {A::Selector::processDevices, A::Scope::output}, size, ids.data());
        ids.resize(size / 4);
        return ids;
    };
    EXPECT_EQ(devices(), std::vector<A::ObjectID>{speakers});
    audio.setDefaultOutput(headphones);
    EXPECT_EQ(devices(), std::vector<A::ObjectID>{headphones});
    // A process that has stopped playing uses no output device, whatever the default is.
    audio.setPlaying(process, false);
    EXPECT_TRUE(devices().empty());
}

TEST_F(SimAudioTest, PropertiesAreAddressedByScopeAndMainElement)
{
    std::uint32_t size = 0;
    EXPECT_EQ(A::getPropertyDataSize(speakers, {A::Selector::streams, A::Scope::output}, size), A::noErr);
    // One stream identifier of 4 bytes. The input scope below has no streams, which is a size of 0
    // and not an error.
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(A::getPropertyDataSize(speakers, {A::Selector::streams, A::Scope::input}, size), A::noErr);
    EXPECT_EQ(size, 0u);
    // Element 1 is not the main element, so the property does not exist there. A device without
    // the property gives the same error, while an identifier that names no object gives a
    // different one.
    EXPECT_EQ(A::getPropertyDataSize(speakers, {A::Selector::streams, A::Scope::output, 1}, size),
              A::unknownPropertyError);
    EXPECT_EQ(A::getPropertyDataSize(speakers, {A::Selector::tapUID}, size), A::unknownPropertyError);
    EXPECT_EQ(A::getPropertyDataSize(999, {A::Selector::deviceUID}, size), A::badObjectError);
    std::uint64_t reference = 0; // strings are read as values, never as raw references
    size = sizeof reference;
    EXPECT_EQ(A::getPropertyData(speakers, {A::Selector::deviceUID}, size, &reference), A::unsupportedOperationError);
}

TEST_F(SimAudioTest, InjectedCallFailuresAnswerOnceEachInOrder)
{
    audio.failNext(SimAudio::Call::createProcessTap, A::unspecifiedError);
    // A queued noErr uses up a call as well: it reports success but leaves the identifier at 0, so
    // callers have to check the identifier and not just the status.
    audio.failNext(SimAudio::Call::createProcessTap, A::noErr); // succeeds without a tap
    // Starts at 99 so that the 0 after the first call must have been written by that call.
    A::ObjectID tap = 99;
    EXPECT_EQ(A::createProcessTap(A::TapDescription::stereoMixdown({}), tap), A::unspecifiedError);
    EXPECT_EQ(tap, 0u);
    EXPECT_EQ(A::createProcessTap(A::TapDescription::stereoMixdown({}), tap), A::noErr);
    EXPECT_EQ(tap, 0u);
    EXPECT_EQ(A::createProcessTap(A::TapDescription::stereoMixdown({}), tap), A::noErr);
    EXPECT_NE(tap, 0u);
    // The two injected answers count as calls too.
    EXPECT_EQ(audio.callCount(SimAudio::Call::createProcessTap), 3);
}

} // namespace

namespace {

TEST_F(SimAudioTest, InputsRunWhileAProcessRecordsFromThem)
{
    const A::ObjectID microphone = audio.defaultInput();
    const A::ObjectID usb = audio.add({0, "USBMic", "USB Microphone", false});
    auto runs = [](A::ObjectID device) {
        // Neither of the two possible answers, so a value that was never written shows up.
        std::uint32_t running = 2;
        EXPECT_EQ(A::getUInt32(device, {A::Selector::deviceIsRunningSomewhere}, running), A::noErr);
        return running;
    };
    SimAudio::Process recorder;
    recorder.pid = workspace.launch("com.example.Recorder", "Recorder").pid();
    // With playback off, only recording can make a device run.
    recorder.playing = false;
    const A::ObjectID process = audio.addProcess(recorder);
    EXPECT_EQ(runs(microphone), 0u);
    audio.setRecording(process, true);
    EXPECT_EQ(runs(microphone), 1u) << "a recording process records from the default input";
    EXPECT_EQ(runs(usb), 0u);
    // The recorder itself is not touched. It follows the default input, so the running state moves
    // from the microphone to the USB device.
    audio.setDefaultInput(usb);
    EXPECT_EQ(runs(microphone), 0u);
    EXPECT_EQ(runs(usb), 1u);
}

TEST_F(SimAudioTest, AMuteLivesInItsDevicesOwnDirection)
{
    const A::ObjectID microphone = audio.defaultInput();
    std::uint32_t muted = 2;
    EXPECT_EQ(A::getUInt32(microphone, {A::Selector::mute, A::Scope::input}, muted), A::noErr);
    EXPECT_EQ(muted, 0u);
    // In the other direction the property is missing altogether, which is an error and not a mute
    // of 0.
    EXPECT_EQ(A::getUInt32(microphone, {A::Selector::mute, A::Scope::output}, muted), A::unknownPropertyError);
    EXPECT_EQ(A::setUInt32(speakers, {A::Selector::mute, A::Scope::input}, 1), A::unknownPropertyError);
    EXPECT_FALSE(A::isSettable(speakers, {A::Selector::mute, A::Scope::input}));
    EXPECT_EQ(A::setUInt32(microphone, {A::Selector::mute, A::Scope::input}, 1), A::noErr);
    EXPECT_TRUE(audio.device(microphone)->muted);
}

} // namespace
