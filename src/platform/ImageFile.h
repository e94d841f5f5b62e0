#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <stdexcept>

namespace plat {

// Image files held in memory: what they are (from their bytes, never from a name), their metadata,
// a copy without location data that leaves the compressed image untouched, upright decoding and
// encoding of bare pixels. JPEG, PNG and TIFF go through Qt and exiv2, HEIC through libheif. Any
// thread may call it; every function works on its own copy of the state it needs.
namespace ImageFile {

enum class Type { unknown, jpeg, png, tiff, heic, gif, pdf, other };

struct Info {
    Type type = Type::unknown;
    int frames = 0;      // images in the file (pages of a TIFF, frames of an animation)
    QSize size;          // of the first image, as its pixels are stored
    int orientation = 1; // how those pixels are turned, as EXIF numbers it (1 = upright, 6 = a quarter turn clockwise)
    bool operator==(const Info&) const = default;
};

// What a metadata reading found. `location` is any GPS tag, in the EXIF block or the XMP packet.
struct Metadata {
    bool exif = false;
    bool xmp = false;
    bool iptc = false;
    bool comment = false;
    bool location = false;
    bool operator==(const Metadata&) const = default;
};

// A failure of an image library, with its own description when it gave one.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The type told by the first bytes alone.
Type typeOf(const QByteArray& bytes);

// Type, frame count, size and orientation without decoding any pixels; none when the bytes hold no
// image that can be opened here.
std::optional<Info> probe(const QByteArray& bytes);

// How many of a file's first bytes `probe` needs to give what it gives for the whole file: a JPEG
// keeps its size and orientation in the markers before its compressed image, so the
// length through its start-of-scan header. None for other types (they are probed whole), or when
// the markers run on past `start` or are not well formed.
std::optional<qsizetype> headerLength(const QByteArray& start);

// The metadata of the first image; none when it cannot be read.
std::optional<Metadata> metadata(const QByteArray& bytes);

// Whether `withoutLocation` can write this type: JPEG, PNG and TIFF. A HEIC would have to be
// encoded anew, which is no copy.
bool canRemoveLocation(Type type);
// The same file without any GPS tag in its EXIF block or XMP packet; every other tag, the colour
// profile and the compressed image data stay as they were. Throws `Error` with the library's
// description (empty when it gave none).
QByteArray withoutLocation(const QByteArray& bytes);

// The first image with its orientation applied to the pixels, at full size, or with its long edge at
// most `maxLongEdge` pixels when that is positive. A null image when it cannot be decoded.
QImage decode(const QByteArray& bytes, int maxLongEdge = 0);

// Whether `encode` can write this type here: JPEG, PNG, TIFF, and HEIC when libheif has an HEVC
// encoder.
bool canEncode(Type type);
// The pixels alone, in sRGB, in a new file of `type`: no metadata, colour profile or text of the
// source comes along. A JPEG is written at lossy-compression `quality`, from 0 (the smallest file)
// to 1 (the best image; values beyond are held to the range), 0.9 when none is given. Empty when
// it fails.
QByteArray encode(const QImage& image, Type type, std::optional<double> quality = std::nullopt);

} // namespace ImageFile

} // namespace plat
