#pragma once

#include <QWidget>

class QPainter;

// The product mark: the bolt on a glossy ember tile, drawn in the largest square that fits.
class Brand : public QWidget {
    Q_OBJECT

public:
    explicit Brand(QWidget* parent = nullptr);

    // The square the mark takes in a rectangle: as large as fits, centred.
    static QRectF square(const QRectF& space);
    // Draws the mark into `square`.
    static void paint(QPainter& painter, const QRectF& square);

    static constexpr double cornerRatio = 0.243;
    static constexpr double boltInset = 0.105;

    QSize sizeHint() const override { return QSize(64, 64); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
