// The workflow export on real files: 2,000 files of 100 KB (200 MB, as incompressible as photographs)
// exported as copies against `cp -a` of the same folder, within 1.3 times; and as a ZIP archive
// against `zip -r` of the same folder, within 1.1 times. The ZIP benchmark also measures how long a
// run cancelled while the tool runs takes to end, its staging folder removed.

#include "platform/Files.h"
#include "platform/Sim.h"
#include "workflows/Delivery.h"
#include "workflows/Receipt.h"

#include "Paired.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

constexpr int fileCount = 2000;
constexpr qsizetype fileBytes = 100 * 1000;

// A folder of `fileCount` files of random bytes, each its own.
QString sourceFolder()
{
    const QString folder = plat::Files::temporaryFolder() + QStringLiteral("/Shoot");
    plat::Files::createFolder(folder);
    // The fixed seed gives the same files on every run, while the one generator carries on from
    // file to file, so their contents differ.
    QRandomGenerator random(7);
    QByteArray bytes(fileBytes, Qt::Uninitialized);
    for (int i = 0; i < fileCount; ++i) {
        // Fills whole 32-bit words: 100,000 / 4 = 25,000 of them cover the buffer exactly. A file
        // size that is not a multiple of 4 would leave uninitialized bytes at the end.
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        // Padded to four digits, as in IMG_0007.jpg, so that order by name is also order by
        // number.
        QFile file(folder + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the source files");
    }
    return folder;
}

// Plans the folder once, ahead of the timed part, so the benchmarks measure the delivery alone. A
// plan that lost files would compare a smaller export with a full anchor, so the process aborts
// unless all 2,000 are kept.
Delivery::Plan planOf(const QString& folder, Recipe::Steps steps)
{
    Recipe recipe;
    recipe.name = QStringLiteral("Delivery");
    recipe.steps = steps;
    const Delivery::Selection selection = Delivery::selection({QUrl::fromLocalFile(folder)});
    Delivery::Plan plan = Delivery::makePlan(recipe, selection.items, QDateTime::currentDateTime(), selection.omitted);
    if (plan.rows.size() != fileCount)
        qFatal("the plan is incomplete");
    return plan;
}

// Waits without a time limit and returns true only for a normal exit with code 0. A program that
// cannot start makes the wait fail; a crash is checked separately because the exit code means
// nothing after one. With an empty folder the child starts in this process's own working
// directory.
bool execute(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Gathers one paired measurement per benchmark iteration, in seconds, and reports medians in
// milliseconds.
struct Figures {
    std::vector<double> ratios, subjects, anchors;
    void add(const bench::Paired& paired)
    {
        ratios.push_back(paired.ratio());
        subjects.push_back(paired.subject);
        anchors.push_back(paired.anchor);
    }
    void report(benchmark::State& state, const char* subject, const char* anchor) const
    {
        state.counters[subject] = bench::median(subjects) * 1000;
        state.counters[anchor] = bench::median(anchors) * 1000;
        // The two ratios can differ. Rounds of 2 s against 1, 3 against 3 and 4 against 2 have
        // ratios 2, 1 and 2, so a median of 2, while the medians 3 and 2 give 1.5. The first
        // compares runs made close together, so slow drift of the machine affects it less.
        state.counters["ratio"] = bench::median(ratios);
        state.counters["ratio_of_medians"] = bench::median(subjects) / bench::median(anchors);
    }
};

void BM_ExportTwoThousandFilesAsCopies(benchmark::State& state)
{
    const QString source = sourceFolder();
    const QString destination = plat::Files::temporaryFolder();
    const Delivery::Plan plan = planOf(source, {Recipe::Operation::sort});
    const QString copy = destination + QStringLiteral("/Copy");

    Figures figures;
    for (auto _ : state) {
        figures.add(bench::paired(
            1,
            [&] {
                QUrl delivered;
                const double seconds =
                    bench::seconds([&] { delivered = Delivery::run(plan, QUrl::fromLocalFile(destination)).url; });
                // The export picks its own name in the destination, so the URL it returns is what
                // gets removed, after the clock has stopped.
                plat::Files::removeTree(delivered.toLocalFile());
                return seconds;
            },
            [&] {
                const double seconds = bench::seconds([&] {
                    if (!execute(QStringLiteral("/bin/cp"), {QStringLiteral("-a"), source, copy}))
                        state.SkipWithError("cp failed");
                });
                // Needed before the next round: with the target folder already there, cp would put
                // the source inside it as Copy/Shoot instead of making the same copy again.
                plat::Files::removeTree(copy);
                return seconds;
            }));
    }
    figures.report(state, "export_ms", "cp_ms");
    plat::Files::removeTree(source);
}
// Real time is used because cp works in a child process, whose CPU time is not counted for this
// thread.
BENCHMARK(BM_ExportTwoThousandFilesAsCopies)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportTwoThousandFilesAsZip(benchmark::State& state)
{
    const QString source = sourceFolder();
    const QString destination = plat::Files::temporaryFolder();
    const Delivery::Plan plan = planOf(source, {Recipe::Operation::sort, Recipe::Operation::zip});
    // Lies outside the source folder, so zip does not come across its own output while it walks
    // the files.
    const QString archive = destination + QStringLiteral("/Anchor.zip");

    Figures figures;
    for (auto _ : state) {
        figures.add(bench::paired(
            1,
            [&] {
                QUrl delivered;
                const double seconds =
                    bench::seconds([&] { delivered = Delivery::run(plan, QUrl::fromLocalFile(destination)).url; });
                plat::Files::removeFile(delivered.toLocalFile());
                return seconds;
            },
            [&] {
                const double seconds = bench::seconds([&] {
                    // Runs inside the source folder on ".", so the entries are stored relative to
                    // it.
                    if (!execute(QStringLiteral("/usr/bin/zip"),
                                 {QStringLiteral("-q"), QStringLiteral("-r"), archive, QStringLiteral(".")}, source))
                        state.SkipWithError("zip failed");
                });
                // zip updates an archive that already exists, so one left behind would change the
                // work of the next round.
                plat::Files::removeFile(archive);
                return seconds;
            }));
    }
    figures.report(state, "export_ms", "zip_ms");

    // Cancelled half a second into the tool's run: the time until the run has ended and cleaned up.
    std::vector<double> cancels;
    for (int i = 0; i < 3; ++i) {
        const plat::Cancellation cancellation = plat::Cancellation::make();
        std::atomic_bool zipping{false};
        // Raised once the tool is running, so the cancel below lands in the zip step and not in
        // the staging before it. The flag is atomic because the export runs on another thread
        // while this one polls it.
        plat::Sim::instance().tools().whileRunning(QStringLiteral("/usr/bin/zip"), [&](qint64) { zipping = true; });
        QElapsedTimer sinceCancel;
        // Cancelled is the expected end of this run, so it is swallowed, and a normal return
        // counts as the error. Any other exception would leave the thread function and terminate
        // the process.
        std::thread export_([&] {
            try {
                Delivery::run(plan, QUrl::fromLocalFile(destination), {}, cancellation);
                state.SkipWithError("the cancelled run delivered");
            } catch (const plat::Cancelled&) {
            }
        });
        while (!zipping)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        sinceCancel.start();
        cancellation.cancel();
        // Joined before the time is read, so the figure includes unwinding the run and its
        // clean-up, and the folder check below cannot race with the export.
        export_.join();
        cancels.push_back(double(sinceCancel.nsecsElapsed()) / 1e6);
        // Hidden entries are listed too, so a staging folder whose name starts with a dot would be
        // noticed. The check relies on the rounds above having removed their own archives.
        if (!QDir(destination).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            state.SkipWithError("the cancelled run left something behind");
    }
    state.counters["cancel_to_clean_ms"] = bench::median(cancels);
    plat::Files::removeTree(source);
}
BENCHMARK(BM_ExportTwoThousandFilesAsZip)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
