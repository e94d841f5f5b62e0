/*
 * Plays the command-line tools by acting on the simulated Mac instead of starting processes. `run`
 * journals the call, lets an arranged launch error end it, has `perform` pick the tool by its
 * exact path, and passes the outcome to `finish` for the exit status. `hostRun` carries nothing
 * out: it journals the call and hands back what was arranged for it. The journal, launch errors,
 * statuses and hooks are written here under `hostMutex`, which is not recursive, so a method
 * holding it must not call another that locks it.
 */
#include "platform/sim/SimTools.h"

#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <QFileInfo>

namespace plat {

namespace {

// Reads a quoted string or a bare word at `at`; none at anything else.
std::optional<QString> token(const QString& text, qsizetype& at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    if (at >= text.size())
        return std::nullopt;
    QString value;
    if (text[at] == QLatin1Char('"')) {
        for (++at; at < text.size(); ++at) {
            // A backslash is dropped and the character after it is taken as it is, so `\"` puts a
            // quote into the value and does not end it.
            if (text[at] == QLatin1Char('\\') && at + 1 < text.size())
                value += text[++at];
            else if (text[at] == QLatin1Char('"'))
                return ++at, value;
            else
                value += text[at];
        }
        return std::nullopt; // unterminated
    }
    while (at < text.size() && (text[at].isLetterOrNumber() || QStringLiteral("_-.$:/").contains(text[at])))
        value += text[at++];
    // Nothing was read, so the character starts neither a string nor a word, as with `{` or `(`;
    // nested values therefore fail. A quoted empty string has returned above and counts as a
    // value.
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

// Moves `at` past blanks even when the mark is not there, but past the mark only when it matches,
// so a failed try can be followed by another read from the same place.
bool expect(const QString& text, qsizetype& at, QChar mark)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    if (at < text.size() && text[at] == mark)
        return ++at, true;
    return false;
}

} // namespace

QString SimTools::notFound(const QString& path)
{
    return QStringLiteral("The file “%1” doesn’t exist.").arg(path.section(QLatin1Char('/'), -1));
}

std::optional<QVariantMap> SimTools::parseDictionary(const QString& text)
{
    qsizetype at = 0;
    if (!expect(text, at, QLatin1Char('{')))
        return std::nullopt;
    QVariantMap map;
    // In `{ a = 1; b = 2; }` each round takes a key, `=`, a value and `;`. The last pair needs its
    // `;` too, and a repeated key keeps its last value. At the end of the text `token` finds
    // nothing, which ends the loop.
    while (!expect(text, at, QLatin1Char('}'))) {
        const auto key = token(text, at);
        if (!key || !expect(text, at, QLatin1Char('=')))
            return std::nullopt;
        const auto value = token(text, at);
        if (!value || !expect(text, at, QLatin1Char(';')))
            return std::nullopt;
        map.insert(*key, *value);
    }
    while (at < text.size() && text[at].isSpace())
        ++at;
    if (at != text.size())
        return std::nullopt;
    return map;
}

std::mutex& SimTools::hostMutex()
{
    static std::mutex mutex;
    return mutex;
}

void SimTools::record(const QString& path, const QStringList& arguments)
{
    const std::lock_guard lock(hostMutex());
    m_journal.push_back(QStringList{path} + arguments);
}

void SimTools::failLaunch(const QString& path, const QString& error)
{
    const std::lock_guard lock(hostMutex());
    m_launchErrors.insert(path, error);
}

void SimTools::setExitStatus(const QString& path, int status)
{
    const std::lock_guard lock(hostMutex());
    m_statuses.insert(path, status);
}

void SimTools::whileRunning(const QString& path, std::function<void(qint64 pid)> hook)
{
    const std::lock_guard lock(hostMutex());
    m_whileRunning.insert(path, std::move(hook));
}

SimTools::HostRun SimTools::hostRun(const QString& path, const QStringList& arguments)
{
    const std::lock_guard lock(hostMutex());
    // Written out here because `record` would lock the mutex this thread already holds.
    m_journal.push_back(QStringList{path} + arguments);
    HostRun run;
    run.launchError = m_launchErrors.value(path);
    if (const auto status = m_statuses.constFind(path); status != m_statuses.constEnd())
        run.status = *status;
    // `take` removes the hook, so it serves one run; the launch error and status stay for later
    // ones.
    run.whileRunning = m_whileRunning.take(path);
    return run;
}

ProcessRunner::Result SimTools::run(const QString& path, const QStringList& arguments)
{
    record(path, arguments);
    if (const QString error = m_launchErrors.value(path); !error.isEmpty())
        return {false, -1, error};
    // The dereference needs `perform` to give an outcome whenever `waiting` is true.
    const Outcome outcome = *perform(path, arguments, true);
    if (!outcome.launched)
        return {false, -1, notFound(path)};
    return {true, finish(outcome), {}};
}

std::optional<SimTools::Outcome> SimTools::perform(const QString& path, const QStringList& arguments, bool waiting)
{
    // Checked before the paths, so an arranged status replaces the tool's work and also lets a
    // path unknown below count as launched.
    if (m_statuses.contains(path))
        return Outcome{true, m_statuses.value(path), {}, {}, {}};
    if (path == QLatin1String("/usr/bin/defaults"))
        return Outcome{true, defaults(arguments), {}, {}, {}};
    if (path == QLatin1String("/usr/bin/killall"))
        return Outcome{true, killall(arguments), {}, {}, {}};
    if (path == QLatin1String("/usr/bin/shortcuts"))
        return Outcome{true, shortcuts(arguments), {}, {}, {}};
    if (path == QLatin1String("/usr/bin/tccutil"))
        return Outcome{true, tccutil(arguments), {}, {}, {}};
    if (path == screencapturePath)
        return screencapture(arguments, waiting);
    if (path == QLatin1String("/usr/bin/qlmanage"))
        return Outcome{true, qlmanage(arguments), {}, {}, {}};
    if (path == QLatin1String("/usr/bin/pmset")) {
        Outcome outcome{true, 1, {}, {}, {}};
        outcome.status = pmset(arguments, outcome.output);
        return outcome;
    }
    if (path == QLatin1String("/usr/bin/open"))
        return Outcome{true, open(arguments), {}, {}, {}};
    if (path == QLatin1String("/usr/bin/dscacheutil"))
        return Outcome{true, dscacheutil(arguments), {}, {}, {}};
    return Outcome{false, -1, {}, {}, {}};
}

int SimTools::defaults(const QStringList& arguments)
{
    if (arguments.size() != 5 || arguments[0] != QLatin1String("write") || arguments[3] != QLatin1String("-array-add"))
        return 1;
    const auto entry = parseDictionary(arguments[4]);
    if (!entry)
        return 1;
    auto& domains = Sim::instance().prefDomains();
    // A missing key gives an invalid value, which becomes an empty list; a value of another type
    // fails the call and is not overwritten.
    const QVariant existing = domains.value(arguments[1], arguments[2]);
    if (existing.isValid() && existing.typeId() != QMetaType::QVariantList)
        return 1;
    QVariantList list = existing.toList();
    list.append(*entry);
    // `setDomain` gets the domain's present values with this one key replaced, so the others are
    // passed along.
    domains.setDomain(arguments[1], [&] {
        QVariantMap values = domains.domain(arguments[1]);
        values.insert(arguments[2], list);
        return values;
    }());
    return 0;
}

int SimTools::killall(const QStringList& arguments)
{
    // A hang-up asks the process to reread its settings; it keeps running.
    if (arguments.size() == 2 && arguments[0] == QLatin1String("-HUP")) {
        if (arguments[1] == QLatin1String("mDNSResponder"))
            return 0;
        for (const RunningApp& app : Workspace::shared().runningApplications())
            if (!app.isTerminated() && app.localizedName() == arguments[1])
                return 0;
        return 1;
    }
    if (arguments.size() != 1)
        return 1;
    bool found = false;
    // Goes on after a match, since several running applications can share the name.
    for (const RunningApp& app : Workspace::shared().runningApplications())
        if (!app.isTerminated() && app.localizedName() == arguments[0]) {
            app.terminate();
            found = true;
        }
    return found ? 0 : 1;
}

int SimTools::qlmanage(const QStringList& arguments)
{
    // "-p" previews the files named after it; the preview closes at once here.
    if (arguments.size() < 2 || arguments[0] != QLatin1String("-p"))
        return 1;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!QFileInfo::exists(arguments[i]))
            return 1;
    return 0;
}

int SimTools::shortcuts(const QStringList& arguments) const
{
    // `run Name` passes with two arguments and `run Name --input-path /a` with four; three fail,
    // as the option then lacks its path.
    if (arguments.size() < 2 || arguments[0] != QLatin1String("run") || !m_shortcuts.contains(arguments[1]))
        return 1;
    // Inputs come as "--input-path" followed by one or more paths.
    if (arguments.size() > 2 && (arguments[2] != QLatin1String("--input-path") || arguments.size() == 3))
        return 1;
    return 0;
}

int SimTools::tccutil(const QStringList& arguments)
{
    if (arguments.size() != 3 || arguments[0] != QLatin1String("reset") || arguments[1].isEmpty())
        return 1;
    // Checked before the entry is added, so a failed reset leaves none in `m_privacyResets`.
    if (Workspace::shared().urlForApplication(arguments[2]).isEmpty())
        return 1;
    m_privacyResets.push_back({arguments[1], arguments[2]});
    return 0;
}

} // namespace plat
