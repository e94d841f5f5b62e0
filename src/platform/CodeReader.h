#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// Reading QR codes and barcodes in an image, through ZXing-cpp: every format it knows, every code
// it finds. Any thread.
namespace plat::CodeReader {

struct Code {
    QString format;       // ZXing's name: "QRCode", "EAN-13", ...
    QString text;         // the payload as text; empty when it has none
    bool hasText = false; // false for a code that holds bytes, not text
    QRect bounds;         // where it is in the image, top-left origin
};

// The codes in `image` by their top edge, then their left edge: the same image gives the same order.
QList<Code> read(const QImage& image);

// A QR code holding the text, one pixel per module, black on white, without a quiet zone: what
// the simulated screen shows. Null when the text does not fit a code or the module is missing.
QImage qrCode(const QString& text);

} // namespace plat::CodeReader
