#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace plat {

namespace detail {
struct Task;
}

// Default-mode timers are held while a modal alert or panel is open (as the Mac's run loop does);
// Common-mode timers fire through it. `after` and `post` always run.
enum class TimerMode { Default, Common };

// Whether a timer fires once or every interval until stopped.
enum class Repeat { once, repeating };

// Handle on work scheduled with `after`. Cancelling after the work ran, or twice, does nothing.
class Job {
public:
    Job() = default;
    void cancel();
    bool isPending() const;

private:
    friend Job after(double, QObject*, std::function<void()>);
    explicit Job(std::weak_ptr<detail::Task> task) : m_task(std::move(task)) {}
    std::weak_ptr<detail::Task> m_task;
};

// Runs `fn` on the main thread `seconds` from now. With a context object the work is dropped
// when that object is destroyed first, so `fn` may use the context freely: no guard of its own
// (a QPointer checked inside) is needed. Main thread only.
Job after(double seconds, QObject* context, std::function<void()> fn);

// Runs `fn` on a later turn of the main queue, after work posted before it. As with `after`, work
// whose context object is gone by then is dropped. Callable from any thread: a worker's result
// comes back to the main thread this way.
void post(QObject* context, std::function<void()> fn);

// A single or repeating timer on `plat::Clock`. Destroying or stopping it guarantees it never
// fires again. Main thread only.
class Timer {
public:
    Timer() = default;
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Fires `fn` after `seconds`, and again every `seconds` when repeating. Restarting replaces
    // the previous schedule.
    void start(double seconds, Repeat repeat, std::function<void()> fn);
    void stop();
    bool isActive() const;

    // Allowed lateness; a non-zero tolerance lets the system coalesce wake-ups.
    void setTolerance(double seconds) { m_tolerance = seconds; }
    double tolerance() const { return m_tolerance; }
    void setMode(TimerMode mode) { m_mode = mode; }
    TimerMode mode() const { return m_mode; }
    double interval() const { return m_interval; }
    // When the timer fires next, on the wall clock.
    std::optional<QDateTime> fireDate() const;

private:
    void schedule(double seconds);
    void fired();

    std::function<void()> m_fn;
    std::shared_ptr<detail::Task> m_task;
    double m_interval = 0;
    double m_tolerance = 0;
    bool m_repeats = false;
    TimerMode m_mode = TimerMode::Default;
};

// Marks a modal session (alert, panel) for as long as it lives: Default-mode timers that fall due
// meanwhile fire once it ends.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    static bool isOpen();
};

} // namespace plat
