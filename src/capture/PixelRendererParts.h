#pragma once

#include <QImage>

// What the renderer's files share.
namespace PixelRenderer::parts {

// The format of every bitmap the renderer makes.
inline constexpr QImage::Format format = QImage::Format_RGBA8888_Premultiplied;

// The image itself when it is sRGB or untagged, else a copy converted to sRGB: the bitmaps are
// sRGB and QPainter converts no colours.
QImage inSRgb(const QImage& image);

} // namespace PixelRenderer::parts
