// Stitching two 1440 × 5000 screenshots of a scrolled page (the overlap search, then the join at
// the overlap found), against an anchor in the same run that hashes every row of both and copies
// each row once into a buffer of the joined size: the least any stitcher that looks at every row
// and writes the result must do. The screenshots come as a Mac screenshot's PNG decodes (ARGB32).
// Medians of 11 alternated runs. The bar is a ratio of 4.

#include "Paired.h"
#include "capture/PixelRenderer.h"
#include "platform/ImageFile.h"

#include <QHash>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int width = 1440;
constexpr int height = 5000;
constexpr int repeated = 1500;

// A line of prose of its own length, from the line's number.
QString sentence(int line)
{
    static const QStringList words = {"the",    "quarterly", "figures", "show",   "a",       "steady", "rise",
                                      "in",     "orders",    "while",   "costs",  "fell",    "across", "every",
                                      "region", "notes",     "link",    "report", "summary", "and",    "team"};
    QString text;
    unsigned state = unsigned(line) * 2654435761u + 12345u;
    const int count = 4 + int(state % 11);
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        text += words[int((state >> 16) % unsigned(words.size()))] + QLatin1Char(' ');
    }
    return text;
}

// A long page of text lines, rules and coloured boxes on white, as a web page shows.
QImage scrolledPage(int rows)
{
    QImage page(width, rows, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    painter.setFont(font);
    for (int y = 30, line = 0; y < rows; y += 26, ++line) {
        if (line % 17 == 0) {
            painter.fillRect(QRect(80 + (line * 37) % 400, y, 520, 120), QColor::fromHsv((line * 47) % 360, 120, 230));
            y += 130;
            continue;
        }
        painter.setPen(Qt::black);
        painter.drawText(80, y + 18, sentence(line));
        if (line % 5 == 0)
            painter.fillRect(QRect(80, y + 24, 1280, 1), QColor(220, 220, 226));
    }
    return page;
}

QImage asDecoded(const QImage& image)
{
    return plat::ImageFile::decode(plat::ImageFile::encode(image, plat::ImageFile::Type::png));
}

void BM_StitchAgainstRowHashAndCopy(benchmark::State& state)
{
    const QImage page = scrolledPage(2 * height - repeated);
    const QImage upper = asDecoded(page.copy(0, 0, width, height));
    const QImage lower = asDecoded(page.copy(0, height - repeated, width, height));
    const int found = PixelRenderer::overlap(upper, lower);
    if (found != repeated || upper.format() != QImage::Format_ARGB32)
        state.SkipWithError(
            qPrintable(QStringLiteral("the sections matched at %1 rows, format %2").arg(found).arg(upper.format())));
    std::vector<std::size_t> hashes;
    std::size_t checksum = 0;
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            11,
            [&] {
                return bench::seconds([&] {
                    const QImage joined = PixelRenderer::join(upper, lower, PixelRenderer::overlap(upper, lower));
                    checksum += std::size_t(joined.height());
                });
            },
            [&] {
                return bench::seconds([&] {
                    hashes.clear();
                    const std::size_t rowBytes = std::size_t(width) * 4;
                    std::vector<unsigned char> joined(rowBytes * std::size_t(2 * height - found));
                    unsigned char* out = joined.data();
                    for (const QImage* image : {&upper, &lower}) {
                        const int first = image == &lower ? found : 0;
                        for (int y = 0; y < height; ++y) {
                            const uchar* row = image->constScanLine(y);
                            hashes.push_back(qHashBits(row, rowBytes));
                            if (y >= first) {
                                std::memcpy(out, row, rowBytes);
                                out += rowBytes;
                            }
                        }
                    }
                    checksum += joined[joined.size() / 2];
                });
            });
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["stitch_ms"] = result.subject * 1e3;
    state.counters["anchor_ms"] = result.anchor * 1e3;
    state.counters["ratio"] = result.ratio();
}
BENCHMARK(BM_StitchAgainstRowHashAndCopy)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
