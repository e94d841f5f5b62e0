// The "Media Review" page with 50 clips (720p H.264 takes of 10 s, a key frame every second, made
// by the `ffmpeg` command line at the start), shown at 1100 × 800 in a scroll view as the main
// window holds it:
// - the gallery fills the posters of the tiles in view within 1 s, against the same posters taken
//   by the engine directly on the same thread pool, without a page (ratio reported), and the
//   process then holds less than twice the memory it held showing the bare page (the start card);
//   apart, the bare page is read again once the media libraries are loaded (`memory_ratio_media_in`),
//   since they alone map some 30 MB of files the first reading never held;
// - one playhead publish of the stage's clip, with the filmstrip, clock and In/Out buttons
//   following, is painted in under 2 ms, against a plain widget of the strip's size updated and
//   painted the same way.

#include "LongMovie.h"
#include "Paired.h"

#include "platform/Clock.h"
#include "review/MediaReview.h"
#include "review/ReviewEngine.h"
#include "review/ReviewGalleryView.h"
#include "review/ReviewPoster.h"
#include "review/ReviewStageView.h"
#include "review/ReviewStripView.h"
#include "review/ReviewThumbnailView.h"
#include "review/ReviewView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScrollArea>
#include <QThreadPool>
#include <QtConcurrent>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <memory>

namespace {

constexpr int clips = 50;
const QSize windowSize(1100, 800);

// One 10 s take at 720p, copied under the app's home so the review admits them.
const QStringList& takes()
{
    static const QStringList paths = [] {
        QStringList made;
        if (bench::ffmpeg().isEmpty())
            return made;
        const QString folder = bench::outputFolder(QStringLiteral("ReviewTakes"));
        const QString first = folder + QStringLiteral("/take 01.mp4");
        if (!bench::run(bench::ffmpeg(),
                        {"-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25", "-t", "10", "-c:v", "libx264",
                         "-preset", "veryfast", "-g", "25", "-pix_fmt", "yuv420p", first}))
            return made;
        made << first;
        for (int i = 2; i <= clips; ++i) {
            const QString copy = folder + QStringLiteral("/take %1.mp4").arg(i, 2, 10, QLatin1Char('0'));
            QFile::copy(first, copy);
            made << copy;
        }
        return made;
    }();
    return paths;
}

void turn()
{
    QThreadPool::globalInstance()->waitForDone(2);
    QCoreApplication::processEvents();
    plat::Clock::advance(0);
}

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

qint64 residentBytes(const char* field = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// The page in a scroll view, in a window of its own.
struct Shown {
    std::unique_ptr<QScrollArea> window = std::make_unique<QScrollArea>();
    ReviewView* page = nullptr;

    explicit Shown(MediaReview& review)
    {
        window->setWidgetResizable(true);
        window->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page = new ReviewView(review);
        window->setWidget(page);
        window->resize(windowSize);
        window->show();
        QCoreApplication::processEvents();
    }
    bool filled() const
    {
        const QList<ReviewThumbnailView*> tiles = page->gallery()->tiles();
        if (tiles.isEmpty())
            return false;
        for (ReviewThumbnailView* tile : tiles)
            if (tile->poster().image().isNull())
                return false;
        return true;
    }
};

bool admitted(benchmark::State& state, MediaReview& review)
{
    if (takes().size() != clips) {
        state.SkipWithError("the ffmpeg command line is needed to make the takes");
        return false;
    }
    QList<QUrl> urls;
    for (const QString& path : takes())
        urls << QUrl::fromLocalFile(path);
    review.open(urls);
    if (!turnUntil([&] { return review.movies().size() == clips && !review.busy(); })) {
        state.SkipWithError("the takes were never admitted");
        return false;
    }
    return true;
}

void BM_ReviewGalleryFillsVisiblePosters(benchmark::State& state)
{
    plat::Clock::useReal();
    MediaReview review;
    // The bare page first: the start card of an empty review.
    qint64 bare = 0;
    qint64 bareWithMedia = 0;
    {
        Shown empty(review);
        turnUntil([] { return false; }, 0.2);
        ::malloc_trim(0);
        bare = residentBytes();
        state.counters["bare_file_MB"] = double(residentBytes("RssFile:")) / 1e6;
        // Apart, and never in memory_ratio: the same bare page once the media libraries are in
        // (one poster decoded and dropped), which the loaded page cannot do without.
        if (!takes().isEmpty()) {
            try {
                (void)ReviewEngine::sample(takes().constFirst(), ReviewPoster::posterFraction);
            } catch (const std::exception&) {
            }
            turnUntil([] { return false; }, 0.2);
            ::malloc_trim(0);
            bareWithMedia = residentBytes();
        }
    }
    if (!admitted(state, review))
        return;
    int visible = 0;
    // Memory is read on a first run of its own, before the anchor has decoded anything.
    qint64 loaded = 0;
    ::malloc_trim(0);
    state.counters["admitted_MB"] = double(residentBytes()) / 1e6;
    {
        Shown shown(review);
        if (!turnUntil([&] { return shown.filled(); }, 20))
            return state.SkipWithError("the visible posters never filled");
        visible = int(shown.page->gallery()->tiles().size());
        ::malloc_trim(0);
        loaded = residentBytes();
        // Of which mapped files (the decoders' libraries among them) rather than data.
        state.counters["loaded_file_MB"] = double(residentBytes("RssFile:")) / 1e6;
    }
    ::malloc_trim(0);
    state.counters["after_MB"] = double(residentBytes()) / 1e6;
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            5,
            [&] {
                std::unique_ptr<Shown> shown;
                bool done = false;
                const double seconds = bench::seconds([&] {
                    shown = std::make_unique<Shown>(review);
                    done = turnUntil([&] { return shown->filled(); }, 20);
                });
                if (!done)
                    state.SkipWithError("the visible posters never filled");
                return seconds;
            },
            [&] {
                // The same posters, taken by the engine straight on the pool.
                const QStringList assets = takes().mid(0, std::max(visible, 1));
                return bench::seconds([&] {
                    std::atomic<int> taken = 0;
                    QList<QFuture<void>> runs;
                    for (const QString& asset : assets)
                        runs << QtConcurrent::run([&taken, asset] {
                            if (!ReviewEngine::sample(asset, ReviewPoster::posterFraction).isNull())
                                ++taken;
                        });
                    for (QFuture<void>& run : runs)
                        run.waitForFinished();
                });
            });
        state.counters["ours_ms"] = paired.subject * 1000;
        state.counters["engine_ms"] = paired.anchor * 1000;
        state.counters["ratio"] = paired.ratio();
        state.counters["posters"] = visible;
        state.counters["bare_MB"] = double(bare) / 1e6;
        state.counters["loaded_MB"] = double(loaded) / 1e6;
        state.counters["memory_ratio"] = double(loaded) / double(bare);
        if (bareWithMedia > 0) {
            state.counters["bare_media_MB"] = double(bareWithMedia) / 1e6;
            state.counters["memory_ratio_media_in"] = double(loaded) / double(bareWithMedia);
        }
    }
    plat::Clock::useVirtual();
}
BENCHMARK(BM_ReviewGalleryFillsVisiblePosters)->Iterations(1)->Unit(benchmark::kMillisecond);

