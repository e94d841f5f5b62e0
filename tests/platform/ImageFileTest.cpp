/*
 * Builds images in memory, puts them through plat::ImageFile and checks the type, probed info,
 * header length, decoded pixels, metadata, encoded bytes and location-free copies that come back.
 * The drawn picture has a green corner square, so cornerOf can tell how a decoded image was
 * turned. Where it can, a check takes its expected value from elsewhere: Qt's own reader for
 * scaling, the fixtures' key lists for metadata. The tests share no state, and three parameterised
 * suites run one body over orientations, JPEG shapes and file formats.
 */
#include "platform/ImageFile.h"
#include "support/ImageFixtures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace img = testsupport::images;
using plat::ImageFile::Type;

// A key counts when it has the capitals GPS anywhere in it, so Exif.GPSInfo.GPSLatitude and
// Xmp.exif.GPSLatitude are both found by one test.
QStringList locationKeys(const QStringList& keys)
{
    QStringList found;
    for (const QString& key : keys)
        if (key.contains(QLatin1String("GPS")))
            found.append(key);
    return found;
}

// Where the green corner square is after decoding: which quarter of the image.
QString cornerOf(const QImage& image)
{
    // The samples lie a tenth of the way in, clear of the blur at the edges. In a 90 by 60 image
    // the top-left point is (9, 6) and the bottom-right one (80, 53).
    const int insetX = image.width() / 10;
    const int insetY = image.height() / 10;
    const std::pair<QString, QPoint> corners[] = {
        {"top-left", {insetX, insetY}},
        {"top-right", {image.width() - 1 - insetX, insetY}},
        {"bottom-left", {insetX, image.height() - 1 - insetY}},
        {"bottom-right", {image.width() - 1 - insetX, image.height() - 1 - insetY}},
    };
    for (const auto& [name, point] : corners)
        if (img::near(image.pixelColor(point), img::green))
            return name;
    // Matches no expected corner, so a lost square fails the comparison with a readable word.
    return "none";
}

TEST(ImageFile, TellsTheTypeByContentsAlone)
{
    const QImage picture = img::drawn();
    // The big-endian row passes its length of 8, because a QByteArray made from the bare literal
    // would end at the first zero byte. A picture in a format without a type of its own is other;
    // text and empty input are unknown.
    const struct {
        const char* name;
        QByteArray bytes;
        Type type;
    } cases[] = {
        {"jpeg", img::encoded(picture, "jpeg"), Type::jpeg},
        {"png", img::encoded(picture, "png"), Type::png},
        {"tiff", img::encoded(picture, "tiff"), Type::tiff},
        {"big-endian tiff", QByteArray("MM\0*\0\0\0\x08", 8), Type::tiff},
        {"gif", img::animatedGif(), Type::gif},
        {"pdf", img::pdf(), Type::pdf},
        {"bmp", img::encoded(picture, "bmp"), Type::other},
        {"text", "just some words", Type::unknown},
        {"empty", {}, Type::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::ImageFile::typeOf(c.bytes), c.type);
    }
}

TEST(ImageFile, ProbesFramesSizeAndOrientationWithoutDecoding)
{
    const QByteArray photo = img::tagged(img::encoded(img::drawn({96, 64}), "jpeg"));
    // The size is the stored one, 96 by 64, and not the upright 64 by 96; the orientation stands
    // beside it for the caller to apply.
    EXPECT_EQ(plat::ImageFile::probe(photo), (plat::ImageFile::Info{Type::jpeg, 1, {96, 64}, 6}));
    EXPECT_EQ(plat::ImageFile::probe(img::animatedGif()), (plat::ImageFile::Info{Type::gif, 2, {1, 1}, 1}));
    EXPECT_EQ(plat::ImageFile::probe(img::twoPageTiff()), (plat::ImageFile::Info{Type::tiff, 2, {8, 8}, 1}));
    // Asserted first, since the next two checks dereference the optional.
    ASSERT_TRUE(plat::ImageFile::probe(img::pdf()));
    EXPECT_EQ(plat::ImageFile::probe(img::pdf())->type, Type::pdf);
    EXPECT_NE(plat::ImageFile::probe(img::pdf())->frames, 1);
    EXPECT_FALSE(plat::ImageFile::probe("not an image"));
    // A JPEG cut to its first 100 bytes gives no info at all, not a half-filled one.
    EXPECT_FALSE(plat::ImageFile::probe(img::encoded(img::drawn(), "jpeg").left(100)));
}

