// The clipboard's image: decoded within bounds, and saved as a new PNG only inside the file
// access scope, never over an existing file and never from private clipboard content.

#include "clipboard/PasteKit.h"
#include "platform/FileError.h"
#include "platform/ImageFile.h"
#include "platform/Pasteboard.h"
#include "platform/Sim.h"
#include "support/FileFixtures.h"
#include "support/ImageFixtures.h"
#include "support/Mutator.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

namespace files = testsupport::files;
namespace images = testsupport::images;
using plat::Pasteboard;

// Filling the image matters, because a QImage made from a size and a format starts with undefined
// pixels. The size is the one thing the callers below vary.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(images::blue);
    return images::encoded(image, "png");
}

TEST(PasteKitDecodeImage, LimitsTheLongerSideAndKeepsSmallerImages)
{
    // The longer side comes down to 6500 and the other side follows in proportion, rounded to the
    // nearest pixel: 3000 * 6500 / 7000 = 2785.7 gives 2786, and 1000 * 6500 / 8000 = 812.5 gives
    // 813. The 800 x 600 image is under the limit and must not be enlarged.
    const auto large = PasteKit::decodeImage(png({7000, 3000}));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->size(), QSize(6500, 2786));
    const auto tall = PasteKit::decodeImage(png({1000, 8000}));
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->size(), QSize(813, 6500));
    const auto small = PasteKit::decodeImage(png({800, 600}));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(800, 600));
    // Unreadable and empty data both give an empty optional, so a caller tests the optional before
    // it touches the image.
    EXPECT_FALSE(PasteKit::decodeImage("not an image"));
    EXPECT_FALSE(PasteKit::decodeImage({}));
}

TEST(PasteKitDecodeImage, TurnsTheImageUpright)
{
    const QByteArray jpeg = images::encoded(images::drawn({96, 64}), "jpeg");
    // EXIF orientation 6 asks for a quarter turn, so a 96 x 64 picture shown upright is 64 x 96.
    // The swapped sides prove that the tag was applied to the pixels and not dropped.
    const auto turned = PasteKit::decodeImage(images::withOrientation(jpeg, 6));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->size(), QSize(64, 96));
}

TEST(PasteKitDecodeImage, RefusesDataOverTheLimitWhateverItHolds)
{
    QByteArray data = png({40, 30}); // what follows the image's end is ignored by the decoder
    // Padding a valid PNG with zeros keeps the picture the same on both sides of the limit, so the
    // size alone decides. Exactly maxImageBytes is accepted and one byte more is refused; the
    // literal 128000001 also pins the constant to 128,000,000.
    data.resize(PasteKit::maxImageBytes, '\0');
    EXPECT_TRUE(PasteKit::decodeImage(data));
    data.append('\0');
    EXPECT_EQ(data.size(), 128000001);
    EXPECT_FALSE(PasteKit::decodeImage(data));
}

TEST(PasteKitDecodeImageFuzz, DamagedImagesDecodeWithinBoundsOrNotAtAll)
{
    const QImage picture = images::drawn({48, 32});
    std::vector<QByteArray> seeds = {images::encoded(picture, "png"), images::encoded(picture, "tiff"),
                                     images::tagged(images::encoded(picture, "jpeg")), images::animatedGif()};
    testsupport::Mutator mutator(seeds, 0x9A57E);
    testsupport::fuzz(mutator, 2000, [](const QByteArray& input) {
        const auto image = PasteKit::decodeImage(input);
        // Refusing damaged input is as good an outcome as decoding it. What must not come back is
        // an optional holding a null image, or an image whose longer side exceeds maxImageEdge.
        return !image || (!image->isNull() && std::max(image->width(), image->height()) <= PasteKit::maxImageEdge);
    });
}

// The model is new for each test, while the dialogs and the clipboard are references to shared
// simulated objects. A test sets up the clipboard and the panel's answer first, then calls
// saveImage() and reads the status, the recorded panels and the files.
class PasteKitSaveImage : public ::testing::Test {
protected:
    PasteKit kit;
    plat::SimDialogs& dialogs = plat::Sim::instance().dialogs();
    Pasteboard& board = Pasteboard::general();
    QString folder = files::root();

    void copyImage(const QString& type = Pasteboard::pngType, QSize size = {120, 80})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(images::green);
        // The bytes are encoded to agree with the declared type, TIFF for tiffType and PNG
        // otherwise. With another type the data would still be PNG, so a new case for a further
        // type needs its own encoding here.
        board.copyFromAnotherApp({{{type, images::encoded(image, type == Pasteboard::tiffType ? "tiff" : "png")}}});
    }
};

TEST_F(PasteKitSaveImage, SavesANewPngWhereTheUserChooses)
{
    copyImage();
    const QString path = folder + "/Clipboard.png";
    // The answer has to be queued before saveImage(), which shows the panel and has finished
    // saving when it returns; the status and the file are checked straight after the call.
    dialogs.chooseNext({path});
    kit.saveImage();
    EXPECT_EQ(kit.status(), PasteKit::imageSaved);
    ASSERT_EQ(dialogs.savePanels().size(), 1u);
    EXPECT_EQ(dialogs.savePanels().front().fileName, "Clipboard.png");
    EXPECT_EQ(dialogs.savePanels().front().contentTypes, QStringList{Pasteboard::pngType});
    const QByteArray written = files::read(path);
    // The type is taken from the written bytes, since the file name would end in .png whatever was
    // saved.
    EXPECT_EQ(plat::ImageFile::typeOf(written), plat::ImageFile::Type::png);
    EXPECT_EQ(plat::ImageFile::decode(written).size(), QSize(120, 80));
}

