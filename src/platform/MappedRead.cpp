#include "platform/MappedRead.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <mutex>

namespace plat::files {

namespace {

// The mapped range this thread is reading, and where to go back to when it vanishes.
struct Reading {
    const char* begin = nullptr;
    const char* end = nullptr;
    sigjmp_buf back;
};

thread_local Reading* t_reading = nullptr;
struct sigaction g_previous {};

void onBusError(int signal, siginfo_t* info, void* context)
{
    Reading* reading = t_reading;
    const char* at = static_cast<const char*>(info->si_addr);
    if (reading && at >= reading->begin && at < reading->end)
        siglongjmp(reading->back, 1);
    // Not a read of ours: whoever handled it before does.
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    // The default: the process ends as it would have without us, once this handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGBUS, &fallback, nullptr);
    raise(SIGBUS);
}

void installOnce()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &g_previous);
    });
}

} // namespace

bool readMapped(const char* begin, const char* end, void (*work)(void*), void* context)
{
    installOnce();
    Reading* const outer = t_reading; // a read within a read goes back to its own
    Reading reading;
    reading.begin = begin;
    reading.end = end;
    // The signal mask is saved, so the jump back also unblocks SIGBUS again.
    if (sigsetjmp(reading.back, 1) != 0) {
        t_reading = outer;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        return false;
    }
    t_reading = &reading;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    work(context);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t_reading = outer;
    return true;
}

} // namespace plat::files
