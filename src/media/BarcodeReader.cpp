// QR codes and barcodes, on ZXing-cpp: every format it knows, every code it finds.

#define ZX_USE_UTF8 1

#include "media/MediaFunctions.h"

#include <QPolygon>

#include <ZXing/ReadBarcode.h>

namespace media {

void codesRead(const QImage& image, QList<plat::CodeReader::Code>* codes)
{
    if (image.isNull())
        return;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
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
        const bool hasText = result.contentType() != ZXing::ContentType::Binary && !result.text().empty();
        codes->append({QString::fromStdString(ZXing::ToString(result.format())),
                       hasText ? QString::fromStdString(result.text()) : QString(), hasText, corners.boundingRect()});
    }
}

} // namespace media
