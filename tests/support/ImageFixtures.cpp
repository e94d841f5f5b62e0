/*
 * Makes picture, PDF and code images in memory, so tests need no sample files on disk. Drawn
 * images become files through Qt's writer or libheif, and exiv2 then adds tags to the finished
 * bytes; the small JPEG, GIF and TIFF samples are put together byte by byte. The tagging functions
 * share one path: opened reads a file with its tags, the function changes some, and bytesOf copies
 * the rewritten file out. Functions take and return values and keep no state between calls.
 */
#include "support/ImageFixtures.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtEndian>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <libheif/heif.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// exiv2 0.27 hands out std::auto_ptr, which C++20 only keeps as deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace testsupport::images {

namespace {

Exiv2::Image::AutoPtr opened(const QByteArray& file)
{
    Exiv2::Image::AutoPtr image =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file.constData()), long(file.size()));
    // Existing tags have to be read before new ones are set: writeMetadata stores what the object
    // holds, so unread tags would be lost. exiv2 throws here or above when it cannot make out the
    // file.
    image->readMetadata();
    return image;
}

QByteArray bytesOf(Exiv2::BasicIo& io)
{
    // Opening puts the position back at the start; after writeMetadata the io holds the rewritten
    // file, whose size may differ from that of the input.
    io.open();
    QByteArray bytes(qsizetype(io.size()), Qt::Uninitialized);
    io.read(reinterpret_cast<Exiv2::byte*>(bytes.data()), long(bytes.size()));
    io.close();
    return bytes;
}

void append16(QByteArray& bytes, quint16 value)
{
    // The bytes come out low first on a machine of either byte order, as the "II" header of the
    // TIFF promises.
    char little[2];
    qToLittleEndian(value, little);
    bytes.append(little, 2);
}

void append32(QByteArray& bytes, quint32 value)
{
    char little[4];
    qToLittleEndian(value, little);
    bytes.append(little, 4);
}

} // namespace

QImage drawn(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(blue);
    QPainter painter(&image);
    // At the default 96 × 64 the band is 16 high and the square 16 × 16. An image less than 4 high
    // gets no band at all, since the division gives 0.
    const int band = size.height() / 4;
    painter.fillRect(QRect(0, 0, size.width(), band), red);
    // Painted after the band, because it covers the band's left end.
    painter.fillRect(QRect(0, 0, band, band), green);
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Wrapping the pointer in a QByteArray compares the text; two bare pointers would be compared
    // as addresses. The high quality keeps the colours within the reach of near.
    if (QByteArray(format) == "jpeg")
        writer.setQuality(95);
    writer.write(image);
    return buffer.data();
}

QByteArray tagged(const QByteArray& file)
{
    Exiv2::Image::AutoPtr image = opened(file);
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = "Quorva";
    exif["Exif.Image.Model"] = "Q1";
    // The cast selects exiv2's unsigned short value, the type EXIF uses for this tag; a plain int
    // would be stored as a long.
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Photo.DateTimeOriginal"] = "2024:05:01 10:20:30";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // Degrees, minutes and seconds as fractions. The XMP form below has decimal minutes for the
    // same place: 24 seconds are 0.4 of a minute, hence 51.4, and 21 minutes 7 seconds round to
    // 21.1.
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 24/1";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    exif["Exif.GPSInfo.GPSLongitude"] = "2/1 21/1 7/1";
    Exiv2::XmpData& xmp = image->xmpData();
    xmp["Xmp.exif.GPSLatitude"] = "48,51.4N";
    xmp["Xmp.exif.GPSLongitude"] = "2,21.1E";
    xmp["Xmp.xmp.Rating"] = "4";
    image->writeMetadata();
    return bytesOf(image->io());
}

QByteArray withIptc(const QByteArray& file)
{
    Exiv2::Image::AutoPtr image = opened(file);
    Exiv2::IptcData& iptc = image->iptcData();
    iptc["Iptc.Application2.Caption"] = "At the harbour";
    iptc["Iptc.Application2.Keywords"] = "holiday";
    iptc["Iptc.Application2.City"] = "Brest";
    image->writeMetadata();
    return bytesOf(image->io());
}

