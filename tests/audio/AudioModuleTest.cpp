/*
 * Drives the audio module against a simulated Mac and checks its effects on devices, alerts and
 * settings. The fixture registers defaults and builds the module; a test then arranges devices,
 * recorders or faults, starts the module if the behaviour depends on it, and triggers it through a
 * setting, a command, an event or a system notice. Delayed work runs only when the test moves the
 * simulated clock, so most checks follow a Clock::advance. Settings are written before the module
 * is told of the change, and faults and dialog answers are put in place before the action that
 * meets them.
 */
#include "audio/AudioModule.h"
#include "app/Pref.h"
#include "audio/AudioKeys.h"
#include "platform/Clock.h"
#include "platform/Notices.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

namespace A = plat::AudioSystem;
using plat::Clock;
using plat::SimAudio;
using Signal = plat::SimAudioSignal;

// The audio module on a bare Mac (speakers and a microphone) with the catalogue's defaults
// registered, as Center does.
class AudioModuleTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the module exists before the defaults
    // are registered. That is harmless to the tests because none of them starts or uses it
    // earlier.
    AudioModuleTest()
    {
        // The loop below covers choice entries only, so the default of this toggle has to be given
        // by hand.
        QVariantMap defaults{{AudioKeys::preview, true}};
        for (const Feature& entry : AudioModule::catalogue())
            if (entry.kind.is(Feature::Kind::Case::choice))
                defaults.insert(entry.id, entry.kind.options.front());
        // Registered values are fallbacks, not stored ones. The preview failure test depends on
        // the difference when it asks isStored().
        Pref::defaults().registerDefaults(defaults);
    }
    // Also runs for tests that never started the module or already stopped it, so stop() has to
    // tolerate both.
    ~AudioModuleTest() override { module->stop(); }

    // Separate from the constructor so that a test can set preferences, faults and running
    // applications first. Some tests never call it, because commands such as switching the output
    // work without a start.
    void started()
    {
        module->start();
        // Runs the work that is due now without letting any time pass.
        Clock::advance(0);
    }

    // The newest alert: title and text.
    std::pair<QString, QString> alert() const
    {
        // With no alert shown the result is a pair of null strings, which also equals a pair of
        // empty ones. A title that is expected to be non-empty therefore still fails.
        const auto& shown = sim.dialogs().shown();
        if (shown.empty())
            return {};
        return {shown.back().alert.messageText, shown.back().alert.informativeText};
    }
    // Counts the alerts of the whole test and not just the latest step, so later checks expect
    // running totals such as 1 and then 2.
    int alerts() const { return int(sim.dialogs().shown().size()); }

    // Plays one cycle and returns its first sample, which is enough because the signals are
    // constant. Older samples are cleared first, or the result could date from before the last
    // change. -1 means that nothing arrived and differs from the levels the tests expect.
    float heard()
    {
        audio.clearHeard(speakers);
        audio.runCycles(speakers, 1);
        const auto samples = audio.heard(speakers);
        return samples.empty() ? -1 : samples.front();
    }

    // An application that records from `input` (none: the default input).
    A::ObjectID record(const QString& input = {})
    {
        SimAudio::Process recorder;
        recorder.pid = sim.workspace().launch("com.example.Recorder", "Recorder").pid();
        // Recording without playing keeps this process out of the output, so only the use of the
        // input matters.
        recorder.playing = false;
        recorder.recording = true;
        if (!input.isEmpty())
            recorder.inputs = {input};
        return audio.addProcess(recorder);
    }

    // Types one key. Each test that types thereby also checks that the key is passed on and not
    // swallowed, and the zero advance lets the resulting mute take effect.
    void key()
    {
        plat::Event event;
        event.type = plat::EventType::keyDown;
        EXPECT_FALSE(module->handle(plat::EventType::keyDown, event));
        Clock::advance(0);
    }

    // Looks at the microphone that was the default at the beginning, even after a test has made
    // another input the default.
    bool micMuted() { return audio.device(microphone)->muted; }

    // The order of these members matters: audio needs sim, and the two ids need audio. The ids are
    // read once, so they keep naming the built-in devices after a test changes the defaults. The
    // module comes last and is therefore destroyed first.
    plat::Sim& sim = plat::Sim::instance();
    SimAudio& audio = sim.audio();
    const A::ObjectID speakers = audio.defaultOutput();
    const A::ObjectID microphone = audio.defaultInput();
    std::unique_ptr<AudioModule> module = std::make_unique<AudioModule>();
};

