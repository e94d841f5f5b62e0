#pragma once

#include <QAbstractButton>

// The dashed cell that opens the control library.
class PanelAddTileView : public QAbstractButton {
    Q_OBJECT

public:
    explicit PanelAddTileView(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    static inline const QString objectName = QStringLiteral("panelAddTile");

protected:
    void paintEvent(QPaintEvent* event) override;
};
