// The review clip's media work on a 1080p H.264 movie with a key frame every 10 s (made by the
// `ffmpeg` command line at the start), against that command line doing the same work in the same
// run: the twelve-frame filmstrip at 190 pixels (ratio ≤ 1.0) and one frame step back to the frame
// before a key frame, decoded at full size (≤ 1.0). Playback at 1x in real time shows every frame
// within one frame period of its time (late_frames 0). Our side pays no process start; the anchors
// do, as the reviewer's alternative would.

#include "LongMovie.h"
#include "Paired.h"

#include "platform/Clock.h"
#include "platform/MoviePlayer.h"
#include "review/ReviewClip.h"
#include "review/ReviewMovie.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThreadPool>

#include <benchmark/benchmark.h>

namespace {

bool ready(benchmark::State& state)
{
    if (bench::ffmpeg().isEmpty() || !QFile::exists(bench::longMovie())) {
        state.SkipWithError("the ffmpeg command line is needed to make the movie and to measure against");
        return false;
    }
    return true;
}

void report(benchmark::State& state, const bench::Paired& paired)
{
    state.counters["ours_ms"] = paired.subject * 1000;
    state.counters["ffmpeg_ms"] = paired.anchor * 1000;
    state.counters["ratio"] = paired.ratio();
}

// Results come back to the main thread as posted work.
void turn()
{
    QThreadPool::globalInstance()->waitForDone(5);
    QCoreApplication::processEvents();
    plat::Clock::advance(0);
}

// Turns until `done` holds, for at most `limit` seconds of real time; whether it came to hold.
template <class Done> bool turnUntil(Done&& done, double limit = 60)
{
    QElapsedTimer watch;
    watch.start();
    while (!done()) {
        if (watch.nsecsElapsed() > limit * 1e9)
            return false;
        turn();
    }
    return true;
}

// Opens the movie in the player; false (the benchmark failed) when it never becomes ready.
bool opened(benchmark::State& state, plat::MoviePlayer& player)
{
    player.replaceItem(bench::longMovie());
    if (!turnUntil([&] { return player.status() != plat::MoviePlayer::Status::unknown; }) ||
        player.status() != plat::MoviePlayer::Status::readyToPlay) {
        state.SkipWithError("the player never became ready to play the movie");
        return false;
    }
    return true;
}

void BM_ReviewClipFilmstrip(benchmark::State& state)
{
    if (!ready(state))
        return;
    const ReviewMovie clip(QUrl::fromLocalFile(bench::longMovie()));
    QStringList selects;
    for (int i = 0; i < 12; ++i)
        selects << QStringLiteral("eq(n\\,%1)").arg(int((i + 0.5) * 30 / 12 * 25));
    const QString filter =
        QStringLiteral("select='%1',scale=190:190:force_original_aspect_ratio=decrease").arg(selects.join('+'));
    bool filled = true;
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            3,
            [&] {
                if (!filled)
                    return 0.0;
                return bench::seconds([&] {
                    ReviewClip loaded(clip, std::nullopt, {});
                    filled = turnUntil([&] { return !loaded.frames().isEmpty(); });
                });
            },
            [&] {
                const QString out = bench::outputFolder(QStringLiteral("ClipOut")) + "/strip-%02d.png";
                return bench::seconds([&] {
                    bench::run(bench::ffmpeg(),
                               {"-i", bench::longMovie(), "-vf", filter, "-frames:v", "12", "-fps_mode", "vfr", out});
                });
            });
        if (!filled)
            return state.SkipWithError("the filmstrip never filled: a frame of the twelve could not be grabbed");
        report(state, paired);
    }
}
BENCHMARK(BM_ReviewClipFilmstrip)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReviewClipFrameStep(benchmark::State& state)
{
    if (!ready(state))
        return;
    plat::MoviePlayer player;
    if (!opened(state, player))
        return;
    player.setPictures(true, 0);
    const double from = 10.0; // a key frame: the step back decodes the 249 frames before it
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            5,
            [&] {
                player.seek(from);
                player.waitForPicture();
                player.showDue();
                return bench::seconds([&] {
                    player.step(-1);
                    player.waitForPicture();
                    player.showDue();
                });
            },
            [&] {
                const QString out = bench::outputFolder(QStringLiteral("ClipOut")) + "/step.png";
                return bench::seconds([&] {
                    bench::run(bench::ffmpeg(),
                               {"-ss", QString::number(from - 0.04), "-i", bench::longMovie(), "-frames:v", "1", out});
                });
            });
        report(state, paired);
        state.counters["frame_s"] = player.pictureTime();
    }
}
BENCHMARK(BM_ReviewClipFrameStep)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReviewClipPlaybackKeepsUp(benchmark::State& state)
{
    if (!ready(state))
        return;
    plat::Clock::useReal();
    {
        plat::MoviePlayer player;
        if (!opened(state, player)) {
            plat::Clock::useVirtual();
            return;
        }
        player.setPictures(true, 0);
        int shown = 0;
        QObject::connect(&player, &plat::MoviePlayer::pictureChanged, [&] { ++shown; });
        for (auto _ : state) {
            player.seek(2);
            player.waitForPicture();
            player.playImmediately(1);
            QElapsedTimer watch;
            watch.start();
            while (watch.elapsed() < 6000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            player.pause();
        }
        state.counters["frames_shown"] = shown;
        state.counters["late_frames"] = player.lateFrames();
    }
    plat::Clock::useVirtual();
}
BENCHMARK(BM_ReviewClipPlaybackKeepsUp)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
