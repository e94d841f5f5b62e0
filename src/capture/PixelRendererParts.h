#pragma once

#include <QImage>

// What the renderer's files share.
namespace PixelRenderer::parts {

// The format of every bitmap the renderer makes.
inline constexpr QImage::Format format = QImage::Format_RGBA8888_Premultiplied;

// A bitmap as `context` makes it, with its pixels left as they come: for the renderer's own
// drawings, which cover every pixel. Throws as `context` does.
QImage bitmap(qint64 width, qint64 height);

// The image itself when it is sRGB or untagged, else a copy converted to sRGB: the bitmaps are
// sRGB and QPainter converts no colours.
QImage inSRgb(const QImage& image);

// The same pixels seen as an opaque format (without a copy) when every pixel of an image with an
// alpha channel is opaque: drawn, they are copied instead of blended, and nothing under them needs
// drawing. Otherwise the image itself. The view lives on the image's pixels: keep the image.
QImage opaqueView(const QImage& image);

} // namespace PixelRenderer::parts
