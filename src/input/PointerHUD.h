#pragma once

#include "platform/Timer.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <optional>

// The small level HUD near the bottom of the main screen ("Volume  45%"): what it shows, where, and
// for how long. `PointerHUDView` draws it.
class PointerHUD : public QObject {
    Q_OBJECT

public:
    static constexpr double width = 212;
    static constexpr double height = 60;
    // Distance of the HUD's bottom edge above the bottom of the screen's visible frame.
    static constexpr double bottomMargin = 80;
    // The HUD goes away this long after the last `show`.
    static constexpr double dismissDelay = 0.8;

    // Shows a title, with a level (0 to 1) when given, on the main screen; nothing happens without
    // one. Each call restarts the dismissal delay.
    void show(const QString& title, std::optional<float> value);
    void hide();

    // Whether the HUD is on screen; its frame (bottom-left screen coordinates) is fixed while it is.
    bool isShown() const { return m_shown; }
    QRectF frame() const { return m_frame; }
    // The label's text, and the bar's level (none: the bar is hidden).
    QString text() const { return m_text; }
    std::optional<float> value() const { return m_value; }

Q_SIGNALS:
    // Shown, updated or hidden.
    void displayChanged();

private:
    bool m_shown = false;
    QRectF m_frame;
    QString m_text;
    std::optional<float> m_value;
    plat::Job m_dismiss;
};
