// The single instance over real local sockets: one process per home, a private socket, a client
// that talks only to its own user's listener within its time-out, and a server that drops
// strangers and silent clients.

#include "platform/Instance.h"
#include "platform/Clock.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "support/Mutator.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using plat::Instance;
using Outcome = Instance::Outcome;
using namespace std::chrono_literals;

// The customary id of the user nobody on Linux, used here for the group as well.
constexpr uid_t nobody = 65534;

// Serves events until `done` holds; a safety bound turns a hang into a failure, not a stuck run.
template <class Predicate> bool serveUntil(Predicate done)
{
    // A steady clock, so a change of the system time can neither shorten nor stretch the bound.
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        // Handles pending events for up to 5 ms and does not sleep until one comes, so `done` is
        // asked again soon even when nothing happens.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::yield();
    }
    return true;
}

// The blocking client runs on another thread while this one serves the instance.
Instance::Exchange exchange(const QJsonObject& request, int timeoutMs = 5000)
{
    // Instance::send blocks, and the instance is served by this thread's event loop. Called right
    // here it would wait for an answer that this thread could not give.
    auto future = std::async(std::launch::async, [=] { return Instance::send(request, timeoutMs); });
    EXPECT_TRUE(serveUntil([&] { return future.wait_for(0s) == std::future_status::ready; }));
    // Waits for the client even if serveUntil gave up, so no thread outlives the call.
    return future.get();
}

sockaddr_un address(const QString& path)
{
    // Zeroed first, so the path copied below without its terminator is still terminated. The
    // encoded path must be shorter than sun_path.
    sockaddr_un out{};
    out.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(out.sun_path, bytes.constData(), size_t(bytes.size()));
    return out;
}

