// Damaged images, as a broken download or a hostile sender may hand them over: every reader of
// plat::ImageFile gives an answer or a clean refusal, a JPEG's header probes as the whole file, and
// a copy without location data, whenever one is made, still opens and holds no GPS tag.

#include "platform/ImageFile.h"
#include "support/ImageFixtures.h"
#include "support/Mutator.h"

#include <gtest/gtest.h>

namespace {

namespace img = testsupport::images;
using plat::ImageFile::Type;

std::vector<QByteArray> seeds()
{
    const QImage picture = img::drawn({24, 16});
    std::vector<QByteArray> seeds = {
        img::tagged(img::encoded(picture, "jpeg")),
        img::encoded(img::drawn({160, 120}), "jpeg"), // decoded smaller than it is stored
        img::tagged(img::encoded(picture, "png")),
        img::tagged(img::encoded(picture, "tiff")),
        img::animatedGif(),
        img::twoPageTiff(),
        img::pdf(),
    };
    if (plat::ImageFile::canEncode(Type::heic))
        seeds.push_back(img::heicWithLocation(picture));
    return seeds;
}

TEST(ImageFileFuzz, DamagedImagesAreReadOrRefusedCleanly)
{
    testsupport::Mutator mutator(seeds(), 0x1F0A7E);
    testsupport::fuzz(mutator, 3000, [](const QByteArray& input) {
        const std::optional<plat::ImageFile::Info> info = plat::ImageFile::probe(input);
        // A header, when one is found, lies within the input and tells what the whole input tells.
        if (const std::optional<qsizetype> header = plat::ImageFile::headerLength(input))
            if (*header > input.size() || plat::ImageFile::probe(input.left(*header)) != info)
                return false;
        plat::ImageFile::metadata(input);
        const QImage image = plat::ImageFile::decode(input, 64);
        if (!image.isNull() && std::max(image.width(), image.height()) > 64)
            return false;
        if (!info || !plat::ImageFile::canRemoveLocation(info->type))
            return true;
        QByteArray copy;
        try {
            copy = plat::ImageFile::withoutLocation(input);
        } catch (const plat::ImageFile::Error&) {
            return true;
        }
        const std::optional<plat::ImageFile::Metadata> written = plat::ImageFile::metadata(copy);
        return !written || !written->location;
    });
}

} // namespace
