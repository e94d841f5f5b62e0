#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

// The see-through overlay on which the person drags out the area of a scrolling capture: the
// screen dimmed, the dragged area a clear hole with a white border, a hint at the top. It reports
// the area (whole points, inside its bounds, wider and taller than 64 points) or nothing when the
// person cancels. Its own coordinates have their origin at the bottom-left corner, y up, as the
// screens' frames do; only `flipped` turns them into the widget's.
class RegionOverlay : public QWidget {
    Q_OBJECT

public:
    using Choose = std::function<void(std::optional<QRectF>)>;

    explicit RegionOverlay(QWidget* parent = nullptr);

    // The owner's result handler; empty: nobody listens. The overlay never stops reporting by
    // itself: the owner clears it once it has the result.
    Choose choose;

    // Where the current drag began and the selection so far, in the overlay's coordinates.
    std::optional<QPointF> start() const { return m_start; }
    QRectF drag() const { return m_drag; }

    // The hint shown at the top of an overlay of this width.
    static QString hint(double width);

    static constexpr double smallestSide = 64;
    static constexpr double dimOpacity = 0.38;
    static constexpr double narrowWidth = 574;
    static constexpr double hintFontSize = 14;
    static constexpr double hintBottomFromTop = 71;
    static constexpr double hintPaddingX = 16;
    static constexpr double hintPaddingY = 10;
    static constexpr double hintRadius = 12;
    static constexpr double hintOpacity = 0.85;

public Q_SLOTS:
    // The owner's cancel button and the cancel command (⌘.) report nothing.
    void cancelSelection();
    void cancelOperation();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Between the widget's top-left coordinates and the overlay's bottom-left ones (both ways).
    QRectF flipped(const QRectF& rect) const;
    QPointF flipped(const QPointF& point) const;
    // The rectangle from `start` to `point`, grown to whole points and cut to the bounds.
    QRectF spanned(const QPointF& point) const;
    void report(std::optional<QRectF> area);

    std::optional<QPointF> m_start;
    QRectF m_drag;
};