// Quick Look.

TEST_F(AudioModuleTest, WithTheSettingOnQuickLookIsSilentAlsoWhenItStartsLater)
{
    // Safari plays at 0.25 and Quick Look at 0.5, so 0.75 means both are heard and 0.25 means
    // Quick Look is silent. These fractions are exact in binary, which permits plain equality.
    audio.play(sim.workspace().launch("com.apple.Safari", "Safari"), Signal::constant(0.25f));
    started();
    // Quick Look appears only after the start, so the module has to notice a process that was not
    // there when it began.
    plat::scene::quickLookPreview(Signal::constant(0.5f));
    Clock::advance(1);
    EXPECT_EQ(heard(), 0.25f);
    EXPECT_TRUE(module->preview().attached());

    Pref::set(AudioKeys::preview, false);
    // No clock advance follows, so the mute must be gone by the time changed() returns.
    module->changed(AudioKeys::preview);
    EXPECT_EQ(heard(), 0.75f);
    // Turning the setting off must also release the audio objects made for the mute, not merely
    // let the sound through.
    EXPECT_TRUE(audio.clientObjects().empty());
    Pref::set(AudioKeys::preview, true);
    module->changed(AudioKeys::preview);
    EXPECT_EQ(heard(), 0.25f);
}

// One way in which building the mute can fail: the call that fails, the status it gives and the
// alert text expected from it.
struct PreviewFailureCase {
    const char* name;
    SimAudio::Call call;
    int status;
    const char* text;
};

// Uses WithParamInterface because AudioModuleTest already brings in testing::Test; TestWithParam
// would add a second copy of that base.
class AudioModulePreviewFailure : public AudioModuleTest, public ::testing::WithParamInterface<PreviewFailureCase> {};

TEST_P(AudioModulePreviewFailure, TurnsTheSettingOffAndSaysWhatMacOSReturned)
{
    // Both the Quick Look process and the failure have to be in place before the start, which is
    // when the mute is built.
    plat::scene::quickLookPreview();
    audio.failNext(GetParam().call, GetParam().status);
    started();
    EXPECT_FALSE(Pref::defaults().boolean(AudioKeys::preview));
    // The registered default is true, so the setting can only read as off if false was really
    // stored. Otherwise the next lookup would fall back to true.
    EXPECT_TRUE(Pref::defaults().isStored(AudioKeys::preview));
    EXPECT_EQ(alert(), std::make_pair(QString("Quick Look couldn’t be muted"), QString(GetParam().text)));
    EXPECT_FALSE(module->preview().isStarted());
}

