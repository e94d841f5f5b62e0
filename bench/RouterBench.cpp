#include "input/InputRouter.h"
#include "platform/Sim.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations so the routing benchmark can show that its hot path makes none.
namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// A module that wants key events and lets them pass, as most modules do.
class PassingModule : public Module {
public:
    std::vector<Feature> features() const override { return {}; }
    void start() override {}
    void stop() override {}
    void run(const QString&) override {}
    void changed(const QString&) override {}
    bool handle(plat::EventType, plat::Event& event) override
    {
        benchmark::DoNotOptimize(event.flags);
        return false;
    }
    std::vector<plat::EventType> eventTypes() const override
    {
        return {plat::EventType::keyDown, plat::EventType::flagsChanged};
    }
};

void BM_RouteKeyThroughNineModules_AllocationFree(benchmark::State& state)
{
    plat::Sim::instance().reset();
    plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::accessibility);
    std::vector<PassingModule> nine(9);
    InputRouter router;
    for (auto& module : nine)
        router.modules.push_back(&module);
    router.update();

    plat::Event event;
    event.type = plat::EventType::keyDown;
    event.keyCode = 40;
    const long before = allocations.load();
    for (auto _ : state) {
        plat::Event copy = event;
        benchmark::DoNotOptimize(router.route(copy));
    }
    state.counters["allocations_per_event"] =
        benchmark::Counter(double(allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_RouteKeyThroughNineModules_AllocationFree);

} // namespace
