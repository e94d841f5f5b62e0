#pragma once

#include "platform/Cancellation.h"
#include "platform/Timer.h"

#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// How the workflow tool runs its long work: on a worker of the shared pool, with copies of what
// it needs, its outcome handed back to the main thread, where it lands only while the tool is
// still there. The caller also gets the worker's end, to wait for it at quit.
namespace workshopwork {

// What the work made, or that it was cancelled, or the message of the error that stopped it
// (every error of the engine carries the user's text in `what()`, as UTF-8).
template <class T> struct Outcome {
    std::optional<T> value;
    bool cancelled = false;
    QString error;
};

// The queue priorities of the shared pool: what the user waits for goes first, the folder rules'
// background work last.
enum class Priority { utility = -1, normal = 0, userInitiated = 1 };

// Runs `work()` on a worker, then `land(owner, outcome)` on the main thread unless `owner` has gone
// by then. The future is ready once the worker has returned and dropped what it held. Called on
// the main thread.
template <class Owner, class Work, class Land>
std::shared_future<void> detach(Owner* owner, Priority priority, Work work, Land land)
{
    using T = std::invoke_result_t<Work&>;
    auto ended = std::make_shared<std::promise<void>>();
    std::shared_future<void> finished = ended->get_future().share();
    QPointer<Owner> self(owner);
    QThreadPool::globalInstance()->start(
        [self, ended, held = std::optional<Work>(std::move(work)), land = std::move(land)]() mutable {
            Outcome<T> outcome;
            try {
                outcome.value.emplace((*held)());
            } catch (const plat::Cancelled&) {
                outcome.cancelled = true;
            } catch (const std::exception& error) {
                outcome.error = QString::fromUtf8(error.what());
            }
            // What the work held (copies of plans, listings) goes here, not on the main thread.
            held.reset();
            plat::post(nullptr, [self, land = std::move(land), outcome = std::move(outcome)]() mutable {
                if (self)
                    land(*self, std::move(outcome));
            });
            ended->set_value();
        },
        int(priority));
    return finished;
}

// Lets `value` go on a worker of the shared pool: the last copy of a listing of many thousands of
// files takes milliseconds to free, which the main thread does not spend.
template <class T> void release(T&& value)
{
    QThreadPool::globalInstance()->start([held = std::forward<T>(value)] {}, int(Priority::utility));
}

} // namespace workshopwork
