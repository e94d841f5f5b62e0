#pragma once

#include "capture/ScreenshotStudioPage.h"

#include <QAbstractButton>

// A theme swatch of the framing controls: the theme's gradient in a circle, ringed in the accent
// while it is the style's theme. A click uses the theme; its menu also copies the two colours.
class StudioSwatchView : public QAbstractButton {
    Q_OBJECT

public:
    StudioSwatchView(const ScreenshotStudioPage& page, int theme, QWidget* parent = nullptr);

    int theme() const { return m_theme; }
    bool isRinged() const;

    QSize sizeHint() const override { return QSize(side, side); }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int circle = 24;
    static constexpr int side = 30; // the circle with its padding
    static constexpr double ringWidth = 1.5;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ScreenshotStudioPage m_page;
    int m_theme;
};
