/*
 * Runs delayed calls on one of two clocks: the system's monotonic one, with a QTimer for each
 * task, or a virtual one that `advance` moves forward. `schedule` queues or arms a task, and both
 * clocks end in `fire`, which runs it, drops it or holds it back while a modal is open. `endModal`
 * returns held tasks to the clock in use. Switching clocks cancels whatever is still waiting.
 */
#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace plat::detail {

namespace {

double monotonicSeconds()
{
    // This clock does not jump when the wall time is set, so running delays keep their length.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// QTimer takes an int of milliseconds; longer delays are armed in chunks and re-armed.
constexpr qint64 maxChunkMs = 24LL * 3600 * 1000;

} // namespace

Scheduler& Scheduler::instance()
{
    static Scheduler scheduler;
    return scheduler;
}

double Scheduler::uptime() const
{
    std::lock_guard lock(m_timeLock);
    return m_virtual ? m_virtualUptime : monotonicSeconds();
}

QDateTime Scheduler::now() const
{
    std::lock_guard lock(m_timeLock);
    if (!m_virtual)
        return QDateTime::currentDateTime();
    // Wall time follows the virtual uptime: with a base of 1000 and an uptime of 1002.5, the wall
    // base moves on by 2500 ms.
    const auto ms = qint64(std::llround((m_virtualUptime - m_virtualUptimeBase) * 1000.0));
    return m_virtualWallBase.addMSecs(ms);
}

void Scheduler::useVirtual()
{
    // Tasks of the other clock must go first, since their deadlines mean nothing on the new one.
    dropAll();
    std::lock_guard lock(m_timeLock);
    m_virtual = true;
    m_virtualUptime = 1000.0; // a machine that has been up for a while
    m_virtualUptimeBase = m_virtualUptime;
    m_virtualWallBase = QDateTime::currentDateTime();
}

void Scheduler::useReal()
{
    dropAll();
    std::lock_guard lock(m_timeLock);
    m_virtual = false;
}

bool Scheduler::isVirtual() const
{
    std::lock_guard lock(m_timeLock);
    return m_virtual;
}

void Scheduler::dropAll()
{
    // Callers may still hold these tasks, so the flag has to tell them, not just the removal from
    // the queue.
    for (auto& [key, task] : m_virtualQueue)
        task->cancelled = true;
    for (auto& [seq, task] : m_realTasks) {
        task->cancelled = true;
        task->realTimer.reset();
    }
    for (auto& task : m_held)
        task->cancelled = true;
    m_virtualQueue.clear();
    m_realTasks.clear();
    m_held.clear();
    m_modalDepth = 0;
}

void Scheduler::setWall(const QDateTime& wall)
{
    std::lock_guard lock(m_timeLock);
    if (!m_virtual)
        return;
    // Both bases move together: the new wall time holds from the present uptime on, and deadlines,
    // being uptimes, stay as they were.
    m_virtualWallBase = wall;
    m_virtualUptimeBase = m_virtualUptime;
}

int Scheduler::pendingCount() const
{
    // Held tasks count even if their context has died; in the two other containers such tasks are
    // left out.
    int count = int(m_held.size());
    for (const auto& [key, task] : m_virtualQueue)
        if (!task->hasContext || task->context)
            ++count;
    for (const auto& [seq, task] : m_realTasks)
        if (!task->hasContext || task->context)
            ++count;
    return count;
}

std::shared_ptr<Task> Scheduler::schedule(double delay, QObject* context, std::function<void()> fn, bool holdInModal,
                                          bool coarse)
{
    auto task = std::make_shared<Task>();
    task->fn = std::move(fn);
    task->context = context;
    task->hasContext = context != nullptr;
    task->holdInModal = holdInModal;
    task->coarse = coarse;
    task->seq = m_nextSeq++;
    // A negative delay counts as none.
    task->deadline = uptime() + std::max(0.0, delay);
    if (isVirtual())
        m_virtualQueue.emplace(Key{task->deadline, task->seq}, task);
    else
        armReal(task);
    return task;
}

void Scheduler::armReal(const std::shared_ptr<Task>& task)
{
    // The map keeps an armed task alive even if the caller drops its handle.
    m_realTasks[task->seq] = task;
    if (!task->realTimer) {
        task->realTimer = std::make_unique<QTimer>();
        task->realTimer->setSingleShot(true);
        task->realTimer->setTimerType(task->coarse ? Qt::CoarseTimer : Qt::PreciseTimer);
        // The task owns the timer and the timer's connection owns this lambda, so a shared pointer
        // here would keep all three alive in a circle.
        std::weak_ptr<Task> weak = task;
        QObject::connect(task->realTimer.get(), &QTimer::timeout, [this, weak] {
            auto task = weak.lock();
            if (!task || task->cancelled)
                return;
            if (task->deadline - uptime() > 0.001) {
                armReal(task); // a chunk of a long delay elapsed
                return;
            }
            m_realTasks.erase(task->seq);
            task->realTimer.release()->deleteLater(); // never delete a timer inside its own signal
            fire(task);
        });
    }
    const double remaining = std::max(0.0, task->deadline - uptime());
    // Rounded up so the timer does not aim short of the deadline: 12.3 ms become 13. A delay of 30
    // hours is armed for 24 first, then for the remaining 6.
    const qint64 ms = std::min<qint64>(qint64(std::ceil(remaining * 1000.0)), maxChunkMs);
    task->realTimer->start(int(ms));
}

void Scheduler::cancel(const std::shared_ptr<Task>& task)
{
    if (!task || task->cancelled || task->finished)
        return;
    task->cancelled = true;
    // The key is built from the deadline, which therefore must not change while the task is
    // queued.
    m_virtualQueue.erase(Key{task->deadline, task->seq});
    m_realTasks.erase(task->seq);
    std::erase(m_held, task);
    // The QTimer may be the one emitting right now; delete it later.
    if (task->realTimer)
        task->realTimer.release()->deleteLater();
}

void Scheduler::fire(const std::shared_ptr<Task>& task)
{
    if (task->cancelled || task->finished)
        return;
    // The context died before the deadline, so the call is skipped for good.
    if (task->hasContext && !task->context) {
        task->finished = true;
        return;
    }
    // A held task is not finished: it can still be cancelled and still counts as pending.
    if (task->holdInModal && m_modalDepth > 0) {
        m_held.push_back(task);
        return;
    }
    // Marked before the call, so a `cancel` from inside it does nothing. Moving the function out
    // frees its captures after the call, even if someone keeps the task.
    task->finished = true;
    auto fn = std::move(task->fn);
    fn();
}

void Scheduler::advance(double seconds)
{
    // A call that runs during an advance cannot start another one.
    if (!isVirtual() || m_advancing)
        return;
    m_advancing = true;
    const double target = uptime() + std::max(0.0, seconds);
    // The queue is read afresh each round, so tasks added by a fired call take part. Advancing 5 s
    // from 1000, a task at 1002 that schedules another in 2 s sees that one run at 1004.
    while (!m_virtualQueue.empty()) {
        auto it = m_virtualQueue.begin();
        if (it->first.first > target)
            break;
        auto task = it->second;
        m_virtualQueue.erase(it);
        {
            // The clock stands at the task's own deadline while it runs. The lock is released
            // before `fire`, because the call may read the time and the mutex is not recursive.
            std::lock_guard lock(m_timeLock);
            m_virtualUptime = std::max(m_virtualUptime, task->deadline);
        }
        fire(task);
    }
    {
        std::lock_guard lock(m_timeLock);
        m_virtualUptime = std::max(m_virtualUptime, target);
    }
    m_advancing = false;
}

void Scheduler::beginModal()
{
    ++m_modalDepth;
}

void Scheduler::endModal()
{
    // Only the end of the outermost modal releases tasks; an end without a beginning is ignored.
    if (m_modalDepth == 0 || --m_modalDepth > 0)
        return;
    auto held = std::move(m_held);
    m_held.clear();
    for (auto& task : held) {
        if (task->cancelled)
            continue;
        task->holdInModal = false; // fire once, on the next turn
        // Nothing runs here. On the virtual clock the tasks wait for the next `advance`, where
        // even 0 seconds is enough, and equal deadlines run in the order of scheduling.
        task->deadline = uptime();
        if (isVirtual())
            m_virtualQueue.emplace(Key{task->deadline, task->seq}, task);
        else
            armReal(task);
    }
}

} // namespace plat::detail
