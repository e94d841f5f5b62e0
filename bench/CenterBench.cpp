#include "app/Center.h"

#include <benchmark/benchmark.h>

namespace {

// Rebuilding the whole catalogue happens at start-up and after every catalogue-key write.
void BM_CenterReload(benchmark::State& state)
{
    Center center;
    for (auto _ : state) {
        center.reload();
        benchmark::DoNotOptimize(center.features().data());
    }
    state.counters["entries"] = double(center.features().size());
}
BENCHMARK(BM_CenterReload)->Unit(benchmark::kMicrosecond);

void BM_CenterFeatureLookup(benchmark::State& state)
{
    Center center;
    const QString last = center.features().back().id;
    for (auto _ : state)
        benchmark::DoNotOptimize(center.feature(last));
}
BENCHMARK(BM_CenterFeatureLookup);

} // namespace
