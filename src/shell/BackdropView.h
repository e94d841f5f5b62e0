#pragma once

#include <QWidget>

// A full-size black fill at an opacity that reports a single click on itself; what lies on it
// (a card) keeps its own clicks.
class BackdropView : public QWidget {
    Q_OBJECT

public:
    BackdropView(double opacity, QWidget* parent = nullptr);
    double opacity() const { return m_opacity; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double m_opacity;
};
