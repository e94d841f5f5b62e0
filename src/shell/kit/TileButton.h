#pragma once

#include "shell/kit/ContentButton.h"
#include "shell/kit/MotionState.h"

class QVariantAnimation;

// A tile: its content as the caller lays it out, with a faint ink wash while the pointer is over
// it and, unless compact, an ember hairline; the wash fades in and out unless reduced motion is on.
class TileButton : public ContentButton {
    Q_OBJECT

public:
    // A compact tile is a sidebar row: smaller corners and no hairline on hover.
    enum class Size { regular, compact };
    explicit TileButton(Size size = Size::regular, QWidget* parent = nullptr);

    bool isCompact() const { return m_compact; }
    MotionState& state() { return m_state; }
    // How far the hover look is shown now, from 0 to 1.
    double hoverAmount() const { return m_amount; }

    double cornerRadius() const { return m_compact ? compactRadius : regularRadius; }
    static constexpr double compactRadius = 9;
    static constexpr double regularRadius = 14;
    static constexpr double washOpacity = 0.042;
    static constexpr double strokeOpacity = 0.24;
    static constexpr int hoverMilliseconds = 120;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contentChanged() override;

private:
    class Overlay;
    void hoverChanged(bool hovered);

    bool m_compact;
    MotionState m_state;
    Overlay* m_overlay;
    QVariantAnimation* m_fade;
    double m_amount = 0;
};
