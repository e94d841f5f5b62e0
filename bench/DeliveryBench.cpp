// The workflow engine on real files. Planning a folder of 5,000 small files with the duplicate step
// (selection and plan, as a preview runs them) against `find | xargs sha256sum` over the same
// folder: the plan stays within 1.2 times the bare digests; the same plan of 5,000 photographs with
// a minimum width shows what measuring them adds. Rendering 100 photographs of 12 megapixels to a
// long edge of 2,048 pixels against a plain Qt loop that decodes, scales and encodes each: within
// 1.1 times, and the memory it holds at its peak is at most two decoded images of the size it
// renders (the plain loop's peak beside it).

#include "platform/Files.h"
#include "workflows/Delivery.h"

#include "Paired.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The process's resident memory now and at its peak since the last reset, in bytes.
qint64 statusBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Starts a measurement of the peak: memory the allocator keeps after freeing it is handed back
// first, or a peak that reuses it would not show.
bool resetPeak()
{
    ::malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

constexpr int batch = 5000;

// Seconds to plan `folder` by `recipe` as a preview does (selection, then plan); `rows` files kept.
double planned(benchmark::State& state, const QUrl& folder, const Recipe& recipe, int rows)
{
    return bench::seconds([&] {
        const Delivery::Selection selection = Delivery::selection({folder});
        const Delivery::Plan plan =
            Delivery::makePlan(recipe, selection.items, QDateTime::currentDateTime(), selection.omitted);
        if (plan.rows.size() != rows)
            state.SkipWithError("the plan is not the one expected");
    });
}

// Plans the 5,000 files of `folder` by `recipe` against `find | xargs sha256sum` over the same
// folder, alternated; `rows` files are kept. With `alone`, that recipe is planned too in each round
// (keeping every file) and reported by itself.
void planAgainstDigests(benchmark::State& state, const QString& folder, const Recipe& recipe, int rows,
                        const Recipe* alone = nullptr)
{
    const QUrl url = QUrl::fromLocalFile(folder);
    const QStringList anchorCommand = {
        QStringLiteral("-c"), QStringLiteral("find \"$0\" -type f -print0 | xargs -0 sha256sum >/dev/null"), folder};
    std::vector<double> ratios, plans, digests, alones;
    for (auto _ : state) {
        const bench::Paired result = bench::paired(
            1, [&] { return planned(state, url, recipe, rows); },
            [&] {
                return bench::seconds([&] {
                    if (QProcess::execute(QStringLiteral("/bin/sh"), anchorCommand) != 0)
                        state.SkipWithError("the anchor failed");
                });
            });
        ratios.push_back(result.ratio());
        plans.push_back(result.subject);
        digests.push_back(result.anchor);
        if (alone)
            alones.push_back(planned(state, url, *alone, batch));
    }
    state.counters["plan_ms"] = bench::median(plans) * 1000;
    state.counters["sha256sum_ms"] = bench::median(digests) * 1000;
    state.counters["ratio"] = bench::median(ratios);
    state.counters["ratio_of_medians"] = bench::median(plans) / bench::median(digests);
    if (alone)
        state.counters["width_alone_ms"] = bench::median(alones) * 1000;
}

// Whether file i repeats an earlier one: every tenth does.
bool repeats(int i)
{
    return i % 10 == 9;
}

void BM_PlanFiveThousandFilesWithUnique(benchmark::State& state)
{
    const QString root = plat::Files::temporaryFolder();
    const QString folder = root + QStringLiteral("/Batch");
    plat::Files::createFolder(folder);
    for (int i = 0; i < batch; ++i)
        writeFile(folder + QStringLiteral("/file %1.txt").arg(i),
                  QByteArray(4096, char('a' + (repeats(i) ? 0 : i % 26))) + QByteArray::number(repeats(i) ? 0 : i));
    Recipe recipe;
    recipe.steps = {Recipe::Operation::unique};
    planAgainstDigests(state, folder, recipe, batch - batch / 10);
    plat::Files::removeTree(root);
}
BENCHMARK(BM_PlanFiveThousandFilesWithUnique)->Iterations(7)->Unit(benchmark::kMillisecond);

// The same plan over 5,000 small photographs with a minimum width as well: each is measured before
// its digest is read. The plan with the width filter alone shows what measuring costs.
void BM_PlanFiveThousandPhotosByWidth(benchmark::State& state)
{
    const QString root = plat::Files::temporaryFolder();
    const QString folder = root + QStringLiteral("/Batch");
    plat::Files::createFolder(folder);
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QRandomGenerator random(5);
    for (int i = 0; i < 1500; ++i)
        painter.fillRect(
            QRect(random.bounded(1024), random.bounded(768), 10 + random.bounded(60), 10 + random.bounded(60)),
            QColor::fromRgb(random.generate()));
    painter.end();
    QByteArray photo;
    QBuffer buffer(&photo);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    // Bytes after the end of the image make each file's contents its own; readers ignore them.
    for (int i = 0; i < batch; ++i)
        writeFile(folder + QStringLiteral("/IMG_%1.jpg").arg(i), photo + QByteArray::number(repeats(i) ? 0 : i));
    Recipe recipe;
    recipe.steps = {Recipe::Operation::select, Recipe::Operation::unique};
    recipe.minimumWidth = 640;
    Recipe widthAlone = recipe;
    widthAlone.steps = {Recipe::Operation::select};
    state.counters["file_kB"] = double(photo.size()) / 1000;
    planAgainstDigests(state, folder, recipe, batch - batch / 10, &widthAlone);
    plat::Files::removeTree(root);
}
BENCHMARK(BM_PlanFiveThousandPhotosByWidth)->Iterations(7)->Unit(benchmark::kMillisecond);

// A 12-megapixel photograph with detail everywhere, so the encoder has real work.
QByteArray photograph()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QRandomGenerator random(12);
    for (int i = 0; i < 4000; ++i)
        painter.fillRect(
            QRect(random.bounded(4000), random.bounded(3000), 20 + random.bounded(200), 20 + random.bounded(200)),
            QColor::fromRgb(random.generate()));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.write(image);
    return bytes;
}

