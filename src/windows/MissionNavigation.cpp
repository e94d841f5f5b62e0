/*
 * Picks the window frame an arrow key leads to by splitting the offset to each frame's center into
 * a part along the arrow and one across it, and keeping the lowest score.
 */
#include "windows/MissionNavigation.h"

#include <cmath>

namespace {

// A frame must lie at least this far ahead to be a candidate, in points.
constexpr double minimumAdvance = 2;

} // namespace

std::optional<int> MissionNavigation::next(const QPointF& start, std::uint16_t arrow, const std::vector<QRectF>& frames)
{
    std::optional<int> best;
    double bestScore = 0;
    for (int index = 0; index < int(frames.size()); ++index) {
        const QRectF& frame = frames[std::size_t(index)];
        if (frame.contains(start))
            continue;
        const double dx = frame.center().x() - start.x();
        const double dy = frame.center().y() - start.y(); // y grows downwards
        double forward = 0;
        double side = 0;
        switch (arrow) {
        case 123:
            forward = -dx, side = dy;
            break;
        case 124:
            forward = dx, side = dy;
            break;
        case 125:
            forward = dy, side = dx;
            break;
        case 126:
            forward = -dy, side = dx;
            break;
        default:
            return std::nullopt;
        }
        if (!(forward > minimumAdvance))
            continue;
        // Going right from (0, 0), a center at (100, 50) scores 25 + 100 + 100 = 225 and loses to
        // one at (150, 0), which scores 150.
        const double score = side * side / forward + forward + 2 * std::abs(side);
        if (!best) {
            // A first best of NaN could never be beaten, since every "less than" with it is false.
            if (std::isfinite(score)) {
                best = index;
                bestScore = score;
            }
        } else if (score < bestScore) {
            best = index;
            bestScore = score;
        }
    }
    return best;
}
