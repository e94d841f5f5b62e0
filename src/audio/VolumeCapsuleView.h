#pragma once

#include <QWidget>

class SoundState;

// The sound section's volume slider: a capsule whose white fill runs to the output's level, with
// the speaker symbol and the status drawn across it (dark over the fill, ink over the track). A
// press or drag sets the level at the pointer, the arrow keys step it, and accessibility sees a
// standard slider. Inert, unfocusable and disabled for accessibility while the output cannot be
// adjusted.
class VolumeCapsuleView : public QWidget {
    Q_OBJECT

public:
    explicit VolumeCapsuleView(SoundState& sound, QWidget* parent = nullptr);

    SoundState& sound() const { return m_sound; }

    static constexpr int capsuleHeight = 30;
    static constexpr double padding = 11;
    static constexpr double iconFrame = 19;
    static constexpr double accessibleStep = 0.05;
    static inline const QString accessibleLabel = QStringLiteral("Output volume");

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void adjustabilityChanged();
    void drag(const QPointF& position);
    void paintLabels(QPainter& painter, const QColor& color) const;

    SoundState& m_sound;
    bool m_dragging = false;
};
