// The "Workflows" page at work. One progress step of an export (2,000 small files, a step every
// five rows) repaints the page, measured from the step's announcement to the painted window, with
// a bar of 2 ms. Typing in the workflow name field with fifty workflows in the library, measured
// from the keystroke to the painted window, with a bar of 16 ms. The anchor of both is the repaint
// of a bare window of the same size in the same run, alternated with the measured code.

#include "app/Center.h"
#include "app/Pages.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Sim.h"
#include "shell/MainWindowView.h"
#include "workflows/StudioModule.h"
#include "workflows/Workshop.h"
#include "workflows/WorkshopRecipeView.h"

#include "Paired.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Delivers what is pending, workers' results included (they are taken on the virtual clock).
void toFrame()
{
    for (int pass = 0; pass < 6; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        plat::Clock::advance(0);
    }
}

// Lays out and paints what is pending in this window, at once.
void paintNow(QWidget& window)
{
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
}

// The bare window's repaint: the anchor.
double bareRepaint(QWidget& bare)
{
    return bench::seconds([&] {
        bare.update();
        toFrame();
    });
}

struct Page {
    std::unique_ptr<Center> center;
    std::unique_ptr<MainWindowView> window;
    QWidget bare;

    Page()
    {
        plat::Sim::instance().reset();
        plat::Clock::useVirtual();
        center = std::make_unique<Center>();
        center->start();
    }
    void open()
    {
        window = std::make_unique<MainWindowView>(*center);
        window->resize(MainWindowView::initialSize);
        window->show();
        center->navigate(Pages::workflows);
        toFrame();
        bare.resize(MainWindowView::initialSize);
        bare.show();
        toFrame();
    }
    ~Page()
    {
        window.reset();
        center->stop();
    }
    Workshop& workshop() { return center->studio().workshop; }
};

void BM_WorkflowsProgressStepToFrame(benchmark::State& state)
{
    Page page;
    const QString folder = plat::Files::temporaryFolder() + QStringLiteral("/ProgressShoot");
    const QString out = plat::Files::temporaryFolder() + QStringLiteral("/ProgressOut");
    plat::Files::createFolder(folder);
    plat::Files::createFolder(out);
    for (int i = 0; i < 2000; ++i) {
        QFile file(folder + QStringLiteral("/IMG_%1.txt").arg(i, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            qFatal("cannot write the source files");
    }
    Workshop& workshop = page.workshop();
    // Stamped before the page hears of the step: connected first, so called first.
    QElapsedTimer stepped;
    QObject::connect(&workshop, &Workshop::progressChanged, [&] { stepped.start(); });
    Recipe copies;
    copies.name = QStringLiteral("Copies");
    copies.steps = {Recipe::Operation::rename};
    workshop.select(copies);
    page.open();
    workshop.attach({QUrl::fromLocalFile(folder)});
    workshop.preview();
    while (workshop.busy())
        toFrame();
    if (!workshop.plan() || workshop.plan()->rows.size() != 2000) {
        state.SkipWithError(qPrintable(QStringLiteral("no plan: ") + workshop.error()));
        return;
    }
    workshop.setOutput(QUrl::fromLocalFile(out));
    // Connected last: once the page has taken the step, paint what it changed, then the anchor.
    std::vector<double> steps, anchors;
    bool measuring = false;
    QObject::connect(&workshop, &Workshop::progressChanged, [&] {
        if (!measuring || !workshop.busy())
            return;
        paintNow(*page.window);
        steps.push_back(double(stepped.nsecsElapsed()) / 1e9);
        anchors.push_back(bench::seconds([&] {
            page.bare.update();
            paintNow(page.bare);
        }));
    });
    for (auto _ : state) {
        measuring = true;
        workshop.run();
        while (workshop.busy())
            toFrame();
        measuring = false;
        toFrame();
        workshop.preview();
        while (workshop.busy())
            toFrame();
    }
    if (steps.empty()) {
        state.SkipWithError(qPrintable(QStringLiteral("no progress step: ") + workshop.error()));
        return;
    }
    const double step = bench::median(steps);
    const double anchor = bench::median(anchors);
    state.counters["step_ms"] = step * 1e3;
    state.counters["bare_repaint_ms"] = anchor * 1e3;
    state.counters["ratio"] = step / anchor;
    state.counters["steps"] = double(steps.size());
}
BENCHMARK(BM_WorkflowsProgressStepToFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WorkflowsNameKeystrokeToFrame(benchmark::State& state)
{
    Page page;
    Workshop& workshop = page.workshop();
    std::vector<Recipe> library;
    for (int i = static_cast<int>(workshop.recipes().size()); i < 50; ++i) {
        Recipe recipe;
        recipe.name = QStringLiteral("Client delivery %1").arg(i);
        recipe.steps = {Recipe::Operation::select, Recipe::Operation::resize, Recipe::Operation::rename,
                        Recipe::Operation::zip};
        library.push_back(recipe);
    }
    workshop.append(library);
    workshop.persist();
    // An unsaved copy, so the name field shows.
    workshop.select(workshop.recipes()[25]);
    workshop.duplicate();
    page.open();
    auto* field = page.window->findChild<QLineEdit*>(WorkshopRecipeView::nameFieldName);
    if (!field || !field->isVisible()) {
        state.SkipWithError("no name field");
        return;
    }
    const QString typed[] = {QStringLiteral("Client delivery 25 review"), QStringLiteral("Client delivery 25 revie")};
    int i = 0;
    std::vector<double> keystrokes, anchors;
    for (auto _ : state) {
        const QString text = typed[i++ % 2];
        keystrokes.push_back(bench::seconds([&] {
            field->setText(text);
            Q_EMIT field->textEdited(text);
            toFrame();
        }));
        anchors.push_back(bareRepaint(page.bare));
    }
    const double keystroke = bench::median(keystrokes);
    const double anchor = bench::median(anchors);
    state.counters["keystroke_ms"] = keystroke * 1e3;
    state.counters["bare_repaint_ms"] = anchor * 1e3;
    state.counters["ratio"] = keystroke / anchor;
    state.counters["workflows"] = double(workshop.recipes().size());
}
BENCHMARK(BM_WorkflowsNameKeystrokeToFrame)->Iterations(41)->Unit(benchmark::kMillisecond);

} // namespace
