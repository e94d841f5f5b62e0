#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVersionNumber>

#include <optional>

// This process: its arguments, identity, parent, executable, the boot session it runs in, and
// how it was launched.
namespace plat::Process {

QStringList arguments();
qint64 pid();
qint64 parentPid();
// The program's own executable; found before the application object exists too (the relaunch
// helper runs before it).
QString executablePath();
// The executable the system started this process from, read from the process itself.
QString runningExecutable();
// Starts the program's own executable again, detached, with these arguments. False when it
// cannot be started.
bool startSelf(const QStringList& arguments);
// Identifies the current boot of the machine; a restart of the machine changes it.
QString bootSessionId();
// Whether the system launched this process as a login item.
bool launchedAsLoginItem();
// The operating system's version (the simulated Mac runs 26.0 unless a test sets another).
QVersionNumber systemVersion();
// A value of this program's information dictionary ("CFBundleShortVersionString",
// "CFBundleVersion"); invalid when absent.
QVariant infoValue(const QString& key);
// The path of a file shipped with the program (`name`.`extension` in its resources folder,
// share/quorvantelis beside or above the executable); empty when there is none.
QString resourcePath(const QString& name, const QString& extension);

// Test side and the simulated Mac.
void setArguments(std::optional<QStringList> arguments);
void setBootSessionId(std::optional<QString> id);
void setLaunchedAsLoginItem(bool loginItem);
void setSystemVersion(const QVersionNumber& version);
// Replaces the information dictionary; none restores the program's own.
void setInfo(std::optional<QVariantMap> info);
// Looks for resources in this folder instead; none restores the program's own.
void setResourceFolder(std::optional<QString> folder);
// Records self-starts instead of starting processes; `fails` makes them fail.
void simulateSelfStarts(bool simulate, bool fails = false);
const QList<QStringList>& simulatedStarts();
void reset();

} // namespace plat::Process
