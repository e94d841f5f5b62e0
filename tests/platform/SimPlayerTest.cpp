/*
 * Runs AppleScript text against the simulated music players and compares the answer, error number,
 * command journal, volume and blocked time with what is expected. A table of cases drives most of
 * it: the test launches Music and allows automation, lets the case change that, then runs one
 * script. Two further tests cover the play state of a single player and the precedence of an
 * arranged answer. All of them use the one shared Sim.
 */
#include "platform/AppleScript.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Automation = plat::SimPrivacy::Automation;

const QString musicId = QStringLiteral("com.apple.Music");

// Puts an optional line before the reading of the volume, inside a limit of two seconds. An empty
// setLine leaves a blank line, so the script only reads. Both values go to a single arg() call, so
// a percent sign in the first is not taken as a placeholder for the second.
QString volumeScript(const QString& bundleId, const QString& setLine)
{
    return QStringLiteral("with timeout of 2 seconds\n    tell application id \"%1\"\n        %2\n"
                          "        return sound volume as integer\n    end tell\nend timeout")
        .arg(bundleId, setLine);
}

// One script with its expected outcome. The defaults describe a script that did not wait and left
// the volume at its initial 50, so a case names only what differs.
struct ScriptCase {
    const char* name;
    std::function<void(plat::Sim&)> arrange;
    QString source;
    // Value and error can both be empty: a command such as next track succeeds without returning
    // anything.
    std::optional<QString> value;
    std::optional<int> error;
    QStringList journal; // Music's
    double blocked = 0;
    int volumeAfter = 50;
};

class SimPlayerScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(SimPlayerScripts, AnswerAsAPlayerWould)
{
    const ScriptCase& c = GetParam();
    auto& sim = plat::Sim::instance();
    sim.workspace().launch(musicId, "Music");
    // Launch and permission come before arrange, so that a case can undo either of them.
    sim.privacy().setAutomation(musicId, Automation::granted);
    // Cases that need no preparation pass nullptr, and calling an empty std::function would throw.
    if (c.arrange)
        c.arrange(sim);

    const auto result = plat::AppleScript::run(c.source);

    EXPECT_EQ(result.value, c.value);
    EXPECT_EQ(result.errorNumber, c.error);
    EXPECT_EQ(sim.music().journal(), c.journal);
    EXPECT_EQ(sim.music().volume(), c.volumeAfter);
    // Each run leaves one entry, even when the script is refused or not understood. The size is
    // asserted because front() needs an entry.
    ASSERT_EQ(sim.appleScript().blocked().size(), 1u);
    EXPECT_DOUBLE_EQ(sim.appleScript().blocked().front(), c.blocked);
    EXPECT_TRUE(sim.spotify().journal().isEmpty());
}

