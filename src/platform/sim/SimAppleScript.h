#pragma once

#include "platform/AppleScript.h"

#include <QHash>
#include <QStringList>

namespace plat {

// The simulated applications' answers to the scripts the program sends, by exact source, and
// the journal of what was sent. A script nobody answers fails with "not handled".
class SimAppleScript {
public:
    void answer(const QString& source, AppleScript::Result result) { m_answers.insert(source, result); }
    const QStringList& sent() const { return m_sent; }

    AppleScript::Result run(const QString& source);
    void reset();

private:
    QHash<QString, AppleScript::Result> m_answers;
    QStringList m_sent;
};

} // namespace plat
