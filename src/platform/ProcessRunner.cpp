/*
 * Runs command-line tools, either as the simulated Mac's own or as real child processes. `run` and
 * `start` hand the request to Sim. `runHost` first asks Sim for an arranged launch error or exit
 * status, and spawns the tool only when there is neither. It then alternates a short wait with a
 * look at the cancellation, and both ways out of that loop reap the child.
 */
#include "platform/ProcessRunner.h"

#include "platform/FilesStep.h"
#include "platform/Sim.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace plat::ProcessRunner {

namespace {

constexpr int pollMilliseconds = int(pollSeconds * 1000);
constexpr int graceMilliseconds = int(terminationGraceSeconds * 1000);

// A list of texts as a NULL-terminated array of C strings, for as long as it lives.
class CStrings {
public:
    void append(const QByteArray& text) { m_texts.push_back(text); }
    // Rebuilds the pointers on each call, so use the array before the next `append` or `data`. The
    // non-const `text.data()` detaches a shared byte array, so each pointer leads to bytes held by
    // this object.
    char** data()
    {
        m_pointers.clear();
        for (QByteArray& text : m_texts)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
        return m_pointers.data();
    }

private:
    std::vector<QByteArray> m_texts;
    std::vector<char*> m_pointers;
};

// A child of this process, waited for exactly once.
class HostChild {
public:
    // The descriptor turns readable when the child ends. Where the kernel has no such call, the
    // result is -1 and `ended` falls back to looking and sleeping.
    explicit HostChild(pid_t pid) : m_pid(pid), m_pidfd(int(::syscall(SYS_pidfd_open, pid, 0))) {}
    ~HostChild()
    {
        if (m_pidfd >= 0)
            ::close(m_pidfd);
    }
    HostChild(const HostChild&) = delete;
    HostChild& operator=(const HostChild&) = delete;

    // Whether it ended within `milliseconds`; it is not reaped yet.
    bool ended(int milliseconds)
    {
        if (m_pidfd >= 0) {
            pollfd watched{m_pidfd, POLLIN, 0};
            const int ready = ::poll(&watched, 1, milliseconds);
            return ready > 0;
        }
        // A kernel without process descriptors: look, then sleep.
        siginfo_t info{};
        // WNOWAIT leaves the child to be reaped, so `reap` still gets its status. With WNOHANG the
        // call also succeeds when nothing has ended, hence the check of `si_pid`.
        if (::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == m_pid)
            return true;
        ::poll(nullptr, 0, milliseconds);
        // A child that ends during this sleep is reported by the next call.
        return false;
    }
    // Reaps it; its exit status, or 128 plus the signal that ended it.
    int reap()
    {
        int status = 0;
        // A signal handler in this process can interrupt the wait; it is then taken up again.
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A tool ended by SIGKILL (9) gives 137, one ended by SIGTERM (15) gives 143.
        if (WIFSIGNALED(status))
            return 128 + WTERMSIG(status);
        return WEXITSTATUS(status);
    }
    void terminate()
    {
        ::kill(m_pid, SIGTERM);
        ::kill(m_pid, SIGCONT); // a stopped process takes the signal only once it runs again
        // An ended child keeps its pid until it is reaped, so a SIGKILL that comes late does not
        // reach another process.
        if (!ended(graceMilliseconds))
            ::kill(m_pid, SIGKILL);
        reap();
    }

private:
    pid_t m_pid;
    int m_pidfd;
};

QString launchFailure(const QString& path, int error)
{
    // Only the last part of the path is shown: "/usr/bin/zip" becomes "zip".
    const QString name = path.section(QLatin1Char('/'), -1);
    if (error == ENOENT)
        return QStringLiteral("The file “%1” doesn’t exist.").arg(name);
    return QStringLiteral("“%1” couldn’t be started: %2").arg(name, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

Result run(const QString& path, const QStringList& arguments)
{
    return Sim::instance().tools().run(path, arguments);
}

Started start(const QString& path, const QStringList& arguments, std::function<void(int status)> exited)
{
    return Sim::instance().tools().start(path, arguments, std::move(exited));
}

Result runHost(const QString& path, const QStringList& arguments, const HostOptions& options)
{
    // An arranged error or status returns at once, without starting a process.
    const SimTools::HostRun arranged = Sim::instance().tools().hostRun(path, arguments);
    if (!arranged.launchError.isEmpty())
        return {false, -1, arranged.launchError};
    if (arranged.status)
        return {true, *arranged.status, {}};

    // By convention the first argument is the program itself, here its full path.
    CStrings argv;
    argv.append(files::encoded(path));
    for (const QString& argument : arguments)
        argv.append(files::encoded(argument));
    // The child inherits no variable of this process, only those listed in the options.
    CStrings environment;
    for (const auto& [name, value] : options.environment)
        environment.append(name.toUtf8() + '=' + files::encoded(value));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The change of folder takes place in the child before the tool starts, so this process keeps
    // its own.
    const QByteArray folder = files::encoded(options.workingDirectory);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The tool starts with every signal at its default and none blocked, whatever this process set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Without these flags the mask and the set of defaults above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    char** const argumentList = argv.data();
    // The error is the return value, not `errno`. The path is used as it stands, with no search
    // through PATH.
    const int error = ::posix_spawn(&pid, argumentList[0], &actions, &attributes, argumentList, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return {false, -1, launchFailure(path, error)};

    HostChild child(pid);
    if (arranged.whileRunning)
        arranged.whileRunning(qint64(pid));
    for (;;) {
        // Looked at before the first wait too, so a cancellation set before the launch ends the
        // tool right away rather than after 60 ms.
        if (options.cancellation.isCancelled()) {
            child.terminate();
            throw Cancelled();
        }
        if (child.ended(pollMilliseconds))
            break;
    }
    return {true, child.reap(), {}};
}

} // namespace plat::ProcessRunner
