/*
 * Times a module's handling of mouse-moved events against direct writes of a window position, both
 * on a simulated desktop under a virtual clock. A first event with the modifiers held starts the
 * drag, and the timed events go to that same module, so they rely on the hold it keeps. Both loops
 * act on one window and run once untimed; then bench::paired calls each through a wrapper that
 * empties the journal and counts allocations around the timing. Totals are divided down to one
 * event for the counters.
 */
#include "Paired.h"
#include "RealTimeWatch.h"
#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Sim.h"
#include "windows/WindowKeys.h"
#include "windows/WindowModule.h"

#include <benchmark/benchmark.h>

namespace {

// A mouse-moved event during a modifier drag of a simulated application's window, against the one
// Accessibility write such an event must cost (the window's new position, written directly):
// medians of 15 alternated runs of 10,000 events. Bars: no allocation, and far below a millisecond.
void BM_WindowDragMouseMoved(benchmark::State& state)
{
    auto& sim = plat::Sim::instance();
    sim.reset();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    plat::Clock::useVirtual();
    plat::Defaults::resetStandard();
    // Set before the module is made, and the same two modifiers as in the event's flags below; the
    // drag depends on that match.
    Pref::set(WindowKeys::drag, QStringLiteral("⌃⌘"));
    const plat::RunningApp app =
        sim.workspace().launch(QStringLiteral("com.apple.TextEdit"), QStringLiteral("TextEdit"));
    plat::SimWindows::Description description;
    description.frame = {100, 100, 800, 600};
    const plat::SimAX::NodeId node = sim.windows().open(app, description);
    sim.workspace().bringToFront(app);
    plat::Clock::advance(1);

    WindowModule module;
    plat::Event event;
    event.type = plat::EventType::mouseMoved;
    event.flags = plat::EventFlag::control | plat::EventFlag::command;
    // Inside the window, which spans 100 to 900 across and 100 to 700 down, so the first event has
    // a window to take.
    event.location = {400, 400};
    module.handle(event.type, event); // takes hold of the window

    plat::AXElement window = sim.ax().element(node);
    window.setMessagingTimeout(WindowElement::timeout);
    const QString position = QStringLiteral("AXPosition");

    constexpr int moves = 10000;
    const auto drag = [&] {
        for (int i = 0; i < moves; ++i) {
            // The masks cycle the offsets through 0 to 63 and 0 to 31, so consecutive events never
            // repeat a location: i = 70 gives (406, 406).
            event.location = QPointF(400 + (i & 63), 400 + (i & 31));
            benchmark::DoNotOptimize(module.handle(event.type, event));
        }
    };
    const auto write = [&] {
        for (int i = 0; i < moves; ++i)
            benchmark::DoNotOptimize(window.set(position, QPointF(100 + (i & 63), 100 + (i & 31))));
    };
    // The simulated Mac journals every call; emptied (its room kept) before each run.
    sim.ax().clearJournal();
    // The journal grows to its working size in these untimed runs, so the measured ones need not
    // allocate for it.
    drag();
    write();

    long allocations = 0;
    long writeAllocations = 0;
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            15,
            [&] {
                sim.ax().clearJournal();
                bench::RealTimeWatch::start();
                const double seconds = bench::seconds(drag);
                bench::RealTimeWatch::stop();
                allocations += bench::RealTimeWatch::allocations();
                return seconds;
            },
            [&] {
                sim.ax().clearJournal();
                bench::RealTimeWatch::start();
                const double seconds = bench::seconds(write);
                bench::RealTimeWatch::stop();
                writeAllocations += bench::RealTimeWatch::allocations();
                return seconds;
            });
    }
    state.counters["handle_ns"] = result.subject / moves * 1e9;
    state.counters["ax_write_ns"] = result.anchor / moves * 1e9;
    state.counters["ratio"] = result.ratio();
    // The 15 must follow the run count given to bench::paired: one iteration divides by 150,000
    // events.
    state.counters["allocations_per_event"] = double(allocations) / (15.0 * moves * double(state.iterations()));
    state.counters["ax_write_allocations"] = double(writeAllocations) / (15.0 * moves * double(state.iterations()));
    state.counters["dragging"] = module.drag().has_value();
    state.counters["moved"] = sim.windows().frame(node).topLeft() != QPointF(100, 100);
    sim.ax().clearJournal();
}
BENCHMARK(BM_WindowDragMouseMoved)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
