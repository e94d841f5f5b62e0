#include "Paired.h"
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

// The anchor of a keystroke: the plainest search there is, a case-insensitive substring scan of
// the same entries' title, detail and section, with no folding, words or ranking.
size_t scanned(const QString& query, const std::vector<Feature>& features)
{
    size_t found = 0;
    for (const Feature& entry : features)
        found += entry.title.contains(query, Qt::CaseInsensitive) ||
                 entry.detail.contains(query, Qt::CaseInsensitive) ||
                 entry.section.contains(query, Qt::CaseInsensitive);
    return found;
}

// Ranking the whole catalogue per keystroke, against the scan above in the same run: medians of 15
// alternated runs of 200 keystrokes each. The bar is 50 µs per keystroke.
void BM_ToolSearchRankedAgainstScan(benchmark::State& state)
{
    static const std::array<QString, 3> queries{QStringLiteral("copy"), QStringLiteral("copy file"),
                                                QStringLiteral("copy file path")};
    const QString& query = queries[size_t(state.range(0)) - 1];
    constexpr int keystrokes = 200;
    Center center;
    const auto& features = center.features();
    benchmark::DoNotOptimize(ToolSearch::ranked(query, features, {}).size()); // the catalogue's first fold
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            15,
            [&] {
                return bench::seconds([&] {
                    for (int i = 0; i < keystrokes; ++i)
                        benchmark::DoNotOptimize(ToolSearch::ranked(query, features, {}).size());
                });
            },
            [&] {
                return bench::seconds([&] {
                    for (int i = 0; i < keystrokes; ++i)
                        benchmark::DoNotOptimize(scanned(query, features));
                });
            });
    }
    state.counters["ranked_us"] = result.subject / keystrokes * 1e6;
    state.counters["scan_us"] = result.anchor / keystrokes * 1e6;
    state.counters["ratio"] = result.ratio();
    state.counters["bar_us"] = 50;
}
BENCHMARK(BM_ToolSearchRankedAgainstScan)
    ->ArgName("words")
    ->DenseRange(1, 3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
