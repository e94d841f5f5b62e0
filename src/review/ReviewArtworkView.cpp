/*
 * Paints the banner picture with plain QPainter calls, in fractions of the given size, so one
 * static routine serves the widget's own paint event and a caller with another painter. The widget
 * adds the rounded clip; the static routine fills the full box and leaves clipping to its caller.
 * Layers go back to front: gradient, glow, cards, then the play symbol on the last card.
 */
#include "review/ReviewArtworkView.h"

#include "platform/Symbols.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Shadow.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

constexpr double playSize = 30;

} // namespace

ReviewArtworkView::ReviewArtworkView(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void ReviewArtworkView::paint(QPainter& painter, const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    const QRectF box(QPointF(), size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient dusk(box.topLeft(), box.topRight());
    dusk.setColorAt(0, QColor(28, 24, 39));
    dusk.setColorAt(0.5, QColor(48, 32, 56));
    dusk.setColorAt(1, QColor(137, 56, 53));
    painter.fillRect(box, dusk);

    const QPointF centre(w * 0.87, h * 0.36);
    // The end radius stays at least one above the start, so the stop at start / end is below 1
    // even at zero width (3 / 4). At w = 400 the end is 144, and the stops fall near 0.02, 0.51
    // and 1.
    const double start = 3, end = std::max(0.36 * w, start + 1);
    QRadialGradient glow(centre, end);
    glow.setColorAt(0, QColor(255, 174, 64));
    glow.setColorAt(start / end, QColor(255, 174, 64));
    glow.setColorAt((start / end + 1) / 2, QColor(238, 72, 41));
    glow.setColorAt(1, QColor(238, 72, 41, 0));
    painter.fillRect(box, glow);

    for (int i = 0; i < cards; ++i) {
        const QSizeF card(w * 0.22, w * 0.14);
        const QPointF middle(w * (0.86 - 0.036 * i), h * (0.37 + 0.079 * i));
        // Saving per card keeps the shifts and turns from adding up. Card 2 is centred at 0.788 w,
        // 0.528 h and turned by -14 degrees; being painted last, it lies on top.
        painter.save();
        painter.translate(middle);
        painter.rotate(-2 - 6 * i);
        const QRectF shape(QPointF(-card.width() / 2, -card.height() / 2), card);
        QLinearGradient sheen(shape.topLeft(), shape.bottomRight());
        sheen.setColorAt(0, QColor(255, 255, 255, int(255 * 0.40)));
        sheen.setColorAt(1, QColor(255, 255, 255, int(255 * 0.05)));
        painter.fillPath(ContinuousRect::path(shape, cardRadius), sheen);
        painter.strokePath(ContinuousRect::strokeBorder(shape, cardRadius, 1),
                           QPen(QColor(255, 255, 255, int(255 * 0.55)), 1));
        if (i == cards - 1) {
            // The symbol at the size the font would draw it, with its soft drop shadow.
            const QFont font = Fonts::system(playSize, Fonts::Weight::bold);
            const double side = QFontMetricsF(font).height() * 0.8;
            const QRectF symbol(-side / 2, -side / 2, side, side);
            QPainterPath outline;
            // The shadow is cast by an ellipse inset a fifth on each side, not by the symbol's
            // outline.
            outline.addEllipse(symbol.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2));
            Shadow::paint(painter, outline, QColor(0, 0, 0, int(255 * 0.10)), 5, QPointF(0, 3));
            plat::Symbols::paint(painter, symbol, QStringLiteral("play.fill"), Qt::white);
        }
        painter.restore();
    }
    painter.restore();
}

void ReviewArtworkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(ContinuousRect::path(QRectF(rect()), m_radius));
    paint(painter, QSizeF(size()));
}
