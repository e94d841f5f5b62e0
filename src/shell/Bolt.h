#pragma once

#include <QPainterPath>
#include <QRectF>

// The product's lightning mark, scaled into a rectangle (y grows downwards from its top edge).
namespace Bolt {

QPainterPath path(const QRectF& rect);

} // namespace Bolt
