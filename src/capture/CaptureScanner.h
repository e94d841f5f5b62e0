#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

// Turns pictures into text for the capture tools and their neighbours. Stateless; any thread.
namespace CaptureScanner {

// The file decoded upright with its long edge at most `maxPixels`; a file named ".pdf" (in any case)
// is its first page drawn on white, its long edge at most 1600 pixels, or, when that fails, read as
// any other image. CaptureError "Could not read this image." when nothing decodes.
QImage read(const QUrl& url, int maxPixels);
// With `codes`, the text payloads of the image's QR codes and barcodes from the top of the image
// down (codes level with each other in the reader's order), joined by a blank line; CaptureError
// "No readable codes found. Include the border around each code." when none holds text. Otherwise
// the recognised text lines in the recogniser's reading order, joined by line breaks; CaptureError
// "No text found. Try selecting a larger area." when there are none. The recogniser's own failure
// (plat::TextRecognizer::Error) comes through unchanged.
QString scan(const QImage& image, bool codes);
// An sRGB colour (components clamped to 0...1; not a number counts as 0) as text in the named
// format: "RGB" gives "rgb(255, 128, 0)", "OKLCH" gives "oklch(73.11% 0.1861 52.78)" with a point
// for decimals in every locale, any other name "#FF8000".
QString format(double red, double green, double blue, const QString& formatName);
// A file-name stem from any text: its first 6 words (runs of letters, marks and digits) joined with
// single spaces, cut at 60 characters; CaptureError "Could not generate a file name." when none.
QString title(const QString& text);
// A short descriptive file name for the image from the on-device language model, through `title`.
// CaptureError when the model is unavailable; the model's own errors come through unchanged.
QString aiTitle(const QImage& image);

} // namespace CaptureScanner
