#pragma once

#include "platform/Cancellation.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// Per-file work spread over a few threads. The work on a file is mostly waiting on the file
// system, so a handful of threads shorten a batch of thousands of files, while the caller keeps the
// input order by collecting each index's result and error and going through them in order
// afterwards.
namespace plat::workers {

// Small batches are not worth a thread.
constexpr std::size_t parallelFrom = 64;
constexpr unsigned maximumThreads = 4;

// Runs `work(i)` for every i below `count`, each exactly once, on at most `threadLimit` threads;
// `errors[i]` holds what work(i) threw. Stops taking new indices once `cancellation` is set (their
// errors stay empty: the caller checks the cancellation itself).
template <class Work>
[[nodiscard]] std::vector<std::exception_ptr> forEach(std::size_t count, const plat::Cancellation& cancellation,
                                                      Work&& work, unsigned threadLimit = maximumThreads)
{
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t i = next++; i < count && !cancellation.isCancelled(); i = next++) {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    const unsigned threads =
        count < parallelFrom ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, std::max(threadLimit, 1u));
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break; // fewer helpers: the work still gets done by those there are
        }
    }
    run();
    for (std::thread& helper : helpers)
        helper.join();
    return errors;
}

// Runs `work(i, results[i])` for every result as `forEach` does, and hands what work(i) threw to
// `results[i].error`, unless the result already holds a failure of its own from an earlier pass.
// No failure is lost on a helper thread: the caller meets it at that result's turn, in input order.
template <class Result, class Work>
void forEachResult(std::vector<Result>& results, const plat::Cancellation& cancellation, Work&& work,
                   unsigned threadLimit = maximumThreads)
{
    const std::vector<std::exception_ptr> errors = forEach(
        results.size(), cancellation, [&](std::size_t i) { work(i, results[i]); }, threadLimit);
    for (std::size_t i = 0; i < results.size(); ++i)
        if (errors[i] && !results[i].error)
            results[i].error = errors[i];
}

} // namespace plat::workers
