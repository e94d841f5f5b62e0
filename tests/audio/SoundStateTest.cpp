// The quick panel's sound section state: the reading of the default output, its status text and
// icon, the guarded volume writes of drags and arrow keys, and the polling while shown.

#include "audio/SoundState.h"

#include "MixerFixture.h"

#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>

namespace {

namespace A = plat::AudioSystem;
using Fault = plat::SimAudio::PropertyFault;
using plat::Clock;

class SoundStateTest : public MixerFixture {
protected:
    // Creates the object on the first call, so a test can arrange devices and faults beforehand;
    // later calls return the same one with its drag and rejection state.
    SoundState& state()
    {
        if (!sound)
            sound = std::make_unique<SoundState>(started());
        return *sound;
    }
    // Gives the device a rule with a ceiling in percent, so 80 holds the volume at 0.8. Rules are
    // keyed by the device's UID, not by its object id.
    void limit(A::ObjectID device, int ceiling)
    {
        const auto* d = audio.device(device);
        // Called for its side effect: started() must have run before the rules go to the mixer.
        state();
        mixer->setRules({{d->uid, OutputRule{d->name, ceiling, std::nullopt}}});
    }

    std::unique_ptr<SoundState> sound;
};

// One row of the status table: arrange changes the simulated speakers, and the other fields are
// what the section must then show.
struct StatusCase {
    const char* name;
    std::function<void(plat::SimAudio&, A::ObjectID speakers)> arrange;
    const char* status;
    const char* icon;
    bool adjustable;
    // Rows whose device name can't be read override this with the general name.
    const char* device = "MacBook Pro Speakers";
};

class SoundStatus : public SoundStateTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(SoundStatus, ReadsTheOutputAsTheSectionShowsIt)
{
    const StatusCase& c = GetParam();
    // Runs before the first state() call, so the object is built over the arranged device and
    // never sees the untouched one.
    c.arrange(audio, speakers);
    state().readOutput();
    EXPECT_EQ(state().status(), c.status);
    EXPECT_EQ(state().icon(), c.icon);
    EXPECT_EQ(state().adjustable(), c.adjustable);
    EXPECT_EQ(state().deviceName(), c.device);
}

// Returns an arrange function for a plain volume. The level is captured by value because the
// function runs long after this call has returned.
const auto volume = [](float level) {
    return [level](plat::SimAudio& audio, A::ObjectID device) { audio.device(device)->volume = level; };
};

// The icon follows the raw level, not the rounded percentage: 0.329 and 0.33 both read 33%, yet
// the first shows one wave and the second two. The next step is at 0.67, and zero has no waves. A
// level above 1 or not a number counts as unreadable, and a mute takes over the icon even when the
// level is unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundStatus,
    ::testing::Values(
        StatusCase{"NoDefaultOutput", [](auto& audio, auto) { audio.setDefaultOutput(0); }, "No sound output",
                   "speaker.fill", false, "System output"},
        StatusCase{"NoUID", [](auto& audio, auto d) { audio.setFault(d, A::Selector::deviceUID, Fault::absent); },
                   "No sound output", "speaker.fill", false, "System output"},
        StatusCase{"NoName", [](auto& audio, auto d) { audio.setFault(d, A::Selector::name, Fault::absent); }, "50%",
                   "speaker.wave.2.fill", true, "System output"},
        StatusCase{"Plain", volume(0.5f), "50%", "speaker.wave.2.fill", true},
        StatusCase{"MutedShowsItsLevel",
                   [](auto& audio, auto d) {
                       audio.device(d)->muted = true;
                       audio.device(d)->volume = 0.45f;
                   },
                   "Muted · 45%", "speaker.slash.fill", true},
        StatusCase{"UnreadableVolume",
                   [](auto& audio, auto d) { audio.setFault(d, A::Selector::virtualMainVolume, Fault::refused); },
                   "Use device controls", "speaker.fill", false},
        StatusCase{"UnreadableVolumeMuted",
                   [](auto& audio, auto d) {
                       audio.setFault(d, A::Selector::virtualMainVolume, Fault::absent);
                       audio.device(d)->muted = true;
                   },
                   "Muted · Use device controls", "speaker.slash.fill", false},
        StatusCase{"ReadableNotSettable",
                   [](auto& audio, auto d) {
                       // The level can still be read, so it stays in the text and picks the icon;
                       // only the adjusting is lost.
                       audio.device(d)->volumeSettable = false;
                       audio.device(d)->volume = 0.62f;
                   },
                   "62% · Use device controls", "speaker.wave.2.fill", false},
        StatusCase{"OutOfRange", volume(1.5f), "Use device controls", "speaker.fill", false},
        StatusCase{"NotANumber", volume(std::numeric_limits<float>::quiet_NaN()), "Use device controls", "speaker.fill",
                   false},
        StatusCase{"UnreadableMuteIsNotMuted",
                   [](auto& audio, auto d) {
                       // The device really is muted, but the refused read hides it: a mute that
                       // can't be read is shown as not muted.
                       audio.device(d)->muted = true;
                       audio.setFault(d, A::Selector::mute, Fault::refused);
                   },
                   "50%", "speaker.wave.2.fill", true},
        StatusCase{"Zero", volume(0), "0%", "speaker.fill", true},
        StatusCase{"JustBelowAThird", volume(0.329f), "33%", "speaker.wave.1.fill", true},
        StatusCase{"AThird", volume(0.33f), "33%", "speaker.wave.2.fill", true},
        StatusCase{"JustBelowTwoThirds", volume(0.669f), "67%", "speaker.wave.2.fill", true},
        StatusCase{"TwoThirds", volume(0.67f), "67%", "speaker.wave.3.fill", true},
        StatusCase{"Full", volume(1), "100%", "speaker.wave.3.fill", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundStateTest, ALimitShowsAndHoldsTheDrag)
{
    audio.device(speakers)->muted = true;
    audio.device(speakers)->volume = 0.45f;
    limit(speakers, 80);
    state().readOutput();
    EXPECT_EQ(state().status(), "Muted · 45% · Limit 80%");

    audio.device(speakers)->muted = false;
    // 500 / 200 = 2.5 is first held to the full range and then to the ceiling, giving 0.8.
    state().dragChanged(500, 200); // past the right end
    state().dragEnded();
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0.8f);
    EXPECT_EQ(state().status(), "80% · Limit 80%");
}

TEST_F(SoundStateTest, ADragWritesThePositionAlsoForAClickWithoutMovement)
{
    state().readOutput();
    // 30 / 200 = 0.15 is written by the first change already, so a click needs no movement to take
    // effect.
    state().dragChanged(30, 200);
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0.15f);
    EXPECT_EQ(state().dragDevice(), state().output().device);
    // A position left of the start gives a negative share, which is held at 0.
    state().dragChanged(-40, 200);
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0);
    state().dragEnded();
    EXPECT_FALSE(state().dragDevice());
}

