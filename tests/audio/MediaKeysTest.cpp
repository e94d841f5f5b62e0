// The media keys sent to the chosen player, and the Music blocker.

#include "app/Pref.h"
#include "app/QV.h"
#include "audio/AudioKeys.h"
#include "audio/AudioModule.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

namespace Media = plat::Events::MediaKey;
using plat::Clock;
using Automation = plat::SimPrivacy::Automation;

const QString musicId = QStringLiteral("com.apple.Music");
const QString spotifyId = QStringLiteral("com.spotify.client");
const QString podcastsId = QStringLiteral("com.apple.podcasts");

// The audio module started on a bare Mac with the catalogue's defaults and a permission gate that
// lets every player through (Center's gate is tested with Center).
class MediaKeys : public ::testing::Test {
protected:
    MediaKeys()
    {
        // Only choice settings receive a default here, so unlike in AudioModuleTest the Quick Look
        // mute has none registered.
        QVariantMap defaults;
        for (const Feature& entry : AudioModule::catalogue())
            if (entry.kind.is(Feature::Kind::Case::choice))
                defaults.insert(entry.id, entry.kind.options.front());
        Pref::defaults().registerDefaults(defaults);
        // Notes the player's name and continues at once. The list therefore shows both which
        // players were put to the gate and how often.
        module->authorizePlayer = [this](const QString& player, std::function<void()> then) {
            authorized << player;
            then();
        };
        module->start();
        Clock::advance(0);
    }
    ~MediaKeys() override { module->stop(); }

    // With the defaults this is the first key-down of a press. Tests pass the state or the repeat
    // flag to get a key-up or a held key.
    static plat::Event key(int type, int state = Media::keyDownState, Media::Repeat repeat = Media::Repeat::first)
    {
        return *plat::Events::systemDefined(0, Media::subtype, Media::data1(type, state, repeat), -1);
    }
    // The tap hands the module the event; the player is driven on the next turn.
    bool press(plat::Event event)
    {
        // The return value is taken before the clock moves: the module must decide at once whether
        // to swallow the key, while the command to the player follows on the next turn.
        const bool swallowed = module->handle(plat::EventType::systemDefined, event);
        Clock::advance(0);
        return swallowed;
    }
    plat::RunningApp running(const QString& bundleId, const QString& name)
    {
        // Automation is granted before the launch, so a missing permission cannot be the reason
        // why a command fails.
        sim.privacy().setAutomation(bundleId, Automation::granted);
        return sim.workspace().launch(bundleId, name);
    }

    plat::Sim& sim = plat::Sim::instance();
    std::unique_ptr<AudioModule> module = std::make_unique<AudioModule>();
    QStringList authorized;
};

struct KeyCase {
    const char* name;
    const char* player;
    int type;
    int state;
    Media::Repeat repeat;
    // Swallowed and recognised are separate results: with the player "Default" a play key is
    // recorded but still passed on.
    bool swallowed;
    bool recognised;
    QStringList sent; // to the player's journal
};

class MediaKeyTable : public MediaKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MediaKeyTable, DecidesRecordsAndSends)
{
    const KeyCase& c = GetParam();
    Pref::set(AudioKeys::player, QString(c.player));
    running(musicId, "Music");
    running(spotifyId, "Spotify");
    // The value from before the press lets the table show that an unrelated key leaves the
    // recorded time untouched.
    const double before = module->lastMediaKey();
    // Moves on by one second, so a recorded time equal to the current one can come only from this
    // press. The press itself takes no time.
    Clock::advance(1);
    EXPECT_EQ(press(key(c.type, c.state, c.repeat)), c.swallowed);
    EXPECT_EQ(module->lastMediaKey() == Clock::uptime(), c.recognised);
    if (!c.recognised)
        EXPECT_EQ(module->lastMediaKey(), before);
    // For players other than Spotify the journal of Music is read. With "Default" or "Winamp" it
    // has to be empty, although Music is running.
    const QStringList sent = QString(c.player) == "Spotify" ? sim.spotify().journal() : sim.music().journal();
    EXPECT_EQ(sent, c.sent);
    EXPECT_TRUE(sim.dialogs().shown().empty());
}

