/*
 * Times the preferences store in three ways: reading a string that exists only as a registered
 * default, saving after one key changes, and saving a domain of mixed values against a bare atomic
 * write of as many bytes. Each benchmark keeps its property list in a temporary directory of its
 * own, so no state passes from one to the next. In the paired benchmark, the save leaves its
 * serialized bytes in a variable that the plain write then puts on disk.
 */
#include "Paired.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Plist.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_DefaultsReadRegisteredString(benchmark::State& state)
{
    QTemporaryDir dir;
    plat::Defaults defaults(dir.path() + "/prefs.plist");
    QVariantMap registered;
    for (int i = 0; i < 300; ++i)
        registered.insert(QStringLiteral("tool.%1").arg(i), QStringLiteral("Off"));
    // No key is set, so the value read below can come only from the registered defaults.
    defaults.registerDefaults(registered);
    const QString key = QStringLiteral("tool.150");
    for (auto _ : state)
        benchmark::DoNotOptimize(defaults.string(key));
}
BENCHMARK(BM_DefaultsReadRegisteredString);

void BM_DefaultsWriteAndSave(benchmark::State& state)
{
    QTemporaryDir dir;
    plat::Defaults defaults(dir.path() + "/prefs.plist");
    // Fills the domain before timing. Comparing 10 keys with 300 shows how the cost of a one-key
    // save grows with the size of the domain.
    for (int i = 0; i < state.range(0); ++i)
        defaults.set(QStringLiteral("tool.%1").arg(i), true);
    qint64 n = 0;
    for (auto _ : state) {
        // The counter makes every value differ from the one before, so no save can pass as
        // unchanged.
        defaults.set(QStringLiteral("pinned"), QStringList{QString::number(++n)});
        defaults.synchronize();
    }
}
BENCHMARK(BM_DefaultsWriteAndSave)->Arg(10)->Arg(300);

} // namespace

namespace {

// `count` settings of the kinds the app stores: switches, choices, numbers, lists, a dictionary and
// JSON data.
QVariantMap typicalSettings(int count)
{
    QVariantMap values;
    for (int i = 0; i < count; ++i) {
        // The index at the end keeps keys unique: i = 10 gives module1.setting.10, and 10 % 6 = 4
        // makes it a dictionary.
        const QString key = QStringLiteral("module%1.setting.%2").arg(i % 9).arg(i);
        switch (i % 6) {
        case 0:
            // Of the multiples of 6 that get here, 0 and 12 give true, 6 and 18 false.
            values.insert(key, i % 4 == 0);
            break;
        case 1:
            values.insert(key, QStringLiteral("Half steps"));
            break;
        case 2:
            values.insert(key, qint64(i) * 1000);
            break;
        case 3:
            values.insert(key, QVariantList{QStringLiteral("window.fill"), QStringLiteral("tools.awake"), i});
            break;
        case 4:
            values.insert(key, QVariantMap{{QStringLiteral("⌘K"), QStringLiteral("Pop")}, {QStringLiteral("x"), 0.5}});
            break;
        default:
            values.insert(key, QByteArray(R"({"window.fill":{"key":40,"modifiers":4352}})"));
            break;
        }
    }
    return values;
}

// Saving a domain of 300 settings after one of them changed, as every write is saved, against
// writing the same bytes atomically with QSaveFile: medians of 15 alternated runs. The bar is a
// ratio of 1.5.
void BM_DefaultsSaveAgainstAtomicWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/prefs.plist");
    const QString plain = dir.path() + QStringLiteral("/plain.plist");
    const QVariantMap values = typicalSettings(int(state.range(0)));
    plat::Defaults defaults(path);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        defaults.set(it.key(), it.value());
    // Saved before timing, so the first timed save does not also carry the whole set-up.
    defaults.synchronize();
    // The map is sorted, so this is module0.setting.0, a switch; the timed writes keep its kind.
    const QString changing = values.firstKey();
    bool on = false;
    QByteArray bytes;
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            15,
            [&] {
                on = !on;
                const double seconds = bench::seconds([&] {
                    defaults.set(changing, on);
                    defaults.synchronize();
                });
                // Serialized after the clock stops: the plain write gets finished bytes, and the
                // save is not charged twice for making them.
                bytes = *plat::Plist::toBinary(defaults.stored());
                return seconds;
            },
            [&] {
                return bench::seconds([&] {
                    QSaveFile file(plain);
                    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                        state.SkipWithError("the plain write failed");
                });
            });
    }
    // Only the sizes are compared, which is enough to show that both sides wrote the same amount.
    if (QFileInfo(path).size() != bytes.size())
        state.SkipWithError("the settings file differs from the plain bytes");
    state.counters["save_us"] = result.subject * 1e6;
    state.counters["write_us"] = result.anchor * 1e6;
    state.counters["ratio"] = result.ratio();
    state.counters["bytes"] = double(bytes.size());
}
// One iteration is enough because the 15 alternated runs happen inside it; a further iteration
// would replace the result, not add to it.
BENCHMARK(BM_DefaultsSaveAgainstAtomicWrite)->Arg(300)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
