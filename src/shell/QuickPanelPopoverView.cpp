/*
 * Builds the popup window around a QuickPanelView and reports its end. The size comes from the
 * panel and the position from the placement, computed in bottom-left coordinates and flipped for
 * Qt.
 */
#include "shell/QuickPanelPopoverView.h"

#include "platform/Screens.h"
#include "shell/ControlEditor.h"
#include "shell/QuickPanelView.h"

#include <QMouseEvent>
#include <QVBoxLayout>

QuickPanelPopoverView::QuickPanelPopoverView(QuickPanel panel, const QuickPanelPlacement& placement, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    // A click outside only closes the popover: whoever owns it decides what that click means.
    setAttribute(Qt::WA_NoMouseReplay);
    m_editor = new ControlEditor(this);
    // The editor and the size must be settled before the panel is moved into the view, whose
    // constructor already uses the editor.
    panel.editor = m_editor;
    const QSize size = panel.popoverSize();
    m_view = new QuickPanelView(std::move(panel), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFixedSize(size);

    const QRectF hanging = placement.popoverFrame(QSizeF(size));
    m_frame = QRectF(placement.keptInside(hanging), QSizeF(size));
    move(plat::Screens::flipped(m_frame).topLeft().toPoint());
}

void QuickPanelPopoverView::mousePressEvent(QMouseEvent* event)
{
    if (!rect().contains(event->position().toPoint())) {
        const QPoint global = event->globalPosition().toPoint();
        const Qt::MouseButton button = event->button();
        // The base class closes the popup here, so closed() goes out from hideEvent() before
        // pressedOutside(); the deletion on close is deferred, which leaves this object valid for
        // the emit.
        QWidget::mousePressEvent(event); // closes the popover
        Q_EMIT pressedOutside(global, button);
        return;
    }
    QWidget::mousePressEvent(event);
}

void QuickPanelPopoverView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT closed();
}
