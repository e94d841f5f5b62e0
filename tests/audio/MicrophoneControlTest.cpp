/*
 * Exercises a microphone mute control through fakes: the fixture fills its three hooks, current,
 * read and write, with lambdas over a default input, a map of mutes and a write counter. A test
 * mutes through beginTyping or toggle, changes the fake state as a user or a device would, then
 * checks what restore, inputChanged or confirmed make of it. The generation ties these together: a
 * restore or a confirmation holding an older one has no effect. Time is the simulated Clock and
 * moves only when a test advances it. The last test leaves the hooks as they come and runs on the
 * simulated audio system.
 */
#include "audio/MicrophoneControl.h"
#include "platform/Clock.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

using Input = MicrophoneControl::Input;
using plat::Clock;

// Inputs whose mute the test holds: which is the default, which are muted, which have no mute,
// and every write the control made.
struct Inputs {
    std::optional<Input> current = Input{40, "BuiltInMic"};
    // Keyed by UID rather than id, so two inputs that share id 40 still have separate mutes. A UID
    // not yet in the map reads as false, because operator[] inserts it.
    std::map<QString, bool> muted;
    std::map<QString, bool> unreadable;
    bool writesFail = false;
    // Counts attempts: a write refused through writesFail is counted as well.
    int writes = 0;

    // The hooks capture this, so the object must stay where it is for as long as the control may
    // call them.
    void install(MicrophoneControl& control)
    {
        control.current = [this] { return current; };
        control.read = [this](const Input& input) -> std::optional<bool> {
            if (unreadable[input.uid])
                return std::nullopt;
            return muted[input.uid];
        };
        control.write = [this](const Input& input, bool mute) {
            ++writes;
            if (writesFail)
                return false;
            muted[input.uid] = mute;
            return true;
        };
    }
    bool isMuted(const QString& uid) { return muted[uid]; }
};

class MicrophoneControlTest : public ::testing::Test {
protected:
    MicrophoneControlTest() { inputs.install(control); }

    // Empty when typing muted nothing; otherwise the generation to hand to restore later. The
    // probe answers with live for whatever input it is asked about.
    std::optional<std::uint64_t> type()
    {
        return control.beginTyping([this](const Input&) { return live; });
    }

    // Declared before control, hence destroyed after it, since the control's hooks point here.
    Inputs inputs;
    MicrophoneControl control;
    bool live = true;
};

TEST_F(MicrophoneControlTest, TypingMutesALiveMicrophoneUntilTheRestoreOfTheLastKey)
{
    const auto first = type();
    ASSERT_TRUE(first);
    EXPECT_TRUE(inputs.isMuted("BuiltInMic"));
    EXPECT_EQ(control.typing(), inputs.current);
    const auto second = type();
    ASSERT_TRUE(second);
    EXPECT_GT(*second, *first);
    // The second key press has made this generation an old one, so the restore is dropped and the
    // mute stays for the later key.
    control.restore(first);
    EXPECT_TRUE(inputs.isMuted("BuiltInMic")) << "a newer key press rescheduled the restore";
    control.restore(second);
    EXPECT_FALSE(inputs.isMuted("BuiltInMic"));
    EXPECT_FALSE(control.typing());
}

TEST_F(MicrophoneControlTest, AMicrophoneTheUserMutedIsNeverTakenOverNorUnmuted)
{
    inputs.muted["BuiltInMic"] = true;
    EXPECT_FALSE(type());
    EXPECT_FALSE(control.typing());
    // Passing nullopt names no generation, so this restore cannot be dropped as late. The mute
    // survives because typing never claimed it.
    control.restore(std::nullopt);
    EXPECT_TRUE(inputs.isMuted("BuiltInMic"));
    EXPECT_EQ(inputs.writes, 0);
}