// A volume of 300 is journalled as asked but ends at 100. With a latency of 5 the script gives up
// after its 2 seconds with -1712, and the volume stays at 50; with 1.5 it waits that long and
// answers. A script that sets the volume journals just the setting, while a plain read journals
// "volume". Another application and another wording both give -1708.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimPlayerScripts,
    ::testing::Values(
        ScriptCase{"read", nullptr, volumeScript(musicId, ""), "50", std::nullopt, {"volume"}},
        ScriptCase{"set_then_read",
                   nullptr,
                   volumeScript(musicId, "set sound volume to 40"),
                   "40",
                   std::nullopt,
                   {"volume 40"},
                   0,
                   40},
        ScriptCase{"set_above_range_is_clamped",
                   nullptr,
                   volumeScript(musicId, "set sound volume to 300"),
                   "100",
                   std::nullopt,
                   {"volume 300"},
                   0,
                   100},
        ScriptCase{"not_running",
                   [](plat::Sim& sim) { sim.workspace().terminate(*plat::Workspace::shared().running(musicId)); },
                   volumeScript(musicId, ""),
                   std::nullopt,
                   -600,
                   {}},
        ScriptCase{"automation_denied",
                   [](plat::Sim& sim) { sim.privacy().setAutomation(musicId, Automation::denied); },
                   volumeScript(musicId, "set sound volume to 10"),
                   std::nullopt,
                   -1743,
                   {}},
        ScriptCase{"undecided_and_allowed_at_the_prompt",
                   [](plat::Sim& sim) {
                       // Replaces the permission granted by the test body with an undecided one,
                       // so the prompt's answer settles it and the script then runs as if it had
                       // been allowed before.
                       sim.privacy().setAutomation(musicId, Automation::notDetermined);
                       sim.privacy().setPromptAnswer(musicId, plat::SimPrivacy::PromptAnswer::allow);
                   },
                   volumeScript(musicId, ""),
                   "50",
                   std::nullopt,
                   {"volume"}},
        ScriptCase{"undecided_and_refused_at_the_prompt",
                   [](plat::Sim& sim) {
                       // Refusing at the prompt must look the same to the script as an earlier
                       // denial: -1743, with nothing reaching Music.
                       sim.privacy().setAutomation(musicId, Automation::notDetermined);
                       sim.privacy().setPromptAnswer(musicId, plat::SimPrivacy::PromptAnswer::deny);
                   },
                   volumeScript(musicId, ""),
                   std::nullopt,
                   -1743,
                   {}},
        ScriptCase{"slower_than_its_time_out",
                   [](plat::Sim& sim) { sim.music().setLatency(5); },
                   volumeScript(musicId, "set sound volume to 10"),
                   std::nullopt,
                   -1712,
                   {},
                   2},
        ScriptCase{"slow_within_its_time_out",
                   [](plat::Sim& sim) { sim.music().setLatency(1.5); },
                   volumeScript(musicId, ""),
                   "50",
                   std::nullopt,
                   {"volume"},
                   1.5},
        ScriptCase{"another_application", nullptr, volumeScript("com.example.Other", ""), std::nullopt, -1708, {}},
        ScriptCase{"another_form_of_the_script",
                   nullptr,
                   QStringLiteral("tell application id \"com.apple.Music\" to get sound volume"),
                   std::nullopt,
                   -1708,
                   {}},
        ScriptCase{"media_key",
                   nullptr,
                   QStringLiteral("tell application \"Music\" to next track"),
                   std::nullopt,
                   std::nullopt,
                   {"next track"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimPlayer, PlayPauseTogglesOnlyTheNamedPlayer)
{
    auto& sim = plat::Sim::instance();
    sim.workspace().launch("com.spotify.client", "Spotify");
    // The permission is given for Spotify alone, as the scripts name no other application.
    sim.privacy().setAutomation("com.spotify.client", Automation::granted);

    EXPECT_TRUE(plat::AppleScript::run("tell application \"Spotify\" to playpause").ok());
    EXPECT_TRUE(sim.spotify().isPlaying());
    // The same command again must stop what the first one started, and both are journalled.
    EXPECT_TRUE(plat::AppleScript::run("tell application \"Spotify\" to playpause").ok());
    EXPECT_FALSE(sim.spotify().isPlaying());
    EXPECT_FALSE(sim.music().isPlaying());
    EXPECT_EQ(sim.spotify().journal(), QStringList({"playpause", "playpause"}));
}

TEST(SimPlayer, AnArrangedAnswerWinsAndResetForgetsThePlayersState)
{
    auto& sim = plat::Sim::instance();
    sim.workspace().launch(musicId, "Music");
    sim.privacy().setAutomation(musicId, Automation::granted);
    plat::AppleScript::Result arranged;
    arranged.value = "7";
    // The answer is tied to this exact script text. It is returned in place of the player's own,
    // so Music's journal stays empty although it is running with permission.
    sim.appleScript().answer(volumeScript(musicId, ""), arranged);
    EXPECT_EQ(plat::AppleScript::run(volumeScript(musicId, "")).value, "7");
    EXPECT_TRUE(sim.music().journal().isEmpty());

    // Differs from the initial 50, so that the check after the reset can tell whether the volume
    // was really put back.
    sim.music().setVolume(80);
    sim.reset();
    EXPECT_EQ(sim.music().volume(), 50);
    EXPECT_TRUE(sim.appleScript().blocked().empty());
    // The players still answer after a reset.
    sim.workspace().launch(musicId, "Music");
    // Launch and permission are given again, so the last script does not depend on whether either
    // outlived the reset. Its answer of 50 also shows that the arranged "7" is gone.
    sim.privacy().setAutomation(musicId, Automation::granted);
    EXPECT_EQ(plat::AppleScript::run(volumeScript(musicId, "")).value, "50");
}

} // namespace