QByteArray flatJpeg(QSize size)
{
    // Appends one segment: 0xFF, the marker code, a big-endian length and the body. The length
    // counts its own two bytes but not the marker, so the 65-byte table below is written with
    // length 67.
    const auto marker = [](QByteArray& out, quint8 code, const QByteArray& body) {
        out.append(char(0xFF)).append(char(code));
        const int length = int(body.size()) + 2;
        out.append(char(length >> 8)).append(char(length & 0xFF));
        out.append(body);
    };
    QByteArray out("\xFF\xD8", 2);
    QByteArray table(1, '\0');
    table.append(QByteArray(64, '\x01'));
    marker(out, 0xDB, table);
    QByteArray frame;
    frame.append(char(8));
    // Height comes before width, and each has 16 bits, so a side can be 65535 at most.
    frame.append(char(size.height() >> 8)).append(char(size.height() & 0xFF));
    frame.append(char(size.width() >> 8)).append(char(size.width() & 0xFF));
    frame.append(char(1)).append(char(1)).append(char(0x11)).append(char(0));
    marker(out, 0xC0, frame);
    // One code of one bit, "0", in each table: DC category 0 and the AC end of block.
    for (const char tableClass : {char(0x00), char(0x10)}) {
        // The table starts with its class, then the number of codes for each length from 1 to 16
        // bits, then the one symbol, 0.
        QByteArray huffman(1, tableClass);
        huffman.append(char(1)).append(QByteArray(15, '\0')).append(char(0));
        marker(out, 0xC4, huffman);
    }
    marker(out, 0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6));
    // Sides round up to whole 8 × 8 blocks, and each block takes two bits, one for its DC code and
    // one for its end of block. A 20 × 10 picture has 3 × 2 = 6 blocks and so 12 bits: one zero
    // byte, then 0x0F, whose four low bits are padding.
    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    const qint64 bits = blocks * 2;
    out.append(QByteArray(qsizetype(bits / 8), '\0'));
    if (bits % 8)
        out.append(char(0xFF >> (bits % 8))); // the rest of the last byte padded with ones
    out.append("\xFF\xD9", 2);
    return out;
}

QByteArray heicWithLocation(const QImage& image)
{
    // Asked first because a libheif build may lack the encoder; callers have to expect an empty
    // result and skip what depends on it.
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        return {};
    // Three bytes a pixel in red, green, blue order, which is the layout of the interleaved plane
    // made below.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_image* picture = nullptr;
    heif_image_create(pixels.width(), pixels.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture);
    heif_image_add_plane(picture, heif_channel_interleaved, pixels.width(), pixels.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(plane + y * stride, pixels.constScanLine(y), size_t(pixels.width()) * 3);
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, picture, encoder, nullptr, &handle);

    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Quorva";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 24/1";
    Exiv2::Blob block;
    Exiv2::ExifParser::encode(block, Exiv2::littleEndian, exif);
    // The EXIF block is attached to an encoded picture, so this has to follow the encoding that
    // fills the handle and come before the context is written.
    heif_context_add_exif_metadata(context, handle, block.data(), int(block.size()));

    QByteArray written;
    // libheif passes the last argument of heif_context_write on as `into`, here the byte array.
    // The lambda captures nothing, which is what lets it convert to a C function pointer.
    heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* into) {
                           static_cast<QByteArray*>(into)->append(static_cast<const char*>(data), qsizetype(size));
                           return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                       }};
    heif_context_write(context, &writer, &written);
    // Released only after the write; by then the bytes are in `written`, which does not depend on
    // libheif's objects.
    heif_image_handle_release(handle);
    heif_image_release(picture);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return written;
}

QByteArray withOrientation(const QByteArray& file, int orientation)
{
    Exiv2::Image::AutoPtr image = opened(file);
    // Sets the tag whether or not the file had one; the other tags were read by opened and are
    // written back with it.
    image->exifData()["Exif.Image.Orientation"] = uint16_t(orientation);
    image->writeMetadata();
    return bytesOf(image->io());
}

