#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Runs a command-line tool by path and argument list (never through a shell), waiting for it or
// not. The Mac's own tools ("/usr/bin/defaults", "/usr/bin/killall", "/usr/sbin/screencapture" …)
// are the simulated Mac's: their effects land in its state. Main thread only.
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

} // namespace plat::ProcessRunner
