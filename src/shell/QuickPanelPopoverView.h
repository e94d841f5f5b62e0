#pragma once

#include "shell/QuickPanel.h"
#include "shell/QuickPanelPlacement.h"

#include <QWidget>

class ControlEditor;
class QuickPanelView;

// The popover of one opening: a transient window (it closes on a click outside) of the size the
// panel asks for, hanging below the status item and kept inside the room below it.
class QuickPanelPopoverView : public QWidget {
    Q_OBJECT

public:
    QuickPanelPopoverView(QuickPanel panel, const QuickPanelPlacement& placement, QWidget* parent = nullptr);

    QuickPanelView* panelView() const { return m_view; }
    ControlEditor* editor() const { return m_editor; }
    // The window frame in the Mac's bottom-left coordinates.
    QRectF macFrame() const { return m_frame; }

    static inline const QString objectName = QStringLiteral("quickPanelPopover");

Q_SIGNALS:
    void closed();
    // A press outside the popover, which closes it; the press goes nowhere else.
    void pressedOutside(const QPoint& global, Qt::MouseButton button);

protected:
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ControlEditor* m_editor;
    QuickPanelView* m_view;
    QRectF m_frame;
};
