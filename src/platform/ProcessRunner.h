#pragma once

#include <QString>
#include <QStringList>

// Runs a command-line tool by path and argument list (never through a shell) and waits for it.
// The Mac's own tools ("/usr/bin/defaults", "/usr/bin/killall" …) are the simulated Mac's: their
// effects land in its state. Main thread only.
namespace plat::ProcessRunner {

struct Result {
    bool launched = false;
    int status = -1;
    // Why the tool could not be launched.
    QString error;
};

Result run(const QString& path, const QStringList& arguments);

} // namespace plat::ProcessRunner
