/*
 * Runs real programs through runHost and checks what comes back: whether the tool launched, its
 * status, the error text and the files it leaves behind. The simulator's tools object is state
 * shared through Sim::instance(): it keeps a journal, can put an arranged outcome in place of a
 * run, and can call a hook while a tool runs. The test that counts journal entries needs the
 * journal to be empty when it starts.
 */
#include "platform/ProcessRunner.h"

#include "platform/Sim.h"
#include "support/FileFixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <signal.h>

namespace {

namespace fx = testsupport::files;
namespace runner = plat::ProcessRunner;

const QString shell = QStringLiteral("/bin/sh");

// HOME is missing from this environment, which lets the first test tell a replaced environment
// from one that was merely added to.
runner::HostOptions in(const QString& folder)
{
    runner::HostOptions options;
    options.workingDirectory = folder;
    options.environment = {{QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin")},
                           {QStringLiteral("LANG"), QStringLiteral("C.UTF-8")}};
    return options;
}

TEST(ProcessRunnerHost, RunsTheToolInItsFolderWithExactlyItsEnvironment)
{
    const QString folder = fx::root() + QStringLiteral("/Work é");
    fx::folder(folder);
    qputenv("QUORVA_NOT_PASSED_ON", "1");
    // After -c and the script, sh takes the next argument as $0 and the one after it as $1, so
    // "sh" fills a slot and the text with $HOME arrives as $1.
    const runner::Result result = runner::runHost(
        shell,
        {QStringLiteral("-c"), QStringLiteral("/usr/bin/env > seen.txt; pwd >> seen.txt; echo \"$1\" >> seen.txt"),
         QStringLiteral("sh"), QStringLiteral("two words; $HOME")},
        in(folder));
    qunsetenv("QUORVA_NOT_PASSED_ON");

    EXPECT_TRUE(result.launched);
    EXPECT_EQ(result.status, 0);
    const QStringList lines = QString::fromUtf8(fx::read(folder + QStringLiteral("/seen.txt"))).split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("PATH=/usr/bin:/bin")));
    EXPECT_TRUE(lines.contains(QStringLiteral("LANG=C.UTF-8")));
    // Looks for prefixes that must be absent instead of comparing the full list, because the shell
    // may add variables such as PWD itself.
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("HOME=")) || line.startsWith(QStringLiteral("QUORVA_")))
            << line.toStdString();
    EXPECT_TRUE(lines.contains(folder));
    EXPECT_TRUE(lines.contains(QStringLiteral("two words; $HOME"))); // an argument, not shell text
    EXPECT_EQ(plat::Sim::instance().tools().journal().back().front(), shell);
}

struct StatusCase {
    const char* name;
    QString script;
    int status;
};

class ProcessRunnerHostStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ProcessRunnerHostStatus, ComesBackAsTheToolEnded)
{
    const runner::Result result = runner::runHost(shell, {QStringLiteral("-c"), GetParam().script}, in(fx::root()));
    EXPECT_TRUE(result.launched);
    EXPECT_EQ(result.status, GetParam().status);
}

// kill -9 $$ makes the shell kill itself, so it has no exit code of its own; the runner reports
// 128 + 9 = 137, and launched stays true.
INSTANTIATE_TEST_SUITE_P(Cases, ProcessRunnerHostStatus,
                         ::testing::Values(StatusCase{"Success", QStringLiteral("exit 0"), 0},
                                           StatusCase{"Failure", QStringLiteral("exit 3"), 3},
                                           StatusCase{"Killed", QStringLiteral("kill -9 $$"), 128 + SIGKILL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessRunnerHost, AMissingToolOrFolderDoesNotLaunch)
{
    const runner::Result missing = runner::runHost(QStringLiteral("/usr/bin/quorva-no-such-tool"), {}, in(fx::root()));
    EXPECT_FALSE(missing.launched);
    EXPECT_EQ(missing.error, QStringLiteral("The file “quorva-no-such-tool” doesn’t exist."));

    const runner::Result nowhere =
        runner::runHost(shell, {QStringLiteral("-c"), QStringLiteral("exit 0")}, in(fx::root() + "/missing"));
    EXPECT_FALSE(nowhere.launched);
    EXPECT_FALSE(nowhere.error.isEmpty());
}

TEST(ProcessRunnerHost, ArrangedOutcomesStandForTheRun)
{
    auto& tools = plat::Sim::instance().tools();
    const QString marker = fx::root() + QStringLiteral("/ran");
    // With -c the marker path becomes $0, so a shell that really ran would create that file.
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("touch \"$0\""), marker};

    tools.setExitStatus(shell, 12);
    EXPECT_EQ(runner::runHost(shell, arguments, in(fx::root())).status, 12);
    EXPECT_EQ(fx::kind(marker), QString());

    tools.failLaunch(shell, QStringLiteral("No room for another process."));
    const runner::Result refused = runner::runHost(shell, arguments, in(fx::root()));
    EXPECT_FALSE(refused.launched);
    EXPECT_EQ(refused.error, QStringLiteral("No room for another process."));
    EXPECT_EQ(fx::kind(marker), QString());
    // The refused launch is journalled as well as the arranged exit.
    EXPECT_EQ(tools.journal().size(), 2u);
}

TEST(ProcessRunnerHost, CancellingEndsEvenAStoppedToolAndReapsIt)
{
    const plat::Cancellation cancellation = plat::Cancellation::make();
    runner::HostOptions options = in(fx::root());
    options.cancellation = cancellation;
    qint64 child = 0;
    // The hook must be in place before runHost, which blocks until the tool ends; cancelling from
    // inside the hook is what reaches a run in progress. A stopped process still dies from
    // SIGKILL, while a SIGTERM would stay pending.
    plat::Sim::instance().tools().whileRunning(QStringLiteral("/bin/sleep"), [&](qint64 pid) {
        child = pid;
        ::kill(pid_t(pid), SIGSTOP); // it cannot end on its own now
        cancellation.cancel();
    });

    EXPECT_THROW(runner::runHost(QStringLiteral("/bin/sleep"), {QStringLiteral("600")}, options), plat::Cancelled);
    // With no real pid, kill(0, 0) would address the test's own process group and succeed.
    ASSERT_GT(child, 0);
    errno = 0;
    EXPECT_EQ(::kill(pid_t(child), 0), -1); // gone, and reaped: no zombie is left
    EXPECT_EQ(errno, ESRCH);
}

TEST(ProcessRunnerHost, TheHookWatchesOnlyTheNextRunOfItsTool)
{
    int calls = 0;
    plat::Sim::instance().tools().whileRunning(shell, [&](qint64) { ++calls; });
    runner::runHost(shell, {QStringLiteral("-c"), QStringLiteral("exit 0")}, in(fx::root()));
    runner::runHost(shell, {QStringLiteral("-c"), QStringLiteral("exit 0")}, in(fx::root()));
    EXPECT_EQ(calls, 1);
}

} // namespace
