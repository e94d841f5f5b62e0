// Framing a 3840 × 2160 screenshot at full size, as an export does (gutter 9, shadow 45, corners 2,
// a step badge, an outline, a redaction and a caption), against an anchor in the same run that
// draws the same screenshot with a bare QPainter drawImage onto a new canvas of the framed size in
// the same format. Once for a screenshot decoded with an alpha channel, once without. The preview, reduced to 2000
// pixels, is timed beside them: it must fit the studio's 40 ms debounce. Medians of 11 alternated runs. The bar is a
// ratio of 6.

#include "Paired.h"
#include "capture/PixelRenderer.h"
#include "platform/ImageFile.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A desktop screenshot: windows of text and colour on a backdrop, as a PNG decodes: ARGB32 when it
// has an alpha channel, as a Mac screenshot has, RGB32 when it has none.
QImage screenshot(QImage::Format format)
{
    QImage image(3840, 2160, format);
    QPainter painter(&image);
    QLinearGradient backdrop(0, 0, 3840, 2160);
    backdrop.setColorAt(0, QColor(40, 60, 110));
    backdrop.setColorAt(1, QColor(150, 90, 160));
    painter.fillRect(image.rect(), backdrop);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    painter.setFont(font);
    for (int window = 0; window < 4; ++window) {
        const QRect frame(200 + window * 820, 160 + window * 240, 1500, 1300);
        painter.fillRect(frame, Qt::white);
        painter.fillRect(QRect(frame.topLeft(), QSize(frame.width(), 56)), QColor(236, 236, 240));
        painter.setPen(Qt::black);
        for (int line = 0; line < 36; ++line)
            painter.drawText(frame.left() + 40, frame.top() + 100 + line * 32,
                             QStringLiteral("Window %1, line %2: the numbers of the week").arg(window).arg(line));
    }
    painter.end();
    return plat::ImageFile::decode(plat::ImageFile::encode(image, plat::ImageFile::Type::png));
}

void BM_FrameAgainstBareDrawImage(benchmark::State& state)
{
    const QImage::Format format = state.range(0) ? QImage::Format_RGB32 : QImage::Format_ARGB32;
    const QImage shot = screenshot(format);
    PixelStyle style; // gutter 9, corners 2, shadow 45
    style.brand = QStringLiteral("Made with Quorvantelis");
    const QList<PixelMark> marks = {PixelMark::step(QPointF(0.3, 0.2)), PixelMark::outline(QRectF(0.1, 0.1, 0.4, 0.3)),
                                    PixelMark::redact(QRectF(0.6, 0.5, 0.2, 0.05))};
    const PixelStyle::Layout layout = style.layout(shot.size());
    const QSize output = layout.output.size().toSize();
    const QPoint at(int(layout.inside.x()), int(layout.inside.x()));
    if (PixelRenderer::frame(shot, style, marks).size() != output || shot.format() != format)
        state.SkipWithError("the frame has another size");
    qint64 checksum = 0;
    bench::Paired result;
    std::vector<double> previews;
    for (auto _ : state) {
        result = bench::paired(
            11,
            [&] {
                previews.push_back(
                    bench::seconds([&] { checksum += PixelRenderer::frame(shot, style, marks, 2000).width(); }));
                return bench::seconds([&] { checksum += PixelRenderer::frame(shot, style, marks).width(); });
            },
            [&] {
                return bench::seconds([&] {
                    QImage canvas(output, QImage::Format_RGBA8888_Premultiplied);
                    QPainter painter(&canvas);
                    painter.drawImage(at, shot);
                    painter.end();
                    checksum += canvas.width();
                });
            });
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["frame_ms"] = result.subject * 1e3;
    state.counters["anchor_ms"] = result.anchor * 1e3;
    state.counters["ratio"] = result.ratio();
    state.counters["preview_2000_ms"] = bench::median(previews) * 1e3;
}
// 0: with an alpha channel; 1: without.
BENCHMARK(BM_FrameAgainstBareDrawImage)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
