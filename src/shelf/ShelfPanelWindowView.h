#pragma once

#include "platform/Panel.h"
#include "shelf/ShelfWindow.h"

class PlainButton;
class ShelfKit;
class ShelfPanelView;

// The shelf's floating panel: above ordinary windows, never activating the application, movable
// by its background and resizable down to the content's minimum size. Its close button only
// orders it out; the model's stop closes it for good.
class ShelfPanelWindowView : public plat::Panel, public ShelfWindow {
    Q_OBJECT

public:
    explicit ShelfPanelWindowView(ShelfKit& kit);

    static inline const QString title = QStringLiteral("Quorvantelis Shelf");
    static inline const QString closeName = QStringLiteral("shelfClose");

    QObject* object() override { return this; }
    void setTopLeft(const QPointF& bottomLeftPoint) override;
    void orderFrontRegardless() override { orderFront(); }

    ShelfPanelView* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ShelfPanelView* m_content;
    PlainButton* m_close;
    QWidget* m_grip;
};
