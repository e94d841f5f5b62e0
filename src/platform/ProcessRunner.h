#pragma once

#include "platform/Cancellation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

// Runs a command-line tool by path and argument list (never through a shell), waiting for it or
// not. The Mac's own tools ("/usr/bin/defaults", "/usr/bin/killall", "/usr/sbin/screencapture" …)
// are the simulated Mac's: their effects land in its state; main thread only. The tools both
// systems have (`runHost`: "/usr/bin/zip") run for real, on any thread.
namespace plat::ProcessRunner {

struct Result {
    bool launched = false;
    int status = -1;
    // Why the tool could not be launched.
    QString error;
};

Result run(const QString& path, const QStringList& arguments);

// A tool started without waiting for it. Main thread only.
class Child {
public:
    virtual ~Child() = default;
    // Whether it has not ended yet.
    virtual bool isRunning() const = 0;
    // Asks it to end, as SIGTERM does; its end still reaches the exit handler (status 15).
    virtual void terminate() = 0;
};

// The exit status of a tool that was terminated.
inline constexpr int terminatedStatus = 15;

struct Started {
    std::shared_ptr<Child> child; // none when it could not be launched
    QString error;                // why not
};

// Starts the tool and returns at once. `exited` gets its exit status exactly once, on a thread of
// its own (never the main thread), when the tool ends; never when it could not be launched.
Started start(const QString& path, const QStringList& arguments, std::function<void(int status)> exited);

// How a tool of this system itself runs.
struct HostOptions {
    QString workingDirectory;                       // empty: this process's
    QList<std::pair<QString, QString>> environment; // the tool's whole environment
    Cancellation cancellation;                      // looked at every `pollSeconds` while it runs
};

// How often a waiting host run looks at its cancellation.
inline constexpr double pollSeconds = 0.06;
// How long a cancelled tool has to end after SIGTERM before SIGKILL ends it.
inline constexpr double terminationGraceSeconds = 1.0;

// Runs a tool of this system itself ("/usr/bin/zip"), by path and argument list, never through a
// shell, and waits for it; any thread. It reads nothing and its output goes nowhere. A tool ended
// by a signal gives 128 plus the signal's number. Once `cancellation` is set while it runs, the tool
// is asked to end (SIGTERM, with SIGCONT for one that was stopped; SIGKILL after the grace), waited
// for, and plat::Cancelled thrown. Its launch and exit status can be arranged, and its run watched,
// through `Sim::instance().tools()`.
Result runHost(const QString& path, const QStringList& arguments, const HostOptions& options);

} // namespace plat::ProcessRunner
