#include "platform/sim/SimLanguageModel.h"

namespace plat {

void SimLanguageModel::setEnabled(bool enabled)
{
    QMutexLocker locker(&m_lock);
    m_enabled = enabled;
}

void SimLanguageModel::answer(const QString& text)
{
    QMutexLocker locker(&m_lock);
    m_answers.push_back({text, false});
}

void SimLanguageModel::failNext(const QString& message)
{
    QMutexLocker locker(&m_lock);
    m_answers.push_back({message, true});
}

std::vector<SimLanguageModel::Request> SimLanguageModel::requests() const
{
    QMutexLocker locker(&m_lock);
    return m_requests;
}

void SimLanguageModel::reset()
{
    QMutexLocker locker(&m_lock);
    m_enabled = false;
    m_answers.clear();
    m_requests.clear();
}

bool SimLanguageModel::isEnabled() const
{
    QMutexLocker locker(&m_lock);
    return m_enabled;
}

QString SimLanguageModel::respond(const Request& request, std::optional<QString>& failure)
{
    QMutexLocker locker(&m_lock);
    m_requests.push_back(request);
    if (m_answers.empty())
        return {};
    const Answer next = m_answers.front();
    m_answers.pop_front();
    if (next.fails) {
        failure = next.text;
        return {};
    }
    return next.text;
}

} // namespace plat