// A widget of the strip's size that paints one colour: the least a repaint can cost.
class Plain : public QWidget {
public:
    explicit Plain(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    int painted = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), painted++ % 2 ? Qt::darkGray : Qt::gray);
    }
};

void BM_ReviewStripPlayheadRepaint(benchmark::State& state)
{
    plat::Clock::useReal();
    MediaReview review;
    if (!admitted(state, review))
        return;
    Shown shown(review);
    ReviewClip* clip = review.current();
    if (!clip || !turnUntil([&] { return clip->info() && clip->frames().size() == 12 && shown.filled(); })) {
        state.SkipWithError("the stage's clip never loaded its filmstrip");
        return;
    }
    ReviewStripView* strip = shown.page->stage()->strip();
    // At the top of the page, clear of the stage, with the strip's size.
    auto* plain = new Plain(shown.page);
    plain->setGeometry(QRect(QPoint(0, 0), strip->size()));
    plain->raise();
    plain->show();
    QCoreApplication::processEvents();
    const double duration = clip->info()->duration;
    int step = 0;
    for (auto _ : state) {
        const bench::Paired paired = bench::paired(
            200,
            [&] {
                const double at = duration * ((step++ * 37) % 100) / 100.0;
                return bench::seconds([&] {
                    clip->seek(at);
                    // Layout first, then the paint of what changed.
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::sendPostedEvents();
                });
            },
            [&] {
                return bench::seconds([&] {
                    plain->update();
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::sendPostedEvents();
                });
            });
        state.counters["ours_ms"] = paired.subject * 1000;
        state.counters["plain_ms"] = paired.anchor * 1000;
        state.counters["ratio"] = paired.ratio();
    }
    plat::Clock::useVirtual();
}
BENCHMARK(BM_ReviewStripPlayheadRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
