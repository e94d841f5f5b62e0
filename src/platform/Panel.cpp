#include "platform/Panel.h"

#include "platform/Screens.h"
#include "platform/Workspace.h"
#include "platform/X11Desktops.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QShowEvent>
#include <QWindow>

namespace plat {

namespace {

// The one key window among the panels.
QPointer<Panel>& keyPanel()
{
    static QPointer<Panel> panel;
    return panel;
}

} // namespace

Panel::Panel(Level level, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_level(level)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    connect(&Workspace::shared(), &Workspace::didActivate, this, &Panel::applicationActivated);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (focused && focused != windowHandle())
            resignKey();
    });
}

Panel::~Panel()
{
    resignKey();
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

void Panel::orderOut()
{
    hide();
}

void Panel::setCanBecomeKey(bool can)
{
    m_canBecomeKey = can;
    // Qt applies a changed flag when the window is shown again.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, !can);
    setAttribute(Qt::WA_ShowWithoutActivating, !can);
    if (!can)
        resignKey();
}

bool Panel::orderFrontAsKey()
{
    if (!m_canBecomeKey)
        return false;
    orderFront();
    activateWindow();
    keyPanel() = this;
    return true;
}

bool Panel::isKeyWindow() const
{
    return keyPanel() == this && isVisible();
}

void Panel::resignKey()
{
    if (keyPanel() == this)
        keyPanel() = nullptr;
}

void Panel::applicationActivated()
{
    // Another application comes forward: this one is no longer active.
    if (m_hidesOnDeactivate && !Workspace::shared().isActive() && isVisible())
        orderOut();
}

void Panel::showEvent(QShowEvent* event)
{
    // Sent before the window is mapped, when a window manager still reads where it goes. Panels
    // that never joined all spaces leave their windows alone.
    if (!event->spontaneous() && isWindow() && windowHandle() && (m_joinsAllSpaces || m_joinedAllSpaces)) {
        x11::setOnAllDesktops(*windowHandle(), m_joinsAllSpaces);
        m_joinedAllSpaces = m_joinsAllSpaces;
    }
    QWidget::showEvent(event);
}

void Panel::hideEvent(QHideEvent* event)
{
    resignKey();
    m_grab.reset();
    QWidget::hideEvent(event);
}

void Panel::mousePressEvent(QMouseEvent* event)
{
    if (m_movableByBackground && event->button() == Qt::LeftButton) {
        m_grab = event->globalPosition() - Screens::flipped(m_frame).topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void Panel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grab) {
        const QPointF topLeft = event->globalPosition() - *m_grab;
        setFrame(Screens::flipped(QRectF(topLeft, m_frame.size())));
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void Panel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_grab) {
        m_grab.reset();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace plat
