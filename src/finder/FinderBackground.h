#pragma once

#include "platform/Timer.h"

#include <QObject>
#include <QPointer>
#include <QtConcurrent>

#include <exception>
#include <functional>
#include <memory>

namespace finder {

// Runs `work` on a worker thread and hands its result, or its failure, to `then` on the main
// thread, unless `context` is gone by then.
template <typename Result, typename Work>
void inBackground(QObject* context, Work work, std::function<void(std::shared_ptr<Result>, std::exception_ptr)> then)
{
    // The guard is taken here and read on the main thread only: the worker never touches the
    // context, which may die while it runs.
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    (void)QtConcurrent::run([guard, hasContext, work = std::move(work), then = std::move(then)]() mutable {
        std::shared_ptr<Result> result;
        std::exception_ptr failure;
        try {
            result = std::make_shared<Result>(work());
        } catch (...) {
            failure = std::current_exception();
        }
        plat::post(nullptr, [guard, hasContext, then, result, failure] {
            if (!hasContext || guard)
                then(result, failure);
        });
    });
}

} // namespace finder
