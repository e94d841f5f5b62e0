/*
 * Tracks a mouse drag over a dimmed overlay and passes the resulting rectangle, or nothing on
 * cancel, to the owner's handler. A press sets the start point, moves and the release recompute
 * the selection from it through spanned, and painting reads the same two members. Mouse positions
 * are flipped on the way in and the selection is flipped back for painting, while the hint is laid
 * out directly in widget coordinates.
 */
#include "capture/RegionOverlayView.h"

#include "platform/KeyCodes.h"
#include "shell/kit/Fonts.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

RegionOverlay::RegionOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RegionOverlay"));
    // Without an alpha channel in the window, the cleared hole could not show what lies behind it.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
}

QString RegionOverlay::hint(double width)
{
    return width >= narrowWidth ? QStringLiteral("Drag around the scrolling content. Esc or right-click cancels.")
                                : QStringLiteral("Drag to select. Esc cancels.");
}

QRectF RegionOverlay::flipped(const QRectF& rect) const
{
    // The rectangle's own height is subtracted too, because its y names the opposite edge after
    // the flip: in a height of 800, y 100 with height 200 becomes y 500. Flipping twice restores
    // the original.
    return QRectF(rect.x(), height() - rect.y() - rect.height(), rect.width(), rect.height());
}

QPointF RegionOverlay::flipped(const QPointF& point) const
{
    return QPointF(point.x(), height() - point.y());
}

QRectF RegionOverlay::spanned(const QPointF& point) const
{
    // The start point must be set; both callers check it. A drag without width or height ends
    // here, since rounding outwards would turn a line at x 10.5 into an area one point wide.
    if (m_start->x() == point.x() || m_start->y() == point.y())
        return {};
    // Rounding outwards keeps every touched point inside: a drag from x 10.4 to 80.2 covers 10 to
    // 81.
    const double left = std::floor(std::min(m_start->x(), point.x()));
    const double bottom = std::floor(std::min(m_start->y(), point.y()));
    const double right = std::ceil(std::max(m_start->x(), point.x()));
    const double top = std::ceil(std::max(m_start->y(), point.y()));
    // The mouse can leave the widget while the button is held, so the area is cut to the bounds.
    const QRectF area = QRectF(left, bottom, right - left, top - bottom) & QRectF(0, 0, width(), height());
    return area.isValid() ? area : QRectF();
}

void RegionOverlay::report(std::optional<QRectF> area)
{
    if (choose)
        choose(area);
}

void RegionOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        report(std::nullopt);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_start = flipped(event->position());
    // Clears the previous selection, so a click without movement cannot report it again.
    m_drag = {};
    update();
}

void RegionOverlay::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no single button, so the held ones are tested.
    if (!m_start || !(event->buttons() & Qt::LeftButton))
        return;
    m_drag = spanned(flipped(event->position()));
    update();
}

void RegionOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_start) {
        // The selection is taken again at the release point, which may differ from the last move.
        m_drag = spanned(flipped(event->position()));
        update();
    }
    // Both sides must exceed the limit: 64 by 300 is refused, 65 by 65 accepted.
    if (m_drag.width() > smallestSide && m_drag.height() > smallestSide) {
        report(m_drag);
        return;
    }
    // Too small: the person drags again.
    m_start.reset();
    update();
}

void RegionOverlay::keyPressEvent(QKeyEvent* event)
{
    if (plat::KeyCodes::fromKeyEvent(*event) == plat::KeyCodes::Code::escape) {
        report(std::nullopt);
        return;
    }
    if (event->key() == Qt::Key_Period && event->modifiers() == Qt::MetaModifier) {
        cancelOperation();
        return;
    }
    // The base class ignores keys it does not use, which lets the parent widget have them.
    QWidget::keyPressEvent(event);
}

void RegionOverlay::cancelSelection()
{
    report(std::nullopt);
}

void RegionOverlay::cancelOperation()
{
    report(std::nullopt);
}

void RegionOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.fillRect(bounds, QColor(0, 0, 0, int(std::lround(255 * dimOpacity))));
    if (m_start) {
        const QRectF hole = flipped(m_drag);
        // Source mode replaces the dimmed pixels; with normal blending a transparent fill would
        // change nothing.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(hole, Qt::transparent);
        // Back to blending, which the translucent plate and smoothed text below rely on.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(hole);
    }

    const QString text = hint(bounds.width());
    const QFont font = Fonts::system(hintFontSize, Fonts::Weight::semibold);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    // The text's bottom edge is fixed at 71 points from the top, so a taller font grows upwards.
    const QRectF textRect(bounds.center().x() - size.width() / 2, hintBottomFromTop - size.height(), size.width(),
                          size.height());
    QPainterPath plate;
    plate.addRoundedRect(textRect.adjusted(-hintPaddingX, -hintPaddingY, hintPaddingX, hintPaddingY), hintRadius,
                         hintRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(plate, QColor(0, 0, 0, int(std::lround(255 * hintOpacity))));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
}
