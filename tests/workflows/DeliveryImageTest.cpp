/*
 * Exercises how Delivery measures, decodes and renders pictures. Fixtures are made in memory and
 * placed() writes them under the test root; results are judged by probing the returned bytes, by
 * looking at single pixels, or by the message that failureOf() catches. Many sources are stored
 * sideways with coloured areas, so a test can tell turned pixels from a mere orientation tag. The
 * parameterised suites run one body over several recipes, whose steps decide the type and size of
 * the output.
 */
#include "workflows/Delivery.h"

#include "app/FileActionError.h"
#include "platform/ImageFile.h"
#include "support/FileFixtures.h"
#include "support/ImageFixtures.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace images = testsupport::images;
namespace files = testsupport::files;
using O = Recipe::Operation;
using Type = plat::ImageFile::Type;

// The name matters beyond the path, because the expected error messages quote it.
QUrl placed(const QString& name, const QByteArray& bytes)
{
    const QString path = files::root() + u'/' + name;
    files::write(path, bytes);
    return QUrl::fromLocalFile(path);
}

// Gives the message of a FileActionError, or an empty string when the action succeeds. Other
// exceptions pass through and fail the test, so a refusal of the wrong type isn't mistaken for the
// expected one.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    }
    return {};
}

// Fields other than the steps keep the recipe's defaults, so a test sets whichever of them its
// expectation depends on.
Recipe recipeWith(Recipe::Steps steps)
{
    Recipe recipe;
    recipe.steps = steps;
    return recipe;
}

// A phone photo stored on its side (orientation 6), with GPS in EXIF and XMP and an IPTC record.
QByteArray phonePhoto()
{
    return images::withIptc(images::tagged(images::encoded(images::drawn(), "jpeg")));
}

// A PNG carrying an XMP packet (with GPS) and a plain text chunk.
QByteArray annotatedPng()
{
    QImage image = images::drawn();
    // Qt writes this text into a text chunk of the PNG. The leak test later searches the output
    // for the same words, so the two must stay alike.
    image.setText(QStringLiteral("Comment"), QStringLiteral("private note"));
    return images::tagged(images::encoded(image, "png"));
}

// The types of a PNG's chunks, in order.
QList<QByteArray> pngChunks(const QByteArray& png)
{
    QList<QByteArray> types;
    // Chunks begin after the 8-byte PNG signature. Each has a 4-byte big-endian length, a 4-byte
    // type, the data and a 4-byte checksum, hence the step of 12 plus the length: a 13-byte IHDR
    // at 8 puts the next chunk at 33.
    qsizetype at = 8;
    while (at + 8 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        types.append(png.mid(at + 4, 4));
        at += 12 + qsizetype(length);
    }
    return types;
}

// Noise compresses badly, so a size limit has something to search for.
QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same pixels for the same size on every call, so sizes and encodings
    // can be compared between runs. The alpha bits are set to keep each pixel opaque.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

TEST(DeliverySize, MeasuresAsDisplayedAndRefusesSeveralImagesWhenStill)
{
    const QUrl photo =
        placed(QStringLiteral("photo.jpg"), images::tagged(images::encoded(images::drawn({96, 64}), "jpeg")));
    const QUrl gif = placed(QStringLiteral("moving.gif"), images::animatedGif());
    const QUrl tiff = placed(QStringLiteral("pages.tiff"), images::twoPageTiff());
    const QUrl text = placed(QStringLiteral("notes.txt"), "not an image");

    EXPECT_EQ(Delivery::size(photo, true), QSize(64, 96)); // turned a quarter by orientation 6
    // The second argument asks for a single still image: with true a file of several images has no
    // size, with false it is measured. Unreadable and absent files give no size either way,
    // without an exception.
    EXPECT_EQ(Delivery::size(gif, true), std::nullopt);
    EXPECT_EQ(Delivery::size(gif, false), QSize(1, 1));
    EXPECT_EQ(Delivery::size(tiff, true), std::nullopt);
    EXPECT_EQ(Delivery::size(tiff, false), QSize(8, 8));
    EXPECT_EQ(Delivery::size(text, false), std::nullopt);
    EXPECT_EQ(Delivery::size(QUrl::fromLocalFile(files::root() + QStringLiteral("/missing.png")), false), std::nullopt);
}

