// The sides of plat::ImageFile that the media module does: metadata through exiv2, HEIC through
// libheif. An image whose module cannot be loaded reads as one the libraries cannot open.

#include "platform/ImageFile.h"
#include "platform/ImageFileParts.h"
#include "platform/MediaModule.h"

namespace plat {

namespace imagefile {

// Without the module the answer is 1, for which `upright` leaves the pixels as stored.
int orientationOf(const QByteArray& bytes)
{
    const QuorvaMediaTable* media = MediaModule::table();
    return media ? media->exifOrientation(bytes) : 1;
}

// When this is false, `typeOf` reports a file with an `ftyp` box as `other`, so it goes to Qt's
// reader and not to `heifDecode`.
bool isHeic(const QByteArray& bytes)
{
    const QuorvaMediaTable* media = MediaModule::table();
    return media && media->heifIsHeic(bytes);
}

std::optional<ImageFile::Info> heifProbe(const QByteArray& bytes)
{
    const QuorvaMediaTable* media = MediaModule::table();
    // Orientation is fixed at 1 because the size libheif gives is already upright; turning it
    // again would be wrong. The call fills in frames and size.
    ImageFile::Info info{ImageFile::Type::heic, 0, {}, 1};
    if (!media || !media->heifProbe(bytes, &info.frames, &info.size))
        return std::nullopt;
    return info;
}

QImage heifDecode(const QByteArray& bytes)
{
    const QuorvaMediaTable* media = MediaModule::table();
    QImage image;
    // The limit is passed in bytes: 1024 MB shifted by 20 is 1,073,741,824. Widening to 64 bits
    // first keeps a limit of 2048 MB or more from overflowing an int.
    if (!media || !media->heifDecode(bytes, qint64(decodeLimitMB) << 20, &image))
        return {};
    return image;
}

// A null result is no final failure: `decode` then has Qt's reader read and scale the same bytes.
QImage jpegScaled(const QByteArray& bytes, QSize target)
{
    const QuorvaMediaTable* media = MediaModule::table();
    QImage image;
    if (!media || !media->jpegDecodeScaled(bytes, target, qint64(decodeLimitMB) << 20, &image))
        return {};
    return image;
}

bool heifCanEncode()
{
    const QuorvaMediaTable* media = MediaModule::table();
    return media && media->heifCanEncode();
}

QByteArray heifEncode(const QImage& image)
{
    const QuorvaMediaTable* media = MediaModule::table();
    QByteArray written;
    // A null image is turned away here, before the module sees it.
    if (!media || image.isNull() || !media->heifEncode(image, &written))
        return {};
    return written;
}

} // namespace imagefile

std::optional<ImageFile::Metadata> ImageFile::metadata(const QByteArray& bytes)
{
    const QuorvaMediaTable* media = MediaModule::table();
    Metadata found;
    if (!media || !media->exifMetadata(bytes, &found))
        return std::nullopt;
    return found;
}

bool ImageFile::canRemoveLocation(Type type)
{
    return type == Type::jpeg || type == Type::png || type == Type::tiff;
}

QByteArray ImageFile::withoutLocation(const QByteArray& bytes)
{
    // The type comes from the bytes, and a refused type throws with an empty description.
    if (!canRemoveLocation(typeOf(bytes)))
        throw Error({});
    const QuorvaMediaTable* media = MediaModule::table();
    QByteArray written;
    QString failure;
    // With no module `failure` is still empty, so the Error carries no description.
    if (!media || !media->exifWithoutLocation(bytes, &written, &failure))
        throw Error(failure);
    return written;
}

} // namespace plat
