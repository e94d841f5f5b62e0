// Damaged image data on the pasteboard, as another application may put it there: the image is
// read or refused cleanly, and an image that is read can always be written out as a PNG that opens.

#include "platform/ImageFile.h"
#include "platform/Pasteboard.h"
#include "support/ImageFixtures.h"
#include "support/Mutator.h"

#include <gtest/gtest.h>

namespace {

namespace img = testsupport::images;
using Item = plat::Pasteboard::Item;

TEST(PasteboardFuzz, DamagedImagesAreReadOrRefusedAndWhatIsReadBecomesAPNG)
{
    const QImage picture = img::drawn({24, 16});
    std::vector<QByteArray> seeds{img::encoded(picture, "png"), img::encoded(picture, "tiff"),
                                  img::encoded(picture, "jpeg"), img::twoPageTiff()};
    if (plat::ImageFile::canEncode(plat::ImageFile::Type::heic))
        seeds.push_back(img::heicWithLocation(picture));
    testsupport::Mutator mutator(seeds, 0x9A57EB);
    const QString types[] = {plat::Pasteboard::pngType, plat::Pasteboard::tiffType, plat::Pasteboard::jpegType,
                             plat::Pasteboard::heicType};
    auto& board = plat::Pasteboard::general();
    int round = 0;
    testsupport::fuzz(mutator, 3000, [&](const QByteArray& input) {
        board.copyFromAnotherApp(std::vector<Item>{Item{{types[round++ % 4], input}}});
        const QImage image = board.image();
        if (image.isNull())
            return true;
        const QByteArray png = plat::ImageFile::encode(image, plat::ImageFile::Type::png);
        return plat::ImageFile::typeOf(png) == plat::ImageFile::Type::png &&
               plat::ImageFile::decode(png).size() == image.size();
    });
}

} // namespace
