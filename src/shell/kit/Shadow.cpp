#include "shell/kit/Shadow.h"

#include "platform/AlphaBlur.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <list>
#include <utility>

namespace Shadow {

namespace {

// Blurring is what costs, and a card is drawn with the same shadow again and again (each time an
// overlay comes up, each row of a list): the last shadows made are kept, keyed by all they depend on.
constexpr size_t keptShadows = 24;

QByteArray keyOf(const QPainterPath& shape, QPointF origin, const QColor& color, int box, double ratio)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << color.rgba() << box << ratio << int(shape.fillRule());
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element element = shape.elementAt(i);
        out << int(element.type) << element.x - origin.x() << element.y - origin.y();
    }
    return key;
}

QImage made(const QPainterPath& shape, const QRectF& bounds, const QColor& color, int box, double ratio)
{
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
    if (box > 0)
        plat::AlphaBlur::blur(mask, box, 3);
    {
        QPainter tint(&mask);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(mask.rect(), color);
    }
    mask.setDevicePixelRatio(ratio);
    return mask;
}

} // namespace

void paint(QPainter& painter, const QPainterPath& shape, const QColor& color, double radius, QPointF offset)
{
    if (shape.isEmpty() || color.alpha() == 0)
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double margin = std::ceil(radius * 2 + 1);
    const QRectF bounds = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    // Three box passes come close to a Gaussian whose spread is half the radius.
    const int box = std::max(0, int(std::lround(radius * ratio / 2.0)));

    static QMutex guard; // galleries draw on several threads
    static std::list<std::pair<QByteArray, QImage>> kept;
    const QByteArray key = keyOf(shape, bounds.topLeft(), color, box, ratio);
    QImage shadow;
    {
        QMutexLocker lock(&guard);
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->first == key) {
                kept.splice(kept.begin(), kept, it);
                shadow = it->second;
                break;
            }
    }
    if (shadow.isNull()) {
        shadow = made(shape, bounds, color, box, ratio);
        QMutexLocker lock(&guard);
        kept.emplace_front(key, shadow);
        if (kept.size() > keptShadows)
            kept.pop_back();
    }
    painter.drawImage(bounds.topLeft() + offset, shadow);
}

} // namespace Shadow
