#include "platform/sim/SimAppleScript.h"

namespace plat {

AppleScript::Result SimAppleScript::run(const QString& source)
{
    m_sent.append(source);
    if (auto it = m_answers.constFind(source); it != m_answers.constEnd()) {
        m_blocked.push_back(0);
        return it.value();
    }
    for (const Host& host : m_hosts) {
        double blocked = 0;
        if (auto result = host(source, blocked)) {
            m_blocked.push_back(blocked);
            return *result;
        }
    }
    m_blocked.push_back(0);
    AppleScript::Result failure;
    failure.errorNumber = AppleScript::errAEEventNotHandled;
    failure.errorMessage = QStringLiteral("The application can’t handle this request.");
    return failure;
}

void SimAppleScript::reset()
{
    m_answers.clear();
    m_sent.clear();
    m_blocked.clear();
}

} // namespace plat
