/*
 * Hands delayed work to the one Scheduler and keeps a task pointer to cancel or query it. Job
 * holds that pointer weakly, while Timer shares it and schedules a fresh task for each round.
 * Modal scopes report their begin and end to the same scheduler.
 */
#include "platform/Timer.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QThread>

namespace plat {

using detail::Scheduler;

void Job::cancel()
{
    Scheduler::instance().cancel(m_task.lock());
}

bool Job::isPending() const
{
    auto task = m_task.lock();
    return task && !task->cancelled && !task->finished;
}

Job after(double seconds, QObject* context, std::function<void()> fn)
{
    return Job(Scheduler::instance().schedule(seconds, context, std::move(fn), false));
}

void post(QObject* context, std::function<void()> fn)
{
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // From a worker: hop onto the main thread's event queue first.
        QPointer<QObject> ctx = context;
        // A null `ctx` later may mean that no context was given or that it has died; only the
        // second drops the work.
        const bool hasContext = context != nullptr;
        QMetaObject::invokeMethod(
            app,
            [ctx, hasContext, fn = std::move(fn)]() mutable {
                if (hasContext && !ctx)
                    return;
                Scheduler::instance().schedule(0, ctx.data(), std::move(fn), false);
            },
            Qt::QueuedConnection);
        return;
    }
    Scheduler::instance().schedule(0, context, std::move(fn), false);
}

Timer::~Timer()
{
    stop();
}

void Timer::start(double seconds, Repeat repeat, std::function<void()> fn)
{
    stop();
    m_fn = std::move(fn);
    m_interval = seconds;
    m_repeats = repeat == Repeat::repeating;
    schedule(seconds);
}

void Timer::schedule(double seconds)
{
    // The task captures a bare `this`, so the destructor has to cancel it. Mode and tolerance are
    // read here: a change applies from the next round.
    m_task = Scheduler::instance().schedule(
        seconds, nullptr, [this] { fired(); }, m_mode == TimerMode::Default, m_tolerance > 0);
}

void Timer::stop()
{
    if (m_task)
        Scheduler::instance().cancel(m_task);
    m_task.reset();
}

bool Timer::isActive() const
{
    return m_task && !m_task->cancelled && !m_task->finished;
}

std::optional<QDateTime> Timer::fireDate() const
{
    if (!isActive())
        return std::nullopt;
    // A deadline of 12.5 at uptime 10 gives the wall clock plus 2500 ms; an overdue timer gives a
    // past time.
    const double remaining = m_task->deadline - Clock::uptime();
    return Clock::now().addMSecs(qint64(remaining * 1000.0));
}

void Timer::fired()
{
    // Schedule the next round before calling out: the callback may stop or destroy this timer.
    if (m_repeats)
        schedule(std::max(m_interval, 0.001));
    else
        m_task.reset();
    // Called through a copy, as the callback may restart or destroy this timer and with it m_fn;
    // no member is touched afterwards.
    auto fn = m_fn;
    fn();
}

ModalScope::ModalScope()
{
    Scheduler::instance().beginModal();
}

ModalScope::~ModalScope()
{
    Scheduler::instance().endModal();
}

bool ModalScope::isOpen()
{
    return Scheduler::instance().modalOpen();
}

} // namespace plat
