// The route's I/O block on the simulated device's real I/O thread: what it does there (nothing that
// allocates), and the two atomics it shares with the main thread, changed while the thread runs
// freely (the ThreadSanitizer run of scripts/test.sh watches this one).

#include "RouteFixture.h"

#include "platform/Uuid.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
std::atomic<int> allocations{0};

void startCounting()
{
    counting = true;
}

void stopCounting()
{
    counting = false;
}

} // namespace

// Every allocation of the process passes here; only those made inside the I/O blocks count.
void* operator new(std::size_t size)
{
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// Qt allocates some objects (JSON parsing among them) with the non-throwing form: it must come from
// the same heap that the delete above returns memory to.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

namespace A = plat::AudioSystem;
using plat::SimAudio;

class RouteOnTheIOThread : public RouteFixture {
protected:
    RouteOnTheIOThread()
    {
        allocations = 0;
        audio.setBlockWatch(startCounting, stopCounting);
    }
};

TEST_F(RouteOnTheIOThread, RendersWithoutAllocating)
{
    AppVolumeRoute route(client(), 100);
    for (float level : {0.5f, 0.0f, 1.0f, 0.25f}) {
        route.gain().setLevel(level);
        audio.runCycles(speakers, 3);
    }
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_TRUE(route.gain().validated.load());
    route.close();
}

TEST_F(RouteOnTheIOThread, AnAllocatingBlockIsCaught)
{
    // The counter above is only worth something if it sees what a careless block does.
    const auto description = A::TapDescription::stereoMixdown({music});
    A::ObjectID tap = 0, device = 0;
    ASSERT_EQ(A::createProcessTap(description, tap), A::noErr);
    const QVariantMap careless{{"uid", "test.careless"},
                               {"taps", QVariantList{QVariantMap{{"uid", plat::uuidString(description.uuid)}}}}};
    ASSERT_EQ(A::createAggregateDevice(careless, device), A::noErr);
    A::IOProcID proc = 0;
    ASSERT_EQ(A::createIOProc(
                  // Called directly, the allocation functions are kept by an optimising compiler too.
                  device, [](auto, auto) { ::operator delete(::operator new(sizeof(int))); }, proc),
              A::noErr);
    ASSERT_EQ(A::start(device, proc), A::noErr);
    audio.runCycles(device, 2);
    EXPECT_EQ(allocations.load(), 2);
}

TEST_F(RouteOnTheIOThread, LevelsAndTheRenderedFlagChangeWhileTheThreadRunsFreely)
{
    AppVolumeRoute route(client(), 100);
    StreamGain& gain = route.gain();
    audio.setDriving(SimAudio::Driving::freeRunning);
    for (int round = 0; round < 200; ++round) {
        gain.setLevel(round % 2 ? 0.25f : 0.75f);
        gain.validated.store(false, std::memory_order_relaxed);
        // Until the I/O thread has rendered again.
        while (!gain.validated.load(std::memory_order_relaxed))
            audio.awaitCycles(speakers, audio.cycles(speakers) + 1);
    }
    route.close(); // stops and destroys while the clock still runs
    audio.setDriving(SimAudio::Driving::manual);
    EXPECT_TRUE(audio.clientObjects().empty());
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(play()[0], 1.0f);
}

} // namespace
