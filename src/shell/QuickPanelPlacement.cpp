/*
 * Works out in bottom-left coordinates, where y grows upwards, how much room lies below the status
 * button and where a popover hangs in it. The constructor fixes `available` and `anchor`, and the
 * other methods only read them.
 */
#include "shell/QuickPanelPlacement.h"

#include <algorithm>
#include <cmath>

QuickPanelPlacement::QuickPanelPlacement(const QRectF& button, const QRectF& visible, double safeTop)
{
    // QRectF's bottom() is the larger y, which is the top edge in bottom-left coordinates.
    const double top = std::floor(std::min({safeTop, visible.y() + visible.height(), button.y()}));
    available = QRectF(visible.x(), visible.y(), visible.width(), std::max(top - visible.y(), 0.0));
    anchor = button.translated(0, top - button.y());
}

double QuickPanelPlacement::panelWidth() const
{
    return std::min(std::max(std::floor(available.width()) - margin, 1.0), maximumWidth);
}

double QuickPanelPlacement::visibleHeight() const
{
    return std::max(std::floor(available.height()) - margin, 1.0);
}

QRectF QuickPanelPlacement::popoverFrame(const QSizeF& size) const
{
    const double x = anchor.x() + anchor.width() / 2 - size.width() / 2;
    return QRectF(QPointF(x, anchor.y() - size.height()), size);
}

QPointF QuickPanelPlacement::keptInside(const QRectF& frame) const
{
    const double maxX = available.x() + available.width();
    const double maxY = available.y() + available.height();
    const double x = std::max(available.x(), std::min(frame.x(), maxX - frame.width()));
    // The top edge wins when the frame is too tall: with 300 of room from y 0, a frame 340 high
    // gets y -40 and runs over at the bottom.
    const double y = std::min(std::max(frame.y(), available.y()), maxY - frame.height());
    return QPointF(x, y);
}
