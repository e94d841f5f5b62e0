#pragma once

#include "platform/Timer.h"

#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <exception>
#include <optional>
#include <utility>

// How the screenshot studio's model runs its work off the main thread: each job takes copies of
// what it needs, runs on a worker of the shared pool and hands its outcome back to the main
// thread, where it lands only while the model is still there.
namespace creativework {

// What a job made, or the message of the error that stopped it.
template <class T> struct Outcome {
    std::optional<T> value;
    QString error;
};

// Runs `make`, keeping its value or the message of what it threw (every error of the studio
// carries the user's text in `what()`, as UTF-8).
template <class T, class Make> Outcome<T> attempt(Make&& make)
{
    Outcome<T> outcome;
    try {
        outcome.value = make();
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    return outcome;
}

// Runs `work` on a worker and then `land(owner, result)` on the main thread, unless `owner` has
// gone by then. Called on the main thread.
template <class Owner, class Work, class Land> void detached(Owner* owner, Work work, Land land)
{
    QPointer<Owner> self(owner);
    QThreadPool::globalInstance()->start([self, work = std::move(work), land = std::move(land)]() {
        auto result = work();
        plat::post(nullptr, [self, result = std::move(result), land] {
            if (self)
                land(*self, result);
        });
    });
}

} // namespace creativework
