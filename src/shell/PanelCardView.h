#pragma once

#include <QWidget>

// A quick-panel card: a widget drawn on the panel surface, holding whatever it is given.
class PanelCardView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
