#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

// Rectangle arithmetic for placing windows, in accessibility coordinates (top-left origin).
namespace WindowGeometry {

// How far apart two frames may lie, in points on each of x, y, width and height, and still count
// as the same place.
inline constexpr double nearTolerance = 3;
// A drag-resize never shrinks a window below this (unless it started smaller).
inline constexpr double minimumWidth = 160;
inline constexpr double minimumHeight = 100;

// Whether a window is still where a tool put it.
bool near(const QRectF& a, const QRectF& b);
// The screen that holds the largest part of the window; the earliest of equals, the first when
// it meets none; none without screens.
std::optional<QRectF> fillTarget(const QRectF& window, const std::vector<QRectF>& screens);
// The frame of a window resized by dragging from the quarter it was grabbed in: the opposite
// edges stay put.
QRectF resize(const QRectF& frame, const QPointF& from, const QPointF& to);

} // namespace WindowGeometry
