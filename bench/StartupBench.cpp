// Start-up with stored shortcuts. Restoring them must grow with their number, not its square:
// the app's launch with 4,000 of them stays within 1.2 times the launch with none.

#include "app/Center.h"
#include "app/Pref.h"
#include "app/QuorvaDelegate.h"
#include "input/Chord.h"
#include "input/InputLockView.h"
#include "input/InputModule.h"
#include "input/PointerHUDView.h"
#include "input/PointerModule.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

constexpr int storedBindings = 4000;

// `count` shortcuts for as many tools, every chord different.
QByteArray bindings(int count)
{
    QJsonObject object;
    for (int i = 0; i < count; ++i) {
        // 16 combinations of ⇧⌃⌥⌘ that all hold ⌘, ⌥ or ⌃, times 250 key codes.
        const auto combination = std::uint32_t(i / 250);
        std::uint32_t modifiers = (combination & 1 ? Chord::shift : 0) | (combination & 2 ? Chord::control : 0) |
                                  (combination & 4 ? Chord::option : 0) | (combination & 8 ? Chord::command : 0);
        if (!(modifiers & (Chord::command | Chord::option | Chord::control)))
            modifiers |= Chord::command | Chord::option | Chord::control;
        object.insert(QStringLiteral("bench.tool.%1").arg(i), Chord{std::uint32_t(i % 250), modifiers}.toJson());
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The main thread's processor time: what a launch costs, whatever else the machine is doing.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A fresh process's settings: `stored` under "bindings", read from disk on first use.
void freshProcess(const QByteArray& stored)
{
    plat::Sim::instance().reset();
    plat::Clock::useVirtual();
    plat::Defaults::resetStandard();
    Pref::defaults().set(QStringLiteral("bindings"), stored);
    Pref::defaults().synchronize();
    plat::Defaults::resetStandard();
}

// Center made and started, as every launch does.
double centerStart(const QByteArray& stored)
{
    freshProcess(stored);
    QElapsedTimer timer;
    timer.start();
    auto center = std::make_unique<Center>();
    center->start();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    center->stop();
    return seconds;
}

// The app's launch as the process entry runs it: the simulated Mac seeded, Center, the delegate's
// launch sequence with the main window shown, and the first turn of posted work.
double appLaunch(const QByteArray& stored)
{
    freshProcess(stored);
    const double start = threadSeconds();
    plat::scene::plausibleMac();
    auto center = std::make_unique<Center>();
    InputLockView::attach(center->input());
    PointerHUDView::attach(center->pointer().hud());
    auto delegate = std::make_unique<QuorvaDelegate>(*center);
    delegate->didFinishLaunching({QStringLiteral("quorvantelis")});
    plat::Clock::advance(0);
    QApplication::processEvents();
    const double seconds = threadSeconds() - start;
    center->stop();
    delegate.reset();
    center.reset();
    QApplication::processEvents();
    return seconds;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_CenterStart(benchmark::State& state)
{
    const QByteArray stored = bindings(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(centerStart(stored));
}
// 16,000 against 4,000 shows the growth: four times the work, not sixteen.
BENCHMARK(BM_CenterStart)
    ->Arg(0)
    ->Arg(storedBindings)
    ->Arg(4 * storedBindings)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Both launches in the same run, alternated so that drift hits both alike, each measured in the
// main thread's processor time; the bar is a ratio of 1.2.
void BM_AppLaunchWithBindingsRatio(benchmark::State& state)
{
    const QByteArray none = bindings(0);
    const QByteArray many = bindings(storedBindings);
    std::vector<double> bare, loaded;
    for (auto _ : state) {
        bare.push_back(appLaunch(none));
        loaded.push_back(appLaunch(many));
    }
    state.counters["none_ms"] = median(bare) * 1000;
    state.counters["bindings_ms"] = median(loaded) * 1000;
    state.counters["ratio"] = median(loaded) / median(bare);
}
BENCHMARK(BM_AppLaunchWithBindingsRatio)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