TEST_F(PasteKitSaveImage, ATiffBecomesAPng)
{
    // TIFF is the sole type on the clipboard here, so the PNG on disk can come only from a
    // conversion.
    copyImage(Pasteboard::tiffType);
    dialogs.chooseNext({folder + "/From TIFF.png"});
    kit.saveImage();
    EXPECT_EQ(kit.status(), PasteKit::imageSaved);
    EXPECT_EQ(plat::ImageFile::typeOf(files::read(folder + "/From TIFF.png")), plat::ImageFile::Type::png);
}

TEST_F(PasteKitSaveImage, AnExistingFileIsLeftByteIdentical)
{
    copyImage();
    const QString path = folder + "/Clipboard.png";
    const QByteArray original = files::pattern(3000);
    files::write(path, original);
    dialogs.chooseNext({path}); // the user confirmed the replacement in the panel
    kit.saveImage();
    // The expected message is that of a create that failed with EEXIST. Even a replacement
    // confirmed in the panel does not allow overwriting, and the byte comparison below shows that
    // the old content was not truncated on the way to the error.
    EXPECT_EQ(kit.status(), plat::FileError(EEXIST, path, plat::FileError::Operation::create).description());
    EXPECT_EQ(files::read(path), original);
}

TEST_F(PasteKitSaveImage, CancellingThePanelSaysNothing)
{
    copyImage();
    // A marker text shows that the status is left alone. An empty status could not be told apart
    // from one that was cleared.
    kit.setStatus("before");
    dialogs.chooseNext({});
    kit.saveImage();
    EXPECT_EQ(kit.status(), "before");
}

// Locations outside the scope: a "downloads" folder in any letter case, or a link into one.
class PasteKitSaveOutside : public PasteKitSaveImage, public ::testing::WithParamInterface<const char*> {};

TEST_P(PasteKitSaveOutside, IsRefusedAndNothingWritten)
{
    copyImage();
    // The folders exist beforehand, so a refusal cannot be the result of a missing directory. On a
    // file system that ignores letter case, the three names lead to one folder.
    files::folder(folder + "/downloads");
    files::folder(folder + "/DownLoads");
    files::folder(folder + "/Downloads");
    // The path through the link does not contain the folder's name, so this case is refused only
    // if the link is resolved before the location is judged.
    files::link(folder + "/Shortcut", folder + "/Downloads");
    const QString path = folder + "/" + GetParam();
    dialogs.chooseNext({path});
    kit.saveImage();
    EXPECT_EQ(kit.status(), PasteKit::outsideScope);
    EXPECT_FALSE(QFileInfo::exists(path));
    // For the link case this looks at the target folder itself, where a file written through the
    // link would end up.
    EXPECT_TRUE(QDir(folder + "/Downloads").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Locations, PasteKitSaveOutside,
                         ::testing::Values("downloads/a.png", "DownLoads/a.png", "Downloads/a.png", "Shortcut/a.png"));

// Clipboards without a readable image: nothing decoded, no panel; private content never read.
struct NoImageCase {
    // The name becomes the suffix of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<Pasteboard::Item> items;
};

class PasteKitSaveNoImage : public PasteKitSaveImage, public ::testing::WithParamInterface<NoImageCase> {};

TEST_P(PasteKitSaveNoImage, SaysToCopyAnImage)
{
    board.copyFromAnotherApp(GetParam().items);
    kit.saveImage();
    EXPECT_EQ(kit.status(), PasteKit::noImage);
    // The image is checked before the user is asked for a place, so a clipboard without one does
    // not open a panel that could lead nowhere.
    EXPECT_TRUE(dialogs.savePanels().empty());
}

// A valid JPEG is refused as well, because the type decides before the content does. The damaged
// and the empty PNG have the right type but nothing that decodes, and they end with the same
// message as a clipboard holding no image.
INSTANTIATE_TEST_SUITE_P(
    Clipboards, PasteKitSaveNoImage,
    ::testing::Values(NoImageCase{"Text", {{{Pasteboard::textType, "words"}}}},
                      NoImageCase{"JpegOnly", {{{Pasteboard::jpegType, images::encoded(images::drawn(), "jpeg")}}}},
                      NoImageCase{"DamagedPng", {{{Pasteboard::pngType, "\x89PNG broken"}}}},
                      NoImageCase{"EmptyPng", {{{Pasteboard::pngType, QByteArray()}}}}, NoImageCase{"Empty", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasteKitSaveImage, PrivateOrFileClipboardsAreNeverRead)
{
    const QByteArray image = images::encoded(images::drawn(), "png");
    // In the first two clipboards a marker type without data stands beside a valid PNG, and its
    // presence is enough. In the third the file is a separate item, so one file item rules out the
    // image in the next item too.
    for (const std::vector<Pasteboard::Item>& items :
         {std::vector<Pasteboard::Item>{{{Pasteboard::pngType, image}, {Pasteboard::concealedType, QByteArray()}}},
          std::vector<Pasteboard::Item>{{{Pasteboard::pngType, image}, {"com.agilebits.onepassword", QByteArray()}}},
          std::vector<Pasteboard::Item>{Pasteboard::fileItem(folder + "/a.png"), {{Pasteboard::pngType, image}}}}) {
        board.copyFromAnotherApp(items);
        // Clearing the status keeps the message of the previous round from satisfying this round's
        // check.
        kit.setStatus({});
        kit.saveImage();
        EXPECT_EQ(kit.status(), PasteKit::noImage);
    }
    // The status is the same as for a clipboard without an image, so the read counter is what
    // proves that the refusal came from the types and not from looking at the content.
    EXPECT_EQ(board.reads(), 0);
    EXPECT_TRUE(dialogs.savePanels().empty());
}

} // namespace
