// The clipboard studio's text transforms on a 64 KB text of many short lines, each against a plain
// scan of the same text in the same run: one pass over its characters that tells line breaks,
// white space and letters or digits apart, the least any transform does. Medians of 15 alternated
// runs. The bar is 40 times the scan, and 150 times for "email", whose pattern lets ICU try up to
// 128 characters before each "@".

#include "Paired.h"
#include "clipboard/PasteTransform.h"
#include "platform/Text.h"

#include <benchmark/benchmark.h>

namespace {

// About 64 KB of UTF-8 in lines of a few words: padded, repeated, numbered, in mixed case, with
// addresses, links and tabs, so every transform has work to do.
const QString& lineHeavyText()
{
    static const QString text = [] {
        const QStringList shapes{
            QStringLiteral("  Item %1 for Ann Lee\t%2\tready  "),
            QStringLiteral("write to team%2@example.com, or ops@example.org (%1)."),
            QStringLiteral("see https://example.com/notes/%1?page=%2) today"),
            QStringLiteral("Café order %2 — crème brûlée x%1"),
            QStringLiteral("DON'T forget item%1 and item%2"),
            QStringLiteral("Item %1 for Ann Lee\t%2\tready"),
        };
        QString built;
        quint32 state = 12345;
        for (int line = 0; plat::Text::utf8Size(built) < 64 * 1024; ++line) {
            state = state * 1103515245u + 12345u;
            const QString& shape = shapes[line % shapes.size()];
            // Every fourth line repeats an earlier one.
            const int number = line % 4 == 3 ? line / 2 : line;
            built += shape.arg(number).arg((state >> 16) % 1000) + QLatin1Char('\n');
        }
        return built;
    }();
    return text;
}

qsizetype scanned(const QString& text)
{
    qsizetype breaks = 0;
    qsizetype spaces = 0;
    qsizetype letters = 0;
    for (const QChar c : text) {
        if (c == u'\n')
            ++breaks;
        else if (c.isSpace())
            ++spaces;
        else if (c.isLetterOrNumber())
            ++letters;
    }
    return breaks + spaces * 3 + letters * 7;
}

void BM_PasteTransformAgainstScan(benchmark::State& state)
{
    const PasteTransform transform = PasteTransforms::allCases[size_t(state.range(0))];
    const QString& text = lineHeavyText();
    constexpr int runs = 20; // per timed sample, so that the scan is well above the timer's grain
    qsizetype sink = 0;
    // Each scan reads the text anew: nothing of one run may be carried into the next.
    const auto scan = [&] {
        benchmark::DoNotOptimize(text.constData());
        sink += scanned(text);
        benchmark::ClobberMemory();
    };
    // Caches, ICU's data and the processor's clock warm up first.
    for (int i = 0; i < runs; ++i) {
        sink += PasteTransforms::apply(transform, text).size();
        scan();
    }
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            15,
            [&] {
                return bench::seconds([&] {
                    for (int i = 0; i < runs; ++i)
                        sink += PasteTransforms::apply(transform, text).size();
                });
            },
            [&] {
                return bench::seconds([&] {
                    for (int i = 0; i < runs; ++i)
                        scan();
                });
            });
    }
    benchmark::DoNotOptimize(sink);
    state.SetLabel(PasteTransforms::title(transform).toStdString());
    state.counters["transform_us"] = result.subject / runs * 1e6;
    state.counters["scan_us"] = result.anchor / runs * 1e6;
    state.counters["ratio"] = result.ratio();
    state.counters["bar"] = transform == PasteTransform::email ? 150 : 40;
    state.counters["bytes"] = double(plat::Text::utf8Size(text));
    state.counters["result_chars"] = double(PasteTransforms::apply(transform, text).size());
}
BENCHMARK(BM_PasteTransformAgainstScan)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
