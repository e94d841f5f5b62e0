/*
 * Answers questions about the running process and starts further copies of it. Setters fill one
 * shared State, whose optional fields replace the real source while they are set; the login-item
 * flag and system version come from State alone. reset() brings back the defaults.
 */
#include "platform/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace plat::Process {

namespace {

struct State {
    // Empty means no override. Once set, even an empty list wins over the real arguments.
    std::optional<QStringList> arguments;
    std::optional<QString> bootId;
    bool loginItem = false;
    QVersionNumber systemVersion{26, 0};
    std::optional<QVariantMap> info;
    std::optional<QString> resourceFolder;
    bool simulateStarts = false;
    bool startsFail = false;
    QList<QStringList> starts;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

QStringList arguments()
{
    if (state().arguments)
        return *state().arguments;
    return QCoreApplication::arguments();
}

qint64 pid()
{
    return qint64(::getpid());
}

qint64 parentPid()
{
    return qint64(::getppid());
}

QString executablePath()
{
    // Qt knows its file only once the application object exists.
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : runningExecutable();
}

QString runningExecutable()
{
    // Resolves the link to the real file; the result is empty when that file no longer exists, and
    // startSelf then refuses to start.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

bool startSelf(const QStringList& args)
{
    if (state().simulateStarts) {
        // Recorded before the result is chosen, so simulated failures are listed too.
        state().starts.append(args);
        return !state().startsFail;
    }
    const QString program = executablePath();
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, args);
}

QString bootSessionId()
{
    if (state().bootId)
        return *state().bootId;
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The kernel ends the id with a newline, which trimmed() removes.
    return QString::fromLatin1(file.readAll()).trimmed();
}

bool launchedAsLoginItem()
{
    return state().loginItem;
}

QVersionNumber systemVersion()
{
    return state().systemVersion;
}

void setSystemVersion(const QVersionNumber& version)
{
    state().systemVersion = version;
}

QVariant infoValue(const QString& key)
{
    // Once info is set, a key it lacks gives a null value and does not fall back to the
    // application version.
    if (state().info)
        return state().info->value(key);
    // A build carries its version only when the application object was given one.
    if (key == QLatin1String("CFBundleShortVersionString") && !QCoreApplication::applicationVersion().isEmpty())
        return QCoreApplication::applicationVersion();
    return {};
}

QString resourcePath(const QString& name, const QString& extension)
{
    const QString file = name + QLatin1Char('.') + extension;
    QStringList folders;
    if (state().resourceFolder) {
        folders.append(*state().resourceFolder);
    } else {
        const QString dir = QCoreApplication::applicationDirPath();
        const QString relative = QStringLiteral("share/quorvantelis");
        // With the program in /opt/x/bin, this tries /opt/x/bin/share/quorvantelis, then
        // /opt/x/share/quorvantelis; the first folder holding the file wins.
        folders = {QDir(dir).filePath(relative), QDir(dir).filePath(QStringLiteral("../") + relative)};
    }
    for (const QString& folder : folders) {
        const QFileInfo info(QDir(folder).filePath(file));
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

void setInfo(std::optional<QVariantMap> info)
{
    state().info = std::move(info);
}

void setResourceFolder(std::optional<QString> folder)
{
    state().resourceFolder = std::move(folder);
}

void setArguments(std::optional<QStringList> args)
{
    state().arguments = std::move(args);
}

void setBootSessionId(std::optional<QString> id)
{
    state().bootId = std::move(id);
}

void setLaunchedAsLoginItem(bool loginItem)
{
    state().loginItem = loginItem;
}

void simulateSelfStarts(bool simulate, bool fails)
{
    // Switching the simulation on or off keeps the starts already recorded.
    state().simulateStarts = simulate;
    state().startsFail = fails;
}

const QList<QStringList>& simulatedStarts()
{
    // Refers to the live list, so later simulated starts and reset() change what the caller sees.
    return state().starts;
}

void reset()
{
    state() = State();
}

} // namespace plat::Process
