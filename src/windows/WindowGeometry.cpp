/*
 * Stateless rectangle calculations: comparing two frames within a tolerance, picking the screen a
 * window mostly lies on, and turning a drag into a new frame. The functions do not call one
 * another, and y grows downwards throughout.
 */
#include "windows/WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace WindowGeometry {

bool near(const QRectF& a, const QRectF& b)
{
    return std::abs(a.x() - b.x()) < nearTolerance && std::abs(a.y() - b.y()) < nearTolerance &&
           std::abs(a.width() - b.width()) < nearTolerance && std::abs(a.height() - b.height()) < nearTolerance;
}

std::optional<QRectF> fillTarget(const QRectF& window, const std::vector<QRectF>& screens)
{
    if (screens.empty())
        return std::nullopt;
    const auto area = [&](const QRectF& screen) {
        const QRectF overlap = window.intersected(screen);
        return overlap.isEmpty() ? 0.0 : overlap.width() * overlap.height();
    };
    QRectF best = screens.front();
    double bestArea = area(best);
    for (std::size_t i = 1; i < screens.size(); ++i)
        if (const double a = area(screens[i]); a > bestArea) {
            best = screens[i];
            bestArea = a;
        }
    return best;
}

QRectF resize(const QRectF& frame, const QPointF& from, const QPointF& to)
{
    // A window 120 points wide gets 120 as its floor, not 160, so merely grabbing it does not make
    // it jump wider.
    const double minWidth = std::min(frame.width(), minimumWidth);
    const double minHeight = std::min(frame.height(), minimumHeight);
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const bool left = from.x() < frame.center().x();
    const bool top = from.y() < frame.center().y();
    const double width = std::max(left ? frame.width() - dx : frame.width() + dx, minWidth);
    const double height = std::max(top ? frame.height() - dy : frame.height() + dy, minHeight);
    // Derived from the clamped width so the right edge holds at the minimum: x 100, width 200,
    // dragged 100 rightwards from the left half gives width 160 and x 300 - 160 = 140.
    const double x = left ? frame.right() - width : frame.left();
    const double y = top ? frame.bottom() - height : frame.top();
    return QRectF(x, y, width, height);
}

} // namespace WindowGeometry
