// The image side of plat::ImageFile: types from the bytes, probing, upright decoding and encoding
// through Qt, HEIC handed to libheif.

#include "platform/ImageFile.h"
#include "platform/ImageFileParts.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace plat {

namespace {

constexpr double jpegQuality = 0.9;

void prepareQt()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Set once for every reader of the process.
        if (QImageReader::allocationLimit() < imagefile::decodeLimitMB)
            QImageReader::setAllocationLimit(imagefile::decodeLimitMB);
    });
}

bool startsWith(const QByteArray& bytes, const char* magic, qsizetype size)
{
    return bytes.size() >= size && std::memcmp(bytes.constData(), magic, size_t(size)) == 0;
}

QByteArray qtFormat(ImageFile::Type type)
{
    switch (type) {
    case ImageFile::Type::jpeg:
        return "jpeg";
    case ImageFile::Type::png:
        return "png";
    case ImageFile::Type::tiff:
        return "tiff";
    case ImageFile::Type::gif:
        return "gif";
    default:
        return {};
    }
}

// The frame count an animated PNG declares in its acTL chunk, which must come before the image
// data; 1 for a still PNG.
int pngFrames(const QByteArray& bytes)
{
    qsizetype at = 8; // past the signature
    while (at + 8 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        const QByteArray type = bytes.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "acTL" && length >= 8 && at + 16 <= bytes.size())
            return int(std::min<quint32>(qFromBigEndian<quint32>(bytes.constData() + at + 8), INT_MAX));
        if (length > quint32(bytes.size()))
            break;
        at += 12 + qsizetype(length);
    }
    return 1;
}

// The pages of a TIFF: the length of its chain of image directories. Qt's TIFF reader counts one
// page for a file held in memory, whatever it holds. A chain that loops or leaves the file ends
// where it goes wrong.
int tiffPages(const QByteArray& bytes)
{
    const bool little = bytes.startsWith("II");
    const auto read16 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint16>(bytes.constData() + at)
                      : qFromBigEndian<quint16>(bytes.constData() + at);
    };
    const auto read32 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint32>(bytes.constData() + at)
                      : qFromBigEndian<quint32>(bytes.constData() + at);
    };
    int pages = 0;
    QSet<quint32> seen;
    quint32 directory = bytes.size() >= 8 ? read32(4) : 0;
    while (directory != 0 && qsizetype(directory) + 2 <= bytes.size() && !seen.contains(directory)) {
        seen.insert(directory);
        ++pages;
        const qsizetype next = qsizetype(directory) + 2 + qsizetype(read16(directory)) * 12;
        if (next + 4 > bytes.size())
            break;
        directory = read32(next);
    }
    return pages;
}

// The pixels in sRGB and in the format an encoder takes: `image` itself (its pixels shared) when
// it is both already.
QImage inSrgb(const QImage& image, bool keepAlpha)
{
    const QImage::Format format = keepAlpha && image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QImage converted = image.convertToFormat(format);
    const QColorSpace space = converted.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        converted.convertToColorSpace(QColorSpace::SRgb);
    return converted;
}

// The pixels alone: a new QImage over the same memory carries no text, colour space or resolution
// of `pixels`, and costs no copy. `pixels` must outlive it.
QImage bareView(const QImage& pixels)
{
    return QImage(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), pixels.format());
}

} // namespace

namespace imagefile {

QImage upright(const QImage& image, int orientation)
{
    // As EXIF numbers them: mirror (2, 7) or flip (4, 5) first, then a quarter turn clockwise (5 to
    // 7); 3 is a half turn and 8 three quarters.
    const bool mirror = orientation == 2 || orientation == 7;
    const bool flip = orientation == 4 || orientation == 5;
    QImage turned = image;
    if (orientation == 3)
        turned = image.mirrored(true, true);
    if (mirror || flip)
        turned = turned.mirrored(mirror, flip);
    if (orientation >= 5 && orientation <= 7)
        turned = turned.transformed(QTransform().rotate(90));
    if (orientation == 8)
        turned = turned.transformed(QTransform().rotate(270));
    // A turned copy loses the colour profile, and with it the colours of a wide-gamut photo.
    if (turned.colorSpace() != image.colorSpace())
        turned.setColorSpace(image.colorSpace());
    return turned;
}

} // namespace imagefile

ImageFile::Type ImageFile::typeOf(const QByteArray& bytes)
{
    if (startsWith(bytes, "\xFF\xD8\xFF", 3))
        return Type::jpeg;
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n", 8))
        return Type::png;
    if (startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4))
        return Type::tiff;
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6))
        return Type::gif;
    if (startsWith(bytes, "%PDF-", 5))
        return Type::pdf;
    if (bytes.size() >= 12 && bytes.mid(4, 4) == "ftyp")
        return imagefile::isHeic(bytes) ? Type::heic : Type::other;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer).isEmpty() ? Type::unknown : Type::other;
}