TEST(ImageFile, AJpegsHeaderProbesAsTheWholeFile)
{
    const QByteArray plain = img::encoded(img::drawn({96, 64}), "jpeg");
    // The four files differ in what comes before the picture data: nothing added, metadata blocks,
    // an orientation alone, and a very large size.
    for (const QByteArray& photo :
         {plain, img::withIptc(img::tagged(plain)), img::withOrientation(plain, 8), img::flatJpeg({12000, 9000})}) {
        const std::optional<qsizetype> length = plat::ImageFile::headerLength(photo);
        ASSERT_TRUE(length);
        // Strictly shorter, because a length equal to the whole file would pass the next
        // comparison without showing anything.
        EXPECT_LT(*length, photo.size());
        EXPECT_EQ(plat::ImageFile::probe(photo.left(*length)), plat::ImageFile::probe(photo));
        // Cut short of its start of scan, the header is not yet there.
        EXPECT_FALSE(plat::ImageFile::headerLength(photo.left(*length - 1)));
    }
    // Anything else is probed whole.
    EXPECT_FALSE(plat::ImageFile::headerLength(img::encoded(img::drawn(), "png")));
    EXPECT_FALSE(plat::ImageFile::headerLength(img::twoPageTiff()));
    // The bytes open as a JPEG does, with a start of image and a segment marker, but the text
    // after them forms no segment that fits in the input.
    EXPECT_FALSE(plat::ImageFile::headerLength("\xFF\xD8\xFF\xE0 not a segment"));
}

// Each parameter pairs an Exif orientation with the corner where the green square must appear once
// the image is upright. The square is stored at the top left.
class ImageFileOrientation : public ::testing::TestWithParam<std::pair<int, const char*>> {};

TEST_P(ImageFileOrientation, DecodesUpright)
{
    const auto [orientation, corner] = GetParam();
    const QByteArray png = img::withOrientation(img::encoded(img::drawn({90, 60}), "png"), orientation);
    const QImage upright = plat::ImageFile::decode(png);
    // Orientations 5 to 8 swap width and height. Size and corner are both needed to tell the cases
    // apart: 2 and 6 both end at the top right, but 2 stays 90 by 60 while 6 becomes 60 by 90.
    const bool turned = orientation >= 5;
    EXPECT_EQ(upright.size(), turned ? QSize(60, 90) : QSize(90, 60));
    EXPECT_EQ(cornerOf(upright), corner);
}

// The last argument names the cases, as in orientation_6; gtest takes only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Exif, ImageFileOrientation,
                         ::testing::Values(std::pair(1, "top-left"), std::pair(2, "top-right"),
                                           std::pair(3, "bottom-right"), std::pair(4, "bottom-left"),
                                           std::pair(5, "top-left"), std::pair(6, "top-right"),
                                           std::pair(7, "bottom-right"), std::pair(8, "bottom-left")),
                         [](const auto& info) { return "orientation_" + std::to_string(info.param.first); });

TEST(ImageFile, DecodesWithinTheLongEdgeAsked)
{
    const QByteArray photo = img::tagged(img::encoded(img::drawn({400, 200}), "jpeg"));
    // Stored as 400 by 200 and upright as 200 by 400, the image has its long edge of 400 brought
    // to 100, so the short one comes to 50.
    const QImage small = plat::ImageFile::decode(photo, 100);
    EXPECT_EQ(small.size(), QSize(50, 100)); // turned upright, then bounded
    // Failure is a null image and not an exception. A PDF gives the same, although probe knows its
    // type.
    EXPECT_TRUE(plat::ImageFile::decode("nothing").isNull());
    EXPECT_TRUE(plat::ImageFile::decode(img::pdf()).isNull());
}

// A smooth picture with detail in both directions, so two ways of scaling it can be compared.
QImage gradient(QSize size)
{
    // Red grows with x and green with y, while blue changes between 40 and 200 in squares of 40
    // pixels: (0, 0) gets 40 and (40, 0) gets 200. A shift or a wrong scale therefore shows in the
    // mean difference.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / size.width(), y * 255 / size.height(), (x / 40 + y / 40) % 2 ? 200 : 40));
    return image;
}

