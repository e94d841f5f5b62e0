#pragma once

#include <atomic>
#include <exception>
#include <memory>

namespace plat {

// Thrown when long work sees that its caller no longer wants the result.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was cancelled."; }
};

// A flag shared between the one who may cancel and the work that checks it between steps. Copies
// share the flag; a default one is never cancelled.
class Cancellation {
public:
    Cancellation() = default;
    static Cancellation make() { return Cancellation(std::make_shared<std::atomic_bool>(false)); }

    void cancel() const
    {
        if (m_flag)
            m_flag->store(true, std::memory_order_relaxed);
    }
    bool isCancelled() const { return m_flag && m_flag->load(std::memory_order_relaxed); }
    // Throws `Cancelled` once cancelled.
    void check() const
    {
        if (isCancelled())
            throw Cancelled();
    }

    // The flag itself, for work that polls it across a library boundary; none for a default one.
    const std::atomic_bool* flag() const { return m_flag.get(); }

private:
    explicit Cancellation(std::shared_ptr<std::atomic_bool> flag) : m_flag(std::move(flag)) {}
    std::shared_ptr<std::atomic_bool> m_flag;
};

} // namespace plat