// `jpeg` with comment segments of `bytes` in all put before its other markers.
QByteArray withComments(const QByteArray& jpeg, qsizetype bytes)
{
    QByteArray segments;
    // A JPEG segment's length is a 16-bit number that counts its own two bytes, so the data has to
    // be split. 150,000 bytes become parts of 60,000, 60,000 and 30,000; the first writes 60,002,
    // which is the bytes EA and 62.
    for (qsizetype left = bytes; left > 0; left -= 60000) {
        const qsizetype part = std::min<qsizetype>(left, 60000);
        segments += QByteArray("\xFF\xFE", 2);
        segments += char((part + 2) >> 8);
        segments += char((part + 2) & 0xFF);
        segments += QByteArray(part, 'c');
    }
    // The first two bytes are the start-of-image marker, which must stay in front. The comments go
    // right behind it, ahead of the header that holds the size.
    return jpeg.left(2) + segments + jpeg.mid(2);
}

// Only a JPEG's markers are read to measure it, and as far as they run: tags of any length, a
// large compressed image after them.
TEST(DeliverySize, MeasuresAJpegFromItsMarkersHoweverFarTheyRun)
{
    const QByteArray large = images::tagged(images::encoded(noise({900, 600}), "jpeg"));
    // Makes sure that the noise really produced a big file; a drawn picture with flat areas could
    // compress to far less and leave the case untested.
    ASSERT_GT(large.size(), 128 * 1024);
    EXPECT_EQ(Delivery::size(placed(QStringLiteral("large.jpg"), large), true), QSize(600, 900));
    const QByteArray talkative = withComments(images::tagged(images::encoded(images::drawn(), "jpeg")), 150'000);
    EXPECT_EQ(Delivery::size(placed(QStringLiteral("talkative.jpg"), talkative), true), QSize(64, 96));
    // The first 300 bytes of the large photo end before a size can be read, so the answer is none
    // and not a guess.
    EXPECT_EQ(Delivery::size(placed(QStringLiteral("cut.jpg"), large.left(300)), false), std::nullopt);
}

TEST(DeliveryPixels, DecodesUprightAndWithinTheEdge)
{
    const QUrl photo = placed(QStringLiteral("photo.jpg"), phonePhoto());
    const QImage upright = Delivery::pixels(photo, std::nullopt, false);
    ASSERT_EQ(upright.size(), QSize(64, 96));
    // Upright, the red band runs down the right edge with the green square at its top.
    EXPECT_TRUE(images::near(upright.pixelColor(60, 48), images::red));
    EXPECT_TRUE(images::near(upright.pixelColor(58, 4), images::green));
    EXPECT_TRUE(images::near(upright.pixelColor(10, 48), images::blue));

    // Scaling 64 × 96 to a long edge of 32 gives a width of 21.33, so just the long side is
    // compared and the rounding of the other is left open.
    const QImage small = Delivery::pixels(photo, 32, false);
    EXPECT_EQ(std::max(small.width(), small.height()), 32);
    EXPECT_EQ(Delivery::pixels(photo, 500, false).size(), QSize(64, 96)); // never enlarged
}

TEST(DeliveryPixels, RefusesWhatIsNoSingleStillImage)
{
    const QUrl gif = placed(QStringLiteral("moving.gif"), images::animatedGif());
    const QUrl text = placed(QStringLiteral("notes.txt"), "not an image");
    EXPECT_EQ(failureOf([&] { Delivery::pixels(gif, 32, false); }),
              QStringLiteral("Choose a single-frame still image for moving.gif."));
    EXPECT_EQ(failureOf([&] { Delivery::pixels(text, 32, false); }),
              QStringLiteral("Choose a single-frame still image for notes.txt."));
    // The same GIF that was refused above is accepted once the last argument is true, so the
    // refusal comes from the frame count and not from the format.
    EXPECT_FALSE(Delivery::pixels(gif, 32, true).isNull()); // a contact sheet takes the first frame

    const QString folder = files::root() + QStringLiteral("/folder.jpg");
    files::folder(folder);
    // The folder is named like a picture and the looser mode is used, so neither the extension nor
    // that mode may let it through.
    EXPECT_EQ(failureOf([&] { Delivery::pixels(QUrl::fromLocalFile(folder), 32, true); }),
              QStringLiteral("Select regular files for this action."));
}

TEST(DeliveryPixels, GuardsVeryLargeOriginals)
{
    const QUrl large = placed(QStringLiteral("large.jpg"), images::flatJpeg({12000, 9000}));
    EXPECT_EQ(failureOf([&] { Delivery::pixels(large, std::nullopt, false); }),
              QStringLiteral("Add a resize step to process very large originals."));
    // The edge makes the difference: 108 million pixels are refused at full size, yet decode when
    // bounded to 32. The height follows as 9000 × 32 / 12000 = 24.
    const QImage bounded = Delivery::pixels(large, 32, false);
    EXPECT_EQ(bounded.size(), QSize(32, 24));
    EXPECT_TRUE(images::near(bounded.pixelColor(16, 12), QColor(128, 128, 128)));

    // Beyond any resize step: refused before a decoder could claim the memory.
    const QUrl enormous = placed(QStringLiteral("enormous.jpg"), images::flatJpeg({20000, 15000}));
    // At 300 million pixels the same edge of 32 no longer helps, and the message names the file
    // instead of suggesting a resize step.
    EXPECT_EQ(failureOf([&] { Delivery::pixels(enormous, 32, false); }), QStringLiteral("Can’t decode enormous.jpg."));
}

// The format is set on the recipe in each case, even without a convert step, so a case can also
// show that it is ignored.
struct OutputCase {
    const char* name;
    Recipe::Steps steps;
    Recipe::Format format;
    Type expected;
};

class DeliveryRenderType : public ::testing::TestWithParam<OutputCase> {};

TEST_P(DeliveryRenderType, WritesTheTypeTheRecipeNames)
{
    // Encoders such as HEIC depend on the machine. A missing one skips the case, so a green run
    // may not have covered each type.
    if (!plat::ImageFile::canEncode(GetParam().expected))
        GTEST_SKIP() << "no encoder for this type here";
    Recipe recipe = recipeWith(GetParam().steps);
    recipe.format = GetParam().format;
    const QUrl photo = placed(QStringLiteral("photo.jpg"), phonePhoto());
    const QByteArray rendered = Delivery::render(recipe, photo);
    EXPECT_EQ(plat::ImageFile::typeOf(rendered), GetParam().expected);
    const std::optional<plat::ImageFile::Info> info = plat::ImageFile::probe(rendered);
    ASSERT_TRUE(info);
    // Orientation 1 means that the pixels are shown as stored. Together with the 64 × 96 size it
    // shows that the turn was applied once, neither dropped nor left to the viewer.
    EXPECT_EQ(info->orientation, 1);
    EXPECT_EQ(info->size, QSize(64, 96)); // upright pixels, nothing left to turn
}

// Two rules are easy to miss here: without a convert step the chosen format has no effect and
// cleaning gives PNG, while a limit step turns even a TIFF recipe into JPEG, the type whose
// quality can be searched.
INSTANTIATE_TEST_SUITE_P(
    Types, DeliveryRenderType,
    ::testing::Values(OutputCase{"CleanAloneGivesPng", {O::clean}, Recipe::Format::jpg, Type::png},
                      OutputCase{"ConvertToHeic", {O::convert}, Recipe::Format::heic, Type::heic},
                      OutputCase{"ConvertToTiff", {O::convert}, Recipe::Format::tiff, Type::tiff},
                      OutputCase{"CleanHeic", {O::convert, O::clean}, Recipe::Format::heic, Type::heic},
                      OutputCase{"CleanTiff", {O::convert, O::clean}, Recipe::Format::tiff, Type::tiff},
                      OutputCase{"ConvertToJpeg", {O::convert, O::resize}, Recipe::Format::jpg, Type::jpeg},
                      OutputCase{"LimitOverridesTiff", {O::convert, O::limit}, Recipe::Format::tiff, Type::jpeg}),
    [](const auto& info) { return std::string(info.param.name); });

struct UprightCase {
    const char* name;
    Recipe::Steps steps;
    int edge; // of the resize step, when there is one
    QSize expected;
};

// GoogleTest finds this by its name and signature, and prints the case name in failures instead of
// the raw bytes of the struct.
void PrintTo(const UprightCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeliveryRenderUpright : public ::testing::TestWithParam<UprightCase> {};

// The photo is stored on its side; whatever the output, its pixels come out turned, with nothing left
// for a viewer to turn.
TEST_P(DeliveryRenderUpright, TurnsThePixelsThemselves)
{
    Recipe recipe = recipeWith(GetParam().steps);
    recipe.format = Recipe::Format::jpg;
    // Zero means that the case has no resize step, and the recipe keeps its default edge.
    if (GetParam().edge > 0)
        recipe.edge = GetParam().edge;
    const QByteArray rendered = Delivery::render(recipe, placed(QStringLiteral("photo.jpg"), phonePhoto()));
    // Checked before the pixels are read, so the upright picture below can't be owed to a tag that
    // a decoder applied.
    ASSERT_EQ(plat::ImageFile::probe(rendered)->orientation, 1);
    const QImage image = QImage::fromData(rendered);
    ASSERT_EQ(image.size(), GetParam().expected);
    // Upright, the red band runs down the right edge with the green square at its top, the rest blue.
    const auto at = [&](double x, double y) {
        // Positions are fractions of the size, so the same checks fit each output: (0.9, 0.5) is
        // pixel (57, 48) at 64 × 96 and (28, 24) at 32 × 48.
        return image.pixelColor(int(x * image.width()), int(y * image.height()));
    };
    EXPECT_TRUE(images::near(at(0.9, 0.5), images::red));
    EXPECT_TRUE(images::near(at(0.9, 0.05), images::green));
    EXPECT_TRUE(images::near(at(0.9, 0.95), images::red));
    EXPECT_TRUE(images::near(at(0.2, 0.05), images::blue));
    EXPECT_TRUE(images::near(at(0.2, 0.9), images::blue));
}

INSTANTIATE_TEST_SUITE_P(Outputs, DeliveryRenderUpright,
                         ::testing::Values(UprightCase{"CleanPng", {O::clean}, 0, {64, 96}},
                                           UprightCase{"ConvertedJpeg", {O::convert}, 0, {64, 96}},
                                           UprightCase{"ResizedJpeg", {O::convert, O::resize}, 48, {32, 48}},
                                           UprightCase{"CompressedJpeg", {O::limit}, 0, {64, 96}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeliveryRender, ResizesToTheLongEdgeAndNeverEnlarges)
{
    Recipe recipe = recipeWith({O::resize});
    recipe.edge = 160;
    const QUrl wide = placed(QStringLiteral("wide.png"), images::encoded(images::drawn({600, 400}), "png"));
    const std::optional<plat::ImageFile::Info> resized = plat::ImageFile::probe(Delivery::render(recipe, wide));
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->size.width(), 160);
    // The exact height is 400 × 160 / 600 = 106.67, so a pixel of rounding either way is allowed.
    EXPECT_NEAR(resized->size.height(), 107, 1);

    const QUrl small = placed(QStringLiteral("small.png"), images::encoded(images::drawn({80, 60}), "png"));
    EXPECT_EQ(plat::ImageFile::probe(Delivery::render(recipe, small))->size, QSize(80, 60));
}

struct LeakCase {
    const char* name;
    Recipe::Steps steps;
    bool png; // the annotated PNG, else the phone photo
};

class DeliveryRenderLeak : public ::testing::TestWithParam<LeakCase> {};

// Every rendering starts from bare pixels: location, IPTC, XMP, comments and text chunks of the source
// never reach the output, with or without the clean step.
TEST_P(DeliveryRenderLeak, CarriesNothingOfTheSourceButItsPixels)
{
    const QUrl source = GetParam().png ? placed(QStringLiteral("annotated.png"), annotatedPng())
                                       : placed(QStringLiteral("photo.jpg"), phonePhoto());
    // The source must really carry a location, or its absence from the output would prove nothing.
    ASSERT_TRUE(plat::ImageFile::metadata(files::read(source.toLocalFile()))->location);
    Recipe recipe = recipeWith(GetParam().steps);
    recipe.format = Recipe::Format::jpg;
    const QByteArray rendered = Delivery::render(recipe, source);

    const std::optional<plat::ImageFile::Metadata> found = plat::ImageFile::metadata(rendered);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->location);
    EXPECT_FALSE(found->iptc);
    EXPECT_FALSE(found->xmp);
    EXPECT_FALSE(found->comment);
    EXPECT_FALSE(found->exif);
    EXPECT_FALSE(rendered.contains("private note"));
    // The byte search above can't see compressed text, so for PNG output the chunk types are
    // checked as well.
    if (plat::ImageFile::typeOf(rendered) == Type::png)
        for (const QByteArray& chunk : pngChunks(rendered))
            EXPECT_TRUE(chunk != "tEXt" && chunk != "iTXt" && chunk != "zTXt" && chunk != "eXIf") << chunk.constData();
}

INSTANTIATE_TEST_SUITE_P(Sources, DeliveryRenderLeak,
                         ::testing::Values(LeakCase{"PhotoCleaned", {O::clean}, false},
                                           LeakCase{"PhotoConverted", {O::convert}, false},
                                           LeakCase{"PhotoCompressed", {O::limit, O::clean}, false},
                                           LeakCase{"PngCleaned", {O::clean}, true},
                                           LeakCase{"PngResized", {O::resize}, true},
                                           LeakCase{"PngConvertedToJpeg", {O::convert, O::clean}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeliveryRender, LimitKeepsAFittingFirstEncodingAndSearchesBelowTheTarget)
{
    const QUrl photo = placed(QStringLiteral("noise.png"), images::encoded(noise({400, 300}), "png"));
    // Repeats the first attempt expected of render(): JPEG at quality 0.94 from the full-size
    // pixels. The comparison is byte for byte, so a change to that starting quality has to be made
    // here too.
    const QByteArray first = plat::ImageFile::encode(Delivery::pixels(photo, std::nullopt, false), Type::jpeg, 0.94);
    Recipe recipe = recipeWith({O::limit});

    // A KB is 1000 bytes here, and adding one rounds up past the size: 123,456 bytes give a target
    // of 124 KB, so the first encoding fits and must come back untouched.
    recipe.targetKB = first.size() / 1000 + 1;
    EXPECT_EQ(Delivery::render(recipe, photo), first);

    // About a third of the first size, which forces a search: 123,456 bytes would give 41 KB.
    recipe.targetKB = first.size() / 3000;
    const QByteArray fitted = Delivery::render(recipe, photo);
    EXPECT_LE(fitted.size(), recipe.targetKB * 1000);
    EXPECT_EQ(plat::ImageFile::typeOf(fitted), Type::jpeg);
    // The highest quality of the search that fits: the next one tried above it would not.
    const QImage decoded = Delivery::pixels(photo, std::nullopt, false);
    // Repeats the search as a bisection. It tries 0.49 first, then 0.715 if that fits or 0.265 if
    // not, and after eight steps the range is about 0.0035 wide. Bounds and step count must match
    // those of render(), or the bytes below differ. A `best` of -1 means that nothing fitted.
    double low = 0.04, high = 0.94, best = -1;
    for (int step = 0; step < 8; ++step) {
        const double quality = (low + high) / 2;
        if (plat::ImageFile::encode(decoded, Type::jpeg, quality).size() <= recipe.targetKB * 1000)
            low = best = quality;
        else
            high = quality;
    }
    ASSERT_GT(best, 0);
    EXPECT_EQ(fitted, plat::ImageFile::encode(decoded, Type::jpeg, best));
}

TEST(DeliveryRender, LimitThatCannotBeMetNamesTheFileAndTheTarget)
{
    const QUrl photo = placed(QStringLiteral("noise.png"), images::encoded(noise({800, 600}), "png"));
    Recipe recipe = recipeWith({O::limit});
    // 1000 bytes are out of reach for 800 × 600 pixels of noise at any quality tried, so the
    // search ends without a result and has to report it.
    recipe.targetKB = 1;
    EXPECT_EQ(failureOf([&] { Delivery::render(recipe, photo); }),
              QStringLiteral("Can’t fit noise.png within 1 KB. Reduce the long edge or increase the limit."));
}

TEST(DeliveryRender, CancellationStopsTheSearch)
{
    const QUrl photo = placed(QStringLiteral("noise.png"), images::encoded(noise({400, 300}), "png"));
    Recipe recipe = recipeWith({O::limit});
    recipe.targetKB = 2;
    const plat::Cancellation cancellation = plat::Cancellation::make();
    // Cancelled before rendering begins, so the outcome doesn't depend on timing. The expected
    // type is plat::Cancelled, which keeps a stop apart from the refusals a user is told about.
    cancellation.cancel();
    EXPECT_THROW(Delivery::render(recipe, photo, cancellation), plat::Cancelled);
}

TEST(DeliveryRender, RefusesVeryLargeOriginalsWithoutAResizeStep)
{
    const QUrl large = placed(QStringLiteral("large.jpg"), images::flatJpeg({12000, 9000}));
    // The guard holds for a whole rendering as it does for pixels(). With a long edge of 120 the
    // same original passes and comes out at 120 × 90.
    EXPECT_EQ(failureOf([&] { Delivery::render(recipeWith({O::convert}), large); }),
              QStringLiteral("Add a resize step to process very large originals."));
    Recipe resized = recipeWith({O::resize, O::convert});
    resized.edge = 120;
    EXPECT_EQ(plat::ImageFile::probe(Delivery::render(resized, large))->size, QSize(120, 90));
}

} // namespace
