#pragma once

#include <QWidget>

class QPainter;

// The picture behind the review page's start banner: a dusk gradient, a warm glow on the right and
// three translucent cards, the top one with a play symbol. Drawn into whatever size it is given,
// clipped to rounded corners; what it holds is laid out over it.
class ReviewArtworkView : public QWidget {
    Q_OBJECT

public:
    explicit ReviewArtworkView(double radius, QWidget* parent = nullptr);

    static void paint(QPainter& painter, const QSizeF& size);

    static constexpr int cards = 3;
    static constexpr double cardRadius = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
};
