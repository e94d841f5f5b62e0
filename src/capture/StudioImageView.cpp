/*
 * Paints the picture with the overlay boxes on top, and turns left-button drags and context clicks
 * into calls on the page. setShown() and setPlacement() supply the image, the size and the
 * screenshot's rectangle. boxRect() maps normalised boxes into that rectangle for painting and hit
 * testing alike, so a menu opens where its box is seen. The kit's signals only schedule a repaint,
 * which reads the boxes anew.
 */
#include "capture/StudioImageView.h"

#include "capture/CreativeKit.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/Color.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

StudioImageView::StudioImageView(const ScreenshotStudioPage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(objectNameText);
    setCursor(Qt::CrossCursor);
    CreativeKit* kit = page.kit;
    for (auto signal : {&CreativeKit::possibleChanged, &CreativeKit::pendingBoxChanged, &CreativeKit::beforeChanged})
        connect(kit, signal, this, qOverload<>(&QWidget::update));
}

void StudioImageView::setShown(const std::optional<QImage>& image)
{
    // Two empty values count as the same. The cache key identifies image data, not its look, so a
    // separately made image with equal pixels still replaces the old one.
    const bool same = image.has_value() == m_shown.has_value() && (!image || image->cacheKey() == m_shown->cacheKey());
    if (same)
        return;
    m_shown = image;
    m_scaled = QPixmap();
    update();
}

void StudioImageView::setPlacement(const QSize& size, const QRectF& screenshot)
{
    m_screenshot = screenshot;
    if (size != this->size()) {
        m_scaled = QPixmap();
        setFixedSize(size);
    }
    update();
}

QRectF StudioImageView::boxRect(const QRectF& box) const
{
    const QRectF& r = m_screenshot;
    // With the screenshot at (20, 10) sized 200 by 100, the box (0.25, 0.5, 0.5, 0.2) becomes 100
    // by 20 around (120, 70), so its corner is at (70, 60).
    QRectF rect(0, 0, box.width() * r.width(), box.height() * r.height());
    rect.moveCenter(QPointF(r.x() + box.center().x() * r.width(), r.y() + box.center().y() * r.height()));
    return rect;
}

void StudioImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_shown && !m_shown->isNull()) {
        const double ratio = devicePixelRatioF();
        // The cache is kept in device pixels: a 300 by 200 view at ratio 2 needs 600 by 400.
        // Moving to a screen with another ratio changes this size and so rebuilds the pixmap.
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (m_scaled.isNull() || m_scaled.size() != pixels) {
            m_scaled = QPixmap::fromImage(m_shown->scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_scaled.setDevicePixelRatio(ratio);
        }
        painter.drawPixmap(0, 0, m_scaled);
    }
    if (m_page.kit->before())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ember = Color::ember();
    for (const QRectF& box : m_page.overlays()) {
        const QRectF rect = boxRect(box);
        painter.fillRect(rect, Color::withOpacity(ember, boxFill));
        // A pen is centred on its path, so insetting by half its width keeps the border inside the
        // box. A box no larger than the border in either direction has no room for that and is
        // filled solid.
        const double half = boxBorder / 2;
        painter.setPen(QPen(ember, boxBorder, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        if (rect.width() > boxBorder && rect.height() > boxBorder)
            painter.drawRect(rect.adjusted(half, half, -half, -half));
        else
            painter.fillRect(rect, ember);
    }
}

void StudioImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_page.kit->before()) {
        event->ignore();
        return;
    }
    m_start = event->position();
    // A press already reports a drag of zero length, before the mouse has moved.
    m_page.dragChanged(*m_start, *m_start, m_screenshot);
}

void StudioImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_start || m_page.kit->before())
        return;
    m_page.dragChanged(*m_start, event->position(), m_screenshot);
}

void StudioImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_start || event->button() != Qt::LeftButton)
        return;
    const QPointF start = *m_start;
    // Reset before the comparison check, so a gesture interrupted by comparing is dropped and
    // later moves do not resume it.
    m_start.reset();
    if (m_page.kit->before())
        return;
    m_page.dragEnded(start, event->position(), m_screenshot);
}

void StudioImageView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_page.kit->before()) {
        const QList<QRectF> boxes = m_page.overlays();
        // The box drawn last lies on top.
        for (int index = int(boxes.size()) - 1; index >= 0; --index)
            if (boxRect(boxes[index]).contains(event->pos())) {
                plat::MenuPresenter::popUp(m_page.overlayMenu(index), event->globalPos());
                return;
            }
    }
    event->ignore(); // the canvas's own menu
}
