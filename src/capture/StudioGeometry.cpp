/*
 * Pure calculations for the canvas and the seam review, with no state. The canvas chain starts
 * with a scale, which imageRect turns into the screenshot's place; pointer positions are then
 * tested or normalised against that rectangle. The strip functions work in whole pixels and return
 * nothing when no rows are left.
 */
#include "capture/StudioGeometry.h"

#include <algorithm>
#include <cmath>

namespace StudioGeometry {

double scale(const QSizeF& area, const QSizeF& image, bool zoomed)
{
    if (image.width() <= 0 || image.height() <= 0)
        return 1;
    if (!zoomed)
        return std::min(area.width() / image.width(), area.height() / image.height());
    // In an area 600 wide, an image 2800 wide gets 0.5 and shows 1400 points, one of 1000 gets 1,
    // and one of 300 is enlarged by 2 to fill the width.
    return std::max(area.width() / image.width(), std::min(zoomWidth / image.width(), 1.0));
}

QRectF imageRect(const PixelStyle::Layout& layout, double s)
{
    // The left padding also serves as the top one, so inside.y() is not used.
    const double pad = layout.inside.x() * s;
    return QRectF(pad, pad, layout.inside.width() * s, layout.inside.height() * s);
}

QPointF normalised(const QPointF& point, const QRectF& image)
{
    if (image.width() <= 0 || image.height() <= 0)
        return {};
    return QPointF(std::clamp((point.x() - image.x()) / image.width(), 0.0, 1.0),
                   std::clamp((point.y() - image.y()) / image.height(), 0.0, 1.0));
}

bool onImage(const QPointF& point, const QRectF& image)
{
    return point.x() >= image.left() && point.x() < image.right() && point.y() >= image.top() &&
           point.y() < image.bottom();
}

QRectF box(const QPointF& from, const QPointF& to, const QRectF& image)
{
    const QPointF a = normalised(from, image);
    const QPointF b = normalised(to, image);
    // Taking minimum and absolute difference lets the drag run in any direction.
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

QString sizeText(const QSize& source, const QSizeF& output)
{
    return QStringLiteral("%1 × %2   →   %3 × %4 px")
        .arg(source.width())
        .arg(source.height())
        .arg(qint64(output.width()))
        .arg(qint64(output.height()));
}

int stripRows(const QSize& source)
{
    // A width of 1000 gives 200 rows, or 150 if the image is only 150 high. The height is applied
    // last, so an empty image gives 0 rather than 1.
    return std::min(std::max(source.width() / 5, 1), source.height());
}

std::optional<QRect> upperStrip(const QSize& source)
{
    const int rows = stripRows(source);
    if (source.width() <= 0 || rows <= 0)
        return std::nullopt;
    return QRect(0, source.height() - rows, source.width(), rows);
}

std::optional<QRect> lowerStrip(const QSize& source, const QSize& staged, qint64 trim)
{
    // With 500 staged rows, a trim of 350 and strips of 200, the 150 rows left are used; a trim of
    // 500 or more leaves none.
    const qint64 rows = std::min<qint64>(staged.height() - trim, stripRows(source));
    if (staged.width() <= 0 || trim < 0 || rows <= 0)
        return std::nullopt;
    // The trim fits an int here: rows being positive means it is below the staged height.
    return QRect(0, int(trim), staged.width(), int(rows));
}

} // namespace StudioGeometry
