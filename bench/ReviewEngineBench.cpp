// The media review's engine on one 1080p H.264 movie with a key frame every 10 s (made by the
// `ffmpeg` command line at the start), each against that command line doing the same work in the
// same run: a 360-pixel poster (ratio ≤ 1.0), an exact still frame (≤ 1.0), a 10 s trim (≤ 1.1), a
// contact sheet of twelve frames (≤ 1.0). Collecting 10,000 folder entries runs against `find`
// listing the same folder (≤ 2). Our side pays no process start; the anchors do, as the reviewer's
// alternative would.

#include "Paired.h"

#include "review/ReviewEngine.h"
#include "review/ReviewInfo.h"
#include "review/ReviewMovie.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString ffmpeg()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

// The one movie every benchmark here reads: 30 s of 1080p at 25 fps, a key frame every 250 frames.
const QString& movie()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.path() + QStringLiteral("/long-gop.mp4");
        run(ffmpeg(), {"-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25", "-t", "30", "-c:v", "libx264",
                       "-preset", "veryfast", "-g", "250", "-pix_fmt", "yuv420p", file});
        return file;
    }();
    return path;
}

// A fresh, empty output folder under the app's home for each run.
QString outputFolder()
{
    static int count = 0;
    const QString path = qEnvironmentVariable("QUORVANTELIS_HOME") + QStringLiteral("/ReviewOut/%1").arg(++count);
    QDir().mkpath(path);
    return path;
}

void report(benchmark::State& state, const bench::Paired& paired)
{
    state.counters["ours_ms"] = paired.subject * 1000;
    state.counters["ffmpeg_ms"] = paired.anchor * 1000;
    state.counters["ratio"] = paired.ratio();
}

bool ready(benchmark::State& state)
{
    if (ffmpeg().isEmpty() || !QFile::exists(movie())) {
        state.SkipWithError("the ffmpeg command line is needed to make the movie and to measure against");
        return false;
    }
    return true;
}

void BM_ReviewPoster(benchmark::State& state)
{
    if (!ready(state))
        return;
    const double at = 30 * 0.15;
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            5, [] { return bench::seconds([] { benchmark::DoNotOptimize(ReviewEngine::sample(movie(), 0.15)); }); },
            [&] {
                const QString out = outputFolder() + "/poster.png";
                return bench::seconds([&] {
                    run(ffmpeg(),
                        {"-ss", QString::number(at), "-i", movie(), "-frames:v", "1", "-vf", "scale=360:-2", out});
                });
            });
        report(state, paired);
    }
}
BENCHMARK(BM_ReviewPoster)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReviewExactStill(benchmark::State& state)
{
    if (!ready(state))
        return;
    const ReviewMovie clip(QUrl::fromLocalFile(movie()));
    const double at = 9.6; // just before a key frame: 239 frames to decode
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            5,
            [&] {
                const QUrl folder = QUrl::fromLocalFile(outputFolder());
                return bench::seconds([&] { ReviewEngine::exportOutput(ReviewOutput::frame(at), clip, folder); });
            },
            [&] {
                const QString out = outputFolder() + "/still.png";
                return bench::seconds([&] {
                    run(ffmpeg(), {"-ss", QString::number(at), "-i", movie(), "-frames:v", "1", out});
                });
            });
        report(state, paired);
    }
}
BENCHMARK(BM_ReviewExactStill)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReviewTrimTenSeconds(benchmark::State& state)
{
    if (!ready(state))
        return;
    const ReviewMovie clip(QUrl::fromLocalFile(movie()));
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            3,
            [&] {
                const QUrl folder = QUrl::fromLocalFile(outputFolder());
                return bench::seconds([&] { ReviewEngine::exportOutput(ReviewOutput::trim(5, 15), clip, folder); });
            },
            [&] {
                const QString out = outputFolder() + "/trim.mp4";
                return bench::seconds([&] {
                    run(ffmpeg(), {"-ss", "5", "-i", movie(), "-t", "10", "-c:v", "libx264", "-crf", "18", "-preset",
                                   "fast", out});
                });
            });
        report(state, paired);
    }
}
BENCHMARK(BM_ReviewTrimTenSeconds)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReviewContactSheet(benchmark::State& state)
{
    if (!ready(state))
        return;
    const ReviewMovie clip(QUrl::fromLocalFile(movie()));
    QStringList selects;
    for (int i = 0; i < 12; ++i)
        selects << QStringLiteral("eq(n\\,%1)").arg(int((i + 0.5) * 30 / 12 * 25));
    const QString filter = QStringLiteral("select='%1',scale=448:-2,tile=4x3").arg(selects.join('+'));
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            3,
            [&] {
                const QUrl folder = QUrl::fromLocalFile(outputFolder());
                return bench::seconds([&] { ReviewEngine::exportOutput(ReviewOutput::sheet(), clip, folder); });
            },
            [&] {
                const QString out = outputFolder() + "/sheet.png";
                return bench::seconds([&] {
                    run(ffmpeg(), {"-i", movie(), "-vf", filter, "-frames:v", "1", "-fps_mode", "vfr", out});
                });
            });
        report(state, paired);
    }
}
BENCHMARK(BM_ReviewContactSheet)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReviewCollectTenThousand(benchmark::State& state)
{
    const QString folder = qEnvironmentVariable("QUORVANTELIS_HOME") + QStringLiteral("/Collect");
    QDir().mkpath(folder);
    for (int i = 0; i < 10'000; ++i) {
        QFile file(folder + QStringLiteral("/take %1.%2").arg(i).arg(i % 2 ? "mov" : "txt"));
        if (!file.open(QIODevice::WriteOnly))
            return state.SkipWithError("cannot write the entries");
    }
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            5,
            [&] {
                return bench::seconds(
                    [&] { benchmark::DoNotOptimize(ReviewEngine::collect({QUrl::fromLocalFile(folder)})); });
            },
            [&] {
                return bench::seconds([&] { run(QStringLiteral("find"), {folder, "-maxdepth", "1", "-type", "f"}); });
            });
        report(state, paired);
    }
}
BENCHMARK(BM_ReviewCollectTenThousand)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
