// Image metadata, on exiv2: reading, orientation, and the copy without location data.

#include "media/MediaFunctions.h"

#include <QRegularExpression>
#include <QStringList>

#include <mutex>

// exiv2 0.27 hands out std::auto_ptr, which C++20 only keeps as deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace media {

namespace {

// Taken and released through lockXmp only; not recursive.
std::mutex xmpToolkit;

// The toolkit asks for the lock in one call and gives it back in another, so a scoped guard cannot
// hold it.
void lockXmp(void*, bool lock)
{
    if (lock)
        xmpToolkit.lock();
    else
        xmpToolkit.unlock();
}

// The XMP toolkit is shared by every thread: it is set up once, with a lock around each use.
void prepare()
{
    static std::once_flag once;
    // Threads that arrive during the first call wait here until the setup is complete, so none
    // meets a half-initialized toolkit.
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(lockXmp, nullptr);
        Exiv2::enableBMFF(true);
    });
}

// The common way in for the three functions below. It reports failure only by throwing, so each
// caller runs it inside a try block, and each keeps `bytes` alive for as long as it uses the
// image.
Exiv2::Image::AutoPtr opened(const QByteArray& bytes)
{
    prepare();
    Exiv2::Image::AutoPtr image =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
    if (!image.get())
        throw Exiv2::Error(Exiv2::kerMemoryContainsUnknownImageType);
    image->readMetadata();
    return image;
}

// A GPS tag anywhere in an XMP key: exif:GPSLatitude at the top, or inside a structure such as an
// IPTC location ("Xmp.iptcExt.LocationShown[1]/exif:GPSLatitude").
bool isLocationKey(const std::string& key)
{
    // The example key above splits into Xmp, iptcExt, LocationShown, 1, exif and GPSLatitude, and
    // the last part matches. Only the start of a part counts, and case matters.
    static const QRegularExpression separators(QStringLiteral("[./:\\[\\]]"));
    const QStringList names = QString::fromStdString(key).split(separators, Qt::SkipEmptyParts);
    for (const QString& name : names)
        if (name.startsWith(QLatin1String("GPS")))
            return true;
    return false;
}

// Matches the tags of the GPS directory and also the two pointer tags that lead to it from the
// main and the photo directory, so removing all matches leaves no pointer behind.
bool isLocation(const Exiv2::Exifdatum& datum)
{
    return datum.groupName() == "GPSInfo" || datum.key() == "Exif.Image.GPSTag" || datum.key() == "Exif.Photo.GPSTag";
}

} // namespace

// Gives a value from 1 to 8, where 1 means upright. XMP is asked only when the Exif tag is absent
// or empty.
int exifOrientation(const QByteArray& bytes)
{
    try {
        const Exiv2::Image::AutoPtr image = opened(bytes);
        long value = 0;
        const Exiv2::ExifData& exif = image->exifData();
        const auto tag = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (tag != exif.end() && tag->count() > 0) {
            value = tag->toLong();
        } else {
            const Exiv2::XmpData& xmp = image->xmpData();
            const auto property = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
            if (property != xmp.end() && property->count() > 0)
                value = property->toLong();
        }
        // An Exif value of 0 or 9 ends up as 1 here, without a second look at XMP.
        return value >= 1 && value <= 8 ? int(value) : 1;
    } catch (const std::exception&) {
        return 1;
    }
}

// Fills `found` from the metadata alone. The location flag is or-ed onto what `found` already
// holds, so it must come in false.
bool exifMetadata(const QByteArray& bytes, plat::ImageFile::Metadata* found)
{
    try {
        const Exiv2::Image::AutoPtr image = opened(bytes);
        found->exif = !image->exifData().empty();
        // A packet can be there although no property was parsed from it, so either one counts as
        // XMP.
        found->xmp = !image->xmpData().empty() || !image->xmpPacket().empty();
        found->iptc = !image->iptcData().empty();
        found->comment = !image->comment().empty();
        for (const Exiv2::Exifdatum& datum : image->exifData())
            found->location = found->location || isLocation(datum);
        for (const Exiv2::Xmpdatum& datum : image->xmpData())
            found->location = found->location || isLocationKey(datum.key());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Removes the location entries from the parsed metadata, has exiv2 rewrite the file in memory and
// copies the result out. `written` is set only after a full read; `failure` is set only when exiv2
// throws.
bool exifWithoutLocation(const QByteArray& bytes, QByteArray* written, QString* failure)
{
    try {
        Exiv2::Image::AutoPtr image = opened(bytes);
        Exiv2::ExifData& exif = image->exifData();
        // erase returns the entry after the removed one, so the loop advances in its body;
        // stepping on from an erased iterator would be invalid.
        for (auto datum = exif.begin(); datum != exif.end();)
            datum = isLocation(*datum) ? exif.erase(datum) : std::next(datum);
        Exiv2::XmpData& xmp = image->xmpData();
        for (auto datum = xmp.begin(); datum != xmp.end();)
            datum = isLocationKey(datum->key()) ? xmp.erase(datum) : std::next(datum);
        // The packet is written anew from the properties left, never copied as it came.
        image->writeXmpFromPacket(false);
        image->writeMetadata();

        Exiv2::BasicIo& io = image->io();
        if (io.open() != 0)
            return false;
        // The buffer can start uninitialized because a short read is turned away below, before the
        // copy reaches the caller.
        QByteArray copy(qsizetype(io.size()), Qt::Uninitialized);
        const long read = io.read(reinterpret_cast<Exiv2::byte*>(copy.data()), long(copy.size()));
        io.close();
        if (read != long(copy.size()))
            return false;
        *written = copy;
        return true;
    } catch (const Exiv2::AnyError& error) {
        *failure = QString::fromStdString(error.what());
        return false;
    }
}

} // namespace media

#pragma GCC diagnostic pop
