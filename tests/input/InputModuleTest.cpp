/*
 * Drives the keyboard module with simulated presses and checks what reached the system, what was
 * posted, which sounds played and what was stored. Settings go through set(), which stores the
 * value, rebuilds the router's tap and tells the module, while inject() sends an event through
 * that tap and returns whether it got past. The module defers part of its work, so a test calls
 * advance(0) between a press and the check of its effect. Posted events, the sound journal and the
 * shown dialogs all live in the one simulated Mac that sim() returns.
 */
#include "KeyboardRig.h"

#include "app/QV.h"
#include "input/Chord.h"
#include "platform/AudioSystem.h"
#include "platform/Events.h"
#include "platform/sim/SimMediaKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace keyboardtest;
using plat::EventType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Media = plat::Events::MediaKey;

namespace {

constexpr plat::EventFlags command = plat::EventFlag::command;
constexpr plat::EventFlags shift = plat::EventFlag::shift;
constexpr plat::EventFlags option = plat::EventFlag::alternate;
constexpr std::uint16_t tab = 48;
constexpr std::uint16_t letterK = 40;

// Builds a media key event as the system would send it. The state is stored twice, packed into
// data1 with the key code and again in bits 8 to 15 of the flags, so a state of 0x0A adds 0x0A00
// to the modifiers held.
plat::Event media(int keyCode, int state, plat::EventFlags flags = 0)
{
    plat::Event event;
    event.type = EventType::systemDefined;
    event.subtype = Media::subtype;
    event.data1 = Media::data1(keyCode, state);
    event.data2 = -1;
    event.flags = flags | plat::EventFlags(state) << 8;
    return event;
}

// What the program posted, as (key code, state, flags) of its media keys.
struct Press {
    int key;
    int state;
    plat::EventFlags flags;
    bool operator==(const Press&) const = default;
};

void PrintTo(const Press& p, std::ostream* os)
{
    *os << "{key " << p.key << ", state " << p.state << ", flags 0x" << std::hex << p.flags << std::dec << "}";
}

// Reduces the posted events to comparable triples, passing over other event types. The checks
// inside do not stop the test, so a wrong field is reported and the list is still built.
std::vector<Press> postedMediaKeys()
{
    std::vector<Press> result;
    for (const auto& posted : sim().events().posted()) {
        const plat::Event& e = posted.event;
        if (e.type != EventType::systemDefined)
            continue;
        // The router keeps events with this tag away from the modules. Without it, a posted volume
        // key would come back through the tap and be converted again.
        EXPECT_EQ(e.userData, QV::eventTag);
        EXPECT_EQ(e.subtype, Media::subtype);
        EXPECT_EQ(e.data2, -1);
        EXPECT_EQ(posted.location, plat::Events::TapLocation::hid);
        // The state sits in bits 8 to 15 of data1. The mask drops the key code above it, and the
        // shift drops the low byte that carries the repeat.
        result.push_back({Media::key(e.data1), int((e.data1 >> 8) & 0xFF), e.flags});
    }
    return result;
}

// Reads the level from the simulated output device, so a test sees the effect of the posted keys
// and not just the fact that they were posted.
float volume()
{
    float value = 0;
    plat::AudioSystem::getFloat(sim().audio().defaultOutput(),
                                {plat::AudioSystem::Selector::virtualMainVolume, plat::AudioSystem::Scope::output},
                                value);
    return value;
}

// Starts the module before each test. With no setting in use it asks for no event types, so the
// tap appears only once a test switches something on through set().
class Keyboard : public KeyboardRig {
protected:
    void SetUp() override
    {
        KeyboardRig::SetUp();
        start();
    }

