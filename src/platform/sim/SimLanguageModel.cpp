/*
 * Answers requests from a queue of scripted texts and failures, with one mutex guarding all state.
 * A request first waits while the model is held, is then journaled, and finally takes the front
 * answer. The enabled switch is only stored and reported here; `respond` does not check it.
 */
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

void SimLanguageModel::hold(bool held)
{
    QMutexLocker locker(&m_lock);
    m_held = held;
    if (!held)
        m_released.wakeAll();
}

int SimLanguageModel::waiting() const
{
    QMutexLocker locker(&m_lock);
    return m_waiting;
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
    m_held = false;
    m_released.wakeAll();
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
    ++m_waiting;
    // The wait releases the mutex, so `hold`, `reset` and `waiting` can run meanwhile. The loop
    // checks again after waking, since a wake-up may be spurious or the model held again.
    while (m_held)
        m_released.wait(&m_lock);
    --m_waiting;
    // Journaling comes after the wait, so a held request shows in `waiting()` but not yet in
    // `requests()`.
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
