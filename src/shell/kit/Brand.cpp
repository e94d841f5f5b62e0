/*
 * Paints a square mark in layers, each laid over the ones before, with lengths given as fractions
 * of the square's width so that it scales to any size. The paint event finds the largest centred
 * square, looks in the application-wide pixmap cache for a picture of that size and pixel ratio,
 * and has the static painter draw one off screen only on a miss. The static painter also serves
 * callers with a painter of their own and restores its state afterwards.
 */
#include "shell/kit/Brand.h"

#include "shell/Bolt.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Shadow.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>

namespace {

QColor rgb(int r, int g, int b, double opacity = 1)
{
    QColor color(r, g, b);
    color.setAlphaF(float(opacity));
    return color;
}

// The pen is centred on its path, so a stroke stays inside a border only if the path was first
// inset by half the width, as strokeBorder does.
QPen insidePen(const QBrush& brush, double width)
{
    QPen pen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// Stops spread evenly from 0 to 1.
QGradientStops even(std::initializer_list<QColor> colors)
{
    QGradientStops stops;
    // Four colours land at 0, 1/3, 2/3 and 1; a single one lands at 0, without dividing by zero.
    const int last = int(colors.size()) - 1;
    int i = 0;
    for (const QColor& color : colors)
        stops.append({last > 0 ? double(i++) / last : 0.0, color});
    return stops;
}

void drawMark(QPainter& painter, const QRectF& square)
{
    const double w = square.width();
    const QPainterPath tile = ContinuousRect::path(square, w * Brand::cornerRatio);
    const QColor clearWhite(255, 255, 255, 0);
    const QColor clearBlack(0, 0, 0, 0);

    // 1. The ember body.
    QLinearGradient body(square.topLeft(), square.bottomRight());
    body.setStops(even({rgb(255, 203, 69), rgb(255, 118, 36), rgb(251, 66, 23), rgb(202, 28, 11)}));
    painter.fillPath(tile, body);

    // 2. Sixteen faint sweeping lines across the tile.
    painter.save();
    // The lines run from -0.05 to 1.2 of the width, past both sides, so the clip cuts them to the
    // tile's outline.
    painter.setClipPath(tile);
    painter.translate(square.topLeft());
    for (int i = 0; i < 16; ++i) {
        // From t = 0 to t = 1 the left end moves from 0.15 to 0.6 of the width down, the right end
        // from 0.6 to 1.1, and the opacity rises from 0.055 to 0.135.
        const double t = i / 15.0;
        QPainterPath sweep;
        sweep.moveTo(-0.05 * w, (0.45 * t + 0.15) * w);
        sweep.cubicTo(0.36 * w, (0.54 - 0.53 * t) * w, 0.72 * w, (1.25 * t + 0.02) * w, 1.2 * w, (0.5 * t + 0.6) * w);
        painter.strokePath(sweep, insidePen(rgb(255, 255, 255, 0.08 * t + 0.055), 0.0036 * w));
    }
    painter.restore();

    // 3. Gloss from the top, shade at the bottom.
    QLinearGradient gloss(square.topLeft(), square.bottomLeft());
    // The white fades out by a third of the height, the middle third stays clear, and the shade
    // grows from two thirds down.
    gloss.setStops(even({rgb(255, 255, 255, 0.24), clearWhite, clearBlack, rgb(0, 0, 0, 0.1)}));
    painter.fillPath(tile, gloss);

    // 4 and 5. The rim: a light edge, then a dark hairline, both inside the border.
    QLinearGradient rim(square.topLeft(), square.bottomRight());
    rim.setStops(even({rgb(255, 255, 255, 0.75), clearWhite, rgb(255, 255, 255, 0.18)}));
    painter.strokePath(ContinuousRect::strokeBorder(square, w * Brand::cornerRatio, 0.016 * w),
                       insidePen(rim, 0.016 * w));
    painter.strokePath(ContinuousRect::strokeBorder(square, w * Brand::cornerRatio, 0.002 * w),
                       insidePen(rgb(0, 0, 0, 0.08), 0.002 * w));

    // 6. The bolt's back, a little lower, with its shadow.
    const double inset = Brand::boltInset * w;
    const QRectF boltRect = square.adjusted(inset, inset, -inset, -inset);
    // The face painted later covers most of this shape, leaving a lower rim: 2.2 units on a square
    // of 100.
    const QPainterPath back = Bolt::path(boltRect.translated(0, 0.022 * w));
    Shadow::paint(painter, back, rgb(154, 22, 7, 0.6), 0.045 * w, QPointF(0, 0.048 * w));
    painter.fillPath(back, rgb(208, 67, 9));

    // 7. The bolt's face with its light edge.
    const QPainterPath face = Bolt::path(boltRect);
    QLinearGradient faceFill(boltRect.topLeft(), boltRect.bottomRight());
    faceFill.setStops(even({rgb(255, 255, 255), rgb(255, 255, 255), rgb(255, 230, 205)}));
    painter.fillPath(face, faceFill);
    painter.strokePath(face, insidePen(rgb(255, 255, 255, 0.68), 0.005 * w));
}

} // namespace

Brand::Brand(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRectF Brand::square(const QRectF& space)
{
    // A space of 100 by 60 gives a side of 60 starting at x = 20, y = 0.
    const double side = std::min(space.width(), space.height());
    return QRectF(space.center().x() - side / 2, space.center().y() - side / 2, side, side);
}

void Brand::paint(QPainter& painter, const QRectF& square)
{
    if (square.width() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawMark(painter, square);
    painter.restore();
}

void Brand::paintEvent(QPaintEvent*)
{
    // Sixteen curves and a blurred shadow: drawn once per size and kept.
    const QRectF mark = square(QRectF(rect()));
    const double ratio = devicePixelRatioF();
    // Width alone gives the size, since the mark is square; the ratio is there so that a screen of
    // another density gets its own picture. The colours are fixed, so the appearance need not be
    // in the key.
    const QString key = QStringLiteral("brand:%1:%2").arg(mark.width()).arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // A mark of 64 at ratio 2 gets 128 pixels a side; with the ratio set on the pixmap,
        // painting still uses logical units.
        pixmap = QPixmap((mark.size() * ratio).toSize());
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap's pixels are uninitialised, and the corners outside the tile are never
        // painted.
        pixmap.fill(Qt::transparent);
        QPainter offscreen(&pixmap);
        paint(offscreen, QRectF(QPointF(0, 0), mark.size()));
        // Painting must end before the cache shares the pixmap.
        offscreen.end();
        QPixmapCache::insert(key, pixmap);
    }
    QPainter painter(this);
    painter.drawPixmap(mark.topLeft(), pixmap);
}
