#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

// Soft drop shadows under a shape, as the platform draws them for views.
namespace Shadow {

// Paints the shadow of `shape` (in the painter's coordinates): the shape filled with `color`,
// blurred by `radius` and moved by `offset`. The shape itself is not drawn.
void paint(QPainter& painter, const QPainterPath& shape, const QColor& color, double radius, QPointF offset);

} // namespace Shadow
