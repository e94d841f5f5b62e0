// The benchmark program's own allocation and lock entry points: each counts while its thread is
// being watched and then hands over to the C library.

#include "RealTimeWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <pthread.h>

extern "C" {
// The C library's allocator under its internal names. Calling these directly keeps the wrappers
// below from calling themselves and needs no dlsym lookup, which may itself allocate.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
}

namespace {

// Per thread, so only the thread that called start() is counted. The two counters are shared by
// all threads, so a second start() elsewhere resets them.
thread_local bool watching = false;
std::atomic<long> allocationCount{0};
std::atomic<long> lockCount{0};

void allocated()
{
    if (watching)
        allocationCount.fetch_add(1, std::memory_order_relaxed);
}

void locked()
{
    if (watching)
        lockCount.fetch_add(1, std::memory_order_relaxed);
}

// The C library's own function, found once without a static guard (a guard may itself lock).
template <typename Fn> Fn next(std::atomic<Fn>& slot, const char* name)
{
    // Two threads may both find the slot empty; each then looks up and stores the same address.
    Fn fn = slot.load(std::memory_order_acquire);
    if (!fn) {
        // RTLD_NEXT searches past this program, so it finds the library's function and not the
        // wrapper of the same name below.
        fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
        slot.store(fn, std::memory_order_release);
    }
    return fn;
}

using MutexFn = int (*)(pthread_mutex_t*);
using RwlockFn = int (*)(pthread_rwlock_t*);
std::atomic<MutexFn> nextLock{nullptr}, nextTryLock{nullptr};
std::atomic<RwlockFn> nextReadLock{nullptr}, nextWriteLock{nullptr};

} // namespace

namespace bench::RealTimeWatch {

void start()
{
    // Both counters are cleared before the flag goes up, so no counted call of this thread is
    // lost.
    allocationCount = 0;
    lockCount = 0;
    watching = true;
}

void stop()
{
    watching = false;
}

long allocations()
{
    return allocationCount.load();
}

long locks()
{
    return lockCount.load();
}

} // namespace bench::RealTimeWatch

extern "C" {

void* malloc(std::size_t size)
{
    allocated();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    allocated();
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size)
{
    allocated();
    return __libc_realloc(memory, size);
}

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    locked();
    return next(nextLock, "pthread_mutex_lock")(mutex);
}

// Counted before the attempt, so a try that fails to get the lock counts as well.
int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
    locked();
    return next(nextTryLock, "pthread_mutex_trylock")(mutex);
}

int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
{
    locked();
    return next(nextReadLock, "pthread_rwlock_rdlock")(lock);
}

int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
{
    locked();
    return next(nextWriteLock, "pthread_rwlock_wrlock")(lock);
}
}

// Goes to __libc_malloc and not malloc, which would count the same allocation twice.
void* operator new(std::size_t size)
{
    allocated();
    // A request for 0 bytes asks for 1, because malloc(0) may return null while operator new must
    // return a real pointer.
    if (void* memory = __libc_malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// Counts once, through the operator it calls.
void* operator new[](std::size_t size)
{
    return operator new(size);
}

// Matches the malloc memory that operator new hands out. Releases aren't counted.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
