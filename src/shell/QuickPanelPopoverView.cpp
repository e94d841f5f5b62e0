#include "shell/QuickPanelPopoverView.h"

#include "platform/Screens.h"
#include "shell/ControlEditor.h"
#include "shell/QuickPanelView.h"

#include <QVBoxLayout>

QuickPanelPopoverView::QuickPanelPopoverView(QuickPanel panel, const QuickPanelPlacement& placement, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    m_editor = new ControlEditor(this);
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

void QuickPanelPopoverView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT closed();
}
