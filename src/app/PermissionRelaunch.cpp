#include "app/PermissionRelaunch.h"

#include "platform/Process.h"

#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <limits>

namespace PermissionRelaunch {

Environment Environment::real()
{
    return {
        [] { return plat::Process::parentPid(); },
        [](qint64 pid) { return ::kill(pid_t(pid), 0) == 0 || errno == EPERM; },
        [](double seconds) { QThread::msleep(static_cast<unsigned long>(seconds * 1000)); },
        [] { plat::Process::startSelf({}); },
    };
}

bool handle(const QStringList& arguments, const Environment& env)
{
    if (!isHelper(arguments))
        return false;
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(arguments[2]).hasMatch())
        return true;
    bool ok = false;
    const qint64 pid = arguments[2].toLongLong(&ok);
    if (!ok || pid > std::numeric_limits<qint32>::max() || pid < std::numeric_limits<qint32>::min() || pid <= 1)
        return true;

    // Here an orphan goes to the nearest sub-reaper, not always to process 1: an old instance that
    // no longer exists counts as ended whoever adopted this process.
    const qint64 parent = env.parentPid();
    const bool adopted = parent == 1 || (parent != pid && !env.isAlive(pid));
    if (parent != pid && !adopted)
        return true; // started by someone else: open nothing
    for (int round = 0; round < waitRounds && env.parentPid() == pid; ++round)
        env.sleep(waitStep);
    if (env.parentPid() != pid)
        env.reopen();
    return true;
}

} // namespace PermissionRelaunch
