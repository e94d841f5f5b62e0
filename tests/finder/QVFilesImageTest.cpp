/*
 * Checks QVFiles::strip, which writes a copy of an image without its location or without any
 * metadata, and QVFiles::barcodes, which reads the codes in one. Sample images are made in memory,
 * written to a folder, and the copy is judged by its metadata keys, its pixels and the folder's
 * listing. The original has to stay byte for byte the same. Simulated errors and a file that
 * appears at the last moment show that a failed copy leaves nothing behind and overwrites nothing.
 */
#include "QVFilesFixture.h"
#include "finder/QVFiles.h"
#include "platform/ImageFile.h"
#include "platform/Sim.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qvfiles;
namespace img = testsupport::images;
using plat::ImageFile::Type;
using QVFiles::Removal;

const QString typeMessage = QStringLiteral("Choose a single-frame JPEG, PNG, HEIC, or TIFF image.");

// Matches by part of the name, which catches the EXIF keys and the XMP ones alike, as both contain
// "GPS".
QStringList locationKeys(const QStringList& keys)
{
    return keys.filter(QStringLiteral("GPS"));
}

// A phone photo in a folder of its own: orientation 6, camera and date, GPS in EXIF and XMP.
struct Photo {
    QString folder = fx::root() + "/Photos";
    QString path;
    // Kept in memory so a test can compare the file on disk with what was first written.
    QByteArray bytes;

    // Name and format are independent, so a test can give JPEG data a .png name. The path is built
    // from folder, which is declared first and therefore ready.
    explicit Photo(const QString& name = "IMG_0042.jpg", const char* format = "jpeg")
        : path(folder + "/" + name), bytes(img::tagged(img::encoded(img::drawn({96, 64}), format)))
    {
        fx::write(path, bytes);
    }
    QString strip(Removal removal) const { return pathOf(QVFiles::strip(url(path), removal)); }
};

TEST(QVFilesStrip, CopyWithoutLocationKeepsTheOtherTagsAndTheCompressedImage)
{
    const Photo photo;
    const QString copy = photo.strip(Removal::location);

    EXPECT_EQ(copy, photo.folder + "/IMG_0042 – no GPS.jpg");
    // Kept for the end of the test, where a second run must leave this copy as it is.
    const QByteArray written = fx::read(copy);
    const QStringList keys = img::metadataKeys(written);
    EXPECT_EQ(locationKeys(keys), QStringList());
    for (const char* kept : {"Exif.Image.Make", "Exif.Image.Model", "Exif.Image.Orientation",
                             "Exif.Photo.DateTimeOriginal", "Xmp.xmp.Rating"})
        EXPECT_TRUE(keys.contains(kept)) << kept;
    // Equal compressed data proves that only the metadata was rewritten. Decoding and saving again
    // would change these bytes and cost quality.
    EXPECT_EQ(img::jpegImageData(written), img::jpegImageData(photo.bytes)); // not compressed anew
    EXPECT_EQ(fx::read(photo.path), photo.bytes);

    // The name from the first run is taken, so the second copy gets a number instead of replacing
    // it.
    EXPECT_EQ(photo.strip(Removal::location), photo.folder + "/IMG_0042 – no GPS 2.jpg");
    EXPECT_EQ(fx::read(copy), written);
}

TEST(QVFilesStrip, CleanCopyHasNoMetadataAndUprightPixels)
{
    const Photo photo;
    const QString copy = photo.strip(Removal::allMetadata);

    EXPECT_EQ(copy, photo.folder + "/IMG_0042 – clean.jpg");
    const QByteArray written = fx::read(copy);
    EXPECT_EQ(plat::ImageFile::typeOf(written), Type::jpeg);
    EXPECT_EQ(img::metadataKeys(written), QStringList());
    const std::optional<plat::ImageFile::Info> info = plat::ImageFile::probe(written);
    ASSERT_TRUE(info);
    // The tag that turned the picture is gone, so the turn must be applied to the pixels: 96 × 64
    // becomes 64 × 96. Dropping the tag alone would leave the photo lying on its side.
    EXPECT_EQ(info->size, QSize(64, 96)); // the quarter turn is in the pixels now
    EXPECT_EQ(info->orientation, 1);
    QImage pixels;
    ASSERT_TRUE(pixels.loadFromData(written));
    // The colours are compared with some tolerance because JPEG does not keep them exactly. Three
    // points are enough to tell the right turn from the opposite one or a mirror image.
    EXPECT_TRUE(img::near(pixels.pixelColor(60, 4), img::green)); // top right
    EXPECT_TRUE(img::near(pixels.pixelColor(60, 80), img::red));  // the band along the right edge
    EXPECT_TRUE(img::near(pixels.pixelColor(10, 80), img::blue));
    EXPECT_EQ(fx::read(photo.path), photo.bytes);
}

