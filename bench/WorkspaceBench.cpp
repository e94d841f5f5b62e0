// Typing a workspace profile's name with fifty profiles stored: each keystroke writes the whole
// profile list through (stored at once) and the page follows, measured to a repainted window. The
// anchor is the repaint of a bare window of the same size in the same run; the write-through
// alone is reported beside it.

#include "app/Center.h"
#include "app/Pages.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "shell/MainWindowView.h"
#include "windows/WorkspaceKit.h"
#include "windows/WorkspacePage.h"
#include "windows/WorkspaceSettingsFormView.h"
#include "workflows/StudioModule.h"

#include "Paired.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Delivering an event can post another, so one pass is not enough: work posted in one pass is
// taken up in a later one, up to six deep. The virtual clock is not advanced here.
void toFrame()
{
    for (int pass = 0; pass < 6; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Each name carries its index, so list[25] is "Project 25", the name that the typed texts extend.
// The fields filled in here set how much one write of the list has to carry.
std::vector<WorkspacePreset> profiles(int count)
{
    std::vector<WorkspacePreset> list;
    for (int i = 0; i < count; ++i) {
        WorkspacePreset preset = WorkspacePreset::make();
        preset.name = QStringLiteral("Project %1").arg(i);
        for (int a = 0; a < 4; ++a) {
            WorkspaceApp app;
            app.id = QStringLiteral("com.example.App%1").arg(a);
            app.name = QStringLiteral("App %1").arg(a);
            app.position = WorkspaceZone::left;
            preset.apps.push_back(app);
        }
        preset.folders = {QUrl::fromLocalFile(plat::Paths::home() + QStringLiteral("/Projects/%1").arg(i))};
        preset.awake = true;
        preset.enter = QStringLiteral("Focus on");
        list.push_back(preset);
    }
    return list;
}

void BM_WorkspaceNameKeystrokeToFrame(benchmark::State& state)
{
    plat::Sim::instance().reset();
    plat::Clock::useVirtual();
    auto center = std::make_unique<Center>();
    center->start();
    WorkspaceKit& kit = center->studio().workspace;
    const auto list = profiles(50);
    kit.setPresets(list);
    // Selected before the window exists, so the page opens on this profile and its name field is
    // the one edited.
    kit.setSelected(list[25].id);
    auto window = std::make_unique<MainWindowView>(*center);
    window->resize(MainWindowView::initialSize);
    window->show();
    center->navigate(Pages::workspaceProfiles);
    // Posted work has to be delivered before the search for the field below, since the page is
    // reached through the navigation just requested.
    toFrame();
    QWidget bare;
    bare.resize(MainWindowView::initialSize);
    bare.show();
    toFrame();
    auto* field = window->findChild<QLineEdit*>(WorkspaceSettingsForm::nameFieldName);
    if (!field) {
        state.SkipWithError("no name field");
        return;
    }
    // The two texts differ by their last letter and alternate, as if it were typed and deleted:
    // even turns set the longer one, odd turns the shorter.
    const QString typed[] = {QStringLiteral("Project 25 review"), QStringLiteral("Project 25 revie")};
    int i = 0;
    std::vector<double> keystrokes, anchors, writes;
    const WorkspacePage page = WorkspacePage::drawn(kit, center.get());
    for (auto _ : state) {
        const QString text = typed[i++ % 2];
        keystrokes.push_back(bench::seconds([&] {
            field->setText(text);
            // QLineEdit emits textEdited for user edits but not for setText, so the signal is sent
            // by hand to make the change count as typing.
            Q_EMIT field->textEdited(text);
            toFrame();
        }));
        anchors.push_back(bench::seconds(toFrame));
        // A third name, so the next keystroke changes the stored name again.
        WorkspacePreset edited = page.read();
        edited.name = QStringLiteral("Project 25 rev");
        // Only the write itself is timed. The page's reaction is drained by the toFrame after it,
        // outside the timing, so that it is not charged to the next keystroke.
        writes.push_back(bench::seconds([&] { page.write(edited); }));
        toFrame();
    }
    const double keystroke = bench::median(keystrokes);
    const double anchor = bench::median(anchors);
    state.counters["keystroke_ms"] = keystroke * 1e3;
    state.counters["idle_passes_ms"] = anchor * 1e3;
    state.counters["ratio"] = keystroke / anchor;
    state.counters["write_through_ms"] = bench::median(writes) * 1e3;
    state.counters["profiles"] = double(kit.presets().size());
    // The window was built on a reference to the center, so it is destroyed while the center is
    // still alive and started.
    window.reset();
    center->stop();
}
BENCHMARK(BM_WorkspaceNameKeystrokeToFrame)->Iterations(31)->Unit(benchmark::kMillisecond);

} // namespace
