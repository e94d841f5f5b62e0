/*
 * Answers scripts sent to simulated applications by comparing their text; nothing interprets the
 * language. A script goes first to the prepared answers, then to each host in turn until one gives
 * a result, and ends in an error when none does. A tell host is an ordinary host wrapped in a
 * small parser, which strips the tell frame and checks that the application runs and may be
 * automated before it passes on the bare statements.
 */
#include "platform/sim/SimAppleScript.h"

#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <algorithm>

namespace plat {

namespace {

const QString tellHead = QStringLiteral("tell application id ");
const QString tellTail = QStringLiteral("\nend tell");
const QString oneLine = QStringLiteral(" to ");

// Reads a string literal starting at `at` (the opening quote); moves `at` past its closing quote.
std::optional<QString> literal(const QString& text, qsizetype& at)
{
    // A failed read leaves the position where it was; only a closing quote moves it.
    if (at >= text.size() || text[at] != QLatin1Char('"'))
        return std::nullopt;
    QString value;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            at = i + 1;
            return value;
        }
        if (c == QLatin1Char('\\')) {
            // A backslash as the last character has nothing to escape, so the literal counts as
            // unclosed.
            if (++i >= text.size())
                return std::nullopt;
            const QChar escaped = text[i];
            if (escaped == QLatin1Char('n'))
                value += QLatin1Char('\n');
            else if (escaped == QLatin1Char('t'))
                value += QLatin1Char('\t');
            else if (escaped == QLatin1Char('r'))
                value += QLatin1Char('\r');
            else
                value += escaped;
            continue;
        }
        value += c;
    }
    return std::nullopt; // never closed
}

} // namespace

void SimAppleScript::setHost(const QString& bundleId, Host host)
{
    auto it = std::find_if(m_hosts.begin(), m_hosts.end(), [&](const auto& entry) { return entry.first == bundleId; });
    if (!host) {
        if (it != m_hosts.end())
            m_hosts.erase(it);
    } else if (it != m_hosts.end()) {
        // Replacing in place keeps the application's turn in the order in which run asks the
        // hosts.
        it->second = std::move(host);
    } else {
        m_hosts.emplace_back(bundleId, std::move(host));
    }
}

void SimAppleScript::setTellHost(const QString& bundleId, TellHost host)
{
    // An empty TellHost has to reach setHost as an empty Host. Wrapped in the lambda below it
    // would look like a real host, and calling it would throw std::bad_function_call.
    if (!host) {
        setHost(bundleId, {});
        return;
    }
    setHost(bundleId,
            [bundleId, host = std::move(host)](const QString& source, double&) -> std::optional<AppleScript::Result> {
                if (!source.startsWith(tellHead))
                    return std::nullopt;
                // With the script: tell application id "a.b" to play, the literal starts at 20 and
                // leaves the position at 25, where " to " is found, so the statements start at 29.
                qsizetype at = tellHead.size();
                const auto target = literal(source, at);
                if (!target || *target != bundleId)
                    return std::nullopt;
                // A block, or the one-line form "tell application id "…" to <statement>".
                QString statements;
                // The block form of the same script has 39 characters. Its statements start at 26,
                // after the newline, and their length is 39 - 9 - 25 - 1 = 4, which is "play".
                if (source.mid(at, oneLine.size()) == oneLine && !source.contains(QLatin1Char('\n')))
                    statements = source.mid(at + oneLine.size());
                else if (source.endsWith(tellTail) && at < source.size() && source[at] == QLatin1Char('\n'))
                    statements = source.mid(at + 1, source.size() - tellTail.size() - at - 1);
                else
                    return std::nullopt;
                // The running check comes before the permission check, so a script to an
                // application that is not running never consults the privacy state.
                const auto app = Workspace::shared().running(*target);
                if (!app)
                    return failure(AppleScript::procNotFound, QStringLiteral("Application isn’t running."));
                if (!Sim::instance().privacy().allowsEvents(*target))
                    return failure(
                        AppleScript::errAEEventNotPermitted,
                        QStringLiteral("Not authorized to send Apple events to %1.").arg(app->localizedName()));
                // A host may change the scene (and replace itself): it runs from this copy.
                const TellHost keep = host;
                return keep(statements);
            });
}

AppleScript::Result SimAppleScript::run(const QString& source)
{
    // Each way out below adds one entry to m_blocked, which keeps its entries in step with the
    // scripts listed here.
    m_sent.append(source);
    if (auto it = m_answers.constFind(source); it != m_answers.constEnd()) {
        m_blocked.push_back(0);
        return it.value();
    }
    // A host may change the scene (and replace itself): ask copies.
    const auto hosts = m_hosts;
    for (const auto& [bundleId, host] : hosts) {
        // Starts again at 0 for each host, so a wait set by a host that then declines is dropped.
        // Tell hosts leave it at 0.
        double blocked = 0;
        if (auto result = host(source, blocked)) {
            m_blocked.push_back(blocked);
            return *result;
        }
    }
    m_blocked.push_back(0);
    // Told to an application that is not running (and not started for the script): the system's own answer.
    qsizetype at = tellHead.size();
    if (source.startsWith(tellHead))
        if (const auto target = literal(source, at); target && !Workspace::shared().running(*target))
            return failure(AppleScript::procNotFound, QStringLiteral("Application isn’t running."));
    return failure(AppleScript::errAEEventNotHandled, QStringLiteral("The application can’t handle this request."));
}

void SimAppleScript::reset()
{
    m_answers.clear();
    m_sent.clear();
    m_blocked.clear();
}

// Walks the pattern one character at a time, while a slot consumes a whole quoted literal of
// whatever length. The pattern: play • matches: play "x" and gives one text, x. An empty list
// therefore means a match without slots, which differs from none.
std::optional<QStringList> SimAppleScript::match(const QString& statements, const QString& pattern)
{
    QStringList literals;
    qsizetype at = 0;
    for (const QChar p : pattern) {
        if (p == slot) {
            auto value = literal(statements, at);
            if (!value)
                return std::nullopt;
            literals.append(*value);
            continue;
        }
        if (at >= statements.size() || statements[at] != p)
            return std::nullopt;
        ++at;
    }
    // Text left over after the pattern ends is a mismatch, so: play "x" now is refused by that
    // pattern.
    if (at != statements.size())
        return std::nullopt;
    return literals;
}

AppleScript::Result SimAppleScript::failure(int number, const QString& message)
{
    AppleScript::Result result;
    result.errorNumber = number;
    result.errorMessage = message;
    return result;
}

AppleScript::Result SimAppleScript::text(const QString& value)
{
    AppleScript::Result result;
    result.value = value;
    return result;
}

} // namespace plat