void BM_RenderHundredPhotographs(benchmark::State& state)
{
    constexpr int count = 100;
    constexpr int edge = 2048;
    const QString folder = plat::Files::temporaryFolder();
    const QByteArray bytes = photograph();
    QList<QUrl> sources;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(i);
        writeFile(path, bytes);
        sources.append(QUrl::fromLocalFile(path));
    }
    Recipe recipe;
    recipe.steps = {Recipe::Operation::resize, Recipe::Operation::convert};
    recipe.edge = edge;
    recipe.format = Recipe::Format::jpg;

    std::vector<double> ratios, renders, loops;
    bench::Paired result;
    double peakImages = 0, loopPeakImages = 0;
    // The image a render holds: its source decoded at the long edge of the resize step.
    const double decodedBytes = double(Delivery::pixels(sources.first(), edge, false).sizeInBytes());
    for (auto _ : state) {
        result = bench::paired(
            1,
            [&] {
                const bool measured = resetPeak();
                const qint64 before = statusBytes("VmRSS:");
                const double seconds = bench::seconds([&] {
                    for (const QUrl& source : sources)
                        benchmark::DoNotOptimize(Delivery::render(recipe, source));
                });
                if (measured && before > 0)
                    peakImages = std::max(peakImages, double(statusBytes("VmHWM:") - before) / decodedBytes);
                return seconds;
            },
            [&] {
                const bool measured = resetPeak();
                const qint64 before = statusBytes("VmRSS:");
                const double seconds = bench::seconds([&] {
                    for (const QUrl& source : sources) {
                        QImageReader reader(source.toLocalFile());
                        reader.setScaledSize(reader.size().scaled(edge, edge, Qt::KeepAspectRatio));
                        const QImage image = reader.read();
                        QByteArray encoded;
                        QBuffer buffer(&encoded);
                        buffer.open(QIODevice::WriteOnly);
                        QImageWriter writer(&buffer, "jpeg");
                        writer.setQuality(94);
                        writer.write(image);
                        benchmark::DoNotOptimize(encoded);
                    }
                });
                if (measured && before > 0)
                    loopPeakImages = std::max(loopPeakImages, double(statusBytes("VmHWM:") - before) / decodedBytes);
                return seconds;
            });
        ratios.push_back(result.ratio());
        renders.push_back(result.subject);
        loops.push_back(result.anchor);
    }
    state.counters["render_ms"] = bench::median(renders) * 1000;
    state.counters["qt_loop_ms"] = bench::median(loops) * 1000;
    state.counters["ratio"] = bench::median(ratios);
    state.counters["ratio_of_medians"] = bench::median(renders) / bench::median(loops);
    state.counters["peak_decoded_images"] = peakImages;
    state.counters["qt_loop_peak_decoded_images"] = loopPeakImages;
    state.counters["decoded_MB"] = decodedBytes / 1e6;
    plat::Files::removeTree(folder);
}
BENCHMARK(BM_RenderHundredPhotographs)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
