#include "platform/sim/SimAppleScript.h"

namespace plat {

AppleScript::Result SimAppleScript::run(const QString& source)
{
    m_sent.append(source);
    if (auto it = m_answers.constFind(source); it != m_answers.constEnd())
        return it.value();
    AppleScript::Result failure;
    failure.errorNumber = AppleScript::errAEEventNotHandled;
    failure.errorMessage = QStringLiteral("The application can’t handle this request.");
    return failure;
}

void SimAppleScript::reset()
{
    m_answers.clear();
    m_sent.clear();
}

} // namespace plat
