#define ZX_USE_UTF8 1

#include "platform/CodeReader.h"

#include <QPolygon>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <tuple>

namespace plat::CodeReader {

QList<Code> read(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Any);
    hints.setTryHarder(true);
    hints.setTryRotate(true);

    QList<Code> codes;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        QPolygon corners;
        for (const ZXing::PointI& point : result.position())
            corners << QPoint(point.x, point.y);
        const bool hasText = result.contentType() != ZXing::ContentType::Binary && !result.text().empty();
        codes.append({QString::fromStdString(ZXing::ToString(result.format())),
                      hasText ? QString::fromStdString(result.text()) : QString(), hasText, corners.boundingRect()});
    }
    std::stable_sort(codes.begin(), codes.end(), [](const Code& a, const Code& b) {
        return std::tuple(a.bounds.top(), a.bounds.left(), a.text) <
               std::tuple(b.bounds.top(), b.bounds.left(), b.text);
    });
    return codes;
}

} // namespace plat::CodeReader
