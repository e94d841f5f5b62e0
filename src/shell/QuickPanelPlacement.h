#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the quick panel may lie below the status button and where its popover points, in the
// Mac's bottom-left screen coordinates.
struct QuickPanelPlacement {
    // `button`: the status button's rectangle; `visible`: its screen's visible frame; `safeTop`:
    // the screen's top minus its top safe-area inset (lower than the top on a screen with a notch).
    QuickPanelPlacement(const QRectF& button, const QRectF& visible, double safeTop);

    QRectF available; // the visible frame below the placement top
    QRectF anchor;    // the button moved so that its bottom lies on the placement top

    // The panel's width and the height it may use, leaving room for the popover's frame.
    double panelWidth() const;
    double visibleHeight() const;

    // The frame of a popover of `size` hanging from the anchor's bottom edge, centred on it.
    QRectF popoverFrame(const QSizeF& size) const;
    // The origin that keeps a window `frame` inside `available`.
    QPointF keptInside(const QRectF& frame) const;

    static constexpr double margin = 40;
    static constexpr double maximumWidth = 376;
};