// Quality and scan order must be set before write, which encodes with the settings it finds.
QByteArray jpegOf(const QImage& image, bool progressive = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

// The mean difference per channel, in levels of 255.
double meanDifference(const QImage& a, const QImage& b)
{
    // One common format lets a grey image be compared channel by channel with a coloured one. The
    // loops run over the size of the first image, so the second must be at least as large.
    const QImage left = a.convertToFormat(QImage::Format_RGB32), right = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Three channels a pixel, hence the 3.0, which also makes the whole product a double. Two
    // images that differ by 6 in red alone give 2.0.
    return total / (3.0 * left.width() * left.height());
}

struct ScaledCase {
    const char* name;
    QByteArray jpeg;
    QSize expected;
};

// Lets gtest show a failing case by its name; without it the parameter would be printed as raw
// bytes.
void PrintTo(const ScaledCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageFileScaledJpeg : public ::testing::TestWithParam<ScaledCase> {};

// A JPEG asked for smaller is decoded straight to that size: the size and, but for the last bit of
// rounding, the picture that Qt's reader gives when it decodes larger and scales after.
TEST_P(ImageFileScaledJpeg, ComesOutAtTheSizeAskedAsQtWouldScaleIt)
{
    const QImage scaled = plat::ImageFile::decode(GetParam().jpeg, 300);
    ASSERT_EQ(scaled.size(), GetParam().expected);
    QBuffer buffer;
    buffer.setData(GetParam().jpeg);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    // Fitting 1280 by 853 into the square gives a height of 853 * 300 / 1280, about 199.9, which
    // QSize cuts to 199. The Wide case expects that same height, so rounding up in the decoder
    // would fail it.
    reader.setScaledSize(reader.size().scaled(300, 300, Qt::KeepAspectRatio));
    EXPECT_LT(meanDifference(scaled, reader.read()), 2.0);
}

// The cases cover either side being the long one, a shrink by exactly eight (2400 to 300), a
// progressive file and one with a single channel.
INSTANTIATE_TEST_SUITE_P(
    Jpegs, ImageFileScaledJpeg,
    ::testing::Values(ScaledCase{"Wide", jpegOf(gradient({1280, 853})), {300, 199}},
                      ScaledCase{"Tall", jpegOf(gradient({601, 1500})), {120, 300}},
                      ScaledCase{"ByAnEighth", jpegOf(gradient({2400, 1600})), {300, 200}},
                      ScaledCase{"Progressive", jpegOf(gradient({1000, 1000}), true), {300, 300}},
                      ScaledCase{
                          "Grey", jpegOf(gradient({900, 600}).convertToFormat(QImage::Format_Grayscale8)), {300, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFile, AJpegDecodedSmallerKeepsItsColourProfileAndTurnsUpright)
{
    QImage wide = img::drawn({900, 600});
    // Set before encoding, so that the profile goes into the file; a decoder that dropped it on
    // the scaled path would fail the last check.
    wide.setColorSpace(QColorSpace::DisplayP3);
    const QByteArray photo = img::withOrientation(img::encoded(wide, "jpeg"), 6);
    const QImage decoded = plat::ImageFile::decode(photo, 300);
    // Scaling alone would give 300 by 200; orientation 6 turns that to 200 by 300, with the long
    // edge still 300.
    EXPECT_EQ(decoded.size(), QSize(200, 300));
    EXPECT_EQ(cornerOf(decoded), "top-right");
    EXPECT_EQ(decoded.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
}

struct LocationCase {
    const char* name;
    const char* format;
};

class ImageFileWithoutLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(ImageFileWithoutLocation, RemovesGpsFromExifAndXmpAndKeepsTheRest)
{
    const QByteArray source = img::tagged(img::encoded(img::drawn(), GetParam().format));
    const QStringList before = img::metadataKeys(source);
    // Both blocks must hold a location to begin with, or finding none in the copy would prove
    // nothing.
    ASSERT_TRUE(before.contains("Exif.GPSInfo.GPSLatitude"));
    ASSERT_TRUE(before.contains("Xmp.exif.GPSLatitude"));

    const QByteArray copy = plat::ImageFile::withoutLocation(source);

    const QStringList after = img::metadataKeys(copy);
    EXPECT_EQ(locationKeys(after), QStringList());
    for (const char* kept : {"Exif.Image.Make", "Exif.Image.Model", "Exif.Image.Orientation",
                             "Exif.Photo.DateTimeOriginal", "Xmp.xmp.Rating"})
        EXPECT_TRUE(after.contains(kept)) << kept;
    const std::optional<plat::ImageFile::Metadata> read = plat::ImageFile::metadata(copy);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->location);
    EXPECT_TRUE(read->exif && read->xmp);
    EXPECT_EQ(plat::ImageFile::probe(copy), plat::ImageFile::probe(source));
    // For a JPEG the compressed picture data must be the same, which rules out encoding it again.
    // For the other formats the decoded pixels are compared, so the file itself may be laid out
    // anew.
    if (plat::ImageFile::typeOf(source) == Type::jpeg)
        EXPECT_EQ(img::jpegImageData(copy), img::jpegImageData(source));
    else
        EXPECT_EQ(plat::ImageFile::decode(copy), plat::ImageFile::decode(source));
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageFileWithoutLocation,
                         ::testing::Values(LocationCase{"jpeg", "jpeg"}, LocationCase{"png", "png"},
                                           LocationCase{"tiff", "tiff"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFile, ReadsMetadataAndFindsLocationInEitherBlock)
{
    const QByteArray bare = img::encoded(img::drawn(), "jpeg");
    // A readable image without tags gives an empty Metadata, while bytes that are no image give no
    // value at all. Callers can tell the two apart.
    EXPECT_EQ(plat::ImageFile::metadata(bare), plat::ImageFile::Metadata{});
    const std::optional<plat::ImageFile::Metadata> full = plat::ImageFile::metadata(img::tagged(bare));
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->exif && full->xmp && full->location);
    EXPECT_FALSE(plat::ImageFile::metadata("not an image"));
}

TEST(ImageFile, EncodesBarePixelsWithoutAnyMetadata)
{
    // The source is tagged, so this shows that nothing of its metadata travels with the decoded
    // picture into the new file.
    const QImage upright = plat::ImageFile::decode(img::tagged(img::encoded(img::drawn(), "png")));
    for (const Type type : {Type::jpeg, Type::png}) {
        const QByteArray written = plat::ImageFile::encode(upright, type);
        ASSERT_FALSE(written.isEmpty());
        EXPECT_EQ(plat::ImageFile::typeOf(written), type);
        EXPECT_EQ(img::metadataKeys(written), QStringList());
        EXPECT_EQ(plat::ImageFile::decode(written).size(), upright.size());
    }
    // A type that cannot be written gives an empty array, not an exception.
    EXPECT_TRUE(plat::ImageFile::encode(upright, Type::gif).isEmpty());
    EXPECT_FALSE(plat::ImageFile::canEncode(Type::pdf));
}

TEST(ImageFile, AJpegIsWrittenAtTheQualityAskedHeldToItsRange)
{
    const QImage picture = img::drawn({320, 240});
    // The picture stays the same, so the byte count stands in for the quality that was really
    // used.
    const auto size = [&](std::optional<double> quality) {
        return plat::ImageFile::encode(picture, Type::jpeg, quality).size();
    };
    EXPECT_LT(size(0.2), size(0.9));
    // No quality and a NaN both mean 0.9, while -4 is held to 0 and 7 to 1. NaN needs a case of
    // its own because it compares false with both ends of the range.
    EXPECT_EQ(size(std::nullopt), size(0.9));
    EXPECT_EQ(size(-4), size(0));
    EXPECT_EQ(size(7), size(1));
    EXPECT_EQ(size(std::nan("")), size(0.9));
}

TEST(ImageFile, HeicIsReadAndWrittenThroughLibheifButNeverCopiedWithoutLocation)
{
    // Whether HEIC can be written depends on the encoders libheif finds, so the test is skipped
    // where there is none.
    if (!plat::ImageFile::canEncode(Type::heic))
        GTEST_SKIP() << "libheif has no HEVC encoder here";
    const QImage picture = img::drawn({96, 64});
    const QByteArray heic = plat::ImageFile::encode(picture, Type::heic);
    ASSERT_FALSE(heic.isEmpty());
    EXPECT_EQ(plat::ImageFile::typeOf(heic), Type::heic);
    EXPECT_EQ(plat::ImageFile::probe(heic), (plat::ImageFile::Info{Type::heic, 1, {96, 64}, 1}));
    const QImage decoded = plat::ImageFile::decode(heic);
    ASSERT_EQ(decoded.size(), picture.size());
    // The coding is lossy, so colours are compared with a tolerance. The two points share x and
    // differ in y, which would show a picture turned upside down.
    EXPECT_TRUE(img::near(decoded.pixelColor(80, 40), img::blue));
    EXPECT_TRUE(img::near(decoded.pixelColor(80, 4), img::red));
    const std::optional<plat::ImageFile::Metadata> read = plat::ImageFile::metadata(heic);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->location);
    // The counterpart to the check above: with a location in the file the reader must report it,
    // so its absence there is not mere blindness.
    const std::optional<plat::ImageFile::Metadata> located = plat::ImageFile::metadata(img::heicWithLocation(picture));
    ASSERT_TRUE(located);
    EXPECT_TRUE(located->exif && located->location);
    // A HEIC cannot be rewritten without encoding its pictures anew.
    EXPECT_FALSE(plat::ImageFile::canRemoveLocation(Type::heic));
    // The refusal is an exception, so a caller cannot mistake an unchanged file for one without
    // location.
    EXPECT_THROW(plat::ImageFile::withoutLocation(heic), plat::ImageFile::Error);
}

} // namespace
