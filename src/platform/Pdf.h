#pragma once

#include <QByteArray>
#include <QImage>

// PDF documents held in memory, on Poppler's Qt 6 binding in the media module. Any thread.
namespace plat::Pdf {

// The first page's crop box, upright, drawn on opaque white and scaled so that its longer side is
// `longEdge` pixels (each side floored, at least one pixel). A null image when the document is
// damaged, locked or has no page, or `longEdge` is not positive.
QImage firstPage(const QByteArray& bytes, int longEdge);

} // namespace plat::Pdf
