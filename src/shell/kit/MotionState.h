#pragma once

#include <QObject>

// The hover state of one tile, kept for as long as the tile lives.
class MotionState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);

Q_SIGNALS:
    void hoveredChanged(bool hovered);

private:
    bool m_hovered = false;
};