TEST_F(MicrophoneControlTest, NothingIsMutedForAnIdleInputOrOneWithoutAMute)
{
    live = false;
    EXPECT_FALSE(type());
    live = true;
    inputs.unreadable["BuiltInMic"] = true;
    EXPECT_FALSE(type());
    // Each obstacle is lifted before the next is set up, so every refusal has a single cause.
    inputs.unreadable["BuiltInMic"] = false;
    inputs.writesFail = true;
    EXPECT_FALSE(type());
    // A refused write must leave no claim behind, or a later restore would act on a mute that
    // typing never made.
    EXPECT_FALSE(control.typing());
    inputs.current.reset();
    inputs.writesFail = false;
    EXPECT_FALSE(type());
}

// What a restore finds when it comes: it unmutes only the input it muted, still the default and
// still muted.
struct RestoreCase {
    const char* name;
    // Runs between the typing mute and its restore.
    std::function<void(Inputs&)> meanwhile;
    bool builtInMutedAfter;
    int writes; // the typing mute's, and the restore's if it unmuted
};

class MicrophoneRestore : public MicrophoneControlTest, public ::testing::WithParamInterface<RestoreCase> {};

// With still_the_default the mute is write 1 and the unmute write 2. In the other cases the
// restore finds nothing of its own to undo, so the count stays at 1, yet the claim is dropped each
// time.
TEST_P(MicrophoneRestore, UnmutesOnlyWhatItMuted)
{
    ASSERT_TRUE(type());
    GetParam().meanwhile(inputs);
    control.restore(std::nullopt);
    EXPECT_EQ(inputs.isMuted("BuiltInMic"), GetParam().builtInMutedAfter);
    EXPECT_EQ(inputs.writes, GetParam().writes);
    EXPECT_FALSE(control.typing());
}