// The fast and rewind keys count as next and previous. Key-up and repeat events are swallowed
// without a command, or the system would act on half of a press. Volume keys are neither swallowed
// nor recorded.
INSTANTIATE_TEST_SUITE_P(
    Table, MediaKeyTable,
    ::testing::Values(
        KeyCase{"PlayWithDefaultPassesOnButCounts",
                "Default",
                Media::play,
                Media::keyDownState,
                Media::Repeat::first,
                false,
                true,
                {}},
        KeyCase{
            "PlayToMusic", "Music", Media::play, Media::keyDownState, Media::Repeat::first, true, true, {"playpause"}},
        KeyCase{"NextToSpotify",
                "Spotify",
                Media::next,
                Media::keyDownState,
                Media::Repeat::first,
                true,
                true,
                {"next track"}},
        KeyCase{"PreviousToMusic",
                "Music",
                Media::previous,
                Media::keyDownState,
                Media::Repeat::first,
                true,
                true,
                {"previous track"}},
        KeyCase{"FastForwardIsNextTrack",
                "Music",
                Media::fast,
                Media::keyDownState,
                Media::Repeat::first,
                true,
                true,
                {"next track"}},
        KeyCase{"RewindIsPreviousTrack",
                "Spotify",
                Media::rewind,
                Media::keyDownState,
                Media::Repeat::first,
                true,
                true,
                {"previous track"}},
        KeyCase{"KeyUpIsSwallowedAndDoesNothing",
                "Music",
                Media::play,
                Media::keyUpState,
                Media::Repeat::first,
                true,
                true,
                {}},
        KeyCase{"RepeatIsSwallowedAndDoesNothing",
                "Spotify",
                Media::next,
                Media::keyDownState,
                Media::Repeat::repeated,
                true,
                true,
                {}},
        KeyCase{"VolumeKeyIsNotAMediaKey",
                "Music",
                Media::mute,
                Media::keyDownState,
                Media::Repeat::first,
                false,
                false,
                {}},
        KeyCase{"SoundUpIsNotAMediaKey",
                "Music",
                Media::soundUp,
                Media::keyDownState,
                Media::Repeat::first,
                false,
                false,
                {}},
        KeyCase{"UnknownPlayerPassesOn",
                "Winamp",
                Media::play,
                Media::keyDownState,
                Media::Repeat::first,
                false,
                true,
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Seven events reach the module here: one press, five repeats and the key-up. All are swallowed,
// but they add up to one command and one question to the gate.
TEST_F(MediaKeys, HoldingNextSendsOneTrackAndSwallowsTheRepeatsAndTheKeyUp)
{
    Pref::set(AudioKeys::player, QStringLiteral("Spotify"));
    running(spotifyId, "Spotify");
    EXPECT_TRUE(press(key(Media::next)));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(press(key(Media::next, Media::keyDownState, Media::Repeat::repeated)));
    EXPECT_TRUE(press(key(Media::next, Media::keyUpState)));
    EXPECT_EQ(sim.spotify().journal(), QStringList{"next track"});
    EXPECT_EQ(sim.appleScript().sent().size(), 1u);
    EXPECT_EQ(sim.appleScript().sent().front(), "tell application \"Spotify\" to next track");
    EXPECT_EQ(authorized, QStringList{"Spotify"});
}

TEST_F(MediaKeys, OtherSystemDefinedEventsPassOn)
{
    Pref::set(AudioKeys::player, QStringLiteral("Music"));
    auto event = key(Media::play);
    // The rest of the event still describes a play key, so the subtype alone must make the module
    // ignore it.
    event.subtype = 7;
    EXPECT_FALSE(press(event));
    // Negative infinity stands for no key yet. Measured from there, any launch is infinitely late,
    // so it never counts as following a key.
    EXPECT_EQ(module->lastMediaKey(), -std::numeric_limits<double>::infinity());
}

TEST_F(MediaKeys, APlayerThatDoesNotRunGetsTheAlertAndNothingIsRetried)
{
    Pref::set(AudioKeys::player, QStringLiteral("Spotify"));
    // The key is swallowed although Spotify does not run, because that decision is made before the
    // command is tried.
    EXPECT_TRUE(press(key(Media::play)));
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    const plat::Alert& alert = sim.dialogs().shown().front().alert;
    EXPECT_EQ(alert.messageText, "Couldn’t control Spotify");
    EXPECT_EQ(alert.informativeText, "Check that the app is installed and Automation access is allowed.");
    EXPECT_TRUE(alert.bringAppForward);
    Clock::advance(10);
    // The one script that failed remains the only one ten seconds later, so a player opened in the
    // meantime does not suddenly react to an old key.
    EXPECT_EQ(sim.appleScript().sent().size(), 1u);
}

// With no gate to ask, nothing is sent even though Music is running and Automation is granted. The
// key is swallowed all the same.
TEST_F(MediaKeys, WithoutAGateMusicAndSpotifyAreLeftAlone)
{
    module->authorizePlayer = nullptr;
    Pref::set(AudioKeys::player, QStringLiteral("Music"));
    running(musicId, "Music");
    EXPECT_TRUE(press(key(Media::play)));
    EXPECT_TRUE(sim.appleScript().sent().empty());
}

TEST_F(MediaKeys, PodcastsGetsKeystrokesMarkedAsOurOwn)
{
    Pref::set(AudioKeys::player, QStringLiteral("Podcasts"));
    const auto podcasts = sim.workspace().launch(podcastsId, "Podcasts");
    EXPECT_TRUE(press(key(Media::play)));
    EXPECT_TRUE(press(key(Media::next)));
    EXPECT_TRUE(press(key(Media::rewind)));
    EXPECT_EQ(sim.podcasts().journal(), (QStringList{"playpause", "next track", "previous track"}));

    const auto& posted = sim.events().posted();
    // Three commands of a key-down and a key-up each make six events. The count is asserted
    // because the loop below uses the same index for the expected array, which would otherwise be
    // overrun.
    ASSERT_EQ(posted.size(), 6u);
    const struct {
        plat::EventType type;
        std::uint16_t code;
        plat::EventFlags flags;
    } expected[] = {{plat::EventType::keyDown, 49, 0},
                    {plat::EventType::keyUp, 49, 0},
                    {plat::EventType::keyDown, 124, plat::EventFlag::command},
                    {plat::EventType::keyUp, 124, plat::EventFlag::command},
                    {plat::EventType::keyDown, 123, plat::EventFlag::command},
                    {plat::EventType::keyUp, 123, plat::EventFlag::command}};
    for (std::size_t i = 0; i < posted.size(); ++i) {
        // The keystrokes go to the process of Podcasts itself, so they arrive there whichever
        // application is in front.
        EXPECT_EQ(posted[i].pid, podcasts.pid()) << i;
        EXPECT_EQ(posted[i].event.type, expected[i].type) << i;
        EXPECT_EQ(posted[i].event.keyCode, expected[i].code) << i;
        EXPECT_EQ(posted[i].event.flags, expected[i].flags) << i;
        // The tag tells these keystrokes from those the user types.
        EXPECT_EQ(posted[i].event.userData, QV::eventTag) << i;
    }
    EXPECT_TRUE(sim.events().delivered().empty()) << "no keystroke went to the front application";
    EXPECT_TRUE(authorized.isEmpty()) << "Podcasts needs no Automation";
}

// The key that opens Podcasts is lost and not kept for later: after a full second the application
// runs, but no keystroke has been posted to it.
TEST_F(MediaKeys, PodcastsNotRunningIsOpenedAndTheKeyDropped)
{
    Pref::set(AudioKeys::player, QStringLiteral("Podcasts"));
    const QString path = sim.workspace().install(podcastsId, "Podcasts");
    EXPECT_TRUE(press(key(Media::play)));
    Clock::advance(1);
    EXPECT_EQ(sim.workspace().openedApplications(), QStringList{path});
    EXPECT_TRUE(plat::Workspace::shared().running(podcastsId));
    EXPECT_TRUE(sim.events().posted().empty());
    EXPECT_TRUE(sim.podcasts().journal().isEmpty());
}

// Differs from the test above only in the missing install, so there is no path to open. The key is
// swallowed and no error is raised.
TEST_F(MediaKeys, PodcastsNeitherRunningNorInstalledDoesNothing)
{
    Pref::set(AudioKeys::player, QStringLiteral("Podcasts"));
    EXPECT_TRUE(press(key(Media::play)));
    Clock::advance(1);
    EXPECT_TRUE(sim.workspace().openedApplications().isEmpty());
    EXPECT_TRUE(sim.events().posted().empty());
}

// The blocker.

struct BlockCase {
    // The blocker's mode, the age of the last media key, the application launched and whether it
    // should be closed.
    const char* name;
    const char* mode;
    std::optional<double> keyAgo; // seconds before the launch; none: never a key
    const char* launched;
    bool closed;
};

// Builds on MediaKeys, so the module is already started and watching launches when the mode is
// set.
class MusicBlocker : public MediaKeys, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(MusicBlocker, ClosesMusicOnlyWhenTheModeSaysSo)
{
    const BlockCase& c = GetParam();
    Pref::set(AudioKeys::music, QString(c.mode));
    // Puts the launch far from the beginning of the clock, so a missing key cannot pass for a
    // recent one just because little time has gone by.
    Clock::advance(100);
    if (c.keyAgo) {
        // The result is not checked: what matters here is that the press is recorded, whichever
        // player is chosen.
        press(key(Media::play));
        Clock::advance(*c.keyAgo);
    }
    const auto app = sim.workspace().launch(c.launched, "Launched");
    Clock::advance(0);
    const auto& journal = sim.workspace().journal();
    // Looks for a terminate request for exactly this process, so a request made for another one
    // does not count.
    const bool asked = std::any_of(journal.begin(), journal.end(), [&](const auto& request) {
        return request.kind == plat::SimWorkspace::Request::Kind::terminate && request.pid == app.pid();
    });
    EXPECT_EQ(asked, c.closed);
    // The request must exist right after the launch, while the application gets a second to quit.
    Clock::advance(1);
    EXPECT_EQ(app.isTerminated(), c.closed);
}

// The limit of two seconds is exclusive: Music launched 1.9 after a key is closed, and at 2.0 it
// stays open. Under "All launches" the age of the key is irrelevant, but other applications are
// still left alone.
INSTANTIATE_TEST_SUITE_P(
    Table, MusicBlocker,
    ::testing::Values(BlockCase{"MediaKeysJustAfterAKey", "Media keys", 1.9, "com.apple.Music", true},
                      BlockCase{"MediaKeysTwoSecondsAfter", "Media keys", 2.0, "com.apple.Music", false},
                      BlockCase{"MediaKeysWithoutAKey", "Media keys", std::nullopt, "com.apple.Music", false},
                      BlockCase{"AllLaunchesLongAfter", "All launches", 30, "com.apple.Music", true},
                      BlockCase{"AllLaunchesWithoutAKey", "All launches", std::nullopt, "com.apple.Music", true},
                      BlockCase{"OffRightAfterAKey", "Off", 0.1, "com.apple.Music", false},
                      BlockCase{"OnlyMusicIsClosed", "All launches", 0.1, "com.apple.Safari", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaKeys, APlayKeyLeftToTheSystemThatStartsMusicGetsItClosed)
{
    // "Default" player and "Media keys": the key goes on, macOS starts Music, and Music is closed.
    Pref::set(AudioKeys::music, QStringLiteral("Media keys"));
    // Music is installed but not running, so that the simulated system can start it in answer to
    // the key.
    sim.workspace().install(musicId, "Music");
    auto event = key(Media::play);
    EXPECT_FALSE(press(event));
    // The module saw the key first, as it would in the event tap, so its time is already recorded
    // when Music starts.
    sim.events().inject(event); // what the tap passed on reaches the system
    const auto music = plat::Workspace::shared().running(musicId);
    ASSERT_TRUE(music);
    Clock::advance(1);
    EXPECT_TRUE(music->isTerminated());
}

// Uses the strictest mode, under which a running module would close Music without any key, so its
// survival shows that stop() ended the watching.
TEST_F(MediaKeys, AStoppedModuleNoLongerWatchesLaunches)
{
    Pref::set(AudioKeys::music, QStringLiteral("All launches"));
    module->stop();
    const auto music = sim.workspace().launch(musicId, "Music");
    Clock::advance(1);
    EXPECT_FALSE(music.isTerminated());
}

} // namespace
