#pragma once

#include "platform/Panel.h"
#include "platform/Timer.h"
#include "windows/WindowEffects.h"

#include <QString>

// The panels behind `WindowEffects`: transparent to clicks, at the status-bar level, drawn on the
// simulated clock so that tests see the same frames as the user.

// The burst: nine particles flying out from the pointer and fading.
class WindowPoofView : public plat::Panel {
    Q_OBJECT

public:
    static inline const QString objectNameText = QStringLiteral("windowPoof");
    static constexpr double side = 72;
    static constexpr int particles = 9;
    static constexpr double particleSide = 6;
    static constexpr double travel = 29;

    // Centred on a point in bottom-left screen coordinates.
    explicit WindowPoofView(const QPointF& bottomLeftCentre);

    // How far the particles have gone, 0 to 1.
    double progress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_start;
    plat::Timer m_frames;
};

// The hold panel: a text above a bar that fills while the key is held.
class WindowProgressView : public plat::Panel, public WindowEffects::Progress {
    Q_OBJECT

public:
    static inline const QString objectNameText = QStringLiteral("windowHoldProgress");
    static constexpr double width = 190;
    static constexpr double height = 58;
    static constexpr double cornerRadius = 16;

    // Centred on the main screen's frame, 90 points above the bottom of its visible frame.
    WindowProgressView(const QString& text, const QRectF& screenFrame, const QRectF& visibleFrame);

    void orderOut() override { plat::Panel::orderOut(); }
    bool isOnScreen() const override { return plat::Panel::isOnScreen(); }
    QString text() const override { return m_text; }

    // How full the bar is, 0 to 1.
    double filled() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    double m_start;
    plat::Timer m_frames;
};
