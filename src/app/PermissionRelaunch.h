#pragma once

#include <QStringList>

#include <functional>

// The relaunch helper: a process of the program's own executable, started with
// "--reopen-after-setup <pid>", that waits for that instance to end and opens the app again.
namespace PermissionRelaunch {

struct Environment {
    std::function<qint64()> parentPid;
    std::function<bool(qint64 pid)> isAlive;
    std::function<void(double seconds)> sleep;
    std::function<void()> reopen;

    static Environment real();
};

// Whether these arguments (the program path first) start the helper.
inline bool isHelper(const QStringList& arguments)
{
    return arguments.size() == 3 && arguments[1] == QLatin1String("--reopen-after-setup");
}

// True when this process is the helper (whatever it then did); the caller ends with status 0.
// `arguments` includes the program path, as the process received them.
bool handle(const QStringList& arguments, const Environment& environment = Environment::real());

inline constexpr int waitRounds = 150;
inline constexpr double waitStep = 0.1;

} // namespace PermissionRelaunch
