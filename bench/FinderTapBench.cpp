// The Finder behaviours inside the event tap while Finder hangs: every key and click they look at
// costs at most one short Accessibility wait (virtual here, real on a Mac), and the callback itself
// must come back in well under a millisecond. The anchor is the same events through a router whose
// one module lets everything pass.

#include "Paired.h"
#include "PassingModule.h"
#include "app/Pref.h"
#include "finder/FinderKeys.h"
#include "finder/FinderModule.h"
#include "input/InputRouter.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

plat::Event key(std::uint16_t code, plat::EventFlags flags = 0)
{
    plat::Event event;
    event.type = plat::EventType::keyDown;
    event.keyCode = code;
    event.flags = flags;
    return event;
}

plat::Event mouse(plat::EventType type, const QPointF& at, int button, plat::EventFlags flags = 0)
{
    plat::Event event;
    event.type = type;
    event.location = at;
    event.buttonNumber = button;
    event.flags = flags;
    return event;
}

// Gives the router a fresh copy of each event, so nothing it does to one can carry over into the
// next round. The finder router and the passing one go through this same loop, which puts the cost
// of copying on both sides of the ratio.
template <class Router> void routeAll(Router& router, const std::vector<plat::Event>& events)
{
    for (const plat::Event& original : events) {
        plat::Event event = original;
        benchmark::DoNotOptimize(router.route(event));
    }
}

void BM_FinderBehavioursWithAHangingFinder(benchmark::State& state)
{
    auto& sim = plat::Sim::instance();
    // The simulated Mac is one shared instance, so it is reset before anything is granted, opened
    // or selected on it.
    sim.reset();
    plat::Clock::useVirtual();
    plat::Defaults::resetStandard();
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    plat::SimFinder& finder = plat::scene::finder();
    const QString folder = plat::Paths::home() + QStringLiteral("/Bench");
    QDir().mkpath(folder);
    for (int i = 0; i < 20; ++i) {
        QFile file(folder + QStringLiteral("/file %1.txt").arg(i));
        file.open(QIODevice::WriteOnly);
    }
    finder.openWindow(folder, plat::SimFinder::View::list);
    finder.select({folder + QStringLiteral("/file 3.txt")});
    sim.workspace().bringToFront(finder.app());
    // Every behaviour is switched on before the module is made and started, so the events below
    // meet all of them at once. The Delete key takes a named choice instead of a switch and is set
    // apart.
    for (const QString& setting :
         {FinderKeys::cut, FinderKeys::open, FinderKeys::reopen, FinderKeys::newText, FinderKeys::escape,
          FinderKeys::quit, FinderKeys::middle, FinderKeys::menu, FinderKeys::autoWidth, FinderKeys::pasteFile})
        Pref::set(setting, true);
    Pref::set(FinderKeys::deleteKey, QStringLiteral("Go back"));

    FinderModule module;
    // Replaces the module's own authorization check with a fixed yes, so the result does not
    // depend on a permission answer.
    module.finderAuthorized = [] { return true; };
    module.start();
    InputRouter router;
    router.modules = {&module};
    router.update();
    using T = plat::EventType;
    // These five types are the ones that occur in the event list, so the anchor's module is
    // offered the same events as the Finder module.
    bench::PassingModule passingModule(
        {T::keyDown, T::leftMouseUp, T::rightMouseDown, T::otherMouseDown, T::otherMouseUp});
    InputRouter passing;
    passing.modules = {&passingModule};
    passing.update();

    namespace F = plat::EventFlag;
    // Both points come from the simulated window's own nodes, so the clicks land on a real sidebar
    // row and on the selected file.
    const QPointF sidebar = plat::SimFinder::centre(finder.sidebarRow(QStringLiteral("Documents")));
    const QPointF item = plat::SimFinder::centre(finder.itemNode(folder + QStringLiteral("/file 3.txt")));
    const std::vector<plat::Event> events = {
        key(36),
        key(36, F::shift),
        key(120),
        key(13, F::command),
        key(17, F::shift | F::command),
        key(45, F::alternate),
        key(51),
        key(53),
        key(12, F::command),
        key(7, F::command),
        key(9, F::command),
        key(125),
        mouse(T::otherMouseDown, sidebar, 2),
        mouse(T::otherMouseUp, sidebar, 2),
        mouse(T::rightMouseDown, item, 1, F::alternate),
        mouse(T::leftMouseUp, item, 0),
    };
    // Finder stops answering only now, after the module and the router have started, so the hang
    // falls on the routed events and not on the set-up.
    sim.ax().setLatency(finder.app().pid(), plat::SimAX::unresponsive);

    constexpr int rounds = 200;
    double longestWait = 0;
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            15,
            [&] {
                // Emptied before the clock starts, so each run begins with an empty journal and
                // the clearing is not timed.
                sim.ax().clearJournal();
                const double seconds = bench::seconds([&] {
                    for (int i = 0; i < rounds; ++i)
                        routeAll(router, events);
                });
                // Keeps the worst wait over all the runs, since a median would hide a single long
                // one.
                longestWait = std::max(longestWait, sim.ax().longestBlock());
                return seconds;
            },
            [&] {
                return bench::seconds([&] {
                    for (int i = 0; i < rounds; ++i)
                        routeAll(passing, events);
                });
            });
    }
    // 16 events in 200 rounds make 3,200 routed events per run, so a run of 0.032 s comes out as
    // 10 µs per event.
    const double routed = double(events.size()) * rounds;
    state.counters["finder_us_per_event"] = result.subject / routed * 1e6;
    state.counters["passing_us_per_event"] = result.anchor / routed * 1e6;
    state.counters["ratio"] = result.ratio();
    // The longest Accessibility wait of one call, in the simulated Mac's time.
    state.counters["longest_ax_wait_ms"] = longestWait * 1e3;
    // macOS switches off an event tap whose callback is too slow, so 1 means the tap was still on
    // after all the runs. It has to be read before the router is stopped.
    state.counters["tap_enabled"] = router.isTapEnabled() ? 1 : 0;
    // The router goes first because it holds a pointer to the module and would otherwise still be
    // running over a stopped one.
    router.stop();
    module.stop();
}
// A single iteration, as the 15 alternated runs are made inside it and each iteration overwrites
// the result.
BENCHMARK(BM_FinderBehavioursWithAHangingFinder)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
