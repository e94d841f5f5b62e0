#include "Paired.h"
#include "PassingModule.h"
#include "RealTimeWatch.h"
#include "app/Center.h"
#include "app/Pref.h"
#include "input/InputKeys.h"
#include "input/InputModule.h"
#include "input/InputRouter.h"
#include "input/PointerKeys.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RouteKeyThroughNineModules_AllocationFree(benchmark::State& state)
{
    plat::Sim::instance().reset();
    plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::accessibility);
    std::vector<bench::PassingModule> nine(9);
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

namespace {

// Nine real modules as the app makes them, Finder frontmost, with every keyboard and pointer setting on that
// makes a module take part in the tap: the hyper key held by the tap, the ⌘Tab block, fine media steps,
// shortcut sounds (for other chords than the one pressed) and every trackpad gesture.
void armEveryInputSetting()
{
    auto& sim = plat::Sim::instance();
    sim.reset();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    plat::Clock::useVirtual();
    plat::Defaults::resetStandard();
    Pref::set(InputKeys::hyper, true);
    Pref::set(InputKeys::tab, true);
    Pref::set(InputKeys::fine, QStringLiteral("Half steps"));
    Pref::set(InputKeys::sounds, QVariantMap{{QStringLiteral("⌘J"), QStringLiteral("Pop")},
                                             {QStringLiteral("⌥⌘L"), QStringLiteral("Glass")},
                                             {QStringLiteral("⌃⇧F5"), QStringLiteral("Tink")}});
    Pref::set(PointerKeys::middle, QStringLiteral("3 fingers"));
    Pref::set(PointerKeys::method, QStringLiteral("Click"));
    Pref::set(PointerKeys::volume, QStringLiteral("Left edge"));
    Pref::set(PointerKeys::brightness, QStringLiteral("Right edge"));
    Pref::set(PointerKeys::shift, true);
    // Finder in front: its behaviours (on by default) look at every key press.
    sim.workspace().bringToFront(plat::scene::finder().app());
}

// The events of one press of ⇧⌘K as the tap hands them over: the modifiers go down, the key goes
// down and up, the modifiers are released.
std::vector<plat::Event> pressOfShiftCommandK()
{
    const plat::EventFlags held = plat::EventFlag::command | plat::EventFlag::shift;
    std::vector<plat::Event> events(4);
    events[0].type = plat::EventType::flagsChanged;
    events[0].keyCode = 55;
    events[0].flags = held;
    events[1].type = plat::EventType::keyDown;
    events[1].keyCode = 40;
    events[1].flags = held;
    events[2] = events[1];
    events[2].type = plat::EventType::keyUp;
    events[3] = events[0];
    events[3].flags = 0;
    return events;
}

// Routes the events of one press, each copied afresh since modules may rewrite them.
template <class Router> void press(Router& router, const std::vector<plat::Event>& events)
{
    for (const plat::Event& original : events) {
        plat::Event event = original;
        benchmark::DoNotOptimize(router.route(event));
    }
}

// A key press through the app's own router and its nine modules, against the same press through a
// router of nine modules that only let events pass: medians of 15 alternated runs of 10,000 presses.
// Bars: no allocation and under 1 µs per event (and per whole press).
void BM_KeyPressThroughAppModules(benchmark::State& state)
{
    armEveryInputSetting();
    Center center;
    center.start();
    plat::Clock::advance(0); // the hyper key's mapping, on the turn after the start

    std::vector<bench::PassingModule> nine(9);
    InputRouter passing;
    for (auto& module : nine)
        passing.modules.push_back(&module);
    passing.update();

    const std::vector<plat::Event> events = pressOfShiftCommandK();
    press(center.router(), events); // what the first press sets up is no cost of the others
    constexpr int presses = 10000;
    long appAllocations = 0;
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            15,
            [&] {
                bench::RealTimeWatch::start();
                const double seconds = bench::seconds([&] {
                    for (int i = 0; i < presses; ++i)
                        press(center.router(), events);
                });
                bench::RealTimeWatch::stop();
                appAllocations += bench::RealTimeWatch::allocations();
                return seconds;
            },
            [&] {
                return bench::seconds([&] {
                    for (int i = 0; i < presses; ++i)
                        press(passing, events);
                });
            });
    }
    const double routed = double(events.size()) * presses;
    state.counters["app_ns"] = result.subject / routed * 1e9;
    state.counters["app_press_ns"] = result.subject / presses * 1e9;
    state.counters["passing_ns"] = result.anchor / routed * 1e9;
    state.counters["ratio"] = result.ratio();
    state.counters["allocations_per_event"] = double(appAllocations) / (15 * routed * double(state.iterations()));
    state.counters["hyper_active"] = center.input().hyper().isActive();
    state.counters["key_routes"] = center.router().mask() & plat::EventTap::maskBit(plat::EventType::keyDown) ? 1 : 0;
    center.stop();
}
BENCHMARK(BM_KeyPressThroughAppModules)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
