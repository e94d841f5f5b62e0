#pragma once

#include "platform/AppleScript.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

namespace plat {

// The simulated applications' answers to the scripts the program sends, and the journal of what
// was sent. An answer arranged for the exact source comes first; otherwise a "tell" block goes to
// the host of its target application, which answers only while the target runs (-600) and this
// application may automate it (-1743, after the simulated prompt when nobody decided yet). A
// script nobody answers fails with "not handled".
class SimAppleScript {
public:
    // A simulated application's answer to the statements inside a "tell" block; none for
    // statements it does not know.
    using Host = std::function<std::optional<AppleScript::Result>(const QString& statements)>;

    void answer(const QString& source, AppleScript::Result result) { m_answers.insert(source, result); }
    void setHost(const QString& bundleId, Host host);
    const QStringList& sent() const { return m_sent; }

    AppleScript::Result run(const QString& source);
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
    QHash<QString, Host> m_hosts;
    QStringList m_sent;
};

} // namespace plat
