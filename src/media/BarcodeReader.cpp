// QR codes and barcodes, on ZXing-cpp: every format it knows, every code it finds; and QR codes
// drawn for the simulated screen.

#define ZX_USE_UTF8 1

#include "media/MediaFunctions.h"

#include <QPolygon>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <exception>

namespace media {

// Appends one entry per valid code and never clears the list, so a null image or a picture without
// codes leaves it as it was.
void codesRead(const QImage& image, QList<plat::CodeReader::Code>* codes)
{
    if (image.isNull())
        return;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points at the pixels of `gray`, which must stay alive while it is read. QImage
    // pads rows to 4 bytes, so a width of 101 has 104 bytes per line; without that stride each row
    // would be read shifted against the last.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Any);
    hints.setTryHarder(true);
    hints.setTryRotate(true);

    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        QPolygon corners;
        for (const ZXing::PointI& point : result.position())
            corners << QPoint(point.x, point.y);
        // A code with binary or empty content is still reported, with its format and place but no
        // text.
        const bool hasText = result.contentType() != ZXing::ContentType::Binary && !result.text().empty();
        // The corners of a tilted code are reduced to the upright rectangle around them.
        codes->append({QString::fromStdString(ZXing::ToString(result.format())),
                       hasText ? QString::fromStdString(result.text()) : QString(), hasText, corners.boundingRect()});
    }
}

// Draws black modules on white with no border; `into` is written only on success.
bool codeDraw(const QString& text, QImage* into)
{
    try {
        // Width 0 draws one pixel per module.
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                            .setEncoding(ZXing::CharacterSet::UTF8)
                                            .setMargin(0)
                                            .encode(text.toStdWString(), 0, 0);
        QImage code(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
        for (int row = 0; row < matrix.height(); ++row)
            for (int column = 0; column < matrix.width(); ++column)
                code.setPixel(column, row, matrix.get(column, row) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        *into = code;
        return true;
    } catch (const std::exception&) {
        return false; // too long for any QR code
    }
}

} // namespace media
