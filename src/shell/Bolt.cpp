/*
 * Traces a closed bolt outline from fractions of the given rectangle, so it stretches with the
 * width and height.
 */
#include "shell/Bolt.h"

namespace Bolt {

QPainterPath path(const QRectF& r)
{
    // In a 100 by 200 rectangle at the origin, (0.73, 0.035) becomes (73, 7).
    auto at = [&r](double fx, double fy) { return QPointF(r.x() + fx * r.width(), r.y() + fy * r.height()); };
    QPainterPath p;
    p.moveTo(at(0.73, 0.035));
    // The control point lies above the rectangle; the curve itself stays inside.
    p.quadTo(at(0.86, -0.04), at(0.819, 0.092));
    p.lineTo(at(0.669, 0.379));
    p.lineTo(at(0.851, 0.379));
    p.quadTo(at(0.946, 0.379), at(0.88, 0.46));
    p.lineTo(at(0.626, 0.81));
    p.cubicTo(at(0.478, 1.057), at(0.155, 1.026), at(0.055, 0.74));
    p.quadTo(at(0.03, 0.677), at(0.091, 0.666));
    p.lineTo(at(0.215, 0.64));
    p.quadTo(at(0.268, 0.629), at(0.292, 0.685));
    p.cubicTo(at(0.323, 0.776), at(0.406, 0.777), at(0.455, 0.685));
    p.lineTo(at(0.511, 0.563));
    p.lineTo(at(0.235, 0.563));
    p.quadTo(at(0.137, 0.566), at(0.205, 0.469));
    p.closeSubpath();
    return p;
}

} // namespace Bolt
