#pragma once

#include <QWidget>

class QPainter;

// A card: its content on `Color.card` in a rounded rectangle with continuous corners and a
// hairline `Color.line` border drawn inside it.
class SheetCard : public QWidget {
    Q_OBJECT

public:
    explicit SheetCard(double radius, QWidget* parent = nullptr);

    double radius() const { return m_radius; }

    // Draws a card into `rect`: the fill, then the border.
    static void paint(QPainter& painter, const QRectF& rect, double radius);
    // The two layers apart, for cards that put something between them.
    static void paintFill(QPainter& painter, const QRectF& rect, double radius);
    static void paintBorder(QPainter& painter, const QRectF& rect, double radius);

    static constexpr double standardRadius = 16;
    static constexpr double borderWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
};

// The card modifier: `content` wrapped in a card of this corner radius. The content keeps its
// own layout and padding.
SheetCard* sheetCard(QWidget* content, double radius);
