#include "shell/kit/Shadow.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <vector>

namespace Shadow {

namespace {

// One pass of a box blur over the alpha channel, along rows (or columns when `vertical`).
void boxPass(QImage& image, int radius, bool vertical)
{
    const int width = image.width(), height = image.height();
    const int lines = vertical ? width : height;
    const int length = vertical ? height : width;
    std::vector<int> source(length);
    for (int lineIndex = 0; lineIndex < lines; ++lineIndex) {
        auto pixel = [&](int i) -> QRgb& {
            const int x = vertical ? lineIndex : i, y = vertical ? i : lineIndex;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        for (int i = 0; i < length; ++i)
            source[i] = qAlpha(pixel(i));
        int sum = 0;
        const int window = 2 * radius + 1;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? source[i] : 0;
        for (int i = 0; i < length; ++i) {
            const int alpha = sum / window;
            pixel(i) = qRgba(0, 0, 0, alpha);
            const int out = i - radius, in = i + radius + 1;
            sum -= (out >= 0 && out < length) ? source[out] : 0;
            sum += (in >= 0 && in < length) ? source[in] : 0;
        }
    }
}

} // namespace

void paint(QPainter& painter, const QPainterPath& shape, const QColor& color, double radius, QPointF offset)
{
    if (shape.isEmpty() || color.alpha() == 0)
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double margin = std::ceil(radius * 2 + 1);
    const QRectF bounds = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    QImage mask(QSize(int(std::ceil(bounds.width() * ratio)), int(std::ceil(bounds.height() * ratio))),
                QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        QPainter fill(&mask);
        fill.setRenderHint(QPainter::Antialiasing);
        fill.scale(ratio, ratio);
        fill.translate(-bounds.topLeft());
        fill.fillPath(shape, Qt::black);
    }
    // Three box passes come close to a Gaussian whose spread is half the radius.
    const int box = std::max(0, int(std::lround(radius * ratio / 2.0)));
    for (int pass = 0; pass < 3 && box > 0; ++pass) {
        boxPass(mask, box, false);
        boxPass(mask, box, true);
    }
    {
        QPainter tint(&mask);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(mask.rect(), color);
    }
    mask.setDevicePixelRatio(ratio);
    painter.drawImage(bounds.topLeft() + offset, mask);
}

} // namespace Shadow
