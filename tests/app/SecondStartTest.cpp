// What a start of the program hands the instance that already runs, what it says when no
// instance can run, and what the "perform tool" client says of each outcome.

#include "app/SecondStart.h"
#include "app/PerformClient.h"
#include "platform/Instance.h"
#include "platform/Sim.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QJsonArray>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// A command line and the request it should send to the running instance. An empty request means
// there is nothing to ask of it.
struct Start {
    const char* name;
    QStringList arguments;
    QJsonObject request;
};

void PrintTo(const Start& start, std::ostream* os)
{
    *os << start.name;
}

class SecondStartRequest : public ::testing::TestWithParam<Start> {};

TEST_P(SecondStartRequest, HandsOverTheLinksOrBringsTheAppForward)
{
    EXPECT_EQ(SecondStart::request(GetParam().arguments), GetParam().request);
}

const QString note = QStringLiteral("quorvantelis://note/8C1F3E0A-0000-4000-8000-000000000001/3");

// Links are picked out by their scheme in any letter case and passed on as typed, in order;
// "other" is dropped. So the "Links" row sends two of its three arguments. Links go out even with
// "--background", but that flag alone gives an empty request, where a plain start asks the
// instance to reopen. The first argument is the program path and is skipped even if it looks like
// a link.
INSTANTIATE_TEST_SUITE_P(Starts, SecondStartRequest,
                         ::testing::Values(Start{"Plain", {"quorvantelis"}, {{"reopen", true}}},
                                           Start{"Links",
                                                 {"quorvantelis", note, "other", "QUORVANTELIS:x"},
                                                 {{"urls", QJsonArray{note, "QUORVANTELIS:x"}}}},
                                           Start{"LinksInTheBackground",
                                                 {"quorvantelis", "--background", note},
                                                 {{"urls", QJsonArray{note}}}},
                                           Start{"Background", {"quorvantelis", "--background"}, {}},
                                           Start{"TheProgramPathIsNoLink", {"quorvantelis:"}, {{"reopen", true}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A problem text passed in means that this start could not take the lock. It is reported both on
// the error stream, followed by a newline, and in a dialog, and the exit code is 1.
TEST(SecondStart, AStartThatCannotTakeItsLockSaysWhyTwiceAndFails)
{
    const QString problem = QStringLiteral("Quorvantelis can’t use its lock “/x/instance.lock” because a folder is "
                                           "in its place.");
    QString said;
    QTextStream err(&said);
    EXPECT_EQ(SecondStart::handOver({"quorvantelis"}, problem, err), 1);
    EXPECT_EQ(said, problem + "\n");
    const auto& shown = plat::Sim::instance().dialogs().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alert.messageText, SecondStart::cannotStartTitle);
    EXPECT_EQ(shown[0].alert.informativeText, problem);
}

// Without a problem text the start tries to reach a running instance. None is there, so one line
// goes to the error stream, but no dialog appears and the exit code is 0.
TEST(SecondStart, ASecondStartWithNobodyToAnswerSaysSoAndEndsQuietly)
{
    QString said;
    QTextStream err(&said);
    EXPECT_EQ(SecondStart::handOver({"quorvantelis"}, QString(), err), 0);
    EXPECT_EQ(said, "Quorvantelis is not running.\n");
    EXPECT_TRUE(plat::Sim::instance().dialogs().shown().empty());
}

// An empty text means success. An unavailable instance passes its own explanation through
// unchanged, while a request that is too long and an error in the answer are both put into the
// same sentence.
TEST(PerformClient, SaysWhatBecameOfTheRequest)
{
    using plat::Instance;
    EXPECT_EQ(PerformClient::problem({Instance::Outcome::unavailable, {}, "Why."}), "Why.");
    EXPECT_EQ(PerformClient::problem({Instance::Outcome::tooLong, {}, {}}),
              "Quorvantelis did not take the request: request too long.");
    EXPECT_EQ(PerformClient::problem({Instance::Outcome::answered, {{"error", "bad request"}}, {}}),
              "Quorvantelis did not take the request: bad request.");
    EXPECT_EQ(PerformClient::problem({Instance::Outcome::answered, {{"result", true}}, {}}), QString());
}

TEST(PerformClient, ALockNoInstanceCanTakeIsNamedInsteadOfNotRunning)
{
    // A folder at the lock's path keeps any instance from taking the lock, so sending fails for a
    // reason that can be named.
    ASSERT_TRUE(QDir().mkpath(plat::Instance::lockPath()));
    const auto exchange = plat::Instance::send({{"performTool", "tools.awake"}}, 500);
    // The client must repeat the lock's own explanation word for word, so the user learns about
    // the folder instead of reading that the app is not running.
    EXPECT_EQ(PerformClient::problem(exchange), plat::Instance::lockProblemNow());
    EXPECT_TRUE(PerformClient::problem(exchange).endsWith("because a folder is in its place."));
}

} // namespace
