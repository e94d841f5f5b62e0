#pragma once

#include "platform/AppleScript.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace plat {

// The simulated applications' answers to the scripts the program sends, and the journal of what
// was sent. An answer arranged for the exact source comes first; otherwise each simulated
// application that hosts scripts is asked. A "tell" host answers the statements of a "tell
// application id" block addressed to its application, only while that application runs (-600) and
// this application may automate it (-1743, after the simulated prompt when nobody decided yet). A
// script nobody answers fails with "not handled".
class SimAppleScript {
public:
    // A simulated application's answer to a script addressed to it (none for any other script);
    // it sets how long the caller would have waited for the reply.
    using Host = std::function<std::optional<AppleScript::Result>(const QString& source, double& blocked)>;
    // A simulated application's answer to the statements inside a "tell" block addressed to it;
    // none for statements it does not know.
    using TellHost = std::function<std::optional<AppleScript::Result>(const QString& statements)>;

    void answer(const QString& source, AppleScript::Result result) { m_answers.insert(source, result); }
    // Sets (or with none, removes) the application's host; hosts stay across `reset` (they belong
    // to the simulated Mac).
    void setHost(const QString& bundleId, Host host);
    void setTellHost(const QString& bundleId, TellHost host);
    const QStringList& sent() const { return m_sent; }
    // Seconds the sent scripts would have held the caller, one entry per script, in order.
    const std::vector<double>& blocked() const { return m_blocked; }

    AppleScript::Result run(const QString& source);
    // Clears answers and journals; hosts stay (they belong to the simulated Mac).
    void reset();

    // Helpers for hosts. Matches statements against a pattern in which every `slot` stands for
    // one AppleScript string literal; gives the literals' texts (with \\ and \" unescaped), or
    // none when the statements differ from the pattern anywhere else.
    static constexpr QChar slot = QChar(u'\u2022'); // •
    static std::optional<QStringList> match(const QString& statements, const QString& pattern);
    static AppleScript::Result failure(int number, const QString& message);
    static AppleScript::Result text(const QString& value);

private:
    QHash<QString, AppleScript::Result> m_answers;
    // One host per application, asked in the order they were first set.
    std::vector<std::pair<QString, Host>> m_hosts;
    QStringList m_sent;
    std::vector<double> m_blocked;
};

} // namespace plat