// A listening socket at the instance's socket path that holds no lock.
int impostorListener()
{
    // The folder has to exist before bind, which creates the socket file in it. The caller owns
    // the descriptor that comes back; closing it leaves the file in place.
    EXPECT_TRUE(plat::Files::makePrivateFolder(Instance::socketFolder()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un where = address(Instance::socketPath());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
    EXPECT_EQ(::listen(fd, 8), 0);
    return fd;
}

// A connection that skips Instance::send and its checks, so a test decides what is sent and when.
// The kernel completes the connect from the listener's backlog, so no events need to be served
// first. The caller closes it.
int connectRaw()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un where = address(Instance::socketPath());
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
    return fd;
}

bool closedByPeer(int fd)
{
    char byte = 0;
    // A connection that is open but quiet gives -1 with EAGAIN and counts as open. A waiting byte
    // also counts as open, and is consumed by the look.
    const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

// All that the instance sends on a raw connection until it ends it; none when it never does.
std::optional<QByteArray> answerOf(int client)
{
    QByteArray answer;
    const bool ended = serveUntil([&] {
        char buffer[256];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            answer.append(buffer, n);
        // EAGAIN means nothing has come yet, so serving goes on. Zero is the instance's end of the
        // connection, and any other error ends it too.
        return n == 0 || (n < 0 && errno != EAGAIN);
    });
    return ended ? std::optional(answer) : std::nullopt;
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    // Keeps the permission, set-id and sticky bits and drops the file type. When lstat fails, the
    // zeroed struct gives 0, which is none of the modes the tests expect.
    return info.st_mode & 07777;
}

void becomeNobody()
{
    // The order matters: once the user id is given up, the process may no longer change its
    // groups. A failure ends the process, so that a child does not carry on as root.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
        ::setresuid(nobody, nobody, nobody) != 0)
        ::_exit(99);
}

// The tests share one recording instance, made by running(), and drive it through exchange() or
// raw sockets. They count as served only what shows up in the reply or in the record.
class InstanceTest : public ::testing::Test {
protected:
    // A running instance that answers "perform tool" with true and records what it was asked.
    std::unique_ptr<Instance> running()
    {
        auto instance = std::make_unique<Instance>();
        // acquire comes first, because an instance without the home's lock is refused by listen.
        EXPECT_TRUE(instance->acquire());
        EXPECT_TRUE(instance->listen());
        // The handler writes to the fixture, so the instance must end before the fixture does;
        // tests hold it in a local variable.
        instance->performTool = [this](const QJsonValue& parameter) {
            asked.append(parameter.toString());
            return Instance::Reply{true, 0, {}};
        };
        return instance;
    }

    // The tools asked for, in order of arrival. An empty list shows that no request got through to
    // the handler.
    QStringList asked;
};

TEST_F(InstanceTest, TheSocketLivesInAFolderOnlyThisUserCanEnter)
{
    auto instance = running();
    EXPECT_TRUE(Instance::socketPath().startsWith(testsupport::FreshWorld::home() + QLatin1Char('/')));
    EXPECT_TRUE(plat::Files::isPrivateFolder(Instance::socketFolder()));
    // Exact modes: no other user may enter the folder or open the lock file.
    EXPECT_EQ(modeOf(Instance::socketFolder()), mode_t(0700));
    EXPECT_EQ(modeOf(Instance::lockPath()), mode_t(0600));
    const auto reply = exchange({{"performTool", "tools.awake"}});
    ASSERT_EQ(reply.outcome, Outcome::answered);
    EXPECT_EQ(reply.reply.value("result"), QJsonValue(true));
    EXPECT_EQ(asked, QStringList{"tools.awake"});
}

TEST_F(InstanceTest, APlainSecondStartReopensTheRunningApp)
{
    auto instance = running();
    int reopened = 0;
    instance->reopen = [&] { ++reopened; };
    const auto reply = exchange({{"reopen", true}});
    ASSERT_EQ(reply.outcome, Outcome::answered);
    EXPECT_EQ(reply.reply.value("ok"), QJsonValue(true));
    EXPECT_EQ(reopened, 1);
    // The value must be JSON true. A string is refused as an unknown request, and the count below
    // shows that the callback did not run again.
    EXPECT_EQ(exchange({{"reopen", "yes"}}).reply.value("error"), QJsonValue("unknown request"));
    EXPECT_EQ(reopened, 1);
}

TEST_F(InstanceTest, OneProcessHoldsAHomeAndOnlyItListens)
{
    auto first = running();
    // Both instances live in one process here, so the lock must hold between two objects and not
    // just between processes.
    Instance second;
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.listen()); // nor may it take the socket away
    EXPECT_EQ(exchange({{"performTool", "window.fill"}}).outcome, Outcome::answered);
    EXPECT_EQ(asked, QStringList{"window.fill"});

    // Ending the first instance frees the lock, and the object that was refused before can then
    // take it without being made anew.
    first.reset();
    EXPECT_TRUE(second.acquire());
    EXPECT_TRUE(second.listen());
}

TEST_F(InstanceTest, ASocketFolderTheUserLockedIsLeftAsItIs)
{
    {
        auto first = running();
    }
    // The short-lived instance above has left the folder behind and given up the lock, so the
    // folder is what stands in the way below.
    const QString folder = Instance::socketFolder();
    // QDir::System is needed because Qt lists sockets as system files; without it a removed or
    // added socket would go unnoticed.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    plat::FileMeta::setLocked(folder, true);
    Instance instance;
    ASSERT_TRUE(instance.acquire());
    EXPECT_FALSE(instance.listen());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
    plat::FileMeta::setLocked(folder, false);
    // The failed listen did not cost the instance its lock, so it succeeds once the folder is
    // unlocked, without a second acquire.
    EXPECT_TRUE(instance.listen());
}