QStringList metadataKeys(const QByteArray& file)
{
    try {
        Exiv2::Image::AutoPtr image = opened(file);
        QStringList keys;
        // Keys come out in the order EXIF, XMP, IPTC. Nothing removes repeats, so a file with two
        // IPTC keywords gives that key twice.
        for (const Exiv2::Exifdatum& datum : image->exifData())
            keys.append(QString::fromStdString(datum.key()));
        for (const Exiv2::Xmpdatum& datum : image->xmpData())
            keys.append(QString::fromStdString(datum.key()));
        for (const Exiv2::Iptcdatum& datum : image->iptcData())
            keys.append(QString::fromStdString(datum.key()));
        return keys;
    } catch (const std::exception&) {
        // exiv2 reports an unknown or damaged file by throwing. The empty list looks the same as
        // that of a readable file without tags.
        return {};
    }
}

QByteArray jpegImageData(const QByteArray& jpeg)
{
    qsizetype at = 2; // past the start-of-image marker
    // Four bytes are needed to read a marker and its length. Running out of data, or meeting
    // something other than 0xFF where a marker should be, ends the search with an empty result.
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const quint8 marker = quint8(jpeg[at + 1]);
        if (!(marker >= 0xE0 && marker <= 0xEF) && marker != 0xFE)
            return jpeg.mid(at);
        // The stored length includes its own two bytes, so only the marker's two are added: a
        // segment of length 16 at offset 2 puts the next one at 20.
        at += 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
    }
    return {};
}

QByteArray animatedGif()
{
    QByteArray gif("GIF89a");
    // The lengths are given by hand here and below because the data holds zero bytes, at which a
    // plain C string would end.
    gif.append("\x01\x00\x01\x00\x80\x00\x00", 7);                 // 1 × 1, a global table of two colours
    gif.append("\x00\x00\x00\xFF\xFF\xFF", 6);                     // black, white
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop forever
    for (int frame = 0; frame < 2; ++frame) {
        gif.append("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);          // a tenth of a second
        gif.append("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10); // the whole screen
        gif.append("\x02\x02\x44\x01\x00", 5);                      // one pixel, LZW
    }
    gif.append('\x3B');
    return gif;
}

QByteArray twoPageTiff()
{
    // Two uncompressed 8 × 8 grey pages, each directory pointing at the next.
    constexpr quint32 side = 8;
    constexpr quint16 entries = 9;
    // A directory is a two-byte count, nine entries of 12 bytes and a four-byte link to the next:
    // 2 + 108 + 4 = 114. The directories therefore stand at 8 and 122, and the pixels start at
    // 236. Adding an entry means changing `entries` too, or the offsets no longer match.
    constexpr quint32 directorySize = 2 + entries * 12 + 4;
    constexpr quint32 first = 8;
    constexpr quint32 second = first + directorySize;
    constexpr quint32 pixels = second + directorySize;
    QByteArray tiff("II*\0", 4);
    append32(tiff, first);
    for (int page = 0; page < 2; ++page) {
        append16(tiff, entries);
        const auto entry = [&](quint16 tag, quint16 type, quint32 value) {
            append16(tiff, tag);
            append16(tiff, type);
            append32(tiff, 1);
            // Type 3 is a 16-bit value. It takes the first half of the four-byte field, and the
            // zero after it fills the rest, so an entry is 12 bytes in either case.
            if (type == 3) {
                append16(tiff, quint16(value));
                append16(tiff, 0);
            } else {
                append32(tiff, value);
            }
        };
        // TIFF wants the entries of a directory in rising tag order.
        entry(256, 3, side);                        // width
        entry(257, 3, side);                        // height
        entry(258, 3, 8);                           // bits per sample
        entry(259, 3, 1);                           // no compression
        entry(262, 3, 1);                           // black is zero
        // The first page's strip is at 236 and the second's at 236 + 64 = 300, in the order in
        // which the two pixel blocks are appended below.
        entry(273, 4, pixels + page * side * side); // strip offset
        entry(277, 3, 1);                           // samples per pixel
        entry(278, 3, side);                        // rows per strip
        entry(279, 4, side * side);                 // strip byte count
        // A link of 0 ends the chain of pages.
        append32(tiff, page == 0 ? second : 0);
    }
    tiff.append(QByteArray(side * side, char(0x40)));
    tiff.append(QByteArray(side * side, char(0xC0)));
    return tiff;
}

QByteArray pdf()
{
    return "%PDF-1.4\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
           "2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj\n"
           "3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 200 200]>> endobj\n"
           "trailer <</Root 1 0 R>>\n%%EOF\n";
}

QByteArray pdfPage(const QSizeF& points, const QStringList& lines)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer before the buffer is read; until
        // then the PDF is not complete. The painter has to be declared after the writer so that it
        // goes first.
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one unit a point
        writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(36);
        painter.setFont(font);
        // drawText places the baseline, so the first line's is at 72 and later ones follow 60
        // apart, at 132 and 192. Lines beyond the page's lower edge are not moved to a new page.
        for (int line = 0; line < lines.size(); ++line)
            painter.drawText(QPointF(36, 72 + 60 * line), lines[line]);
    }
    return buffer.data();
}

