#pragma once

#include "platform/AppleScript.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace plat {

// The simulated applications' answers to the scripts the program sends, and the journal of what
// was sent. An answer arranged for the exact source wins; otherwise each simulated application
// that hosts scripts is asked in turn. A script nobody answers fails with "not handled".
class SimAppleScript {
public:
    // A simulated application's answer to a script addressed to it (none for any other script);
    // it sets how long the caller would have waited for the reply.
    using Host = std::function<std::optional<AppleScript::Result>(const QString& source, double& blocked)>;

    void answer(const QString& source, AppleScript::Result result) { m_answers.insert(source, result); }
    const QStringList& sent() const { return m_sent; }
    // Seconds the sent scripts would have held the caller, one entry per script, in order.
    const std::vector<double>& blocked() const { return m_blocked; }

    AppleScript::Result run(const QString& source);
    // Clears answers and journals; hosts stay (they belong to the simulated Mac).
    void reset();

    // Used by the simulated Mac.
    void addHost(Host host) { m_hosts.push_back(std::move(host)); }

private:
    QHash<QString, AppleScript::Result> m_answers;
    std::vector<Host> m_hosts;
    QStringList m_sent;
    std::vector<double> m_blocked;
};

} // namespace plat
