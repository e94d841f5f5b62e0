#pragma once

#include <QAbstractButton>

// An on/off switch of the small control size: a capsule track, filled with the accent when on,
// and a round knob.
class Switch : public QAbstractButton {
    Q_OBJECT

public:
    explicit Switch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(trackWidth, trackHeight); }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int trackWidth = 32;
    static constexpr int trackHeight = 18;
    static constexpr double knobInset = 1.5;
    static constexpr double offTrackOpacity = 0.14;

protected:
    void paintEvent(QPaintEvent* event) override;
};
