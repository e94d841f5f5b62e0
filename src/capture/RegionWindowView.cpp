/*
 * Builds the panel for choosing a screen area and keeps its cancel button in place. The overlay
 * fills the panel, and the button lies on the overlay as its child, outside the layout, so
 * placeCancel positions it by hand at construction and after each resize.
 */
#include "capture/RegionWindowView.h"

#include "capture/RegionOverlayView.h"

#include <QPushButton>
#include <QVBoxLayout>

RegionWindow::RegionWindow(const QRectF& displayFrame) : plat::Panel(Level::floating)
{
    setObjectName(windowName);
    setWindowFlag(Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setCanBecomeKey(true);
    setHidesOnDeactivate(true);

    m_overlay = new RegionOverlay(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_overlay);

    m_cancel = new QPushButton(QStringLiteral("Cancel (Esc)"), m_overlay);
    m_cancel->setObjectName(cancelName);
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    m_cancel->setFocusPolicy(Qt::NoFocus); // the overlay keeps the keyboard
    m_cancel->adjustSize();
    connect(m_cancel, &QPushButton::clicked, m_overlay, &RegionOverlay::cancelSelection);

    // The button must exist by now: a resize event runs placeCancel, which reads m_cancel.
    setFrame(displayFrame);
    placeCancel();
}

void RegionWindow::resizeEvent(QResizeEvent* event)
{
    plat::Panel::resizeEvent(event);
    placeCancel();
}

void RegionWindow::placeCancel()
{
    // Its horizontal centre and its distance from the top edge hold as the window resizes.
    const QSize size = m_cancel->size();
    // For a width of 1440 and a 100 by 30 button: x 670, y 92.
    m_cancel->move(int((width() - size.width()) / 2), int(cancelBottomFromTop) - size.height());
}
