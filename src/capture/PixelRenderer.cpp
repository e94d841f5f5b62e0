// Bitmaps, encoding and redaction suggestions of the renderer; framing is in PixelRendererFrame.cpp
// and stitching in PixelRendererStitching.cpp.

#include "capture/PixelRenderer.h"
#include "capture/PixelRendererParts.h"

#include "app/FileActionError.h"
#include "platform/ImageFile.h"
#include "platform/Text.h"
#include "platform/TextRecognizer.h"

#include <QColorSpace>

namespace PixelRenderer {

namespace {

// An at sign, six or more digits with spaces, dots, dashes or brackets between them, the words
// password, secret, token and API key, home-folder paths, web links and IPv4 addresses.
const QString privatePattern = QStringLiteral(
    R"((?i)@|(?:\d[\s.\-()]*){6,}|password|secret|token|api[_ -]?key|/Users/|https?://|(?:\d{1,3}\.){3}\d{1,3})");

// How far a suggestion reaches beyond its line: across, in the image's width, and up and down, in
// the line's height.
constexpr double sideMargin = 0.006;
constexpr double lineMargin = 0.18;

} // namespace

namespace parts {

QImage inSRgb(const QImage& image)
{
    const QColorSpace space = image.colorSpace();
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return image;
    return image.convertedToColorSpace(QColorSpace::SRgb);
}

QImage bitmap(qint64 width, qint64 height)
{
    const auto refused = [] {
        return FileActionError(
            QStringLiteral("Reduce the padding or choose fewer screenshots. The limit is 48 megapixels."));
    };
    if (width < 1 || height < 1 || width > sideLimit || height > sideLimit || width * height > pixelLimit)
        throw refused();
    QImage made(int(width), int(height), format);
    if (made.isNull())
        throw refused();
    made.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return made;
}

QImage opaqueView(const QImage& image)
{
    QImage::Format opaque;
    switch (image.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        opaque = QImage::Format_RGB32;
        break;
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        opaque = QImage::Format_RGBX8888;
        break;
    default:
        return image;
    }
    // Alpha is the high byte of a native 32-bit ARGB word, the fourth byte of RGBA.
    const bool word = opaque == QImage::Format_RGB32;
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const uchar* line = image.constScanLine(y);
        if (word) {
            const auto* pixels = reinterpret_cast<const QRgb*>(line);
            QRgb all = 0xFF000000;
            for (int x = 0; x < width; ++x)
                all &= pixels[x];
            if ((all & 0xFF000000) != 0xFF000000)
                return image;
        } else {
            uchar all = 0xFF;
            for (int x = 0; x < width; ++x)
                all &= line[4 * x + 3];
            if (all != 0xFF)
                return image;
        }
    }
    // No colour space is set on it: that would copy the pixels, and the view is only ever drawn.
    return QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(), opaque);
}

} // namespace parts

QImage context(qint64 width, qint64 height)
{
    QImage made = parts::bitmap(width, height);
    made.fill(Qt::transparent);
    return made;
}

QByteArray encode(const QImage& image, bool jpeg, double quality)
{
    const auto type = jpeg ? plat::ImageFile::Type::jpeg : plat::ImageFile::Type::png;
    if (!plat::ImageFile::canEncode(type))
        throw FileActionError(QStringLiteral("This output format is unavailable."));
    QByteArray data = plat::ImageFile::encode(image, type, jpeg ? std::optional(quality) : std::nullopt);
    if (data.isEmpty())
        throw FileActionError(QStringLiteral("Couldn’t encode the screenshot."));
    return data;
}

QList<QRectF> suggestions(const QImage& screenshot)
{
    static const std::optional<plat::Text::Regex> pattern = plat::Text::Regex::compile(privatePattern);
    QList<QRectF> boxes;
    const QRectF unit(0, 0, 1, 1);
    for (const plat::TextRecognizer::Line& line :
         plat::TextRecognizer::recognize(screenshot, plat::TextRecognizer::Correction::off)) {
        if (!pattern || !pattern->search(line.text))
            continue;
        // The recogniser's boxes have their origin at the bottom-left, the marks theirs at the top-left.
        const QRectF& box = line.box;
        QRectF mark(box.x(), 1 - (box.y() + box.height()), box.width(), box.height());
        mark.adjust(-sideMargin, -lineMargin * box.height(), sideMargin, lineMargin * box.height());
        boxes.append(mark.intersected(unit));
    }
    return boxes;
}

} // namespace PixelRenderer
