#include "RealTimeWatch.h"

#include "input/InputRouter.h"
#include "platform/Sim.h"

#include <benchmark/benchmark.h>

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
    bench::RealTimeWatch::start(); // counts the heap allocations of the hot path
    for (auto _ : state) {
        plat::Event copy = event;
        benchmark::DoNotOptimize(router.route(copy));
    }
    bench::RealTimeWatch::stop();
    state.counters["allocations_per_event"] =
        benchmark::Counter(double(bench::RealTimeWatch::allocations()) / double(state.iterations()));
}
BENCHMARK(BM_RouteKeyThroughNineModules_AllocationFree);

} // namespace