    // Adds one sound through a read, change and write of the whole map, which keeps the other
    // shortcuts. An existing entry for the same shortcut is replaced.
    void assignSound(const QString& shortcut, const QString& name)
    {
        QVariantMap sounds = InputModule::sounds();
        sounds.insert(shortcut, name);
        set(InputModule::soundsKey, sounds);
    }
};

// Which event types the module asks for.

struct TypesCase {
    const char* name;
    QVariantMap settings;
    std::vector<EventType> types;
};

void PrintTo(const TypesCase& c, std::ostream* os)
{
    *os << c.name;
}

// Keyboard already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class KeyboardTypes : public Keyboard, public ::testing::WithParamInterface<TypesCase> {};

TEST_P(KeyboardTypes, FollowTheSettings)
{
    // Written straight to the defaults, with no router update and no changed() call. The module
    // therefore has to work out its types from the stored settings when it is asked.
    for (auto it = GetParam().settings.begin(); it != GetParam().settings.end(); ++it)
        Pref::defaults().set(it.key(), it.value());
    EXPECT_EQ(module->eventTypes(), GetParam().types);
}

const QVariantMap oneSound{{"⌘K", "Pop"}};

// The comparison is by order, and repeats count. In the last row the hyper key contributes
// flagsChanged, keyDown and keyUp, the tab block a second keyDown, and the fine steps
// systemDefined. A sound whose value is a number and not a name asks for nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyboardTypes,
    ::testing::Values(
        TypesCase{"nothing_in_use", {}, {}},
        TypesCase{"hyper", {{"key.hyper", true}}, {EventType::flagsChanged, EventType::keyDown, EventType::keyUp}},
        TypesCase{"tab_block", {{"key.tab", true}}, {EventType::keyDown}},
        TypesCase{"a_sound", {{"sounds", oneSound}}, {EventType::keyDown}},
        TypesCase{"sounds_of_another_shape", {{"sounds", QVariantMap{{"⌘K", 3}}}}, {}},
        TypesCase{"fine_steps", {{"key.fine", "Half steps"}}, {EventType::systemDefined}},
        TypesCase{"fine_default", {{"key.fine", "Default"}}, {}},
        TypesCase{"everything",
                  {{"key.hyper", true}, {"key.tab", true}, {"key.fine", "Quarter steps"}},
                  {EventType::flagsChanged, EventType::keyDown, EventType::keyUp, EventType::keyDown,
                   EventType::systemDefined}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, AnAbsentFineSettingIsNotDefault)
{
    // Replaces the "Default" that the rig registered with a null value. Fine steps are off only
    // for the exact text "Default", so a missing value counts as switched on, and the registered
    // default is what keeps the feature off for a new user.
    Pref::defaults().registerDefaults({{"key.fine", QVariant()}});
    EXPECT_THAT(module->eventTypes(), ElementsAre(EventType::systemDefined));
}

// The ⌘Tab block.

struct TabCase {
    const char* name;
    bool blocking;
    plat::Event event;
    // The expected result of inject(): false when the press is swallowed.
    bool reaches;
};

void PrintTo(const TabCase& c, std::ostream* os)
{
    *os << c.name;
}

class TabBlock : public Keyboard, public ::testing::WithParamInterface<TabCase> {};

// Extra modifiers and repeats do not get past the block as long as Command is held with Tab. The
// key up passes even while blocking, since the block asks for keyDown alone.
TEST_P(TabBlock, SwallowsOnlyCommandTab)
{
    set("key.tab", GetParam().blocking);
    EXPECT_EQ(inject(GetParam().event), GetParam().reaches);
}

INSTANTIATE_TEST_SUITE_P(Table, TabBlock,
                         ::testing::Values(TabCase{"command_tab", true, keyDown(tab, command), false},
                                           TabCase{"command_shift_tab", true, keyDown(tab, command | shift), false},
                                           TabCase{"command_tab_repeat", true, keyDown(tab, command, true), false},
                                           TabCase{"plain_tab", true, keyDown(tab), true},
                                           TabCase{"command_other_key", true, keyDown(letterK, command), true},
                                           TabCase{"command_tab_key_up", true, keyUp(tab, command), true},
                                           TabCase{"switched_off", false, keyDown(tab, command), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fine volume and brightness steps.

struct FineCase {
    const char* name;
    QString setting;
    plat::EventFlags held;
    int key;
    bool converted;
    // Down and up pairs posted for one original press: 2 for half steps, 1 for quarter steps and 0
    // when the key passes through.
    int presses;
};

void PrintTo(const FineCase& c, std::ostream* os)
{
    *os << c.name;
}

class FineSteps : public Keyboard, public ::testing::WithParamInterface<FineCase> {};

TEST_P(FineSteps, ReplaceAPressWithShiftOptionPresses)
{
    const FineCase& c = GetParam();
    set("key.fine", c.setting);
    // Both halves of a converted press must be swallowed, or the system would see a key up without
    // its key down. The up adds no presses of its own.
    const bool downReached = inject(media(c.key, Media::keyDownState, c.held));
    const bool upReached = inject(media(c.key, Media::keyUpState, c.held));
    EXPECT_EQ(downReached, !c.converted);
    EXPECT_EQ(upReached, !c.converted);
    EXPECT_THAT(postedMediaKeys(), IsEmpty()); // posted on the next turn, not inside the tap
    plat::Clock::advance(0);

    std::vector<Press> expected;
    for (int i = 0; i < c.presses; ++i) {
        // The posted flags are the same whatever was held, so a press with Shift alone still goes
        // out with Shift and Option. Half steps give down, up, down, up, which makes four entries
        // in this order.
        expected.push_back({c.key, Media::keyDownState, shift | option | 0x0A00});
        expected.push_back({c.key, Media::keyUpState, shift | option | 0x0B00});
    }
    EXPECT_EQ(postedMediaKeys(), expected);
}

// A choice that is neither "Default" nor "Half steps", such as "Tiny", behaves like quarter steps.
// Keys other than volume up and down and brightness up and down pass untouched, as does a press
// with both Shift and Option held.
INSTANTIATE_TEST_SUITE_P(
    Table, FineSteps,
    ::testing::Values(FineCase{"half_steps_volume_up", "Half steps", 0, Media::soundUp, true, 2},
                      FineCase{"quarter_steps_volume_down", "Quarter steps", 0, Media::soundDown, true, 1},
                      FineCase{"half_steps_brightness_up", "Half steps", 0, Media::brightnessUp, true, 2},
                      FineCase{"half_steps_brightness_down", "Half steps", 0, Media::brightnessDown, true, 2},
                      FineCase{"unknown_choice_quarter", "Tiny", 0, Media::soundUp, true, 1},
                      FineCase{"only_shift_still_converted", "Half steps", shift, Media::soundUp, true, 2},
                      FineCase{"only_option_still_converted", "Half steps", option, Media::soundUp, true, 2},
                      FineCase{"shift_option_bypass", "Half steps", shift | option, Media::soundUp, false, 0},
                      FineCase{"default_passes", "Default", 0, Media::soundUp, false, 0},
                      FineCase{"mute_passes", "Half steps", 0, 7, false, 0},
                      FineCase{"illumination_passes", "Half steps", 0, Media::illuminationUp, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, HalfStepsMoveTheVolumeByHalfANormalStep)
{
    set("key.fine", "Half steps");
    const float before = volume();
    inject(media(Media::soundUp, Media::keyDownState));
    inject(media(Media::soundUp, Media::keyUpState));
    plat::Clock::advance(0);
    // Each posted press moves the volume by a quarter of a step, so the two of them add up to
    // half: 2 × step / 4 = step / 2.
    EXPECT_FLOAT_EQ(volume() - before, float(plat::SimMediaKeys::step / 2));
}

TEST_F(Keyboard, QuarterStepsDimTheMainDisplayByAQuarterStep)
{
    set("key.fine", "Quarter steps");
    const float before = sim().displays().brightness(1);
    // The key down alone is enough, because the module posts a complete down and up pair for it.
    inject(media(Media::brightnessDown, Media::keyDownState));
    plat::Clock::advance(0);
    EXPECT_FLOAT_EQ(before - sim().displays().brightness(1), float(plat::SimMediaKeys::step / 4));
}

// Holding a media key keeps changing the level. Each of the two downs queues one pair at quarter
// steps, and a single turn of the clock posts both, giving 2 × 2 = 4 events.
TEST_F(Keyboard, ARepeatedMediaKeyDownPostsTheStepsAgain)
{
    set("key.fine", "Quarter steps");
    plat::Event repeat = media(Media::soundUp, Media::keyDownState);
    repeat.data1 |= 0x01; // the low byte carries the repeat
    inject(media(Media::soundUp, Media::keyDownState));
    inject(repeat);
    plat::Clock::advance(0);
    EXPECT_EQ(postedMediaKeys().size(), 4u);
}

TEST_F(Keyboard, AMediaKeyThatCannotBeMadeIsSkipped)
{
    set("key.fine", "Half steps");
    inject(media(Media::soundUp, Media::keyDownState));
    // Set after the press and before the turn, because the replacement events are created in the
    // deferred step. Failing earlier would not single out that step.
    sim().events().setCreationFails(true);
    plat::Clock::advance(0);
    EXPECT_THAT(postedMediaKeys(), IsEmpty());
}

// Keyboard backlight and Spotlight.

TEST_F(Keyboard, BacklightActionsPressTheIlluminationKeys)
{
    const double before = sim().hid().backlight();
    // Posted at once, with no turn of the clock, since this does not run inside the tap. The flags
    // hold just the state, without the Shift and Option of the fine steps.
    module->run("key.up");
    EXPECT_EQ(postedMediaKeys(), (std::vector<Press>{{Media::illuminationUp, Media::keyDownState, 0x0A00},
                                                     {Media::illuminationUp, Media::keyUpState, 0x0B00}}));
    EXPECT_DOUBLE_EQ(sim().hid().backlight(), before + plat::SimHID::backlightStep);

    // Empties the list so that front() below is the first press of key.down and not the earlier
    // key.up.
    sim().events().clearPosted();
    module->run("key.down");
    module->run("key.down");
    EXPECT_EQ(postedMediaKeys().front().key, Media::illuminationDown);
    // One press up and two down leave the light one step below where it began.
    EXPECT_DOUBLE_EQ(sim().hid().backlight(), before - plat::SimHID::backlightStep);
}

struct SpotlightCase {
    const char* id;
    std::uint16_t digit;
};

void PrintTo(const SpotlightCase& c, std::ostream* os)
{
    *os << c.id;
}

class Spotlight : public Keyboard, public ::testing::WithParamInterface<SpotlightCase> {};

// Two stages are checked: Command with key 49, the space bar, goes out at once, and Command with
// the digit follows after a delay that gives Spotlight time to open.
TEST_P(Spotlight, OpensSpotlightThenJumpsToItsTab)
{
    module->run(GetParam().id);
    // Reads the whole list again at each call, so the flags and the tag of the later presses are
    // checked as well.
    auto keys = [] {
        std::vector<std::pair<std::uint16_t, bool>> result;
        for (const auto& posted : sim().events().posted()) {
            EXPECT_EQ(posted.event.flags, command);
            EXPECT_EQ(posted.event.userData, QV::eventTag);
            result.emplace_back(posted.event.keyCode, posted.event.type == EventType::keyDown);
        }
        return result;
    };
    using K = std::vector<std::pair<std::uint16_t, bool>>;
    EXPECT_EQ(keys(), (K{{49, true}, {49, false}}));
    // Stops just short of the delay to show that nothing more has been posted. The remaining 0.01
    // then lands on it.
    plat::Clock::advance(InputModule::spotlightDelay - 0.01);
    EXPECT_EQ(keys().size(), 2u);
    plat::Clock::advance(0.01);
    EXPECT_EQ(keys(), (K{{49, true}, {49, false}, {GetParam().digit, true}, {GetParam().digit, false}}));
}

// Key codes 18 to 21 are the digits 1 to 4 on a Mac keyboard. The dots are replaced because test
// names allow just letters, digits and underscores, so key.spot.apps becomes key_spot_apps.
INSTANTIATE_TEST_SUITE_P(Table, Spotlight,
                         ::testing::Values(SpotlightCase{"key.spot.apps", 18}, SpotlightCase{"key.spot.files", 19},
                                           SpotlightCase{"key.spot.actions", 20}, SpotlightCase{"key.spot.clip", 21}),
                         [](const auto& info) { return QString(info.param.id).replace('.', '_').toStdString(); });

// Shortcut sounds.

TEST_F(Keyboard, ASoundPlaysOnlyOnItsExactModifiers)
{
    assignSound("⌘K", "Glass");
    // An extra Shift, or no Command at all, makes a different shortcut. The key reaches the system
    // either way, since a sound never takes it over.
    EXPECT_TRUE(inject(keyDown(letterK, command | shift)));
    EXPECT_TRUE(inject(keyDown(letterK)));
    plat::Clock::advance(0);
    EXPECT_THAT(sim().sounds().played(), IsEmpty());

    EXPECT_TRUE(inject(keyDown(letterK, command | plat::EventFlag::alphaShift))); // Caps Lock does not count
    plat::Clock::advance(0);
    EXPECT_THAT(sim().sounds().played(), ElementsAre("Glass"));
}

TEST_F(Keyboard, HoldingAKeyPlaysItsSoundOnce)
{
    assignSound("⌘K", "Glass");
    inject(keyDown(letterK, command));
    // Repeats are ignored here, unlike the repeats of a media key, which post their steps again.
    inject(keyDown(letterK, command, true));
    inject(keyDown(letterK, command, true));
    plat::Clock::advance(0);
    EXPECT_THAT(sim().sounds().played(), ElementsAre("Glass"));
}

TEST_F(Keyboard, ASoundStillPlaysForABlockedCommandTab)
{
    set("key.tab", true);
    // The text comes from the same event that is injected, so the stored shortcut is spelled the
    // way Chord writes it.
    assignSound(Chord::fromEvent(keyDown(tab, command)).pretty(), "Pop");
    // The press is swallowed and still heard, so the block must not return before the sound has
    // been looked up.
    EXPECT_FALSE(inject(keyDown(tab, command)));
    plat::Clock::advance(0);
    EXPECT_THAT(sim().sounds().played(), ElementsAre("Pop"));
}

TEST_F(Keyboard, TheNextSoundStopsThePreviousOne)
{
    assignSound("⌘K", "Glass");
    inject(keyDown(letterK, command));
    plat::Clock::advance(0);
    inject(keyDown(letterK, command));
    plat::Clock::advance(0);
    using E = plat::SimSounds::Entry;
    using A = plat::SimSounds::Action;
    // The order matters: the running sound is stopped before the new one starts, even when both
    // have the same name.
    EXPECT_THAT(sim().sounds().journal(),
                ElementsAre(E{"Glass", A::played}, E{"Glass", A::stopped}, E{"Glass", A::played}));
}

TEST_F(Keyboard, EachPressPlaysTheSoundAssignedAtThatMoment)
{
    assignSound("⌘K", "Glass");
    inject(keyDown(letterK, command));
    plat::Clock::advance(0);
    assignSound("⌘K", "Hero");
    inject(keyDown(letterK, command));
    plat::Clock::advance(0);
    set(InputModule::soundsKey, QVariantMap{{"⌘K", 3}}); // one value that is no name spoils them all
    // This press is silent, which is why four presses leave three names in the list below.
    inject(keyDown(letterK, command));
    plat::Clock::advance(0);
    set(InputModule::soundsKey, QVariantMap{{"⌘K", "Pop"}});
    inject(keyDown(letterK, command));
    plat::Clock::advance(0);
    EXPECT_THAT(sim().sounds().played(), ElementsAre("Glass", "Hero", "Pop"));
}

// Sounds are matched by the label of the key and not by its code. Codes 24 and 81 are the equals
// signs of the main block and the keypad, so both find the one entry.
TEST_F(Keyboard, ASoundOfALabelOnTwoKeysPlaysForBoth)
{
    assignSound("⌘=", "Glass");
    assignSound("Key 10", "Hero"); // a key without a label
    inject(keyDown(24, command));
    plat::Clock::advance(0);
    inject(keyDown(81, command));
    plat::Clock::advance(0);
    inject(keyDown(10));
    plat::Clock::advance(0);
    EXPECT_THAT(sim().sounds().played(), ElementsAre("Glass", "Glass", "Hero"));
}

TEST_F(Keyboard, AnUnknownSoundPlaysNothing)
{
    assignSound("⌘K", "Nope");
    inject(keyDown(letterK, command));
    plat::Clock::advance(0);
    // The journal also records stops, so an empty one shows that the unknown name had no effect at
    // all.
    EXPECT_THAT(sim().sounds().journal(), IsEmpty());
}

class Sounds : public Keyboard {
protected:
    const Chord commandK{letterK, Chord::command};
};

TEST_F(Sounds, SavingStoresTheChosenSoundAndReplacesAnEarlierOne)
{
    assignSound("⌘K", "Pop");
    assignSound("⌘J", "Hero");
    // Answers are queued before the call, because setSound() shows its dialog and reads the reply
    // before it returns.
    sim().dialogs().answerNext("Save", "Funk");
    module->setSound(commandK);

    const auto& shown = sim().dialogs().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alert.messageText, "Sound for ⌘K");
    ASSERT_TRUE(shown[0].alert.popUp.has_value());
    EXPECT_EQ(shown[0].alert.popUp->items, InputModule::soundChoices);
    // The chooser opens on its first item even though Pop is already assigned to this shortcut.
    EXPECT_EQ(shown[0].alert.popUp->selected, 0);
    // Pop gives way to Funk under the same key, and the entry for the other shortcut survives.
    EXPECT_EQ(InputModule::sounds(), (QVariantMap{{"⌘K", "Funk"}, {"⌘J", "Hero"}}));
}

TEST_F(Sounds, PreviewPlaysAndAsksAgainWithTheSameChoice)
{
    sim().dialogs().answerNext("Preview", "Hero");
    sim().dialogs().answerNext("Cancel");
    module->setSound(commandK);

    EXPECT_THAT(sim().sounds().played(), ElementsAre("Hero"));
    const auto& shown = sim().dialogs().shown();
    ASSERT_EQ(shown.size(), 2u);
    // The second dialog opens on the previewed sound, so a user can listen and then save without
    // choosing again.
    EXPECT_EQ(shown[1].alert.popUp->selected, InputModule::soundChoices.indexOf("Hero"));
    EXPECT_FALSE(Pref::defaults().contains(InputModule::soundsKey)); // cancelled: nothing stored
}

TEST_F(Sounds, ClosingTheChooserStoresNothing)
{
    module->setSound(commandK);
    EXPECT_FALSE(Pref::defaults().contains(InputModule::soundsKey));
}

TEST_F(Sounds, WithNoneAssignedTheListSaysSo)
{
    module->run("key.sounds");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "No sounds assigned");
    // Quotes the title of the key.sound entry in the catalogue, so a new title there needs the
    // same change here.
    EXPECT_EQ(alerts()[0].informativeText, "Choose Add a shortcut sound first.");
    EXPECT_TRUE(alerts()[0].bringAppForward);
}

TEST_F(Sounds, RemoveDeletesOnlyTheSelectedEntry)
{
    assignSound("⌘K", "Pop");
    assignSound("⌘J", "Hero");
    // The item's text doubles as the answer that selects it, so the spaces around the bullet have
    // to match exactly.
    const QString second = "⌘K   •   Pop";
    sim().dialogs().answerNext("Remove", second);
    module->run("key.sounds");

    const auto& shown = sim().dialogs().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alert.messageText, "Shortcut sounds");
    // The map is sorted by key, so ⌘J comes first although ⌘K was assigned before it.
    EXPECT_EQ(shown[0].alert.popUp->items, (QStringList{"⌘J   •   Hero", second}));
    EXPECT_EQ(InputModule::sounds(), (QVariantMap{{"⌘J", "Hero"}}));
}

TEST_F(Sounds, PreviewInTheListPlaysAndShowsItAgain)
{
    assignSound("⌘K", "Pop");
    // No item is named, so the preview uses the entry the list starts on, here the only one. The
    // first dialog answers Preview and the second Done, which makes two.
    sim().dialogs().answerNext("Preview");
    sim().dialogs().answerNext("Done");
    module->run("key.sounds");
    EXPECT_THAT(sim().sounds().played(), ElementsAre("Pop"));
    EXPECT_EQ(sim().dialogs().shown().size(), 2u);
    EXPECT_EQ(InputModule::sounds().size(), 1);
}

TEST_F(Sounds, QuittingStopsAPlayingSound)
{
    assignSound("⌘K", "Pop");
    inject(keyDown(letterK, command));
    plat::Clock::advance(0);
    // Stopped explicitly, because TearDown() destroys the module without calling stop().
    module->stop();
    EXPECT_EQ(sim().sounds().journal().back(), (plat::SimSounds::Entry{"Pop", plat::SimSounds::Action::stopped}));
}

} // namespace
