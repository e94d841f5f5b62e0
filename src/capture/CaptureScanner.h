#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

// Turns pictures into text for the capture tools and their neighbours. Stateless; any thread.
namespace CaptureScanner {

// The file decoded upright with its long edge at most `maxPixels`; CaptureError "Could not read
// this image." when nothing decodes.
QImage read(const QUrl& url, int maxPixels);
// A file-name stem from any text: its first 6 words (runs of letters, marks and digits) joined with
// single spaces, cut at 60 characters; CaptureError "Could not generate a file name." when none.
QString title(const QString& text);
// A short descriptive file name for the image from the on-device language model, through `title`.
// CaptureError when the model is unavailable; the model's own errors come through unchanged.
QString aiTitle(const QImage& image);

} // namespace CaptureScanner
