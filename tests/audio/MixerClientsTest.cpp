/*
 * Tests the mixer on a simulated workspace and audio system: which applications it lists as
 * clients, how it mutes one through a tap and an aggregate device, and what is left after a stop.
 * A test launches applications and attaches audio processes to them, calls updateClients so that
 * the mixer takes them in, then compares the mixer's own state with the objects the simulation
 * holds. A mute counts as silenced only after a delayed check, so tests advance the Clock by
 * muteCheckDelay before expecting it. The fixture stops the mixer at the end of each test.
 */
#include "MixerFixture.h"

#include "audio/AudioKeys.h"
#include "audio/PreviewMute.h"

#include <functional>

using namespace plat::AudioSystem;
using Origin = MixerKit::Origin;

namespace {

// Keeps the order of the clients, so the same helper serves tests of membership and of sorting.
QStringList ids(const std::vector<MixerClient>& clients)
{
    QStringList result;
    for (const MixerClient& client : clients)
        result.append(client.id);
    return result;
}

// ---- Attribution ----

struct AttributionCase {
    const char* name;
    // Adds a process given the owner's pid; returns its bundle identifier and pid.
    std::function<void(plat::SimAudio&, qint64 ownerPid)> arrange;
    // The client ids expected after one update; empty when the sound must not be attributed to any
    // application.
    QStringList listed;
};

class MixerAttribution : public MixerFixture, public ::testing::WithParamInterface<AttributionCase> {};

TEST_P(MixerAttribution, SoundBelongsToTheRegularApplicationThatMadeIt)
{
    // The owner is launched without sound, so whatever is listed comes from the process the case
    // adds.
    const auto owner = workspace.launch("com.example.Player", "Player");
    GetParam().arrange(audio, owner.pid());
    MixerKit& kit = make();
    kit.updateClients();
    EXPECT_EQ(ids(kit.clients()), GetParam().listed);
}

// Adds a bare audio process without launching an application, which lets a case combine a pid and
// a bundle identifier that do not belong together.
void process(plat::SimAudio& audio, qint64 pid, const QString& bundle, bool playing = true)
{
    plat::SimAudio::Process p;
    p.pid = pid;
    p.bundleId = bundle;
    p.playing = playing;
    audio.addProcess(p);
}

// COM.example.player.Helper.Renderer is, ignoring case, com.example.Player followed by a dot and
// more, so it counts as Player's even under pid 9999. com.example.Play.helper extends only
// com.example.Play, which is not running. Sharing the owner's pid is not enough either:
// com.example.Renderer with that pid stays unlisted.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerAttribution,
    ::testing::Values(
        AttributionCase{"its_own_process",
                        [](plat::SimAudio& a, qint64 pid) { process(a, pid, "com.example.Player"); },
                        {"com.example.Player"}},
        AttributionCase{"a_silent_process",
                        [](plat::SimAudio& a, qint64 pid) { process(a, pid, "com.example.Player", false); },
                        {}},
        AttributionCase{"a_helper_in_any_case",
                        [](plat::SimAudio& a, auto) { process(a, 9999, "COM.example.player.Helper.Renderer"); },
                        {"com.example.Player"}},
        AttributionCase{"a_shorter_prefix_is_no_helper",
                        [](plat::SimAudio& a, auto) { process(a, 9999, "com.example.Play.helper"); },
                        {}},
        AttributionCase{"same_pid_other_bundle_without_the_helper_form",
                        [](plat::SimAudio& a, qint64 pid) { process(a, pid, "com.example.Renderer"); },
                        {}},
        AttributionCase{"quick_look_is_left_out",
                        [](plat::SimAudio& a, qint64 pid) { process(a, pid, PreviewMute::serviceBundleId); },
                        {}},
        AttributionCase{"this_application_is_left_out",
                        [](plat::SimAudio& a, auto) {
                            const auto self = plat::Workspace::shared().current();
                            process(a, self.pid(), self.bundleIdentifier());
                        },
                        {}},
        AttributionCase{"an_accessory_application_is_left_out",
                        [](plat::SimAudio& a, auto) {
                            // The agent is launched and plays as itself; what sets it apart from
                            // the listed cases is its accessory policy.
                            const auto agent = plat::Sim::instance().workspace().launch(
                                "com.example.Agent", "Agent", plat::ActivationPolicy::accessory);
                            a.play(agent);
                        },
                        {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerFixture, ClientsGatherEveryProcessOfTheirApplication)
{
    const auto player = workspace.launch("com.example.Player", "Player");
    const ObjectID first = audio.play(player);
    plat::SimAudio::Process helper;
    // No launched application is given this pid, so the helper can join Player only through its
    // bundle identifier.
    helper.pid = 4242;
    helper.bundleId = "com.example.Player.helper";
    const ObjectID second = audio.addProcess(helper);
    MixerKit& kit = make();
    kit.updateClients();
    ASSERT_EQ(kit.clients().size(), 1u);
    // Compares the whole client, so both process objects must be there, in the order they were
    // added.
    EXPECT_EQ(kit.clients()[0], (MixerClient{"com.example.Player", "Player", {first, second}}));
}

TEST_F(MixerFixture, TheFocusedClientComesFirstAndNamesSortAsFinderDoes)
{
    // App 10 is launched first and also precedes App 2 in a plain character comparison, so only
    // numeric sorting gives the expected order.
    playing("com.example.Ten", "App 10");
    playing("com.example.Two", "App 2");
    playing("com.example.Zed", "Zed");
    MixerKit& kit = started();
    kit.watching = true;
    kit.updateClients();
    EXPECT_EQ(ids(kit.clients()), QStringList({"com.example.Two", "com.example.Ten", "com.example.Zed"}));
    // Focus moves Zed to the front and the others keep their sorted order. The test calls no
    // updateClients afterwards: the list must follow the focus without it.
    kit.focus(plat::Workspace::shared().running("com.example.Zed"));
    EXPECT_EQ(ids(kit.clients()), QStringList({"com.example.Zed", "com.example.Two", "com.example.Ten"}));
    EXPECT_EQ(kit.focusName(), "Zed");
    kit.focus(std::nullopt);
    EXPECT_EQ(kit.focused(), std::nullopt);
    EXPECT_EQ(kit.clients().front().id, "com.example.Two");
}

TEST_F(MixerFixture, PlayersAreListedWhileTheyRun)
{
    const auto music = workspace.launch(AudioKeys::musicApp, "Music");
    MixerKit& kit = make();
    kit.updateClients();
    ASSERT_EQ(kit.clients().size(), 1u);
    // No process was attached, so the targets are empty: a player is listed for running, not for
    // sounding.
    EXPECT_EQ(kit.clients()[0], (MixerClient{AudioKeys::musicApp, "Music", {}}));
    workspace.terminate(music);
    kit.updateClients();
    EXPECT_TRUE(kit.clients().empty());
}

// ---- Mute taps ----

TEST_F(MixerFixture, AnApplicationWithoutARouteIsMutedThroughATap)
{
    const ObjectID process = playing("com.example.Player", "Player");
    MixerKit& kit = started();
    kit.updateClients();
    // A copy, so it stays usable when the mixer rebuilds its list.
    const MixerClient client = kit.clients().front();
    kit.toggleAppMute(client);
    // Asserted rather than expected, because the lines below dereference this pointer.
    ASSERT_NE(kit.mute(client.id), nullptr);
    EXPECT_FALSE(kit.hasRoute(client.id));
    EXPECT_FALSE(kit.silenced().contains(client.id)); // not before the check
    const auto* tap = audio.tap(kit.mute(client.id)->tap);
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->description.muteBehavior, MuteBehavior::muted);
    EXPECT_EQ(tap->description.processes, std::vector<ObjectID>{process});
    EXPECT_EQ(audio.aggregate(kit.mute(client.id)->device)->uid,
              AudioKeys::mixerDevicePrefix + kit.mute(client.id)->uid);
    EXPECT_TRUE(kit.isPolling());

    plat::Clock::advance(MixerKit::muteCheckDelay);
    EXPECT_TRUE(kit.silenced().contains(client.id));
    EXPECT_EQ(kit.appLevel(client), 0);

    kit.toggleAppMute(client);
    EXPECT_EQ(kit.mute(client.id), nullptr);
    EXPECT_FALSE(kit.silenced().contains(client.id));
    // Taking the mute off has to destroy both the tap and the aggregate device built for it.
    EXPECT_TRUE(audio.clientObjects().empty());
    EXPECT_FALSE(kit.isPolling());
}

TEST_F(MixerFixture, AMutedApplicationStaysListedUntilItQuits)
{
    const auto player = workspace.launch("com.example.Player", "Player");
    const ObjectID process = audio.play(player);
    MixerKit& kit = started();
    kit.updateClients();
    kit.toggleMute(kit.clients().front());
    plat::Clock::advance(MixerKit::muteCheckDelay);
    // Silence alone would take an application off the list, as in a_silent_process; here the mute
    // keeps it.
    audio.setPlaying(process, false);
    kit.updateClients();
    EXPECT_EQ(ids(kit.clients()), QStringList{"com.example.Player"});
    EXPECT_NE(kit.mute("com.example.Player"), nullptr);

    workspace.terminate(player);
    kit.updateClients();
    EXPECT_TRUE(kit.clients().empty());
    // Quitting must release the mute without another toggle, or its tap and device would outlive
    // the application.
    EXPECT_EQ(kit.mute("com.example.Player"), nullptr);
    EXPECT_TRUE(kit.silenced().isEmpty());
    EXPECT_TRUE(audio.clientObjects().empty());
    EXPECT_FALSE(kit.isPolling()); // nothing needs the timer any more
}

TEST_F(MixerFixture, ANewProcessGetsTheMuteRebuilt)
{
    const auto player = workspace.launch("com.example.Player", "Player");
    audio.play(player);
    MixerKit& kit = started();
    kit.updateClients();
    kit.toggleMute(kit.clients().front());
    // Copied as a string, because the mute it is read from is about to be replaced.
    const QString before = kit.mute("com.example.Player")->uid;
    const ObjectID second = audio.play(player);
    kit.updateClients();
    ASSERT_NE(kit.mute("com.example.Player"), nullptr);
    // A different uid shows that the mute was built anew instead of being altered in place.
    EXPECT_NE(kit.mute("com.example.Player")->uid, before);
    EXPECT_TRUE(kit.mute("com.example.Player")->client.targets.contains(second));
    EXPECT_EQ(audio.clientObjects().size(), 2u); // the new tap and its device only
}

TEST_F(MixerFixture, MuteFailuresAreReported)
{
    playing("com.example.Player", "Player");
    MixerKit& kit = started();
    kit.updateClients();
    const MixerClient client = kit.clients().front();

    audio.failNext(plat::SimAudio::Call::createAggregateDevice, unspecifiedError);
    kit.toggleMute(client);
    EXPECT_EQ(kit.issue(), "Couldn’t attach the mute for Player.");
    // Whatever had been created before the failure must be gone again, the tap included.
    EXPECT_TRUE(audio.clientObjects().empty());

    // The failed attempt left no mute, so this toggle switches on rather than off. The injected
    // failure is spent, and the success clears the earlier message.
    kit.toggleMute(client);
    EXPECT_EQ(kit.issue(), "");
    audio.takeOver(kit.mute(client.id)->tap); // the tap vanishes before it is checked
    plat::Clock::advance(MixerKit::muteCheckDelay);
    EXPECT_EQ(kit.issue(), "Player couldn’t be muted.");
    // A mute that fails its check is dropped, so the application does not go on showing as muted.
    EXPECT_EQ(kit.mute(client.id), nullptr);
    EXPECT_FALSE(kit.silenced().contains(client.id));
}

TEST_F(MixerFixture, MutingAnApplicationThatStoppedBeingListedDoesNothing)
{
    const auto player = workspace.launch("com.example.Player", "Player");
    const ObjectID process = audio.play(player);
    MixerKit& kit = started();
    kit.updateClients();
    const MixerClient client = kit.clients().front();
    audio.setPlaying(process, false);
    // The client was copied while it still played, and the test calls no updateClients after the
    // sound stops. The mixer has to notice by itself that there is nothing left to mute.
    kit.toggleMute(client);
    EXPECT_EQ(kit.mute(client.id), nullptr);
    EXPECT_FALSE(kit.isPolling());
}

// ---- Stop ----

TEST_F(MixerFixture, StoppingLeavesNothingBehind)
{
    playing("com.example.Muted", "Muted");
    playing("com.example.Quiet", "Quiet");
    MixerKit& kit = started();
    kit.setPreferred("Headphones");
    kit.refresh(Origin::automatic);
    kit.watching = true;
    kit.updateClients();
    // Names sort Muted before Quiet, so index 0 is muted and index 1 gets a level. That gives stop
    // both a mute and a route to take down.
    kit.toggleMute(kit.clients()[0]);
    kit.setAppLevel(kit.clients()[1], 40);
    ASSERT_TRUE(kit.hasRoute("com.example.Quiet"));
    // Guards the zero expected after the stop, which would prove nothing if no listener had been
    // registered.
    ASSERT_GT(audio.listenerCount(), 0);

    kit.stop();
    EXPECT_EQ(audio.listenerCount(), 0);
    EXPECT_TRUE(audio.clientObjects().empty());
    EXPECT_FALSE(kit.isPolling());
    EXPECT_TRUE(kit.silenced().isEmpty());
    EXPECT_TRUE(kit.appLevels().isEmpty());
    EXPECT_EQ(kit.listenerCount(), 0);
    plat::Clock::advance(5); // nothing left to fire
    EXPECT_TRUE(audio.clientObjects().empty());

    // A stopped mixer can be started again. The exact count shows that no listener of the first
    // run is left over or registered twice.
    kit.start();
    EXPECT_EQ(audio.listenerCount(), 4); // the system's three, the default output's volume anew
}

} // namespace
