// Delete over Safari's page inside the event-tap callback: the capture module reads the switch,
// the front application and Safari's focused element (within its 0.04 s time-out, virtual here)
// and posts ⌘[; a held Delete (a key repeat) only checks. The anchor is a bare callback that lets
// the same event pass. Medians of 15 alternated runs of 2,000 events; the callback must come back
// in well under a millisecond.

#include "Paired.h"
#include "PassingModule.h"
#include "RealTimeWatch.h"
#include "app/Pref.h"
#include "capture/CaptureKeys.h"
#include "capture/CaptureModule.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Sim.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SafariDeleteInTheTap(benchmark::State& state)
{
    auto& sim = plat::Sim::instance();
    sim.reset();
    plat::Clock::useVirtual();
    plat::Defaults::resetStandard();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    sim.safari().start();
    sim.workspace().bringToFront(sim.safari().app());
    Pref::set(CaptureKeys::appleSafari, true);
    plat::Clock::advance(1);

    CaptureModule module;
    bench::PassingModule passing({plat::EventType::keyDown});
    plat::Event press;
    press.type = plat::EventType::keyDown;
    press.keyCode = 51;
    plat::Event repeat = press;
    repeat.autorepeat = true;

    constexpr int events = 2000;
    const auto run = [&](Module& target, const plat::Event& original) {
        for (int i = 0; i < events; ++i) {
            plat::Event event = original;
            benchmark::DoNotOptimize(target.handle(event.type, event));
        }
    };
    // The simulated Mac journals every call and event; emptied (their room kept) before each run.
    const auto emptyJournals = [&] {
        sim.ax().clearJournal();
        sim.events().clearPosted();
        sim.safari().clearJournal();
    };
    const auto measured = [&](const plat::Event& event, long& allocations) {
        emptyJournals();
        bench::RealTimeWatch::start();
        const double seconds = bench::seconds([&] { run(module, event); });
        bench::RealTimeWatch::stop();
        allocations += bench::RealTimeWatch::allocations();
        return seconds;
    };
    run(module, press);
    run(module, repeat);
    run(passing, press);

    long pressAllocations = 0, repeatAllocations = 0;
    bench::Paired pressed, held;
    for (auto _ : state) {
        pressed = bench::paired(
            15, [&] { return measured(press, pressAllocations); },
            [&] { return bench::seconds([&] { run(passing, press); }); });
        held = bench::paired(
            15, [&] { return measured(repeat, repeatAllocations); },
            [&] { return bench::seconds([&] { run(passing, repeat); }); });
    }
    const double handled = 15.0 * events * double(state.iterations());
    state.counters["press_us"] = pressed.subject / events * 1e6;
    state.counters["repeat_us"] = held.subject / events * 1e6;
    state.counters["passing_us"] = pressed.anchor / events * 1e6;
    state.counters["press_ratio"] = pressed.ratio();
    state.counters["repeat_ratio"] = held.ratio();
    state.counters["allocations_per_press"] = double(pressAllocations) / handled;
    state.counters["allocations_per_repeat"] = double(repeatAllocations) / handled;
    state.counters["longest_ax_wait_ms"] = sim.ax().longestBlock() * 1e3;
    // Sanity: the last run of presses went back each time.
    emptyJournals();
    run(module, press);
    state.counters["went_back"] = sim.safari().journal().size() == events ? 1 : 0;
}
BENCHMARK(BM_SafariDeleteInTheTap)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
