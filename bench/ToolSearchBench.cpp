#include "app/Center.h"
#include "shell/ToolSearch.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Ranking runs over the whole catalogue on every keystroke in the search field.
void BM_ToolSearchRanked(benchmark::State& state)
{
    static const std::array<QString, 3> queries{QStringLiteral("copy"), QStringLiteral("copy file"),
                                                QStringLiteral("copy file path")};
    const QString& query = queries[size_t(state.range(0)) - 1];
    Center center;
    size_t found = 0;
    for (auto _ : state) {
        const auto results = ToolSearch::ranked(query, center.features(), {});
        found = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["entries"] = double(center.features().size());
    state.counters["found"] = double(found);
}
BENCHMARK(BM_ToolSearchRanked)->ArgName("words")->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

// A word that no entry holds: every entry is folded down to its group title before it is dropped.
void BM_ToolSearchRankedNoMatch(benchmark::State& state)
{
    Center center;
    const QString query = QStringLiteral("zèbra");
    for (auto _ : state)
        benchmark::DoNotOptimize(ToolSearch::ranked(query, center.features(), {}).size());
}
BENCHMARK(BM_ToolSearchRankedNoMatch)->Unit(benchmark::kMicrosecond);

} // namespace