TEST(QVFilesStrip, TakesTheTypeFromTheContentsAndKeepsTheName)
{
    // The contents decide how the file is handled, and the copy keeps both the JPEG type and the
    // misleading ending.
    const Photo photo("holiday.png"); // JPEG data
    for (const Removal removal : {Removal::location, Removal::allMetadata}) {
        const QString copy = photo.strip(removal);
        EXPECT_TRUE(copy.endsWith(".png")) << copy.toStdString();
        EXPECT_EQ(plat::ImageFile::typeOf(fx::read(copy)), Type::jpeg);
        EXPECT_EQ(locationKeys(img::metadataKeys(fx::read(copy))), QStringList());
    }
}

TEST(QVFilesStrip, PngAndTiffLoseTheirLocationToo)
{
    for (const auto& [name, format] : {std::pair("scan.png", "png"), std::pair("scan.tiff", "tiff")}) {
        SCOPED_TRACE(name);
        const Photo photo(name, format);
        const QByteArray copy = fx::read(photo.strip(Removal::location));
        EXPECT_EQ(locationKeys(img::metadataKeys(copy)), QStringList());
        EXPECT_TRUE(img::metadataKeys(copy).contains("Exif.Image.Make"));
        // The pixels must come out identical, so removing the location costs these formats no
        // quality either.
        EXPECT_EQ(plat::ImageFile::decode(copy), plat::ImageFile::decode(photo.bytes));
    }
}