namespace {

QImage qrCodeOf(const std::wstring& contents, ZXing::CharacterSet encoding)
{
    constexpr int side = 200;
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setEncoding(encoding)
                                        .setMargin(0)
                                        .encode(contents, side, side);
    // The image takes its size from the matrix and not from the size asked for, so the loops stay
    // within both.
    QImage code(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int row = 0; row < matrix.height(); ++row)
        for (int column = 0; column < matrix.width(); ++column)
            code.setPixel(column, row, matrix.get(column, row) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return code;
}

} // namespace

QImage qrCode(const QString& text)
{
    return qrCodeOf(text.toStdWString(), ZXing::CharacterSet::UTF8);
}

QImage binaryQrCode(const QByteArray& bytes)
{
    std::wstring contents;
    for (const char byte : bytes)
        contents.push_back(wchar_t(static_cast<unsigned char>(byte)));
    return qrCodeOf(contents, ZXing::CharacterSet::BINARY);
}

QImage qrCodes(const QStringList& texts)
{
    constexpr int side = 200;
    constexpr int gap = 60;
    // One gap comes before the first code and one after each, so two codes need 60 + 2 × 260 = 580
    // by 320 pixels. The white gaps also give the codes the quiet zone that qrCode leaves out.
    QImage sheet(gap + int(texts.size()) * (side + gap), side + 2 * gap, QImage::Format_Grayscale8);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int x = gap;
    for (const QString& text : texts) {
        painter.drawImage(x, gap, qrCode(text));
        x += side + gap;
    }
    return sheet;
}

QImage textLines(const QStringList& lines, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    int width = 0;
    // The widest line sets the width for the whole image, so the rectangles below do not cut a
    // line short.
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Each line takes two `pixelSize` and one more stays free at the top: three lines at 64 give
    // 448 pixels, with the lines' tops at 64, 192 and 320.
    QImage image(width + 2 * pixelSize, (2 * int(lines.size()) + 1) * pixelSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int line = 0; line < lines.size(); ++line)
        painter.drawText(QRect(pixelSize, (2 * line + 1) * pixelSize, width, pixelSize + pixelSize / 2),
                         Qt::AlignLeft | Qt::AlignTop, lines[line]);
    return image;
}

bool near(const QColor& color, const QColor& expected)
{
    // The limit applies to each channel by itself. The fixture colours differ from one another by
    // at least 160 in some channel, so a colour cannot be near two of them.
    return std::abs(color.red() - expected.red()) < 60 && std::abs(color.green() - expected.green()) < 60 &&
           std::abs(color.blue() - expected.blue()) < 60;
}

} // namespace testsupport::images

#pragma GCC diagnostic pop
