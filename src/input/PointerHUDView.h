#pragma once

#include "platform/Panel.h"

#include <QString>

#include <optional>

class PointerHUD;
class QLabel;
class QProgressBar;

// The level HUD's panel: a rounded dark plate with a centred label and, for a level, a bar below it.
// Never takes the focus and lets clicks through.
class PointerHUDView : public plat::Panel {
    Q_OBJECT

public:
    static inline const QString panelName = QStringLiteral("pointerHUD");
    static inline const QString labelName = QStringLiteral("pointerHUD.label");
    static inline const QString barName = QStringLiteral("pointerHUD.bar");
    static constexpr int cornerRadius = 16;

    // A panel at `frame` (bottom-left screen coordinates).
    explicit PointerHUDView(const QRectF& frame);

    // The title alone, centred; or the title with its level above a bar.
    void display(const QString& text, std::optional<float> value);

    // Presents `hud` from now on: a panel is built when it shows and dropped when it hides.
    static void attach(PointerHUD& hud);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
    QProgressBar* m_bar;
};
