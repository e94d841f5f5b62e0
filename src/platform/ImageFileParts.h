#pragma once

// Shared by the files of plat::ImageFile: the Qt side and the side the media module does (exiv2,
// libheif).

#include "platform/ImageFile.h"

namespace plat::imagefile {

// The most memory one decoded image may take. Large photos and scans are real inputs (Qt's default
// of 256 MB refuses a 100-megapixel image), but a small file can claim an enormous picture.
constexpr int decodeLimitMB = 1024;

// The EXIF orientation of the first image (Exif.Image.Orientation, else the XMP tiff:Orientation),
// 1 when there is none or it is out of range.
int orientationOf(const QByteArray& bytes);

// `image` turned upright from the way its pixels are stored (EXIF orientation 1 to 8).
QImage upright(const QImage& image, int orientation);

// HEIC through libheif, in the media module. Its decoder applies the file's own rotation and mirroring, so a HEIC's
// pixels come out upright and its size is the upright one.
std::optional<ImageFile::Info> heifProbe(const QByteArray& bytes);
QImage heifDecode(const QByteArray& bytes);
bool heifCanEncode();
// A JPEG's stored pixels decoded straight to `target` by libjpeg; null when it cannot do so.
QImage jpegScaled(const QByteArray& bytes, QSize target);
QByteArray heifEncode(const QImage& image);
// Whether an `ftyp` box names a HEVC-coded HEIF (not AVIF or another member of the family).
bool isHeic(const QByteArray& bytes);

} // namespace plat::imagefile
