/*
 * Compares two marks by kind, then by the one field that kind uses.
 */
#include "capture/PixelMark.h"

namespace {

// Qt's own `QRectF` comparison is fuzzy and would hide tiny moves.
bool same(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

} // namespace

bool PixelMark::operator==(const PixelMark& other) const
{
    if (kind != other.kind)
        return false;
    if (kind == Kind::step)
        return point.x() == other.point.x() && point.y() == other.point.y();
    return same(rect, other.rect);
}
