// The main window as a user drives it: a keystroke in the search field, and one setting change
// with a hundred rows shown, each measured to a repainted window. The anchor is the repaint of a
// bare window of the same size in the same run.

#include "app/Center.h"
#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "shell/DashboardView.h"
#include "shell/MainWindowView.h"
#include "shell/ToolRowView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Runs what the event loop would until the window is drawn again: layout requests cascade from
// children to parents over several passes, then Qt repaints what changed (only the dirty region).
// Deferred deletions run too, as the event loop runs them, so widgets a page dropped are gone.
void toFrame(QWidget&)
{
    for (int pass = 0; pass < 6; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

struct Scene {
    Scene()
    {
        plat::Sim::instance().reset();
        plat::Clock::useVirtual();
        center = std::make_unique<Center>();
        center->start();
        window = std::make_unique<MainWindowView>(*center);
        window->resize(MainWindowView::initialSize);
        window->show();
        toFrame(*window);
        bare.resize(MainWindowView::initialSize);
        bare.show();
        toFrame(bare);
    }
    ~Scene()
    {
        window.reset();
        center->stop();
    }
    // The same passes of the event loop with nothing to do.
    double anchor()
    {
        QElapsedTimer timer;
        timer.start();
        toFrame(bare);
        return double(timer.nsecsElapsed()) / 1e6;
    }

    std::unique_ptr<Center> center;
    std::unique_ptr<MainWindowView> window;
    QWidget bare;
};

void BM_SearchKeystrokeToFrame(benchmark::State& state)
{
    Scene scene;
    scene.center->setQuery(QStringLiteral("cop"));
    toFrame(*scene.window);
    const QString typed[] = {QStringLiteral("copy"), QStringLiteral("cop")};
    std::vector<double> keystrokes, anchors;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        scene.center->setQuery(typed[i++ % 2]);
        toFrame(*scene.window);
        keystrokes.push_back(double(timer.nsecsElapsed()) / 1e6);
        anchors.push_back(scene.anchor());
    }
    state.counters["keystroke_ms"] = median(keystrokes);
    state.counters["idle_passes_ms"] = median(anchors);
    state.counters["rows"] = double(scene.window->findChildren<ToolRowView*>().size());
}
BENCHMARK(BM_SearchKeystrokeToFrame)->Iterations(31)->Unit(benchmark::kMillisecond);

// "copy" typed into an empty search, each keystroke to the repainted window; the first one turns
// the overview into a list of most of the tools. The bar is 16 ms for each.
void BM_TypingIntoEmptySearchToFrame(benchmark::State& state)
{
    Scene scene;
    const QString typed[] = {QStringLiteral("c"), QStringLiteral("co"), QStringLiteral("cop"), QStringLiteral("copy")};
    std::vector<double> keystrokes[4], anchors;
    for (auto _ : state) {
        state.PauseTiming();
        scene.center->setQuery(QString());
        toFrame(*scene.window);
        state.ResumeTiming();
        for (int i = 0; i < 4; ++i) {
            QElapsedTimer timer;
            timer.start();
            scene.center->setQuery(typed[i]);
            toFrame(*scene.window);
            keystrokes[i].push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        anchors.push_back(scene.anchor());
    }
    double slowest = 0;
    for (int i = 0; i < 4; ++i) {
        state.counters[typed[i].toStdString() + "_ms"] = median(keystrokes[i]);
        slowest = std::max(slowest, median(keystrokes[i]));
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["idle_passes_ms"] = median(anchors);
    state.counters["rows"] = double(scene.window->findChildren<ToolRowView*>().size());
}
BENCHMARK(BM_TypingIntoEmptySearchToFrame)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_OneRowChangeToFrame(benchmark::State& state)
{
    Scene scene;
    // A search that lists about a hundred tools.
    scene.center->setQuery(QStringLiteral("r"));
    toFrame(*scene.window);
    const auto rows = scene.window->findChildren<ToolRowView*>();
    const QString id = QStringLiteral("audio.preview");
    std::vector<double> changes, anchors;
    bool on = false;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Pref::set(id, on = !on);
        toFrame(*scene.window);
        changes.push_back(double(timer.nsecsElapsed()) / 1e6);
        anchors.push_back(scene.anchor());
    }
    state.counters["change_ms"] = median(changes);
    state.counters["idle_passes_ms"] = median(anchors);
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_OneRowChangeToFrame)->Iterations(31)->Unit(benchmark::kMillisecond);

} // namespace
