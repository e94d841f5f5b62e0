#pragma once

#include <QWidget>

// A one-point `Color.line` hairline across its width, starting `inset` points from the leading edge.
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(double inset = 0, QWidget* parent = nullptr);

    double inset() const { return m_inset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_inset;
};
