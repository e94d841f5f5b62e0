// The folder-rule watcher over a watched folder of 50,000 files: the main thread's share of a poll,
// from the timer's tick to the poll's end, under 16 ms, both for the first poll after a start
// (every file taken as handled) and for a poll that finds every file settled and handled. The
// main thread's CPU time over the whole poll is given too, and, as the anchor, what listing and
// comparing the folder would cost if the main thread did it itself.

#include "Paired.h"

#include "app/Pref.h"
#include "platform/Clock.h"
#include "utilities/Organizer.h"
#include "workflows/FolderJob.h"
#include "workflows/FolderScan.h"
#include "workflows/StudioKeys.h"
#include "workflows/Workshop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int fileCount = 50'000;

QString benchRoot()
{
    return qEnvironmentVariable("QUORVANTELIS_HOME") + QStringLiteral("/Bench/FolderRules");
}

// A watched folder of `fileCount` small files and an output folder beside it, made once per run.
QString watchedFolder()
{
    static const QString folder = [] {
        const QString path = benchRoot() + QStringLiteral("/Incoming");
        QDir().mkpath(path);
        QDir().mkpath(benchRoot() + QStringLiteral("/Finished"));
        for (int index = 0; index < fileCount; ++index) {
            QFile file(path + QStringLiteral("/photo %1.jpg").arg(index));
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        return QDir(path).canonicalPath();
    }();
    return folder;
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Share {
    double sliced = 0; // the main thread's turns, waits for the workers left out
    double cpu = 0;    // the main thread's CPU time from the start to the end
};

// What the main thread spends on one poll from `start` until the poll ends.
Share mainThreadShare(Workshop& workshop, const std::function<void()>& start)
{
    Share share;
    const double cpu = threadCpuSeconds();
    share.sliced = bench::seconds(start);
    while (workshop.rules().isPolling()) {
        QThreadPool::globalInstance()->waitForDone();
        share.sliced += bench::seconds([] {
            QCoreApplication::processEvents(); // the worker's result reaches the main queue
            plat::Clock::advance(0);           // and is taken there
        });
    }
    share.cpu = threadCpuSeconds() - cpu;
    return share;
}

void BM_FolderRulePollMainThread(benchmark::State& state)
{
    const QString folder = watchedFolder();
    Recipe recipe = Recipe::examples()[0];
    const FolderJob job = FolderJob::make(QUrl::fromLocalFile(folder),
                                          QUrl::fromLocalFile(benchRoot() + QStringLiteral("/Finished")), recipe);
    Pref::defaults().set(StudioKeys::jobs, FolderJob::encode({job}));
    Share first, settled;
    double anchor = 0;
    for (auto _ : state) {
        // Medians of a few rounds: one slice of a busy machine's time must not decide.
        std::vector<double> firsts, firstCpus, settleds, settledCpus, anchors;
        for (int round = 0; round < 5; ++round) {
            Workshop workshop;
            // The start arms the timer and polls at once: no file is known yet.
            const Share a = mainThreadShare(workshop, [&] { workshop.start(); });
            // The next tick finds every file where it was, and handled.
            const Share b = mainThreadShare(workshop, [] { plat::Clock::advance(FolderRules::interval); });
            workshop.stop();
            QThreadPool::globalInstance()->waitForDone();
            firsts.push_back(a.sliced);
            firstCpus.push_back(a.cpu);
            settleds.push_back(b.sliced);
            settledCpus.push_back(b.cpu);
            // The anchor: the listing and the comparison on this thread.
            anchors.push_back(bench::seconds([&] {
                const QList<Organizer::Item> listing = Organizer::items(job.source);
                QSet<Organizer::Item> previous(listing.begin(), listing.end());
                const FolderScan::Result scan =
                    FolderScan::compare(listing, previous, std::nullopt, job.recipe, plat::Clock::now());
                benchmark::DoNotOptimize(scan.done.size());
            }));
        }
        first = {bench::median(firsts), bench::median(firstCpus)};
        settled = {bench::median(settleds), bench::median(settledCpus)};
        anchor = bench::median(anchors);
    }
    state.counters["first_poll_ms"] = first.sliced * 1e3;
    state.counters["first_poll_cpu_ms"] = first.cpu * 1e3;
    state.counters["settled_poll_ms"] = settled.sliced * 1e3;
    state.counters["settled_poll_cpu_ms"] = settled.cpu * 1e3;
    state.counters["on_main_anchor_ms"] = anchor * 1e3;
    state.counters["ratio"] = settled.sliced / anchor;
    state.counters["bar_ms"] = 16;
    state.counters["files"] = fileCount;
}
BENCHMARK(BM_FolderRulePollMainThread)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
