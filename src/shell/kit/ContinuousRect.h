#pragma once

#include <QPainterPath>
#include <QRectF>

// Rounded rectangles with continuous corners: the curvature eases into the straight edges
// instead of meeting them at a circle's tangent.
namespace ContinuousRect {

// The outline of `rect` with corners of `radius`; a radius too large for continuous corners
// falls back to circular ones, at most half the shorter side.
QPainterPath path(const QRectF& rect, double radius);
// The same shape inset by half a line, for a stroke of `lineWidth` drawn inside the border.
QPainterPath strokeBorder(const QRectF& rect, double radius, double lineWidth);
// A capsule: ends rounded by half the shorter side.
QPainterPath capsule(const QRectF& rect);

} // namespace ContinuousRect
