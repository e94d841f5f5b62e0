/*
 * Declares the delayed call and the scheduler that owns it while it waits: sorted by deadline for
 * the virtual clock, by number for real timers, or in a list when a modal holds it back. The lock
 * covers the clock fields alone, so scheduling, cancelling, firing and modal changes must stay on
 * one thread.
 */
#pragma once

// Internal to the platform layer: the one queue behind Clock, Timer, after and post.

#include "platform/Timer.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace plat::detail {

struct Task {
    std::function<void()> fn;
    QPointer<QObject> context;
    // Tells a task that never had a context from one whose context has died, as the pointer is
    // null in both cases.
    bool hasContext = false;
    bool holdInModal = false;
    bool coarse = false; // a tolerance was given: wake-ups may be coalesced
    double deadline = 0; // uptime seconds
    quint64 seq = 0;
    bool cancelled = false;
    bool finished = false;
    // Set only while armed on the real clock.
    std::unique_ptr<QTimer> realTimer;
};

class Scheduler {
public:
    static Scheduler& instance();

    double uptime() const;
    QDateTime now() const;

    void useVirtual();
    void useReal();
    bool isVirtual() const;
    void advance(double seconds);
    void setWall(const QDateTime& wall);
    int pendingCount() const;

    std::shared_ptr<Task> schedule(double delay, QObject* context, std::function<void()> fn, bool holdInModal,
                                   bool coarse = false);
    void cancel(const std::shared_ptr<Task>& task);

    void beginModal();
    void endModal();
    bool modalOpen() const { return m_modalDepth > 0; }

private:
    Scheduler() = default;
    void armReal(const std::shared_ptr<Task>& task);
    void fire(const std::shared_ptr<Task>& task);
    void dropAll();

    mutable std::mutex m_timeLock; // guards the clock fields below: workers read the time
    bool m_virtual = false;
    double m_virtualUptime = 0;
    QDateTime m_virtualWallBase;
    // The virtual uptime at which `m_virtualWallBase` was the wall time.
    double m_virtualUptimeBase = 0;

    using Key = std::pair<double, quint64>;
    // Sorted by deadline, then by number, so tasks due together run in the order they were
    // scheduled.
    std::map<Key, std::shared_ptr<Task>> m_virtualQueue;
    std::map<quint64, std::shared_ptr<Task>> m_realTasks;
    std::vector<std::shared_ptr<Task>> m_held;
    quint64 m_nextSeq = 1;
    // Open modals may nest; tasks are held while this is above zero.
    int m_modalDepth = 0;
    bool m_advancing = false;
};

} // namespace plat::detail