TEST_F(InstanceTest, OfManyProcessesStartedTogetherExactlyOneHoldsTheHome)
{
    constexpr int contenders = 16;
    // Made before the forks, so each child has little more to do than acquire and the race is as
    // tight as it can be.
    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < contenders; ++i)
        instances.push_back(std::make_unique<Instance>());
    // go and release carry no bytes: closing their last write end wakes all the waiting readers at
    // once with an end of file. results carries one letter from each child.
    int go[2], results[2], release[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(results), 0);
    ASSERT_EQ(::pipe(release), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < contenders; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves by _exit, so the gtest state and the objects it got from the fork are
        // not torn down a second time.
        if (pid == 0) {
            // The child has to close its own copies of the two write ends. A copy left open would
            // keep the end of file from ever coming.
            char byte = 0;
            ::close(go[1]);
            ::close(release[1]);
            if (::read(go[0], &byte, 1) != 0) // all start at once, when the pipe closes
                ::_exit(98);
            const char won = instances[size_t(i)]->acquire() ? 'y' : 'n';
            if (::write(results[1], &won, 1) != 1)
                ::_exit(97);
            (void)::read(release[0], &byte, 1); // the winner holds on until every answer is in
            ::_exit(0);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    int winners = 0;
    for (int i = 0; i < contenders; ++i) {
        char answer = 0;
        // One byte for each child, so the loop ends when all sixteen have answered. Until then
        // release stays open and the winner stays alive.
        ASSERT_EQ(::read(results[0], &answer, 1), 1);
        winners += answer == 'y' ? 1 : 0;
    }
    ::close(release[1]);
    // The children must be gone before the last acquire below, since the winner holds the lock for
    // as long as its process lives.
    for (pid_t pid : children)
        ::waitpid(pid, nullptr, 0);
    ::close(release[0]);
    ::close(results[0]);
    ::close(results[1]);
    EXPECT_EQ(winners, 1);
    // The winner's lock ended with its process.
    EXPECT_TRUE(Instance().acquire());
}

TEST_F(InstanceTest, WhatSitsAtTheSocketPathCannotKeepTheHolderFromStarting)
{
    // A listener that answers every request with a pong, as the old start-up check took for an instance.
    const int impostor = impostorListener();
    // Counted on the answering thread and read on this one, hence atomic.
    std::atomic<int> served{0};
    std::thread answering([&] {
        for (;;) {
            // Blocks until a client comes or until the shutdown further down makes it fail, which
            // is how the thread ends.
            const int client = ::accept(impostor, nullptr, nullptr);
            if (client < 0)
                return;
            ++served;
            const char pong[] = "{\"pong\":true}\n";
            (void)::send(client, pong, sizeof pong - 1, MSG_NOSIGNAL);
            ::close(client);
        }
    });
    // Starts while the impostor is still listening at the path. Holding the lock is what entitles
    // the instance to the path, whoever answers there.
    auto instance = running();
    const auto reply = exchange({{"performTool", "capture.text"}});
    ::shutdown(impostor, SHUT_RDWR);
    // Joined before the descriptor is closed, so accept cannot run on a number that has been given
    // to another file.
    answering.join();
    ::close(impostor);
    EXPECT_EQ(reply.outcome, Outcome::answered);
    EXPECT_EQ(asked, QStringList{"capture.text"});
    // Neither the start nor the client went to the impostor; one accepted connection would be
    // enough to fail.
    EXPECT_EQ(served.load(), 0);
}

TEST_F(InstanceTest, WithNobodyHoldingTheHomeTheClientSaysSoAtOnce)
{
    // Called without exchange, as there is no instance to serve and the answer must not need one.
    EXPECT_EQ(Instance::send({{"ping", true}}, 2000).outcome, Outcome::notRunning);
    // Nor does a socket left behind by a crashed instance count as one.
    const int leftover = impostorListener();
    ::close(leftover);
    // The socket file is still there, but nobody listens behind it and nobody holds the lock.
    EXPECT_EQ(Instance::send({{"ping", true}}, 2000).outcome, Outcome::notRunning);
}

TEST_F(InstanceTest, ASocketFolderOthersCanEnterIsNotTrusted)
{
    auto instance = running();
    // The mode changes while the instance is already listening and working, so the client has to
    // look at the folder itself when it sends. The instance's own check at its start would not
    // catch this.
    ASSERT_EQ(::chmod(QFile::encodeName(Instance::socketFolder()).constData(), 0777), 0);
    EXPECT_EQ(exchange({{"performTool", "window.fill"}}).outcome, Outcome::foreign);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(InstanceTest, AListenerOfAnotherUserIsReportedAndHearsNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to listen as another user";
    ASSERT_TRUE(plat::Files::makePrivateFolder(Instance::socketFolder()));
    // Worked out before the fork, so that the child needs nothing but the bind.
    const sockaddr_un where = address(Instance::socketPath());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // A lock holder of this home too, so the client cannot tell it from a slow instance by the lock.
    Instance holder;
    ASSERT_TRUE(holder.acquire());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0)
            ::_exit(96);
        // The bind is done as root, because nobody could not enter the 0700 folder. The user
        // changes before listen, since Linux reports to a client the credentials the listener had
        // at that call.
        becomeNobody();
        if (::listen(fd, 1) != 0 || ::write(ready[1], "r", 1) != 1)
            ::_exit(95);
        const int client = ::accept(fd, nullptr, nullptr);
        char buffer[256];
        ssize_t total = 0, n = 0;
        // Reads until the client hangs up. Exit status 0 means not one byte came, so the client
        // must check the peer before it writes.
        while ((n = ::read(client, buffer, sizeof buffer)) > 0)
            total += n;
        ::_exit(total == 0 ? 0 : 1);
    }
    char byte = 0;
    // Waits until the child listens; a client that came earlier would find a socket nobody listens
    // on and report something else.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(Instance::send({{"performTool", "window.fill"}}, 2000).outcome, Outcome::foreign);
    int status = 0;
    // A blocking wait is enough here: the child ends by itself once the client has closed the
    // connection.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's listener received the request";
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(InstanceTest, AClientOfAnotherUserIsNotServed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    auto instance = running();
    // Opened up only so that the other user can reach the socket at all.
    for (QDir dir(Instance::socketFolder()); dir.path() != QDir::tempPath() && !dir.isRoot(); dir.cdUp())
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    // Linux asks for write permission on the socket file to connect, which the search permission
    // on the folders does not give.
    ASSERT_EQ(::chmod(QFile::encodeName(Instance::socketPath()).constData(), 0777), 0);
    const sockaddr_un where = address(Instance::socketPath());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Before the connect, because the instance is told the ids the client had at that moment.
        becomeNobody();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0)
            ::_exit(94);
        const char request[] = "{\"performTool\":\"window.fill\"}\n";
        (void)::send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
        char buffer[256];
        ssize_t total = 0, n = 0;
        // The connection must end without a byte, so a stranger does not even get an error line.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            total += n;
        ::_exit(total == 0 ? 0 : 1);
    }
    int status = -1;
    // Polled with WNOHANG while events are served. A blocking wait would stop the instance, and
    // the child would wait for it in turn.
    ASSERT_TRUE(serveUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user got an answer";
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(InstanceTest, TheTimeOutBoundsTheWholeExchange)
{
    // A server that drips its answer one byte at a time and never ends the line.
    const int listener = impostorListener();
    // Takes the lock but does not listen, so the home has a holder and the dripping server stands
    // at its socket path.
    Instance holder;
    ASSERT_TRUE(holder.acquire());
    std::atomic<int> drips{0};
    std::atomic<bool> finished{false};
    std::thread dripping([&] {
        const int client = ::accept(listener, nullptr, nullptr);
        // A hundred drips 50 ms apart are about five seconds, so the thread ends even if the
        // client goes on waiting.
        for (int i = 0; i < 100 && !finished; ++i) {
            if (::send(client, " ", 1, MSG_NOSIGNAL) != 1)
                break;
            ++drips;
            std::this_thread::sleep_for(50ms);
        }
        ::close(client);
    });
    const auto result = Instance::send({{"performTool", "window.fill"}}, 300);
    // Read before the thread is told to stop, so it counts the drips sent during the call. 300 ms
    // allow about six; a time-out that began again at each drip would let the count run on towards
    // 100.
    const int sent = drips;
    finished = true;
    dripping.join();
    ::close(listener);
    EXPECT_EQ(result.outcome, Outcome::noAnswer);
    EXPECT_LT(sent, 20) << "the client waited for drip after drip";
}

TEST_F(InstanceTest, ASilentClientIsDroppedAndTheNumberOfClientsIsBounded)
{
    auto instance = running();
    const int silent = connectRaw();
    ASSERT_TRUE(serveUntil([&] { return instance->clientCount() == 1; }));
    // The limit is measured on plat::Clock, which the test moves by hand, so nothing waits for
    // real. Half a second before the limit the client is still there; one second more takes it
    // half a second past.
    plat::Clock::advance(Instance::clientLimit - 0.5);
    EXPECT_EQ(instance->clientCount(), 1);
    plat::Clock::advance(1);
    EXPECT_EQ(instance->clientCount(), 0);
    EXPECT_TRUE(serveUntil([&] { return closedByPeer(silent); }));
    ::close(silent);

    std::vector<int> crowd;
    // Four more than may be held at once, so exactly four must be turned away.
    for (int i = 0; i < Instance::maxClients + 4; ++i)
        crowd.push_back(connectRaw());
    // Counts afresh on each call. That works because a closed connection gives the same result
    // each time it is looked at.
    auto settled = [&] {
        int turnedAway = 0;
        for (int fd : crowd)
            turnedAway += closedByPeer(fd) ? 1 : 0;
        return instance->clientCount() == Instance::maxClients && turnedAway == 4;
    };
    EXPECT_TRUE(serveUntil(settled));
    for (int fd : crowd)
        ::close(fd);
}

TEST_F(InstanceTest, RequestsWaitingOnTheSocketAreAnsweredBeforeQueuedWork)
{
    auto instance = running();
    QStringList order;
    // Takes the place of the handler from running(), so that answers and queued work are noted in
    // one list and their order can be compared.
    instance->performTool = [&](const QJsonValue& parameter) {
        order << QStringLiteral("answered ") + parameter.toString();
        return Instance::Reply{true, 0, {}};
    };
    // Two scripts' calls wait on the socket, unread, when the work queued earlier comes up.
    instance->queue([&] { order << QStringLiteral("work"); });
    const int first = connectRaw();
    const int second = connectRaw();
    for (const auto& [client, id] : {std::pair{first, "a"}, std::pair{second, "b"}}) {
        const QByteArray line = QByteArray("{\"performTool\":\"") + id + "\"}\n";
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error; otherwise SIGPIPE would
        // end the whole test program.
        ASSERT_EQ(::send(client, line.constData(), size_t(line.size()), MSG_NOSIGNAL), line.size());
    }
    // Moves no time but runs what is due. No events were served since the connects, so the
    // requests can only have been read as part of running the queued work.
    plat::Clock::advance(0);
    EXPECT_EQ(order, (QStringList{"answered a", "answered b", "work"}));
    for (int client : {first, second}) {
        const auto answer = answerOf(client);
        ASSERT_TRUE(answer);
        EXPECT_EQ(QJsonDocument::fromJson(*answer).object().value("result"), QJsonValue(true));
        ::close(client);
    }
    // A connection is over after its one answer, so nothing is left to count.
    EXPECT_EQ(instance->clientCount(), 0);
    // Nothing waiting: the work simply runs.
    order.clear();
    instance->queue([&] { order << QStringLiteral("work"); });
    plat::Clock::advance(0);
    EXPECT_EQ(order, QStringList{"work"});
}

TEST_F(InstanceTest, ARequestThatArrivesInPiecesIsAnsweredOnceItsLineIsWhole)
{
    // In pieces, with the line's end alone; and whole, with the client's sending side then shut.
    const std::vector<std::vector<QByteArray>> cases{
        {"{\"performTool\":", "\"tools.", "awake\"}", "\n"},
        {"{\"performTool\":\"tools.awake\"}\n"},
    };
    for (const auto& pieces : cases) {
        SCOPED_TRACE(pieces.size());
        asked.clear();
        // A fresh instance for each case, so its client count starts at zero.
        auto instance = running();
        const int client = connectRaw();
        for (const QByteArray& piece : pieces) {
            ASSERT_EQ(::send(client, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL), piece.size());
            // Served between the pieces, so each arrives on a read of its own.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Shuts only the sending side. The end of file then reaches the instance along with a
        // whole line, and must not make it drop the request.
        if (pieces.size() == 1)
            ::shutdown(client, SHUT_WR);
        const auto answer = answerOf(client);
        ASSERT_TRUE(answer) << "the instance did not end the connection";
        ::close(client);
        EXPECT_EQ(QJsonDocument::fromJson(*answer).object().value("result"), QJsonValue(true)) << answer->constData();
        // The answer is a line too; a client reading up to the line's end relies on it.
        EXPECT_TRUE(answer->endsWith('\n'));
        EXPECT_EQ(asked, QStringList{"tools.awake"});
        EXPECT_EQ(instance->clientCount(), 0);
    }
}

TEST_F(InstanceTest, DamagedByteStreamsGetOneAnswerLineOrNoneAndEveryConnectionEnds)
{
    // Whatever a local process sends, then closing its side: one answer when a line ends within the
    // limit, "request too long" past it, none for a line cut short, and the instance always ends
    // the connection.
    auto instance = running();
    // The third seed has no line end, and the last is a line one byte short of the limit, so small
    // changes reach both sides of it.
    const std::vector<QByteArray> seeds{
        "{\"ping\":true}\n",
        "{\"performTool\":\"tools.awake\"}\n{\"ping\":true}\n",
        "{\"urls\":[\"quorvantelis://x\"]}",
        QByteArray(Instance::maxRequest - 1, 'x') + "\n",
    };
    testsupport::Mutator mutator(seeds, 7);
    testsupport::fuzz(mutator, 300, [&](const QByteArray& input) {
        const qsizetype end = input.indexOf('\n');
        // The position of the first line end is also the length of the line without it, so a line
        // of exactly maxRequest bytes is still to be answered.
        const bool answerable = end >= 0 && end <= Instance::maxRequest;
        // Non-blocking, because client and instance share this thread: a send stuck on a full
        // buffer would stop the very loop that empties it.
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const sockaddr_un where = address(Instance::socketPath());
        if (::connect(client, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0)
            return false;
        qsizetype sent = 0;
        bool sending = true;
        QByteArray answer;
        const bool ended = serveUntil([&] {
            while (sending && sent < input.size()) {
                // Sends from where the last round stopped. A long input can take several rounds,
                // with the instance reading in between.
                const ssize_t n =
                    ::send(client, input.constData() + sent, size_t(input.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n <= 0) {
                    sending = n < 0 && errno == EAGAIN; // a closed peer takes nothing more
                    break;
                }
                sent += n;
            }
            // Tells the instance that no more will come, while the answer can still be read. An
            // empty input gets here in the first round without a send.
            if (sending && sent == input.size()) {
                ::shutdown(client, SHUT_WR);
                sending = false;
            }
            char buffer[512];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                answer.append(buffer, n);
            return n == 0 || (n < 0 && errno != EAGAIN);
        });
        ::close(client);
        // Waits for the count to return to zero, so one round's connection cannot take up a place
        // in the next.
        if (!ended || !serveUntil([&] { return instance->clientCount() == 0; }))
            return false;
        // This also takes in a line that does end, but only past the limit: it is refused and not
        // read to its end.
        if (!answerable && input.size() > Instance::maxRequest)
            return answer == "{\"error\":\"request too long\"}\n";
        if (!answerable)
            return answer.isEmpty();
        // Exactly one line, even when the input holds two whole requests as the second seed does:
        // one connection gets one answer.
        return answer.endsWith('\n') && answer.count('\n') == 1 && QJsonDocument::fromJson(answer).isObject();
    });
}

TEST_F(InstanceTest, AnOverlongRequestIsAnsweredSoAndDropped)
{
    auto instance = running();
    const int client = connectRaw();
    const QByteArray flood(Instance::maxRequest + 10, 'x');
    // On a thread of its own, because the send may block until the instance reads, and the
    // instance is served by this thread.
    std::thread writer([&] { (void)::send(client, flood.constData(), size_t(flood.size()), MSG_NOSIGNAL); });
    const auto answer = answerOf(client);
    ::shutdown(client, SHUT_RDWR);
    // The shutdown above frees a writer that is still blocked because the instance stopped
    // reading; without it the join might not return.
    writer.join();
    ::close(client);
    // An answer that never ended is an empty optional and compares unequal, so a hang fails here
    // as well.
    EXPECT_EQ(answer, QByteArray("{\"error\":\"request too long\"}\n"));
    EXPECT_EQ(instance->clientCount(), 0);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(InstanceTest, TheClientSendsNoOverlongRequestAndSaysWhy)
{
    auto instance = running();
    // The id alone is as long as a whole request may be, so the JSON around it takes the line past
    // the limit.
    const QString id(int(Instance::maxRequest), QLatin1Char('x'));
    const auto reply = exchange({{"performTool", id}});
    EXPECT_EQ(reply.outcome, Outcome::tooLong);
    EXPECT_TRUE(asked.isEmpty());
    // The same kind of request with 1000 characters goes through, so it was the length that was
    // refused.
    EXPECT_EQ(exchange({{"performTool", id.left(1000)}}).outcome, Outcome::answered);
}

TEST_F(InstanceTest, IdleConnectionsNeverLockANewClientOut)
{
    auto instance = running();
    std::vector<int> silent;
    for (int i = 0; i < Instance::maxClients; ++i) {
        silent.push_back(connectRaw());
        // Waits until each connection is counted before the next is made. That fixes their age, so
        // the first in the list is known to be the oldest.
        ASSERT_TRUE(serveUntil([&] { return instance->clientCount() == i + 1; }));
    }
    // A client that comes now is answered at once, long before the silent ones time out.
    const auto reply = exchange({{"performTool", "tools.awake"}}, 2000);
    EXPECT_EQ(reply.outcome, Outcome::answered);
    EXPECT_EQ(asked, QStringList{"tools.awake"});
    // The oldest silent one made room; the others are still served.
    EXPECT_TRUE(serveUntil([&] { return closedByPeer(silent.front()); }));
    // Starts at 1, since the oldest has gone. One new client costs one old connection and no more.
    for (size_t i = 1; i < silent.size(); ++i)
        EXPECT_FALSE(closedByPeer(silent[i])) << i;
    EXPECT_LE(instance->clientCount(), Instance::maxClients);
    for (int fd : silent)
        ::close(fd);
}

// What stands at the lock's place so that no process can take it.
struct Obstacle {
    // Used for the test's name, so it holds letters and underscores only.
    const char* name;
    // Run inside the test with the lock's path as it is then, not when the cases are listed.
    std::function<void(const QString& lock)> make;
    // Completes the message after "because"; both kinds of link share one wording.
    QString reason;
};

// A std::function has no readable form, so gtest is given the case's name to print.
void PrintTo(const Obstacle& c, std::ostream* os)
{
    *os << c.name;
}

class InstanceLockObstacle : public ::testing::TestWithParam<Obstacle> {};

TEST_P(InstanceLockObstacle, IsNamedByTheStartAndTheClientAlikeAndLeftAsItIs)
{
    const QString lock = Instance::lockPath();
    GetParam().make(lock);
    // Both places are filled by one call to arg, so a percent sign and digit inside the path would
    // not be taken for a place to fill.
    const QString expected =
        QStringLiteral("Quorvantelis can’t use its lock “%1” because %2.").arg(lock, GetParam().reason);
    Instance instance;
    EXPECT_FALSE(instance.acquire());
    EXPECT_EQ(instance.lockProblem(), expected);
    EXPECT_EQ(Instance::lockProblemNow(), expected);
    // The client has to find the cause by itself: it gets no help from the instance above and must
    // come to the same words.
    const auto reply = Instance::send({{"performTool", "tools.awake"}}, 2000);
    EXPECT_EQ(reply.outcome, Outcome::unavailable);
    EXPECT_EQ(reply.problem, expected);
    struct stat info {};
    // lstat looks at the link itself. With stat, the dangling link would seem to be gone although
    // it is still there.
    EXPECT_EQ(::lstat(QFile::encodeName(lock).constData(), &info), 0) << "the obstacle is gone";
}

INSTANTIATE_TEST_SUITE_P(AtTheLock, InstanceLockObstacle,
                         ::testing::Values(Obstacle{"folder", [](const QString& lock) { QDir().mkpath(lock); },
                                                    "a folder is in its place"},
                                           Obstacle{"dangling_link",
                                                    [](const QString& lock) {
                                                        ::symlink("nowhere/instance.lock",
                                                                  QFile::encodeName(lock).constData());
                                                    },
                                                    "a symbolic link is in its place"},
                                           Obstacle{"link_to_a_file",
                                                    [](const QString& lock) {
                                                        // Opening for writing creates the empty target file,
                                                        // and the temporary QFile closes it at the end of
                                                        // the statement.
                                                        QFile(lock + ".real").open(QIODevice::WriteOnly);
                                                        ::symlink(QFile::encodeName(lock + ".real").constData(),
                                                                  QFile::encodeName(lock).constData());
                                                    },
                                                    "a symbolic link is in its place"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstanceTest, AHomeThatTakesNoFileIsNamedAndNoLockIsMade)
{
    if (!testsupport::canBecomeNobody())
        GTEST_SKIP() << "needs root to become another user";
    // A home the other user may enter but not write in.
    const QString home = testsupport::FreshWorld::home() + QStringLiteral("/shared");
    ASSERT_TRUE(QDir().mkpath(home));
    testsupport::openToOthers(home);
    // Instance takes its paths from this variable, so everything below works on the shared home
    // until the variable is set back.
    qputenv("QUORVANTELIS_HOME", QFile::encodeName(home));
    const QString expected = QStringLiteral("Quorvantelis can’t use its lock “%1/instance.lock” because its folder "
                                            "does not let you write there.")
                                 .arg(home);
    // The verdict keeps the failures apart: 1 when the lock was taken after all, 2 when a message
    // or the client's outcome was wrong, 0 when everything matched.
    const int verdict = testsupport::asNobody([&] {
        Instance instance;
        if (instance.acquire())
            return 1;
        const auto reply = Instance::send({{"ping", true}}, 500);
        return instance.lockProblem() == expected && Instance::lockProblemNow() == expected &&
                       reply.outcome == Outcome::unavailable && reply.problem == expected
                   ? 0
                   : 2;
    });
    qputenv("QUORVANTELIS_HOME", QFile::encodeName(testsupport::FreshWorld::home()));
    EXPECT_EQ(verdict, 0);
    // Looked for by the test's own user after the attempt, so a lock file that was made but not
    // reported would be found.
    EXPECT_FALSE(QFile::exists(home + "/instance.lock"));
}

TEST_F(InstanceTest, AHomeTooDeepForASocketAddressStillGetsAPrivateSocket)
{
    // The last folder name alone has 120 characters, more than the 108 bytes a Linux socket
    // address has for its path.
    const QString deep = testsupport::FreshWorld::home() + QStringLiteral("/") + QString(120, QLatin1Char('d'));
    qputenv("QUORVANTELIS_HOME", deep.toUtf8());
    // Strictly less than 108, which leaves a byte for the terminating zero.
    EXPECT_LT(QFile::encodeName(Instance::socketPath()).size(), 108);
    auto instance = running();
    EXPECT_TRUE(plat::Files::isPrivateFolder(Instance::socketFolder()));
    EXPECT_EQ(exchange({{"performTool", "tools.awake"}}).outcome, Outcome::answered);
    instance.reset();
    // A socket path this short cannot lie inside the deep home, so its folder is removed by hand.
    // That must happen after the instance has ended and before the variable is set back, because
    // socketFolder() would then name another folder.
    QDir(Instance::socketFolder()).removeRecursively();
    qputenv("QUORVANTELIS_HOME", testsupport::FreshWorld::home().toUtf8());
}

} // namespace
