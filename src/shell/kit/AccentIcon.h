#pragma once

#include "shell/kit/Color.h"

#include <QWidget>

// A system symbol in a colour, on a faint square of the same colour with continuous corners.
class AccentIcon : public QWidget {
    Q_OBJECT

public:
    AccentIcon(const QString& icon, const Color::Adaptive& color, double side, QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    void setIcon(const QString& icon);
    void setColor(const Color::Adaptive& color);
    Color::Adaptive color() const { return m_color; }
    double side() const { return m_side; }

    // The symbol's font size and the square's corner radius, in points.
    double symbolSize() const { return m_side * symbolRatio; }
    double cornerRadius() const { return m_side * radiusRatio; }
    static constexpr double symbolRatio = 0.45;
    static constexpr double radiusRatio = 0.29;
    static constexpr double fillOpacity = 0.1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    Color::Adaptive m_color;
    double m_side;
};
