// The folder organizer over a folder of 100,000 files. The listing (snapshots of every file, in
// Finder's order) against `find -printf` of the same facts in the same run: within 1.5 times. The
// main thread's share of a whole pass (the baseline, and a pass that finds every file stable and
// reads each again) under 16 ms. Removing alarms from 8 MiB of calendar text
// against a plain split of the same text into lines: within 2 times.

#include "Paired.h"

#include "app/Pref.h"
#include "platform/Clock.h"
#include "utilities/Organizer.h"
#include "utilities/OrganizerKeys.h"
#include "utilities/OrganizerModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

constexpr int fileCount = 100'000;

// A working folder of `fileCount` small files, made once per run.
QString bigFolder()
{
    static const QString folder = [] {
        const QString path = qEnvironmentVariable("QUORVANTELIS_HOME") + QStringLiteral("/Bench/Organizer");
        QDir().mkpath(path);
        for (int index = 0; index < fileCount; ++index) {
            QFile file(path + QStringLiteral("/file %1.txt").arg(index));
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        return QDir(path).canonicalPath();
    }();
    return folder;
}

void BM_OrganizerListingAgainstFind(benchmark::State& state)
{
    const QString folder = bigFolder();
    qsizetype listed = 0;
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            7, [&] { return bench::seconds([&] { listed = Organizer::items(QUrl::fromLocalFile(folder)).size(); }); },
            [&] {
                return bench::seconds([&] {
                    QProcess find;
                    find.setStandardOutputFile(QProcess::nullDevice());
                    find.start(QStringLiteral("find"),
                               {folder, QStringLiteral("-maxdepth"), QStringLiteral("1"), QStringLiteral("-type"),
                                QStringLiteral("f"), QStringLiteral("-printf"),
                                QStringLiteral("%f %i %s %T@ %C@ %B@\\n")});
                    find.waitForFinished(-1);
                });
            });
    }
    state.counters["items_ms"] = result.subject * 1e3;
    state.counters["find_ms"] = result.anchor * 1e3;
    state.counters["ratio"] = result.ratio();
    state.counters["bar"] = 1.5;
    state.counters["files"] = double(listed);
}
BENCHMARK(BM_OrganizerListingAgainstFind)->Iterations(1)->Unit(benchmark::kMillisecond);

// Seconds the main thread spends on a pass from `start` until the pass ends: starting it, taking
// over the listing and every later turn the pass takes there (each file a rule may act on, the
// failures, the end). The waits for the worker, when the main thread has nothing to do, are not.
double mainThreadShare(OrganizerModule& module, const std::function<void()>& start)
{
    double spent = bench::seconds(start);
    while (module.isChecking()) {
        QThreadPool::globalInstance()->waitForDone();
        spent += bench::seconds([] {
            QCoreApplication::processEvents(); // the worker's results reach the main queue
            plat::Clock::advance(0);           // and are taken there, one turn each
        });
    }
    return spent;
}

void BM_OrganizerPassMainThread(benchmark::State& state)
{
    Pref::set(OrganizerKeys::folder, bigFolder());
    Pref::set(OrganizerKeys::lower, true);
    double baseline = 0, stable = 0;
    for (auto _ : state) {
        // Medians of a few rounds: one slice of a busy machine's time must not decide.
        std::vector<double> baselines, stables;
        for (int round = 0; round < 5; ++round) {
            OrganizerModule module;
            // reset() arms the timer and starts the baseline pass.
            baselines.push_back(mainThreadShare(module, [&] { module.reset(); }));
            // Every file has settled by the next firing: its pass reads all of them again.
            stables.push_back(mainThreadShare(module, [] { plat::Clock::advance(OrganizerModule::interval); }));
            module.stop();
            QThreadPool::globalInstance()->waitForDone();
        }
        baseline = bench::median(baselines);
        stable = bench::median(stables);
    }
    state.counters["baseline_ms"] = baseline * 1e3;
    state.counters["stable_pass_ms"] = stable * 1e3;
    state.counters["bar_ms"] = 16;
}
BENCHMARK(BM_OrganizerPassMainThread)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrganizerRemovingAlarmsAgainstSplit(benchmark::State& state)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
    int event = 0;
    while (text.size() < 8 * 1024 * 1024) {
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:%1@example.com\r\nSUMMARY:Meeting number %1 about the plan\r\n"
                               "DESCRIPTION:A long description that goes on and on and is folded by the writer\r\n"
                               " so that it continues here on a second line\r\nBEGIN:VALARM\r\nTRIGGER:-PT15M\r\n"
                               "ACTION:DISPLAY\r\nEND:VALARM\r\nEND:VEVENT\r\n")
                    .arg(event++);
    }
    text += QStringLiteral("END:VCALENDAR\r\n");
    qsizetype kept = 0, lines = 0;
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            5, [&] { return bench::seconds([&] { kept = Organizer::removingAlarms(text).size(); }); },
            [&] { return bench::seconds([&] { lines = text.split(QLatin1Char('\n')).size(); }); });
    }
    state.counters["alarms_ms"] = result.subject * 1e3;
    state.counters["split_ms"] = result.anchor * 1e3;
    state.counters["ratio"] = result.ratio();
    state.counters["bar"] = 2;
    state.counters["lines"] = double(lines);
    state.counters["kept_chars"] = double(kept);
}
BENCHMARK(BM_OrganizerRemovingAlarmsAgainstSplit)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