struct RefusedCase {
    const char* name;
    QString fileName;
    // A function and not the data itself, so an image is made when its test runs and not while the
    // table is set up.
    std::function<QByteArray()> bytes;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class QVFilesStripRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(QVFilesStripRefuses, WhatIsNotOneStillImageOfTheFourTypes)
{
    const QString folder = fx::root() + "/Input";
    const QString path = folder + "/" + GetParam().fileName;
    fx::write(path, GetParam().bytes());
    for (const Removal removal : {Removal::location, Removal::allMetadata})
        EXPECT_EQ(refusal([&] { QVFiles::strip(url(path), removal); }), typeMessage);
    // The folder still lists the input alone: no copy was made and no temporary file was left.
    EXPECT_EQ(fx::names(folder), QStringList({GetParam().fileName}));
}

// The endings give no help: a PDF and a text both named .jpg are refused like the rest. The GIF
// and the two-page TIFF hold more than one frame, and the last case begins as a JPEG but stops
// after 40 bytes.
INSTANTIATE_TEST_SUITE_P(
    Inputs, QVFilesStripRefuses,
    ::testing::Values(RefusedCase{"animated_gif", "loop.gif", img::animatedGif},
                      RefusedCase{"two_page_tiff", "pages.tiff", img::twoPageTiff},
                      RefusedCase{"pdf", "letter.pdf", img::pdf}, RefusedCase{"pdf_named_jpeg", "letter.jpg", img::pdf},
                      RefusedCase{"bmp", "old.bmp", [] { return img::encoded(img::drawn(), "bmp"); }},
                      RefusedCase{"text", "notes.jpg", [] { return QByteArray("not a picture"); }},
                      RefusedCase{"cut_short", "broken.jpg",
                                  [] { return img::encoded(img::drawn(), "jpeg").left(40); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QVFilesStrip, NeverReplacesANameTakenWhileTheCopyIsMade)
{
    const Photo photo;
    const QString target = photo.folder + "/IMG_0042 – no GPS.jpg";
    // Creates the target just before the copy is renamed to it, after the name was found to be
    // free. A rename that replaces existing files would lose this one, so the step has to fail
    // with EEXIST.
    plat::Sim::instance().files().before(
        plat::FileStep::rename, [&](const QString&) { fx::write(target, "someone else's"); }, target);

    EXPECT_EQ(refusal([&] { photo.strip(Removal::location); }), QStringLiteral("platform: %1").arg(EEXIST));
    EXPECT_EQ(fx::read(target), "someone else's");
    // Two names, the newcomer and the original, so the finished temporary copy was removed after
    // the failure.
    EXPECT_EQ(fx::names(photo.folder), QStringList({"IMG_0042 – no GPS.jpg", "IMG_0042.jpg"}));
}

TEST(QVFilesStrip, AFailedWriteLeavesNoPartialCopy)
{
    const Photo photo;
    // Set once the photo is in place. The copy then runs out of space while it is being written,
    // and the listing below shows that the unfinished file is gone.
    plat::Sim::instance().files().inject({.step = plat::FileStep::write, .error = ENOSPC});
    EXPECT_EQ(refusal([&] { photo.strip(Removal::allMetadata); }), QStringLiteral("platform: %1").arg(ENOSPC));
    EXPECT_EQ(fx::names(photo.folder), QStringList({"IMG_0042.jpg"}));
}

TEST(QVFilesStrip, HeicIsCleanedButNotRewrittenForLocationAlone)
{
    // The sample itself has to be encoded as HEIC, which depends on how libheif was built on the
    // machine.
    if (!plat::ImageFile::canEncode(Type::heic))
        GTEST_SKIP() << "libheif has no HEVC encoder here";
    const QString folder = fx::root() + "/Phone";
    const QString path = folder + "/IMG_0042.HEIC";
    fx::write(path, img::heicWithLocation(img::drawn()));

    // Without a way to rewrite its metadata alone, a location-only copy would be a lesser image.
    EXPECT_EQ(refusal([&] { QVFiles::strip(url(path), Removal::location); }),
              QStringLiteral("Removing GPS data failed for this image format."));
    EXPECT_EQ(fx::names(folder), QStringList({"IMG_0042.HEIC"}));

    // A full clean may encode the image again, so it works where the location-only copy is
    // refused. The type stays HEIC and the ending keeps its capitals.
    const QString clean = pathOf(QVFiles::strip(url(path), Removal::allMetadata));
    EXPECT_EQ(clean, folder + "/IMG_0042 – clean.HEIC");
    const std::optional<plat::ImageFile::Info> info = plat::ImageFile::probe(fx::read(clean));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, Type::heic);
    EXPECT_EQ(info->size, QSize(96, 64));
    EXPECT_EQ(img::metadataKeys(fx::read(clean)), QStringList());
}

TEST(QVFilesBarcodes, ReadsEveryCodeInTheImage)
{
    const QString path = fx::root() + "/codes.png";
    // Two codes in one image, the second with the punctuation of a Wi-Fi code, which must come
    // back as plain text, unparsed.
    fx::write(path, img::encoded(img::qrCodes({"https://example.org/a", "WIFI:S:Home;T:WPA;P:secret;;"}), "png"));
    EXPECT_EQ(QVFiles::barcodes(url(path)), QStringList({"https://example.org/a", "WIFI:S:Home;T:WPA;P:secret;;"}));
}

TEST(QVFilesBarcodes, ReadsACodeInATurnedPhoto)
{
    const QImage sheet = img::qrCodes({"ticket 7"});
    const QString path = fx::root() + "/ticket.jpg";
    // The pixels are stored as drawn and tagged as a quarter turn, so a reader meets the code on
    // its side, whichever way it treats the tag.
    fx::write(path, img::withOrientation(img::encoded(sheet, "jpeg"), 6));
    EXPECT_EQ(QVFiles::barcodes(url(path)), QStringList({"ticket 7"}));
}

TEST(QVFilesBarcodes, SaysSoWhenThereIsNone)
{
    // A picture that can be read but has no code is told apart from a file that is no picture: the
    // first message names the file, the second says it could not be read.
    const QString picture = fx::root() + "/picture.png";
    fx::write(picture, img::encoded(img::drawn(), "png"));
    EXPECT_EQ(refusal([&] { QVFiles::barcodes(url(picture)); }),
              QStringLiteral("No readable QR code or barcode in picture.png."));

    const QString text = fx::root() + "/notes.png";
    fx::write(text, "not a picture");
    EXPECT_EQ(refusal([&] { QVFiles::barcodes(url(text)); }), QStringLiteral("Could not read this image."));
    EXPECT_FALSE(refusal([&] { QVFiles::barcodes(url(fx::root() + "/missing.png")); }).isEmpty());
}

} // namespace
