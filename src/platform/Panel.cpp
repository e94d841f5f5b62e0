#include "platform/Panel.h"

#include "platform/Screens.h"

#include <QMouseEvent>

namespace plat {

Panel::Panel(Level level, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_level(level)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void Panel::setIgnoresMouseEvents(bool ignores)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
}

void Panel::setFrame(const QRectF& bottomLeftFrame)
{
    m_frame = bottomLeftFrame;
    setGeometry(Screens::flipped(bottomLeftFrame).toRect());
}

bool Panel::hasScreen() const
{
    return Screens::shared().containing(m_frame.center()).has_value();
}

void Panel::mousePressEvent(QMouseEvent* event)
{
    if (m_movableByBackground && event->button() == Qt::LeftButton) {
        m_grab = event->globalPosition() - QPointF(pos());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void Panel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grab) {
        move((event->globalPosition() - *m_grab).toPoint());
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void Panel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_grab && event->button() == Qt::LeftButton) {
        m_grab.reset();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void Panel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    followGeometry();
}

void Panel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followGeometry();
}

void Panel::followGeometry()
{
    // Only a change the frame does not already say: whole-pixel geometry keeps fractional frames.
    // Only panels the person moves follow their geometry; the others are placed by code alone.
    if (m_movableByBackground && isWindow() && Screens::flipped(m_frame).toRect() != geometry())
        m_frame = Screens::flipped(QRectF(geometry()));
}

void Panel::orderFront()
{
    show();
    raise();
}

} // namespace plat
