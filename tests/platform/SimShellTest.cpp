// AppleScript's shell on the simulated Mac: plain commands run the simulated tools, an
// administrator approves the privileged ones, and the power tool reports and changes Low Power
// Mode per source.

#include "platform/AppleScript.h"
#include "platform/Power.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

namespace {

using plat::SimTools;

// Runs command lines through AppleScript's "do shell script" on the simulated tools and checks
// their output, error numbers and effects; a last test covers the checkboxes of alerts. This
// helper quotes the command line into a script and can ask for administrator privileges. A
// privileged run takes an answer queued earlier with answerAdministrator(), and the tools' journal
// shows whether anything ran. Power sources are set on the simulation and read back through
// plat::Power.
plat::AppleScript::Result shell(const QString& commands, bool privileged = false)
{
    return plat::AppleScript::run(QStringLiteral("do shell script ") + plat::AppleScript::quoted(commands) +
                                  (privileged ? QStringLiteral(" with administrator privileges") : QString()));
}

TEST(SimShell, PowerToolReportsEachSourceAndChangesIt)
{
    auto& sim = plat::Sim::instance();
    // The two sources start with opposite values, so a report that mixed them up or repeated one
    // would be noticed.
    sim.power().setSources({{plat::Power::batteryPower, false}, {plat::Power::acPower, true}});
    const auto report = shell(QStringLiteral("/usr/bin/pmset -g custom"));
    ASSERT_TRUE(report.ok());
    // Lines apart by returns, as the Mac's shell result comes; the last line break dropped.
    EXPECT_EQ(report.value->split(QLatin1Char('\r')).filter(QStringLiteral("lowpowermode")),
              QStringList({QStringLiteral(" lowpowermode         0"), QStringLiteral(" lowpowermode         1")}));
    EXPECT_TRUE(report.value->startsWith(QStringLiteral("Battery Power:\r")));
    EXPECT_FALSE(report.value->endsWith(QLatin1Char('\r')));
    sim.tools().answerAdministrator(SimTools::Approval::approve);
    // Both values flip. If the tool ignored -b and -c, the second command would leave both sources
    // off.
    EXPECT_TRUE(
        shell(QStringLiteral("/usr/bin/pmset -b lowpowermode 1 && /usr/bin/pmset -c lowpowermode 0"), true).ok());
    EXPECT_EQ(plat::Power::sources(),
              (std::vector<plat::Power::Source>{{plat::Power::batteryPower, true}, {plat::Power::acPower, false}}));
}

TEST(SimShell, FailingCommandStopsTheChain)
{
    auto& sim = plat::Sim::instance();
    sim.power().setSources({{plat::Power::acPower, false}}); // a desktop Mac
    // There is no battery, so the -b command fails with 1 and && skips the second one. The source
    // staying off shows that it was skipped.
    const auto result = shell(QStringLiteral("/usr/bin/pmset -b lowpowermode 1 && /usr/bin/pmset -c lowpowermode 1"));
    EXPECT_EQ(result.errorNumber, 1);
    EXPECT_FALSE(plat::Power::sources().front().lowPowerMode);
    const auto missing = shell(QStringLiteral("/usr/bin/nothing"));
    // 127 is the shell's usual status for a command it cannot find.
    EXPECT_EQ(missing.errorNumber, 127);
}

TEST(SimShell, ShellSyntaxIsNotRun)
{
    auto& sim = plat::Sim::instance();
    for (const QString& commands : {QStringLiteral("/usr/bin/pmset -g custom; /usr/bin/killall Dock"),
                                    QStringLiteral("/usr/bin/killall \"Dock\""), QStringLiteral("/usr/bin/open $HOME"),
                                    QStringLiteral("/usr/bin/pmset -g custom > /tmp/x"), QStringLiteral("")}) {
        EXPECT_FALSE(shell(commands).ok()) << commands.toStdString();
    }
    // The first line begins with a valid command, so the empty journal shows that a line is
    // refused whole and not run up to the unsupported part.
    EXPECT_TRUE(sim.tools().journal().empty());
}

TEST(SimShell, PrivilegedScriptWaitsForTheAdministrator)
{
    auto& sim = plat::Sim::instance();
    sim.tools().answerAdministrator(SimTools::Approval::refuse);
    const auto refused = shell(QStringLiteral("/usr/bin/dscacheutil -flushcache"), true);
    // The single queued answer went to the call above. With none left, this prompt counts as
    // cancelled, which has a different error number from a refusal.
    const auto cancelled = shell(QStringLiteral("/usr/bin/dscacheutil -flushcache"), true);
    EXPECT_EQ(refused.errorNumber, -60005);
    EXPECT_EQ(cancelled.errorNumber, -128);
    EXPECT_EQ(cancelled.errorMessage, QStringLiteral("User canceled."));
    EXPECT_TRUE(sim.tools().journal().empty());
    EXPECT_EQ(sim.tools().administratorPrompts(), QStringList(2, QStringLiteral("/usr/bin/dscacheutil -flushcache")));
    EXPECT_TRUE(shell(QStringLiteral("/usr/bin/dscacheutil -flushcache")).ok());
}

TEST(SimDialogsCheckboxes, AnswerSetsEachCheckboxInOrder)
{
    auto& dialogs = plat::Sim::instance().dialogs();
    plat::Alert alert;
    alert.checkboxes = {{QStringLiteral("A"), true}, {QStringLiteral("B"), false}, {QStringLiteral("C"), true}};
    alert.buttons = {{QStringLiteral("Apply"), {}}, {QStringLiteral("Cancel"), {}}};
    // Two values for three checkboxes: A and B are set to false and true, while C has no value and
    // keeps its initial true.
    dialogs.answerNextChecked(QStringLiteral("Apply"), {false, true});
    plat::AlertState state;
    // The result is the index of the chosen button, and Apply comes first.
    EXPECT_EQ(plat::Dialogs::runAlert(alert, state), 0);
    EXPECT_EQ(state.checks, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(dialogs.shown().back().checks, state.checks);
}

} // namespace