INSTANTIATE_TEST_SUITE_P(Table, MicrophoneRestore,
                         ::testing::Values(RestoreCase{"still_the_default", [](Inputs&) {}, false, 2},
                                           RestoreCase{"user_unmuted_it_meanwhile",
                                                       [](Inputs& i) { i.muted["BuiltInMic"] = false; }, false, 1},
                                           RestoreCase{"replaced_by_another_input",
                                                       [](Inputs& i) {
                                                           i.current = Input{41, "USBMic"};
                                                       },
                                                       true, 1},
                                           RestoreCase{"its_id_recycled_for_another_device",
                                                       [](Inputs& i) {
                                                           // Same id 40, other UID: a restore comparing ids
                                                           // alone would write to USBMic and bring the count to
                                                           // 2.
                                                           i.current = Input{40, "USBMic"};
                                                       },
                                                       true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MicrophoneControlTest, AReplacedInputIsLeftAsItWasAndForgotten)
{
    ASSERT_TRUE(type());
    const auto before = control.generation();
    inputs.current = Input{41, "USBMic"};
    control.inputChanged();
    EXPECT_FALSE(control.typing());
    // The generation moves on although nothing was written, which makes any restore scheduled
    // before the change a late one.
    EXPECT_GT(control.generation(), before);
    EXPECT_TRUE(inputs.isMuted("BuiltInMic"));
    control.restore(std::nullopt);
    EXPECT_TRUE(inputs.isMuted("BuiltInMic"));
    EXPECT_FALSE(inputs.isMuted("USBMic"));
    // Typing on mutes the new input.
    ASSERT_TRUE(type());
    EXPECT_TRUE(inputs.isMuted("USBMic"));
}

TEST_F(MicrophoneControlTest, AToggleFlipsTheMuteAndKeepsTypingAwayForAMoment)
{
    const auto muted = control.toggle();
    ASSERT_TRUE(muted);
    EXPECT_TRUE(muted->muted);
    EXPECT_EQ(muted->input, *inputs.current);
    EXPECT_EQ(muted->generation, control.generation());
    EXPECT_TRUE(inputs.isMuted("BuiltInMic"));

    const auto unmuted = control.toggle();
    ASSERT_TRUE(unmuted);
    EXPECT_FALSE(unmuted->muted);
    EXPECT_FALSE(inputs.isMuted("BuiltInMic"));
    EXPECT_FALSE(type()) << "right after a toggle typing leaves the microphone alone";
    // The two advances add up to the whole guard: typing is still refused 0.01 before its end and
    // accepted when it is reached. The refused attempts in between do not prolong it.
    Clock::advance(MicrophoneControl::explicitGuard - 0.01);
    EXPECT_FALSE(type());
    Clock::advance(0.01);
    EXPECT_TRUE(type());
}

TEST_F(MicrophoneControlTest, AToggleDuringATypingMuteMakesItExplicitAndStalesTheRestore)
{
    const auto typed = type();
    ASSERT_TRUE(typed);
    const auto request = control.toggle();
    ASSERT_TRUE(request);
    // The toggle does not flip the typing mute to unmuted. It takes the mute over as the user's
    // own, which is why no second write is needed.
    EXPECT_TRUE(request->muted);
    EXPECT_TRUE(inputs.isMuted("BuiltInMic"));
    EXPECT_EQ(inputs.writes, 1) << "already muted: nothing to write";
    EXPECT_FALSE(control.typing());
    control.restore(typed);
    EXPECT_TRUE(inputs.isMuted("BuiltInMic")) << "the late restore does nothing";
}

TEST_F(MicrophoneControlTest, AToggleFailsWithoutAReadableAndWritableMute)
{
    inputs.unreadable["BuiltInMic"] = true;
    EXPECT_FALSE(control.toggle());
    inputs.unreadable["BuiltInMic"] = false;
    inputs.writesFail = true;
    EXPECT_FALSE(control.toggle());
    inputs.current.reset();
    EXPECT_FALSE(control.toggle());
}

TEST_F(MicrophoneControlTest, AConfirmationHoldsOnlyUntilTheNextChange)
{
    auto request = control.toggle();
    ASSERT_TRUE(request);
    EXPECT_TRUE(control.confirmed(*request));
    inputs.muted["BuiltInMic"] = false; // the device did not keep it
    EXPECT_FALSE(control.confirmed(*request));
    inputs.muted["BuiltInMic"] = true;
    inputs.current = Input{41, "USBMic"};
    EXPECT_FALSE(control.confirmed(*request));
    inputs.current = Input{40, "BuiltInMic"};
    // The answer is worked out afresh from the present input and mute. With both back as requested
    // and no newer generation, the same request holds again.
    EXPECT_TRUE(control.confirmed(*request));

    control.toggle();
    EXPECT_FALSE(control.confirmed(*request)) << "overtaken by another toggle";
}

TEST_F(MicrophoneControlTest, AConfirmationIsOvertakenByATypingMute)
{
    inputs.muted["BuiltInMic"] = true;
    const auto request = control.toggle(); // unmuted
    ASSERT_TRUE(request);
    // Waits out the guard the toggle started; otherwise type would be refused and nothing would
    // overtake the request.
    Clock::advance(MicrophoneControl::explicitGuard);
    ASSERT_TRUE(type());
    // Input and mute now match the request again, so only the newer generation can turn the
    // confirmation down.
    inputs.muted["BuiltInMic"] = false; // even with the state it set
    EXPECT_FALSE(control.confirmed(*request));
}

TEST(MicrophoneControlHardware, ReadsAndWritesTheDefaultInputsOwnMute)
{
    auto& audio = plat::Sim::instance().audio();
    MicrophoneControl control;
    const auto input = control.current();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->id, audio.defaultInput());
    EXPECT_EQ(input->uid, audio.device(audio.defaultInput())->uid);
    // Compares an optional with false, so an empty result would fail here: the mute has to be
    // readable and off.
    EXPECT_EQ(control.read(*input), false);
    EXPECT_TRUE(control.write(*input, true));
    EXPECT_TRUE(audio.device(input->id)->muted);
    EXPECT_EQ(control.read(*input), true);

    audio.setFault(input->id, plat::AudioSystem::Selector::mute, plat::SimAudio::PropertyFault::absent);
    // A device without the property gives no value, which is distinct from reading as unmuted.
    EXPECT_EQ(control.read(*input), std::nullopt);
    audio.setFault(input->id, plat::AudioSystem::Selector::deviceUID, plat::SimAudio::PropertyFault::refused);
    EXPECT_EQ(control.current(), std::nullopt) << "an input is known by its UID too";
}

} // namespace
