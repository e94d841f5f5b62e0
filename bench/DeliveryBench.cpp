// The workflow engine on real files. Planning a folder of 5,000 small files with the duplicate step
// (selection and plan, as a preview runs them) against `find | xargs sha256sum` over the same
// folder: the plan stays within 1.2 times the bare digests. Rendering 100 photographs of 12
// megapixels to a long edge of 2,048 pixels against a plain Qt loop that decodes, scales and
// encodes each: within 1.1 times, and the memory it holds at its peak is at most two decoded
// images.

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

bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

void BM_PlanFiveThousandFilesWithUnique(benchmark::State& state)
{
    constexpr int count = 5000;
    const QString folder = plat::Files::temporaryFolder() + QStringLiteral("/Batch");
    plat::Files::createFolder(folder);
    for (int i = 0; i < count; ++i) // every tenth file repeats one before it
        writeFile(folder + QStringLiteral("/file %1.txt").arg(i),
                  QByteArray(4096, char('a' + (i % 10 == 9 ? 0 : i % 26))) + QByteArray::number(i % 10 == 9 ? 0 : i));
    Recipe recipe;
    recipe.steps = {Recipe::Operation::unique};
    const QUrl url = QUrl::fromLocalFile(folder);
    const QStringList anchorCommand = {
        QStringLiteral("-c"), QStringLiteral("find \"$0\" -type f -print0 | xargs -0 sha256sum >/dev/null"), folder};

    std::vector<double> ratios, plans, digests;
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            1,
            [&] {
                return bench::seconds([&] {
                    const Delivery::Selection selection = Delivery::selection({url});
                    const Delivery::Plan plan =
                        Delivery::makePlan(recipe, selection.items, QDateTime::currentDateTime(), selection.omitted);
                    if (plan.rows.size() + plan.duplicates != count)
                        state.SkipWithError("the plan is incomplete");
                });
            },
            [&] {
                return bench::seconds([&] {
                    if (QProcess::execute(QStringLiteral("/bin/sh"), anchorCommand) != 0)
                        state.SkipWithError("the anchor failed");
                });
            });
        ratios.push_back(result.ratio());
        plans.push_back(result.subject);
        digests.push_back(result.anchor);
    }
    state.counters["plan_ms"] = bench::median(plans) * 1000;
    state.counters["sha256sum_ms"] = bench::median(digests) * 1000;
    state.counters["ratio"] = bench::median(ratios);
    state.counters["ratio_of_medians"] = bench::median(plans) / bench::median(digests);
    plat::Files::removeTree(folder);
}
BENCHMARK(BM_PlanFiveThousandFilesWithUnique)->Iterations(7)->Unit(benchmark::kMillisecond);

// A 12-megapixel photograph with detail everywhere, so the encoder has real work.
QByteArray photograph()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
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
    double peakImages = 0;
    const double decodedBytes = 4000.0 * 3000.0 * 4.0;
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
                return bench::seconds([&] {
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
    plat::Files::removeTree(folder);
}
BENCHMARK(BM_RenderHundredPhotographs)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