std::optional<ImageFile::Info> ImageFile::probe(const QByteArray& bytes)
{
    prepareQt();
    const Type type = typeOf(bytes);
    switch (type) {
    case Type::unknown:
        return std::nullopt;
    case Type::pdf:
        return Info{Type::pdf, 0, {}, 1}; // pages, not images
    case Type::heic:
        return imagefile::heifProbe(bytes);
    default:
        break;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormat(type));
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return std::nullopt;
    Info info{type, 1, reader.size(), 1};
    if (!info.size.isValid())
        return std::nullopt;
    if (type == Type::png)
        info.frames = pngFrames(bytes);
    else if (type == Type::tiff)
        info.frames = std::max(tiffPages(bytes), 1);
    else if (type != Type::jpeg)
        info.frames = std::max(reader.imageCount(), 1);
    if (type == Type::jpeg || type == Type::png || type == Type::tiff)
        info.orientation = imagefile::orientationOf(bytes);
    return info;
}

std::optional<qsizetype> ImageFile::headerLength(const QByteArray& start)
{
    if (typeOf(start) != Type::jpeg)
        return std::nullopt;
    const auto byteAt = [&](qsizetype at) { return quint8(start.at(at)); };
    qsizetype at = 2; // past the start of image
    while (at + 4 <= start.size()) {
        if (byteAt(at) != 0xFF)
            return std::nullopt; // stray bytes: left to the readers, which skip them their own way
        const quint8 marker = byteAt(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a segment
            at += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9)
            return std::nullopt;
        const qsizetype length = qFromBigEndian<quint16>(start.constData() + at + 2);
        if (length < 2)
            return std::nullopt;
        const qsizetype end = at + 2 + length;
        if (marker == 0xDA) // start of scan: its header is the last a reader looks at
            return end <= start.size() ? std::optional<qsizetype>(end) : std::nullopt;
        at = end;
    }
    return std::nullopt;
}

QImage ImageFile::decode(const QByteArray& bytes, int maxLongEdge)
{
    prepareQt();
    const Type type = typeOf(bytes);
    QImage image;
    if (type == Type::heic) {
        image = imagefile::heifDecode(bytes);
    } else if (type != Type::unknown && type != Type::pdf) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, qtFormat(type));
        reader.setAutoTransform(false);
        const QSize size = reader.size();
        const bool smaller = maxLongEdge > 0 && size.isValid() && std::max(size.width(), size.height()) > maxLongEdge;
        const QSize target = size.scaled(maxLongEdge, maxLongEdge, Qt::KeepAspectRatio);
        // Qt's reader decodes a JPEG at the nearest eighth above the size asked and scales that
        // copy: libjpeg alone goes straight to the size, never holding the larger picture.
        QImage stored = type == Type::jpeg && smaller ? imagefile::jpegScaled(bytes, target) : QImage();
        if (stored.isNull()) {
            if (smaller)
                reader.setScaledSize(target);
            stored = reader.read();
        }
        image = imagefile::upright(stored, imagefile::orientationOf(bytes));
    }
    if (image.isNull())
        return {};
    if (maxLongEdge > 0 && std::max(image.width(), image.height()) > maxLongEdge)
        image = image.scaled(maxLongEdge, maxLongEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool ImageFile::canEncode(Type type)
{
    switch (type) {
    case Type::jpeg:
    case Type::png:
        return true;
    case Type::tiff:
        return QImageWriter::supportedImageFormats().contains("tiff");
    case Type::heic:
        return imagefile::heifCanEncode();
    default:
        return false;
    }
}

QByteArray ImageFile::encode(const QImage& image, Type type, std::optional<double> quality)
{
    if (image.isNull() || !canEncode(type))
        return {};
    const QImage converted = inSrgb(image, type != Type::jpeg);
    if (converted.isNull())
        return {};
    const QImage pixels = bareView(converted);
    if (type == Type::heic)
        return imagefile::heifEncode(pixels);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qtFormat(type));
    if (type == Type::jpeg) {
        const double chosen = quality && !std::isnan(*quality) ? std::clamp(*quality, 0.0, 1.0) : jpegQuality;
        writer.setQuality(int(std::lround(chosen * 100)));
    }
    if (type == Type::tiff)
        writer.setCompression(1); // LZW: lossless
    if (!writer.write(pixels))
        return {};
    return buffer.data();
}

} // namespace plat