TEST_F(SoundStateTest, ADeviceChangeMidDragWritesNothingAndTheNextDragActsOnTheNewDevice)
{
    state().readOutput();
    // 60 / 200 = 0.3. This first change also ties the drag to the speakers until dragEnded().
    state().dragChanged(60, 200);
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0.3f);

    audio.setDefaultOutput(headphones);
    // 180 / 200 would be 0.9. The drag belongs to the speakers, which are no longer the default
    // output, so neither device may change.
    state().dragChanged(180, 200); // before the section read the change
    EXPECT_FLOAT_EQ(volumeOf(headphones), 0.8f);
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0.3f);
    EXPECT_EQ(state().output().device->device, headphones) << "the write attempt read the new output";
    state().dragChanged(20, 200);
    EXPECT_FLOAT_EQ(volumeOf(headphones), 0.8f) << "the drag still belongs to the speakers";
    state().dragEnded();

    // After dragEnded() the next change starts a new drag, tied to the headphones: 100 / 200 =
    // 0.5.
    state().dragChanged(100, 200);
    EXPECT_FLOAT_EQ(volumeOf(headphones), 0.5f);
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0.3f);
}

TEST_F(SoundStateTest, AWriteToAnOutputThatChangedBehindTheReadingIsNotMade)
{
    state().readOutput();
    // A copy of the device as the user saw it; setLevel() compares it with the output that is
    // current at the moment of writing.
    const auto shown = state().output().device;
    audio.setDefaultOutput(headphones);
    state().setLevel(0.1f, shown);
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0.5f);
    EXPECT_FLOAT_EQ(volumeOf(headphones), 0.8f);
}

