#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Image files made by the tests: drawn with QPainter, tagged with exiv2, codes from ZXing's writer.
namespace testsupport::images {

// A picture as a camera stores it: a red band along the top edge with a green square in its top-left
// corner, the rest blue. Turned upright by EXIF orientation 6, the band is along the right edge and
// the square at the top right.
QImage drawn(QSize size = {96, 64});
inline const QColor red(230, 30, 30);
inline const QColor green(30, 200, 60);
inline const QColor blue(20, 40, 220);

// `image` written by Qt in `format` ("jpeg", "png", "tiff").
QByteArray encoded(const QImage& image, const char* format);

// The tags of a phone photo: camera, date, orientation 6, a GPS position in the EXIF block and the
// same position in the XMP packet, and an XMP rating.
QByteArray tagged(const QByteArray& file);

// The file with an IPTC record added (a caption, a keyword and a city).
QByteArray withIptc(const QByteArray& file);

// A baseline grey JPEG of any size, written directly (every block the same flat grey), so an
// enormous picture is a small file that decodes quickly at a reduced scale.
QByteArray flatJpeg(QSize size);

// `image` as a HEIC whose EXIF block holds a camera and a GPS position; empty when libheif has no
// HEVC encoder here.
QByteArray heicWithLocation(const QImage& image);

// The file with its EXIF orientation set to `orientation` and no other change.
QByteArray withOrientation(const QByteArray& file, int orientation);

// The keys exiv2 reads from a file ("Exif.Image.Make", "Xmp.exif.GPSLatitude", ...); empty when it
// cannot read it.
QStringList metadataKeys(const QByteArray& file);

// A JPEG's bytes from its first table or frame marker on: its compressed image, without the
// application segments (EXIF, XMP) and comments before it.
QByteArray jpegImageData(const QByteArray& jpeg);

// A two-frame animated GIF, a TIFF of two pages and a one-page PDF.
QByteArray animatedGif();
QByteArray twoPageTiff();
QByteArray pdf();

// A one-page PDF written by Qt, its page `points` large (no crop box of its own), with the lines
// drawn 36 points high from its top-left corner.
QByteArray pdfPage(const QSizeF& points, const QStringList& lines = {});

// One QR code for the text, 200 pixels square, black on white, without a quiet zone.
QImage qrCode(const QString& text);
// The same for bytes that are no text (a reader finds no text payload in it).
QImage binaryQrCode(const QByteArray& bytes);
// A white image with a QR code for each text, side by side.
QImage qrCodes(const QStringList& texts);

// Black text on white, one line each, in DejaVu Sans `pixelSize` high: the lines start one
// `pixelSize` from the left, the first one's top one `pixelSize` down, each two `pixelSize` below
// the last.
QImage textLines(const QStringList& lines, int pixelSize = 64);

// Whether the colour is near `expected` (compressed images do not keep exact values).
bool near(const QColor& color, const QColor& expected);

} // namespace testsupport::images
