#pragma once

#include "capture/PixelStyle.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

// Where the studio page puts the picture of the working image, and what it cuts from it: the
// display scale of the canvas, the screenshot's place in the displayed image, the normalised
// geometry of marks drawn with the pointer, and the strips of the seam review.
namespace StudioGeometry {

// Zoom shows an image up to this many canvas units wide at one point a unit.
inline constexpr double zoomWidth = 1400;

// Points per canvas unit for an image of `image` units in an area of `area` points: the whole
// image when fitting; when zoomed one point a unit up to `zoomWidth` units, a wider image at
// `zoomWidth` points, and never narrower than the area.
double scale(const QSizeF& area, const QSizeF& image, bool zoomed);
// The screenshot's place in the displayed image at scale `s`, from its top-left corner: the
// padding at the left and at the top, the caption band below.
QRectF imageRect(const PixelStyle::Layout& layout, double s);
// A point of the displayed image in the screenshot's normalised space, held to the screenshot.
QPointF normalised(const QPointF& point, const QRectF& image);
// Whether a point of the displayed image lies on the screenshot (its far edges excluded).
bool onImage(const QPointF& point, const QRectF& image);
// The normalised box between two points of the displayed image, held to the screenshot.
QRectF box(const QPointF& from, const QPointF& to, const QRectF& image);

// "1000 × 500   →   1090 × 590 px": the screenshot's size and the finished image's.
QString sizeText(const QSize& source, const QSizeF& output);

// The rows of each seam strip: a fifth of the width, at least one, at most the working image's height.
int stripRows(const QSize& source);
// The working image's lowest rows, and the staged section's first rows after the trim; none
// when the crop cannot be made.
std::optional<QRect> upperStrip(const QSize& source);
std::optional<QRect> lowerStrip(const QSize& source, const QSize& staged, qint64 trim);

} // namespace StudioGeometry