TEST_F(SoundStateTest, ARefusedWriteMakesTheDeviceReadOnlyUntilAnotherBecomesCurrent)
{
    // Reading still works with this fault, so the device looks adjustable until a write is tried.
    audio.setFault(speakers, A::Selector::virtualMainVolume, Fault::writeRefused);
    state().readOutput();
    ASSERT_TRUE(state().adjustable());
    QSignalSpy rejected(&state(), &SoundState::rejectedChanged);
    // Tries to write 0.75; the refusal leaves the volume at 0.5 and marks the device as rejected.
    state().dragChanged(150, 200);
    EXPECT_FLOAT_EQ(volumeOf(speakers), 0.5f);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(state().rejected(), state().output().device);
    EXPECT_FALSE(state().adjustable());
    EXPECT_EQ(state().status(), "50% · Use device controls");

    state().readOutput(); // the same device: still refused
    EXPECT_FALSE(state().adjustable());
    state().step(SoundState::Step::up);
    EXPECT_EQ(rejected.count(), 1) << "nothing is tried while refused";

    audio.setDefaultOutput(headphones);
    // This reading clears the rejection, because another device is current. The fault on the
    // speakers remains, so their later return to adjustable comes from the forgotten rejection and
    // not from a write that worked.
    state().readOutput();
    EXPECT_FALSE(state().rejected());
    audio.setDefaultOutput(speakers);
    state().readOutput();
    EXPECT_TRUE(state().adjustable()) << "back on the speakers, the section tries again";
}

// One arrow key press: the volume before it, the direction, and the volume the device must hold
// afterwards.
struct StepCase {
    const char* name;
    float from;
    SoundState::Step step;
    float written;
};

class SoundSteps : public SoundStateTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SoundSteps, ArrowKeysMoveByAStepWithinTheRange)
{
    audio.device(speakers)->volume = GetParam().from;
    state().readOutput();
    state().step(GetParam().step);
    // Compared with a tolerance, since 0.5 plus or minus a step of 0.05 is not exact in floating
    // point.
    EXPECT_NEAR(volumeOf(speakers), GetParam().written, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundSteps,
                         ::testing::Values(StepCase{"UpClampsAtFull", 0.98f, SoundState::Step::up, 1},
                                           StepCase{"DownClampsAtZero", 0.02f, SoundState::Step::down, 0},
                                           StepCase{"Up", 0.5f, SoundState::Step::up, 0.55f},
                                           StepCase{"Down", 0.5f, SoundState::Step::down, 0.45f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundStateTest, ReadsOnlyWhilePollingAndAnnouncesOnlyChanges)
{
    // Attached before polling starts, so the immediate first reading is counted too.
    QSignalSpy changed(&state(), &SoundState::outputChanged);
    state().startPolling();
    EXPECT_EQ(changed.count(), 1) << "the first reading is made at once";
    Clock::advance(2);
    EXPECT_EQ(changed.count(), 1) << "an unchanged output is not announced again";

    audio.device(speakers)->volume = 0.7f;
    // One interval is enough for the next poll to find the new level.
    Clock::advance(SoundState::pollInterval);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FLOAT_EQ(*state().output().level, 0.7f);

    state().stopPolling();
    // Changed after polling stopped: a timer still running would announce it within the 5 seconds
    // below.
    audio.device(speakers)->volume = 0.2f;
    Clock::advance(5);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(state().isPolling());
}

} // namespace