// The refused device shows its error constant in decimal. The negative status keeps its sign. In
// tap_missing the call reports 0, yet the alert must not say that macOS returned 0, so another
// number is expected there.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioModulePreviewFailure,
    ::testing::Values(PreviewFailureCase{"device_refused", SimAudio::Call::createAggregateDevice,
                                         A::illegalOperationError,
                                         "macOS returned 1852797029. The private mute connection could not be "
                                         "established. Turn Mute Quick Look on again to retry."},
                      PreviewFailureCase{"tap_refused_negative", SimAudio::Call::createProcessTap, -50,
                                         "macOS returned -50. The private mute connection could not be "
                                         "established. Turn Mute Quick Look on again to retry."},
                      PreviewFailureCase{"tap_missing", SimAudio::Call::createProcessTap, 0,
                                         "macOS returned 2003329396. The private mute connection could not be "
                                         "established. Turn Mute Quick Look on again to retry."}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts how often a tap is created, relative to the number after the start, so the test does not
// depend on how many the start itself needs.
TEST_F(AudioModuleTest, AnUnlockOrAWakeRebuildsTheQuickLookMuteOnlyWhileItIsOn)
{
    started();
    const int built = audio.callCount(SimAudio::Call::createProcessTap);
    plat::Notices::shared().simulateScreenLock(true);
    plat::Notices::shared().simulateScreenLock(false);
    Clock::advance(0);
    // Locking and unlocking together add one tap and not two, so only one of the two notices may
    // cause a rebuild.
    EXPECT_EQ(audio.callCount(SimAudio::Call::createProcessTap), built + 1);
    plat::Notices::shared().simulateWake();
    Clock::advance(0);
    EXPECT_EQ(audio.callCount(SimAudio::Call::createProcessTap), built + 2);
    // Still two objects after two rebuilds: each rebuild has to release the old pair, or the
    // number would grow with every wake.
    EXPECT_EQ(audio.clientObjects().size(), 2u);

    Pref::set(AudioKeys::preview, false);
    module->changed(AudioKeys::preview);
    // The same unlock as before, but with the setting off. The count must stay at built + 2 and no
    // object may come back.
    plat::Notices::shared().simulateScreenLock(false);
    Clock::advance(0);
    EXPECT_EQ(audio.callCount(SimAudio::Call::createProcessTap), built + 2);
    EXPECT_TRUE(audio.clientObjects().empty());
}

// The volume after a wake.

struct LimitCase {
    // The limit is given as the option text from the catalogue, while the volumes are fractions
    // from 0 to 1. With "30%", a volume of 0.5 becomes 0.3 and one of 0.2 stays.
    const char* name;
    const char* limit;
    float before;
    float after;
};

class AudioModuleWakeLimit : public AudioModuleTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(AudioModuleWakeLimit, LowersTheOutputButNeverRaisesIt)
{
    Pref::set(AudioKeys::limit, GetParam().limit);
    // Set before the start, so the module meets this volume at its first wake.
    audio.device(speakers)->volume = GetParam().before;
    started();
    plat::Notices::shared().simulateWake();
    Clock::advance(0);
    // Compares with a float tolerance because values such as 0.3 have no exact binary form.
    EXPECT_FLOAT_EQ(audio.device(speakers)->volume, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, AudioModuleWakeLimit,
                         ::testing::Values(LimitCase{"lowered", "30%", 0.5f, 0.3f},
                                           LimitCase{"already_below", "30%", 0.2f, 0.2f},
                                           LimitCase{"highest_limit", "80%", 1.0f, 0.8f},
                                           LimitCase{"off", "Off", 0.9f, 0.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sends an unlock with no lock before it, so the limit must not depend on having seen the lock.
TEST_F(AudioModuleTest, AnUnlockAppliesTheLimitToo)
{
    Pref::set(AudioKeys::limit, "10%");
    started();
    plat::Notices::shared().simulateScreenLock(false);
    Clock::advance(0);
    EXPECT_FLOAT_EQ(audio.device(speakers)->volume, 0.1f);
}

// Devices.

TEST_F(AudioModuleTest, NextOutputAlternatesBetweenTwoAndSaysWhenThereIsNoOther)
{
    // With the speakers as the only output there is nothing to switch to, and the alert has a
    // title but no text.
    module->run(AudioKeys::output);
    EXPECT_EQ(alert(), std::make_pair(QString("No other audio device available"), QString()));
    const A::ObjectID headphones = audio.add({0, "Headphones", "Headphones"});
    started(); // its own aggregate device is never a choice
    module->run(AudioKeys::output);
    EXPECT_EQ(audio.defaultOutput(), headphones);
    module->run(AudioKeys::output);
    EXPECT_EQ(audio.defaultOutput(), speakers);
    // Still the one alert from the beginning: neither successful switch may show another.
    EXPECT_EQ(alerts(), 1);

    // Two outputs exist at this point, but the current default is not among them, so there is no
    // place to continue from. The command tells the user and leaves the default as it is.
    audio.setDefaultOutput(microphone); // a default that is no output
    module->run(AudioKeys::output);
    EXPECT_EQ(alerts(), 2);
    EXPECT_EQ(audio.defaultOutput(), microphone);
}

TEST_F(AudioModuleTest, NextMicrophoneCyclesTheInputsAndARefusalIsTold)
{
    // The last argument makes this an input; the headphones, added without it, are an output.
    const A::ObjectID usb = audio.add({0, "USBMic", "USB Microphone", false});
    module->run(AudioKeys::input);
    EXPECT_EQ(audio.defaultInput(), usb);
    module->run(AudioKeys::input);
    EXPECT_EQ(audio.defaultInput(), microphone);
    // The property can still be read but not written, so the module finds the next input and fails
    // only when it tries to select it.
    audio.setFault(A::systemObject, A::Selector::defaultInputDevice, SimAudio::PropertyFault::unsettable);
    module->run(AudioKeys::input);
    EXPECT_EQ(alert(), std::make_pair(QString("Couldn’t switch devices"), QString()));
    EXPECT_EQ(audio.defaultInput(), microphone);
}

TEST_F(AudioModuleTest, MuteTogglesTheOutputOrSaysItCannot)
{
    module->run(AudioKeys::mute);
    EXPECT_TRUE(audio.device(speakers)->muted);
    module->run(AudioKeys::mute);
    EXPECT_FALSE(audio.device(speakers)->muted);
    EXPECT_EQ(alerts(), 0);
    // Two different obstacles, a mute control that does not exist and one that cannot be set, must
    // both end in an alert and not in silence.
    audio.setFault(speakers, A::Selector::mute, SimAudio::PropertyFault::absent);
    module->run(AudioKeys::mute);
    EXPECT_EQ(alert(), std::make_pair(QString("Mute is unavailable"),
                                      QString("This device doesn’t provide a system mute control.")));
    audio.setFault(speakers, A::Selector::mute, SimAudio::PropertyFault::unsettable);
    module->run(AudioKeys::mute);
    EXPECT_EQ(alerts(), 2);
}

TEST_F(AudioModuleTest, TheChooserListsEachDirectionAndAppliesTheChoice)
{
    const A::ObjectID headphones = audio.add({0, "Headphones", "Headphones"});
    const A::ObjectID usb = audio.add({0, "USBMic", "USB Microphone", false});
    // Without a readable name the row falls back to "Device" and the object id, so the device can
    // still be chosen.
    audio.setFault(usb, A::Selector::name, SimAudio::PropertyFault::absent);
    started();
    // The answer is queued before the command because run() shows the dialog and acts on the reply
    // before it returns. The choices follow the row order, output first and then input.
    sim.dialogs().answerNext("Apply", QStringList{"Headphones", QString("Device %1").arg(usb)});
    module->run(AudioKeys::devices);
    ASSERT_EQ(alerts(), 1);
    const auto& shown = sim.dialogs().shown().back();
    EXPECT_EQ(shown.alert.messageText, "Audio devices");
    EXPECT_FALSE(shown.alert.bringAppForward);
    ASSERT_EQ(shown.alert.popUpRows.size(), 2u);
    EXPECT_EQ(shown.alert.popUpRows[0].label, "Output");
    // The module is started with the Quick Look mute on, so its own aggregate device exists here
    // and must be missing from the list.
    EXPECT_EQ(shown.alert.popUpRows[0].items, (QStringList{"MacBook Pro Speakers", "Headphones"}));
    EXPECT_EQ(shown.alert.popUpRows[0].selected, 0);
    EXPECT_EQ(shown.alert.popUpRows[1].label, "Input");
    EXPECT_EQ(shown.alert.popUpRows[1].items, (QStringList{"MacBook Pro Microphone", QString("Device %1").arg(usb)}));
    EXPECT_EQ(shown.alert.popUpRows[0].size, QSizeF(280, 26));
    EXPECT_EQ(audio.defaultOutput(), headphones);
    EXPECT_EQ(audio.defaultInput(), usb);

    // The queued choices differ from the current devices, so the defaults would visibly change if
    // Cancel applied them.
    sim.dialogs().answerNext("Cancel", QStringList{"MacBook Pro Speakers", "MacBook Pro Microphone"});
    module->run(AudioKeys::devices);
    EXPECT_EQ(audio.defaultOutput(), headphones);
    EXPECT_EQ(audio.defaultInput(), usb);
}

TEST_F(AudioModuleTest, TheChooserSelectsNothingForADefaultItDoesNotList)
{
    // The microphone is no output, so the output row has no entry to preselect. Applying the
    // dialog unchanged must then not write the first row or any other device.
    audio.setDefaultOutput(microphone);
    sim.dialogs().answerNext("Apply");
    module->run(AudioKeys::devices);
    ASSERT_EQ(alerts(), 1);
    EXPECT_EQ(sim.dialogs().shown().back().alert.popUpRows[0].selected, -1);
    EXPECT_EQ(audio.defaultOutput(), microphone) << "no selection: nothing written";
}

// The microphone.

TEST_F(AudioModuleTest, TheMicrophoneToggleReportsTheConfirmedState)
{
    // An optional bool carries three results: true for muted, false for live and nullopt for a
    // state that could not be set or confirmed.
    std::vector<std::optional<bool>> reported;
    module->toggleMicrophone([&](std::optional<bool> muted) { reported.push_back(muted); });
    EXPECT_TRUE(micMuted());
    // The mute is set at once, but the report waits for the full delay. Stopping 0.01 short of it
    // proves that nothing is reported early.
    Clock::advance(AudioModule::confirmDelay - 0.01);
    EXPECT_TRUE(reported.empty());
    Clock::advance(0.01);
    EXPECT_EQ(reported, std::vector<std::optional<bool>>{true});
    module->run(AudioKeys::mic);
    Clock::advance(AudioModule::confirmDelay);
    EXPECT_FALSE(micMuted());
    EXPECT_EQ(alerts(), 0);
}

// The first toggle mutes and the second, 0.1 later, unmutes, so the one report expected is live.
// The first callback is dropped altogether and is not called with nullopt either.
TEST_F(AudioModuleTest, OfTwoQuickTogglesOnlyTheSecondCompletes)
{
    std::vector<std::string> reported;
    module->toggleMicrophone([&](std::optional<bool>) { reported.push_back("first"); });
    Clock::advance(0.1);
    module->toggleMicrophone([&](std::optional<bool> muted) {
        reported.push_back(muted == std::optional<bool>(false) ? "second: live" : "second: other");
    });
    Clock::advance(1);
    EXPECT_EQ(reported, std::vector<std::string>{"second: live"});
    EXPECT_EQ(alerts(), 0);
}

TEST_F(AudioModuleTest, AToggleThatCannotBeMadeOrConfirmedIsTold)
{
    std::vector<std::optional<bool>> reported;
    auto report = [&](std::optional<bool> muted) { reported.push_back(muted); };
    audio.setFault(microphone, A::Selector::mute, SimAudio::PropertyFault::absent);
    module->toggleMicrophone(report);
    // Nothing was changed, so there is nothing to confirm and the failure is reported without
    // waiting for the delay.
    EXPECT_EQ(reported, std::vector<std::optional<bool>>{std::nullopt});
    EXPECT_EQ(alert(), std::make_pair(QString("Microphone control unavailable"),
                                      QString("Check the default input and whether it supports hardware mute.")));

    audio.setFault(microphone, A::Selector::mute, SimAudio::PropertyFault::none);
    module->toggleMicrophone(report);
    // Changes the default input between the toggle and its confirmation. The mute itself worked,
    // but on a device that is no longer the default, so the result counts as unknown.
    audio.setDefaultInput(audio.add({0, "USBMic", "USB Microphone", false}));
    Clock::advance(AudioModule::confirmDelay);
    EXPECT_EQ(reported, (std::vector<std::optional<bool>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(alert(), std::make_pair(QString("Microphone state unverified"),
                                      QString("The input changed or the device did not confirm the change. Check "
                                              "your microphone in Sound settings.")));
}

TEST_F(AudioModuleTest, TypingMutesARecordingMicrophoneUntilItStops)
{
    Pref::set(AudioKeys::typing, true);
    record();
    started();
    key();
    EXPECT_TRUE(micMuted());
    // Each key comes 0.05 before the restore is due and has to start the wait anew. The microphone
    // is released only after one full delay with no key.
    for (int i = 0; i < 4; ++i) {
        Clock::advance(AudioModule::typingRestoreDelay - 0.05);
        key();
        EXPECT_TRUE(micMuted()) << "keys keep coming";
    }
    Clock::advance(AudioModule::typingRestoreDelay);
    EXPECT_FALSE(micMuted());
}

TEST_F(AudioModuleTest, TypingNeverMutesAMicrophoneNobodyRecordsFrom)
{
    Pref::set(AudioKeys::typing, true);
    started();
    key();
    EXPECT_FALSE(micMuted());
    // Something records, but from another input: the default input is not running.
    const A::ObjectID usb = audio.add({0, "USBMic", "USB Microphone", false});
    // Records from the USB microphone by its UID while the built-in one stays the default. Typing
    // must mute neither of them, because only a default input in use qualifies.
    record(audio.device(usb)->uid);
    key();
    EXPECT_FALSE(micMuted());
    EXPECT_FALSE(audio.device(usb)->muted);
    Pref::set(AudioKeys::typing, false);
    // Now the default input really is in use, so the setting alone decides that the key has no
    // effect.
    record();
    key();
    EXPECT_FALSE(micMuted()) << "the setting is off";
}

TEST_F(AudioModuleTest, TurningTypingOffOrStoppingUnmutesAtOnce)
{
    Pref::set(AudioKeys::typing, true);
    record();
    started();
    key();
    ASSERT_TRUE(micMuted());
    Pref::set(AudioKeys::typing, false);
    // The clock is not advanced, so the unmute must happen inside changed() and not wait for the
    // typing delay.
    module->changed(AudioKeys::typing);
    EXPECT_FALSE(micMuted());

    Pref::set(AudioKeys::typing, true);
    // No changed() call comes first: the next key must pick up the setting by itself.
    key();
    ASSERT_TRUE(micMuted());
    module->stop();
    EXPECT_FALSE(micMuted());
    // A stopped module may leave no property listeners behind, since they could call into it after
    // it is destroyed.
    EXPECT_EQ(audio.listenerCount(), 0);
}

// The typing mute moves to the new default input, and only that one is released when typing stops.
// The old microphone keeps the mute it had at the switch.
TEST_F(AudioModuleTest, SwitchingTheInputDuringATypingMuteLeavesTheOldOneMuted)
{
    Pref::set(AudioKeys::typing, true);
    record();
    started();
    key();
    ASSERT_TRUE(micMuted());
    const A::ObjectID usb = audio.add({0, "USBMic", "USB Microphone", false});
    audio.setDefaultInput(usb);
    Clock::advance(0);
    Clock::advance(0);
    EXPECT_TRUE(micMuted()) << "no longer the default: left as it is";
    EXPECT_TRUE(audio.device(usb)->muted) << "the recorder follows the default input, which is now in use";
    Clock::advance(AudioModule::typingRestoreDelay);
    EXPECT_FALSE(audio.device(usb)->muted);
    EXPECT_TRUE(micMuted());
}

// The module may undo only a mute it made itself. Here the microphone was muted before the first
// key, so typing() stays false and no restore follows.
TEST_F(AudioModuleTest, ARecordedMicrophoneTheUserMutedStaysMuted)
{
    Pref::set(AudioKeys::typing, true);
    audio.device(microphone)->muted = true;
    record();
    started();
    key();
    Clock::advance(1);
    EXPECT_TRUE(micMuted());
    EXPECT_FALSE(module->microphone().typing());
}

// Events.

struct TypesCase {
    // The settings to change from the defaults and the exact list of event types expected; since
    // vectors are compared, the order counts too.
    const char* name;
    QVariantMap settings;
    std::vector<plat::EventType> types;
};

class AudioModuleEventTypes : public AudioModuleTest, public ::testing::WithParamInterface<TypesCase> {};

TEST_P(AudioModuleEventTypes, FollowTheSettings)
{
    // The module is not started, so the list has to come from the settings alone.
    for (auto it = GetParam().settings.cbegin(); it != GetParam().settings.cend(); ++it)
        Pref::set(it.key(), it.value());
    EXPECT_EQ(module->eventTypes(), GetParam().types);
}

using T = plat::EventType;
// The two music modes differ: "Media keys" has to see key events to know when one was pressed,
// while "All launches" needs none.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioModuleEventTypes,
    ::testing::Values(TypesCase{"defaults", {}, {}},
                      TypesCase{"sound_menu", {{AudioKeys::showInputs, true}}, {T::leftMouseDown, T::leftMouseUp}},
                      TypesCase{"typing", {{AudioKeys::typing, true}}, {T::keyDown}},
                      TypesCase{"player", {{AudioKeys::player, "Spotify"}}, {T::systemDefined}},
                      TypesCase{"music_media_keys", {{AudioKeys::music, "Media keys"}}, {T::systemDefined}},
                      TypesCase{"music_all_launches", {{AudioKeys::music, "All launches"}}, {}},
                      TypesCase{
                          "everything",
                          {{AudioKeys::showInputs, true}, {AudioKeys::typing, true}, {AudioKeys::player, "Music"}},
                          {T::leftMouseDown, T::leftMouseUp, T::keyDown, T::systemDefined}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioModuleTest, APressOnTheSoundItemReachesTheSoundMenuAndTravelsOn)
{
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    const auto extras = plat::scene::controlCenter();
    const auto sound = extras.item("com.apple.menuextra.sound");
    plat::Event press;
    press.type = plat::EventType::leftMouseDown;
    // A point 5 by 5 inside the corner of the sound item, so the press surely lands on it and not
    // on its edge.
    press.location = sim.ax().attribute(sound, plat::AX::Attribute::position).toPointF() + QPointF(5, 5);
    EXPECT_FALSE(module->handle(press.type, press));
    EXPECT_EQ(press.flags, 0u) << "off: left alone";
    Pref::set(AudioKeys::showInputs, true);
    EXPECT_FALSE(module->handle(press.type, press));
    // The event is changed in place and still passed on: the added flag is the one for a held
    // Option key, so the system receives an Option-click.
    EXPECT_EQ(press.flags, plat::EventFlag::alternate);
}

} // namespace
