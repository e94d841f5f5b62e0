// The media review's engine on one 1080p H.264 movie with a key frame every 10 s (made by the
// `ffmpeg` command line at the start), each against that command line doing the same work in the
// same run: a 360-pixel poster (ratio ≤ 1.0), an exact still frame (≤ 1.0), a 10 s trim (≤ 1.1), a
// contact sheet of twelve frames (≤ 1.0). Collecting 10,000 folder entries runs against `find`
// listing the same folder (≤ 2). Our side pays no process start; the anchors do, as the reviewer's
// alternative would.

#include "LongMovie.h"
#include "Paired.h"

#include "review/ReviewEngine.h"
#include "review/ReviewInfo.h"
#include "review/ReviewMovie.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// Turns the seconds of a paired run into millisecond counters. The anchor goes under ffmpeg_ms
// whatever program it ran; in BM_ReviewCollectTenThousand that is `find`.
void report(benchmark::State& state, const bench::Paired& paired)
{
    state.counters["ours_ms"] = paired.subject * 1000;
    state.counters["ffmpeg_ms"] = paired.anchor * 1000;
    state.counters["ratio"] = paired.ratio();
}

// Marks the benchmark as failed but can't leave it, so the caller has to return at once on false.
// The movie is asked for only when ffmpeg was found, because || stops at the first true operand.
bool ready(benchmark::State& state)
{
    if (bench::ffmpeg().isEmpty() || !QFile::exists(bench::longMovie())) {
        state.SkipWithError("the ffmpeg command line is needed to make the movie and to measure against");
        return false;
    }
    return true;
}

void BM_ReviewPoster(benchmark::State& state)
{
    if (!ready(state))
        return;
    // 4.5 s, the same point that our side gets as the share 0.15 of 30 s.
    const double at = 30 * 0.15;
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            5,
            [] {
                return bench::seconds([] { benchmark::DoNotOptimize(ReviewEngine::sample(bench::longMovie(), 0.15)); });
            },
            [&] {
                // The output folder is fetched before the timed span, so only ffmpeg's own run is
                // measured.
                const QString out = bench::outputFolder(QStringLiteral("ReviewOut")) + "/poster.png";
                return bench::seconds([&] {
                    // With -ss ahead of -i, ffmpeg seeks in the input and doesn't decode
                    // everything before that point. The height -2 keeps the aspect ratio and an
                    // even number: 1080p at width 360 would be 202.5 high and becomes 202.
                    bench::run(bench::ffmpeg(), {"-ss", QString::number(at), "-i", bench::longMovie(), "-frames:v", "1",
                                                 "-vf", "scale=360:-2", out});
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
    // Built once ahead of the loop, so whatever the constructor costs is in none of the times.
    const ReviewMovie clip(QUrl::fromLocalFile(bench::longMovie()));
    const double at = 9.6; // just before a key frame: 239 frames to decode
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            5,
            [&] {
                const QUrl folder = QUrl::fromLocalFile(bench::outputFolder(QStringLiteral("ReviewOut")));
                // The export is timed as a whole, as the anchor's time also covers decoding and
                // writing its PNG.
                return bench::seconds([&] { ReviewEngine::exportOutput(ReviewOutput::frame(at), clip, folder); });
            },
            [&] {
                const QString out = bench::outputFolder(QStringLiteral("ReviewOut")) + "/still.png";
                return bench::seconds([&] {
                    bench::run(bench::ffmpeg(),
                               {"-ss", QString::number(at), "-i", bench::longMovie(), "-frames:v", "1", out});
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
    const ReviewMovie clip(QUrl::fromLocalFile(bench::longMovie()));
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            3,
            [&] {
                const QUrl folder = QUrl::fromLocalFile(bench::outputFolder(QStringLiteral("ReviewOut")));
                // Our trim takes a start and an end, while ffmpeg's -t is a duration: 5 to 15 here
                // is the same span as -ss 5 with -t 10 below.
                return bench::seconds([&] { ReviewEngine::exportOutput(ReviewOutput::trim(5, 15), clip, folder); });
            },
            [&] {
                const QString out = bench::outputFolder(QStringLiteral("ReviewOut")) + "/trim.mp4";
                return bench::seconds([&] {
                    // The anchor encodes the span anew with libx264 and doesn't copy the stream,
                    // so its time is mostly decoding and encoding.
                    bench::run(bench::ffmpeg(), {"-ss", "5", "-i", bench::longMovie(), "-t", "10", "-c:v", "libx264",
                                                 "-crf", "18", "-preset", "fast", out});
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
    const ReviewMovie clip(QUrl::fromLocalFile(bench::longMovie()));
    QStringList selects;
    // Picks the frame in the middle of each of twelve equal parts of 30 s at 25 frames a second: i
    // = 0 gives 31.25, cut to 31, and i = 11 gives 718.75, cut to 718. The comma is escaped
    // because a bare one would end the filter.
    for (int i = 0; i < 12; ++i)
        selects << QStringLiteral("eq(n\\,%1)").arg(int((i + 0.5) * 30 / 12 * 25));
    // Each eq() is 1 on its own frame and 0 elsewhere, so the sum is non-zero on exactly the
    // chosen frames. The 4 by 3 tile needs all twelve to fill one picture, which is why the
    // command below asks for a single output frame.
    const QString filter = QStringLiteral("select='%1',scale=448:-2,tile=4x3").arg(selects.join('+'));
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            3,
            [&] {
                const QUrl folder = QUrl::fromLocalFile(bench::outputFolder(QStringLiteral("ReviewOut")));
                return bench::seconds([&] { ReviewEngine::exportOutput(ReviewOutput::sheet(), clip, folder); });
            },
            [&] {
                const QString out = bench::outputFolder(QStringLiteral("ReviewOut")) + "/sheet.png";
                return bench::seconds([&] {
                    // The vfr mode keeps ffmpeg from repeating frames to fill the gaps that select
                    // leaves.
                    bench::run(bench::ffmpeg(),
                               {"-i", bench::longMovie(), "-vf", filter, "-frames:v", "1", "-fps_mode", "vfr", out});
                });
            });
        report(state, paired);
    }
}
BENCHMARK(BM_ReviewContactSheet)->Iterations(1)->Unit(benchmark::kMillisecond);

// Needs neither ffmpeg nor the movie, so it doesn't ask ready() first.
void BM_ReviewCollectTenThousand(benchmark::State& state)
{
    const QString folder = qEnvironmentVariable("QUORVANTELIS_HOME") + QStringLiteral("/Collect");
    QDir().mkpath(folder);
    for (int i = 0; i < 10'000; ++i) {
        // Odd numbers become .mov and even ones .txt, 5,000 of each, all empty. Opening for
        // writing creates a file or empties an existing one, so a repeat in the same folder ends
        // with the same entries. Each file is closed before the next is opened.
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
                return bench::seconds([&] {
                    // Lists only the regular files directly in the folder, both kinds of name
                    // alike; the start of the process is part of its time.
                    bench::run(QStringLiteral("find"), {folder, "-maxdepth", "1", "-type", "f"});
                });
            });
        report(state, paired);
    }
}
BENCHMARK(BM_ReviewCollectTenThousand)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
