#include "shell/kit/ContinuousRect.h"

#include <algorithm>
#include <array>
#include <functional>

namespace ContinuousRect {

namespace {

// How far along each edge a continuous corner of radius 1 begins to bend.
constexpr double reach = 1.52866483;

// One corner in its own frame: u runs back along the incoming edge, v along the outgoing one,
// both in units of the radius; the corner is symmetric about u = v.
struct Segment {
    bool curve;
    std::array<double, 6> points; // curve: c1, c2, end; line: end in the first two
};

constexpr std::array<Segment, 5> corner{{
    {true, {1.08849323, 0.0, 0.86840689, 0.0, 0.66993427, 0.06549600}},
    {false, {0.63149399, 0.07491100, 0, 0, 0, 0}},
    {true, {0.37282392, 0.16905899, 0.16905899, 0.37282392, 0.07491100, 0.63149399}},
    {false, {0.06549600, 0.66993427, 0, 0, 0, 0}},
    {true, {0.0, 0.86840689, 0.0, 1.08849323, 0.0, reach}},
}};

} // namespace

QPainterPath path(const QRectF& rect, double radius)
{
    QPainterPath outline;
    const double shorter = std::min(rect.width(), rect.height());
    if (radius <= 0 || shorter <= 0) {
        outline.addRect(rect);
        return outline;
    }
    if (radius * reach > shorter / 2) {
        const double r = std::min(radius, shorter / 2);
        outline.addRoundedRect(rect, r, r);
        return outline;
    }
    const double r = radius;
    const double l = rect.left(), t = rect.top(), ri = rect.right(), b = rect.bottom();
    // Each corner's frame mapped onto the rectangle, clockwise from the top right.
    const std::array<std::function<QPointF(double, double)>, 4> frames{
        [=](double u, double v) { return QPointF(ri - u * r, t + v * r); },
        [=](double u, double v) { return QPointF(ri - v * r, b - u * r); },
        [=](double u, double v) { return QPointF(l + u * r, b - v * r); },
        [=](double u, double v) { return QPointF(l + v * r, t + u * r); },
    };
    outline.moveTo(frames[3](0, reach));
    for (const auto& at : frames) {
        outline.lineTo(at(reach, 0));
        for (const Segment& segment : corner) {
            const auto& p = segment.points;
            if (segment.curve)
                outline.cubicTo(at(p[0], p[1]), at(p[2], p[3]), at(p[4], p[5]));
            else
                outline.lineTo(at(p[0], p[1]));
        }
    }
    outline.closeSubpath();
    return outline;
}

QPainterPath strokeBorder(const QRectF& rect, double radius, double lineWidth)
{
    const double half = lineWidth / 2;
    return path(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half));
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath outline;
    const double r = std::min(rect.width(), rect.height()) / 2;
    outline.addRoundedRect(rect, r, r);
    return outline;
}

} // namespace ContinuousRect
