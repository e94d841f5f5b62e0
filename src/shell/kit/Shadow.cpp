#include "shell/kit/Shadow.h"

#include "platform/AlphaBlur.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace Shadow {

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
    if (box > 0)
        plat::AlphaBlur::blur(mask, box, 3);
    {
        QPainter tint(&mask);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(mask.rect(), color);
    }
    mask.setDevicePixelRatio(ratio);
    painter.drawImage(bounds.topLeft() + offset, mask);
}

} // namespace Shadow
