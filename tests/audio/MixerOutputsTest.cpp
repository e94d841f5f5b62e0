/*
 * Checks how MixerKit lists outputs, applies volume rules, follows or switches the default output,
 * shows the microphone notice and decides when to poll, all on simulated devices. Tests usually
 * store rules or a preferred output first, so that the kit begins with them, then create it,
 * change a device and call deliver() to pass the change on. Results are read both from the device
 * and from the kit's published state, since the two can differ until a delivery or a refresh.
 * Parameterised suites describe each variation as a table row, often with a function that arranges
 * a fault.
 */
#include "MixerFixture.h"

#include "app/Center.h"
#include "audio/AudioKeys.h"

#include <functional>

using namespace plat::AudioSystem;
using Origin = MixerKit::Origin;
using Fault = plat::SimAudio::PropertyFault;

namespace {

// ---- The output list ----

struct ListCase {
    const char* name;
    // Runs just before the outputs are listed, with the object id of the headphones, so a case can
    // alter or break that device.
    std::function<void(plat::SimAudio&, ObjectID headphones)> arrange;
    // UID and name of each listed output; "%1" in a name stands for the headphones' object id.
    std::vector<std::pair<QString, QString>> listed;
};

class MixerOutputList : public MixerFixture, public ::testing::WithParamInterface<ListCase> {};

TEST_P(MixerOutputList, ListsEachLiveOutputOnce)
{
    GetParam().arrange(audio, headphones);
    std::vector<std::pair<QString, QString>> listed;
    for (const MixerOutput& output : MixerKit::outputs())
        listed.emplace_back(output.id, output.name);
    std::vector<std::pair<QString, QString>> expected;
    // Object ids are known only at run time, so the table cannot contain them; the placeholder is
    // filled in here.
    for (const auto& [uid, name] : GetParam().listed)
        expected.emplace_back(uid, QString(name).replace("%1", QString::number(headphones)));
    EXPECT_EQ(listed, expected);
}

const std::pair<QString, QString> speakerRow{"BuiltInSpeakerDevice", "MacBook Pro Speakers"};
const std::pair<QString, QString> headphoneRow{"Headphones", "External Headphones"};

// What cannot be read is treated by how much it matters. Unknown liveness still counts as alive,
// and a missing name is replaced by "Output" and the object id, but without a UID there is nothing
// to identify the row by, so the device is left out. Of two devices with one UID, the first keeps
// its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerOutputList,
    ::testing::Values(
        ListCase{"plain", [](auto&, auto) {}, {speakerRow, headphoneRow}},
        ListCase{"a_second_device_with_the_same_uid_is_left_out",
                 [](plat::SimAudio& a, auto) {
                     a.add({0, "Headphones", "Other Headphones", true});
                 },
                 {speakerRow, headphoneRow}},
        ListCase{"a_device_going_away_is_left_out",
                 [](plat::SimAudio& a, ObjectID h) { a.setAlive(h, false); },
                 {speakerRow}},
        ListCase{"unreadable_liveness_is_listed",
                 [](plat::SimAudio& a, ObjectID h) { a.setFault(h, Selector::deviceIsAlive, Fault::refused); },
                 {speakerRow, headphoneRow}},
        ListCase{"an_unreadable_name_falls_back_to_the_id",
                 [](plat::SimAudio& a, ObjectID h) { a.setFault(h, Selector::name, Fault::absent); },
                 {speakerRow, {"Headphones", "Output %1"}}},
        ListCase{"an_unreadable_uid_is_left_out",
                 [](plat::SimAudio& a, ObjectID h) { a.setFault(h, Selector::deviceUID, Fault::nullValue); },
                 {speakerRow}},
        ListCase{"an_empty_uid_is_left_out",
                 [](plat::SimAudio& a, auto) {
                     a.add({0, "", "Nameless", true});
                 },
                 {speakerRow, headphoneRow}},
        ListCase{"the_programs_own_devices_are_hidden",
                 [](plat::SimAudio&, auto) {
                     ObjectID device = 0;
                     // The UID prefix marks the device as the program's own. It contains the
                     // built-in speakers, which must stay listed themselves.
                     createAggregateDevice({{"name", "Ours"},
                                            {"uid", AudioKeys::levelDevicePrefix + "X"},
                                            {"private", true},
                                            {"master", "BuiltInSpeakerDevice"},
                                            {"subdevices", QVariantList{QVariantMap{{"uid", "BuiltInSpeakerDevice"},
                                                                                    {"channels-in", 0},
                                                                                    {"channels-out", 2}}}}},
                                           device);
                     // A failed ASSERT returns from this lambda only; the test body goes on and
                     // compares the lists.
                     ASSERT_NE(device, 0u);
                 },
                 {speakerRow, headphoneRow}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Refresh ----

TEST_F(MixerFixture, ABackgroundRefreshWithNothingToEnforceReadsNothing)
{
    MixerKit& kit = make();
    // Cleared after construction, so the journal covers only the start and the refresh. With no
    // rule and no preferred output, an automatic refresh has nothing to do, and the device list
    // stays empty.
    audio.clearJournal();
    kit.start();
    kit.refresh(Origin::automatic);
    EXPECT_TRUE(audio.reads().empty());
    EXPECT_TRUE(kit.devices().empty());
    EXPECT_EQ(kit.listenerCount(), 3); // the device list, the default output, a server restart
}

TEST_F(MixerFixture, RefreshPublishesTheOutputSideOnlyWhenItChanges)
{
    MixerKit& kit = started();
    // The signals are connected after the start, so whatever the kit announced while starting is
    // not counted.
    int announced = 0;
    for (auto signal : {&MixerKit::devicesChanged, &MixerKit::currentChanged, &MixerKit::volumeChanged,
                        &MixerKit::microphoneChanged, &MixerKit::micMutedChanged})
        QObject::connect(&kit, signal, [&] { ++announced; });
    EXPECT_EQ(kit.current(), "BuiltInSpeakerDevice") << "known from the start";
    kit.refresh(Origin::manual);
    EXPECT_EQ(kit.devices().size(), 2u);
    EXPECT_EQ(kit.current(), "BuiltInSpeakerDevice");
    EXPECT_EQ(kit.output()->name, "MacBook Pro Speakers");
    EXPECT_EQ(kit.volume(), 0.5f);
    EXPECT_EQ(kit.microphone(), "MacBook Pro Microphone");
    EXPECT_EQ(kit.micMuted(), false);
    // Five signals are connected but four fire: the current output was already known, so the
    // refresh does not announce it. The second refresh finds the same values and stays silent.
    EXPECT_EQ(announced, 4);
    kit.refresh(Origin::manual);
    EXPECT_EQ(announced, 4);
}

TEST_F(MixerFixture, TheVolumeListenerFollowsTheDefaultOutput)
{
    MixerKit& kit = started();
    kit.setPreferred("Nothing"); // so that background refreshes look
    kit.refresh(Origin::automatic);
    // The three listeners from the start, plus one for the volume of the current output.
    EXPECT_EQ(kit.listenerCount(), 4);
    setFloat(speakers, {Selector::virtualMainVolume, Scope::output}, 0.25f);
    deliver();
    EXPECT_EQ(kit.volume(), 0.25f);

    audio.setDefaultOutput(headphones);
    deliver();
    EXPECT_EQ(kit.current(), "Headphones");
    EXPECT_EQ(kit.listenerCount(), 4); // one device listener, now on the headphones
    // The speakers are no longer the default, so their change must not be taken for the current
    // volume, which stays at the headphones' 0.8.
    setFloat(speakers, {Selector::virtualMainVolume, Scope::output}, 0.1f);
    deliver();
    EXPECT_EQ(kit.volume(), 0.8f);
}

// ---- Rules ----

TEST_F(MixerFixture, ARulesCeilingHoldsAtOnceAndALimitOfZeroKeepsTheRest)
{
    Pref::defaults().set(AudioKeys::outputRules,
                         OutputRule::encode({{"BuiltInSpeakerDevice", {"Old name", std::nullopt, 20}}}));
    MixerKit& kit = started();
    setFloat(speakers, {Selector::virtualMainVolume, Scope::output}, 0.8f);
    // The panel limit works on the device that the panel shows, so the panel has to be read first.
    kit.readPanelDevices();

    // The volume falls from 0.8 to 0.4 without waiting for a refresh. Only the ceiling of the
    // stored rule changes: the name saved earlier and the preset of 20 stay as they were.
    kit.panelLimit(40);
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0.4f);
    EXPECT_EQ(kit.rules().value("BuiltInSpeakerDevice"), (OutputRule{"Old name", 40, 20}));

    // Zero removes the ceiling; it does not mean a ceiling of silence. The rule itself survives
    // because it still holds a preset.
    kit.panelLimit(0);
    EXPECT_EQ(kit.rules().value("BuiltInSpeakerDevice"), (OutputRule{"Old name", std::nullopt, 20}));
    EXPECT_EQ(OutputRule::decode(Pref::defaults().data(AudioKeys::outputRules)), kit.rules());
}

TEST_F(MixerFixture, StoredRulesThatDoNotReadAreKeptAsideWhenARuleIsAdded)
{
    // A later version's rules: a field this one reads as a wrong type.
    const QByteArray later = R"({"BuiltInSpeakerDevice":{"name":"Speakers","ceiling":"loud"}})";
    Pref::defaults().set(AudioKeys::outputRules, later);
    MixerKit& kit = started();
    // One field of the wrong type makes the whole set unreadable, so the kit works without rules
    // but remembers that the stored bytes are not its own.
    EXPECT_TRUE(kit.rules().isEmpty());
    EXPECT_TRUE(kit.keepsUnreadableRules());
    EXPECT_EQ(Pref::defaults().data(AudioKeys::outputRules), later); // untouched until a change

    // The first change would overwrite those bytes, so they are copied aside before the new rules
    // are stored.
    kit.setRules({{"Headphones", {"Headphones", 70, std::nullopt}}});
    EXPECT_EQ(Pref::defaults().data(AudioKeys::outputRules + ".unreadable"), later);
    EXPECT_EQ(OutputRule::decode(Pref::defaults().data(AudioKeys::outputRules)), kit.rules());
    // By now the stored rules are readable, so a further change neither replaces the copy nor
    // creates a second one.
    kit.setRules({});
    EXPECT_EQ(Pref::defaults().data(AudioKeys::outputRules + ".unreadable"), later);
    EXPECT_FALSE(Pref::defaults().isStored(AudioKeys::outputRules + ".unreadable-2"));
    EXPECT_TRUE(kit.keepsUnreadableRules());
}

TEST_F(MixerFixture, APanelLimitNeedsAKnownVolumeOnTheShownDefaultOutput)
{
    MixerKit& kit = started();
    kit.readPanelDevices();
    audio.setDefaultOutput(headphones); // the panel still shows the speakers
    // The limit would be meant for the speakers shown but would hit the headphones, so it is
    // refused and no rule is stored.
    kit.panelLimit(40);
    EXPECT_TRUE(kit.rules().isEmpty());

    // The first read moves the panel to the headphones; the second one, after the fault, makes
    // their volume unknown. The device now matches, so only the missing volume stops the limit.
    kit.readPanelDevices();
    audio.setFault(headphones, Selector::virtualMainVolume, Fault::refused);
    kit.readPanelDevices();
    EXPECT_EQ(kit.volume(), std::nullopt);
    kit.panelLimit(40);
    EXPECT_TRUE(kit.rules().isEmpty());
}

TEST_F(MixerFixture, ADeviceThatRefusesItsLimitIsReported)
{
    MixerKit& kit = started();
    kit.readPanelDevices();
    // The speakers play at 0.5, so a limit of 30 needs a write, which the device now declines.
    audio.device(speakers)->volumeSettable = false;
    kit.panelLimit(30);
    EXPECT_EQ(kit.issue(), "The device declined its volume limit.");
}

struct SlackCase {
    const char* name;
    float volume;
    float after;
};

class MixerCeilingSlack : public MixerFixture, public ::testing::WithParamInterface<SlackCase> {};

// With a ceiling of 50, a volume of 0.502 is left alone and 0.504 is lowered to 0.5. The tolerance
// keeps small rounding differences in a device's volume from causing writes.
TEST_P(MixerCeilingSlack, ARefreshLowersOnlyWhatIsClearlyAbove)
{
    Pref::defaults().set(AudioKeys::outputRules,
                         OutputRule::encode({{"BuiltInSpeakerDevice", {"Speakers", 50, std::nullopt}}}));
    MixerKit& kit = started();
    // Set on the device directly, past the kit, so that the refresh is what finds and corrects it.
    audio.device(speakers)->volume = GetParam().volume;
    kit.refresh(Origin::manual);
    EXPECT_FLOAT_EQ(volumeOf(speakers), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerCeilingSlack,
                         ::testing::Values(SlackCase{"below", 0.3f, 0.3f}, SlackCase{"within_slack", 0.502f, 0.502f},
                                           SlackCase{"above_slack", 0.504f, 0.5f}, SlackCase{"far_above", 1.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerFixture, AHandChosenOutputGetsItsCeilingAndAnAutomaticOneItsPreset)
{
    Pref::defaults().set(AudioKeys::outputRules, OutputRule::encode({{"Headphones", {"Headphones", 70, 30}}}));
    MixerKit& kit = started();
    kit.readPanelDevices();
    // The speakers come first in the list, so index 1 is the headphones. A choice by hand takes
    // them from 0.8 to the ceiling of 0.7 and ignores the preset of 30.
    kit.panelSelect(kit.devices()[1]);
    deliver();
    EXPECT_EQ(audio.defaultOutput(), headphones);
    EXPECT_FLOAT_EQ(volumeOf(headphones), 0.7f);
    EXPECT_EQ(kit.issue(), "");

    // Back to the speakers by hand, then the system switches to the headphones by itself.
    kit.panelSelect(kit.devices()[0]);
    deliver();
    // Raised again, because the earlier choice left it at 0.7. From 0.8, the automatic switch must
    // go down to the preset of 0.3, not merely to the ceiling.
    audio.device(headphones)->volume = 0.8f;
    audio.setDefaultOutput(headphones);
    deliver();
    EXPECT_FLOAT_EQ(volumeOf(headphones), 0.3f);
}

// The output in use when the app starts is not a newly connected one: its preset stays unapplied
// and only its ceiling holds.
TEST_F(MixerFixture, TheOutputInUseAtStartGetsItsCeilingNotItsPreset)
{
    Pref::defaults().set(AudioKeys::outputRules, OutputRule::encode({{"BuiltInSpeakerDevice", {"Speakers", 70, 30}}}));
    // Lies between the preset of 0.3 and the ceiling of 0.7, so a preset applied by mistake would
    // show as a change.
    audio.device(speakers)->volume = 0.6f;
    MixerKit& kit = started();
    kit.refresh(Origin::automatic);
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0.6f);
    audio.device(speakers)->volume = 0.9f;
    kit.refresh(Origin::automatic);
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0.7f);
}

TEST_F(MixerFixture, ThePreferredOutputIsChosenOnlyWhenItComesBack)
{
    Pref::defaults().set(AudioKeys::outputRules,
                         OutputRule::encode({{"Headphones", {"Headphones", std::nullopt, 40}}}));
    Pref::defaults().set(AudioKeys::preferredOutput, QStringLiteral("Headphones"));
    MixerKit& kit = started();
    deliver();
    EXPECT_EQ(audio.defaultOutput(), speakers); // present at start: not switched to

    // The absence has to be delivered before the device returns. Only by seeing the list shrink to
    // one can the kit treat the next delivery as a return, switch over and apply the preset of 40.
    audio.setAlive(headphones, false);
    deliver();
    EXPECT_EQ(kit.devices().size(), 1u);
    audio.setAlive(headphones, true);
    deliver();
    EXPECT_EQ(audio.defaultOutput(), headphones);
    EXPECT_FLOAT_EQ(volumeOf(headphones), 0.4f);
    EXPECT_EQ(kit.current(), "Headphones");
}

TEST_F(MixerFixture, APreferredOutputThatCannotBeChosenIsReported)
{
    Pref::defaults().set(AudioKeys::preferredOutput, QStringLiteral("Headphones"));
    started();
    deliver();
    audio.setAlive(headphones, false);
    deliver();
    // Made unsettable while the headphones are away, so that their return triggers the switch and
    // the switch fails.
    audio.setFault(plat::AudioSystem::systemObject, Selector::defaultOutputDevice, Fault::unsettable);
    audio.setAlive(headphones, true);
    deliver();
    EXPECT_EQ(mixer->issue(), "Couldn’t switch to External Headphones.");
}

struct SelectCase {
    const char* name;
    std::function<void(plat::SimAudio&, ObjectID headphones)> arrange;
};

class MixerSelectFailure : public MixerFixture, public ::testing::WithParamInterface<SelectCase> {};

// Choosing an output takes several steps: confirming the UID, lowering the volume to the rule's
// ceiling and switching. A failure in one of them must return false and leave the speakers as the
// default.
TEST_P(MixerSelectFailure, LeavesTheDefaultOutput)
{
    // The ceiling of 50 lies below the headphones' 0.8, so choosing them requires a volume write,
    // which one of the cases refuses.
    Pref::defaults().set(AudioKeys::outputRules,
                         OutputRule::encode({{"Headphones", {"Headphones", 50, std::nullopt}}}));
    MixerKit& kit = make();
    // Built by hand because this kit was never started or refreshed and so has no device list to
    // take it from.
    const MixerOutput phones{"Headphones", "External Headphones", headphones};
    GetParam().arrange(audio, headphones);
    EXPECT_FALSE(kit.selectOutput(phones, Origin::manual));
    EXPECT_EQ(audio.defaultOutput(), speakers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerSelectFailure,
    ::testing::Values(
        SelectCase{"uid_no_longer_matches",
                   [](plat::SimAudio& a, ObjectID h) { a.setFault(h, Selector::deviceUID, Fault::absent); }},
        SelectCase{"volume_limit_refused", [](plat::SimAudio& a, ObjectID h) { a.device(h)->volumeSettable = false; }},
        SelectCase{"switch_refused",
                   [](plat::SimAudio& a, auto) {
                       a.setFault(plat::AudioSystem::systemObject, Selector::defaultOutputDevice, Fault::unsettable);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerFixture, SetLevelKeepsToTheCeilingAndSaysWhenTheOutputRefuses)
{
    Pref::defaults().set(AudioKeys::outputRules,
                         OutputRule::encode({{"BuiltInSpeakerDevice", {"Speakers", 60, std::nullopt}}}));
    MixerKit& kit = started();
    kit.refresh(Origin::manual);
    // The request of 0.9 is cut to the ceiling, and the kit publishes the 0.6 that was applied,
    // not the value asked for.
    kit.setLevel(0.9f);
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0.6f);
    EXPECT_EQ(kit.volume(), 0.6f);

    audio.device(speakers)->volumeSettable = false;
    kit.setLevel(0.2f);
    EXPECT_EQ(kit.issue(), "This output does not support volume changes.");
    audio.device(speakers)->volumeSettable = true;
    // A change that succeeds clears the earlier message.
    kit.setLevel(0.2f);
    EXPECT_EQ(kit.issue(), "");
}

// ---- Microphone notice ----

struct NoticeCase {
    const char* name;
    bool island;
    // Whether the device still reports the mute when the kit checks it after the toggle.
    bool confirmed;
    bool shown;
};

class MixerMicrophoneNotice : public MixerFixture, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(MixerMicrophoneNotice, ShownOnlyForAConfirmedStateWithTheHUDOn)
{
    Center center;
    MixerKit& kit = make();
    kit.center = &center;
    Pref::defaults().set(CenterKeys::sessionIsland, GetParam().island);
    // Taken before the toggle, so that the case below can change the same device behind the kit's
    // back.
    const ObjectID microphone = audio.defaultInput();
    kit.toggleMicrophone();
    if (!GetParam().confirmed)
        audio.device(microphone)->muted = false; // the device forgot the mute before it was checked
    // The check of the mute happens after a delay, so neither the notice nor the final state can
    // be judged before the clock has moved.
    plat::Clock::advance(1);
    // An ASSERT, because the lines below dereference the notice and must not run without one.
    ASSERT_EQ(kit.island().notice.has_value(), GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(kit.island().notice->symbol, "mic.slash.fill");
        EXPECT_EQ(kit.island().notice->title, "Microphone muted");
        EXPECT_EQ(kit.island().notice->detail, "MacBook Pro Microphone");
        ASSERT_NE(kit.island().panel(), nullptr);
    }
    // Independent of the HUD setting: with the HUD off the mute is still known, only not shown.
    EXPECT_EQ(kit.micMuted(), GetParam().confirmed);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerMicrophoneNotice,
                         ::testing::Values(NoticeCase{"confirmed", true, true, true},
                                           NoticeCase{"hud_off", false, true, false},
                                           NoticeCase{"not_confirmed", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Life cycle ----

struct PollCase {
    const char* name;
    bool running;
    bool watching;
    bool panel;
    bool polls;
};

class MixerSchedule : public MixerFixture, public ::testing::WithParamInterface<PollCase> {};

// The page or the panel alone is enough to poll, but neither counts unless the kit is started: the
// stopped case has both set and must stay idle.
TEST_P(MixerSchedule, PollsOnlyWhileSomethingNeedsIt)
{
    MixerKit& kit = make();
    if (GetParam().running)
        kit.start();
    kit.watching = GetParam().watching;
    kit.panelVisible = GetParam().panel;
    kit.schedule();
    EXPECT_EQ(kit.isPolling(), GetParam().polls);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerSchedule,
                         ::testing::Values(PollCase{"nothing_visible", true, false, false, false},
                                           PollCase{"page", true, true, false, true},
                                           PollCase{"panel", true, false, true, true},
                                           PollCase{"stopped", false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerFixture, ThePageRefreshesEveryTickAndTheTimerStopsWhenItLeaves)
{
    MixerKit& kit = started();
    kit.watching = true;
    kit.schedule();
    // The timer may fire late by its tolerance, so the clock moves by both amounts to be sure of
    // one tick.
    plat::Clock::advance(MixerKit::refreshInterval + MixerKit::refreshTolerance);
    EXPECT_EQ(kit.devices().size(), 2u);
    // schedule() is deliberately not called again: the next tick has to notice that nobody is
    // watching and stop the timer itself.
    kit.watching = false;
    plat::Clock::advance(MixerKit::refreshInterval + MixerKit::refreshTolerance);
    EXPECT_FALSE(kit.isPolling()); // the tick's client check let it go
}

} // namespace
