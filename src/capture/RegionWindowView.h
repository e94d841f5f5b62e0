#pragma once

#include "platform/Panel.h"

class QPushButton;
class RegionOverlay;

// The full-screen panel of the area selection: it takes the keyboard without activating this
// application, so that Esc reaches its overlay, and leaves the screen when another application
// comes forward. It holds the overlay and the "Cancel (Esc)" button, centred 122 points under
// its top edge.
class RegionWindow : public plat::Panel {
    Q_OBJECT

public:
    // Over a display, its frame in global bottom-left coordinates.
    explicit RegionWindow(const QRectF& displayFrame);

    RegionOverlay* overlay() const { return m_overlay; }
    QPushButton* cancelButton() const { return m_cancel; }

    static constexpr double cancelBottomFromTop = 122;
    static inline const QString windowName = QStringLiteral("RegionWindow");
    static inline const QString cancelName = QStringLiteral("RegionCancel");

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCancel();

    RegionOverlay* m_overlay;
    QPushButton* m_cancel;
};
