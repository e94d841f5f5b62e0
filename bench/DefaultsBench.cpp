#include "platform/Clock.h"
#include "platform/Defaults.h"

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
    for (int i = 0; i < state.range(0); ++i)
        defaults.set(QStringLiteral("tool.%1").arg(i), true);
    qint64 n = 0;
    for (auto _ : state) {
        defaults.set(QStringLiteral("pinned"), QStringList{QString::number(++n)});
        defaults.synchronize();
    }
}
BENCHMARK(BM_DefaultsWriteAndSave)->Arg(10)->Arg(300);

} // namespace
