#pragma once

#include "capture/PixelMark.h"
#include "capture/PixelStyle.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>

#include <optional>

// What the screenshot studio draws and joins: framed screenshots with their marks, PNG and JPEG
// files, redaction suggestions, and screenshots of a scrolled page stacked at their overlap. Every
// image it makes is sRGB, 8 bits a component, RGBA with premultiplied alpha, at most 32000 pixels a
// side and 48,000,000 pixels in all. Stateless; any thread. Failures are FileActionErrors with the
// message for the user.
namespace PixelRenderer {

inline constexpr qint64 sideLimit = 32000;
inline constexpr qint64 pixelLimit = 48'000'000;

// A new transparent bitmap of `width` × `height` pixels in the studio's form. Throws "Reduce the
// padding or choose fewer screenshots. The limit is 48 megapixels." when a side is outside 1 to
// 32000, there are more than 48,000,000 pixels, or the memory is not there.
QImage context(qint64 width, qint64 height);

// The screenshot framed in `style`, with `marks` drawn over it: the theme's gradient, the rounded
// screenshot lifted by a shadow, step badges numbered in list order and outlines, then every
// redaction as an opaque box over all of them, and the caption under the screenshot. At full size
// (one pixel for each canvas unit of `PixelStyle::layout`), or reduced so that the longer side is
// at most `maxEdge` pixels; never enlarged. Throws the context's error, or "Unable to render this
// screenshot." for an empty screenshot.
QImage frame(const QImage& screenshot, const PixelStyle& style, const QList<PixelMark>& marks,
             std::optional<double> maxEdge = std::nullopt);

// The image's pixels alone as a PNG file, or as a JPEG file of lossy-compression `quality` (0 for
// the smallest, 1 for the best). Throws "This output format is unavailable." when there is no
// encoder for the type, "Couldn’t encode the screenshot." when encoding fails.
QByteArray encode(const QImage& image, bool jpeg, double quality);

// Boxes to redact over the lines of recognised text that look private (an at sign, six or more
// digits, a password, secret, token or API key, a home-folder path, a web link, an IPv4 address),
// in the recogniser's order, normalised like the marks and grown a little around each line. The
// recogniser's own failure (plat::TextRecognizer::Error) comes through unchanged.
QList<QRectF> suggestions(const QImage& screenshot);

// How many rows at the top of `lower` repeat the last rows of `upper`: from 32 to the lower's
// height less 9, compared on at most 5400 rows of each. 0 when there is no single convincing
// answer: images too short, of different widths or without texture where they would meet, no
// match, or several.
int overlap(const QImage& upper, const QImage& lower);

// `lower` stacked under `upper` with its first `trim` rows dropped. Throws "Use screenshots of equal
// width and leave at least one new row." for different widths or a trim outside 0 to the lower's
// height less 1, and the context's error for a result over the limits.
QImage join(const QImage& upper, const QImage& lower, qint64 trim);

} // namespace PixelRenderer
