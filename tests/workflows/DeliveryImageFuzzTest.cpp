// Damaged pictures handed to a workflow: measuring, the planning probe and rendering give an answer
// or a clean refusal, and whatever is rendered opens, fits its edge and carries no location.

#include "workflows/Delivery.h"

#include "app/FileActionError.h"
#include "platform/Files.h"
#include "platform/ImageFile.h"
#include "support/FileFixtures.h"
#include "support/ImageFixtures.h"
#include "support/Mutator.h"

#include <gtest/gtest.h>

namespace {

namespace images = testsupport::images;
using O = Recipe::Operation;

TEST(DeliveryImageFuzz, DamagedPicturesAreRenderedOrRefusedCleanly)
{
    const QImage picture = images::drawn({24, 16});
    // The seeds cover tagged JPEG and PNG, two files holding several images, and a plain JPEG, so
    // damage can strike metadata, image counts and pixel data alike.
    testsupport::Mutator mutator({images::tagged(images::encoded(picture, "jpeg")),
                                  images::tagged(images::encoded(picture, "png")), images::animatedGif(),
                                  images::twoPageTiff(), images::flatJpeg({40, 24})},
                                 0xDE11);
    Recipe recipe;
    recipe.steps = {O::resize, O::clean};
    recipe.edge = 48;
    const QString path = testsupport::files::root() + QStringLiteral("/input.png");
    // Puts a file in place for replaceFile() to replace. The name stays input.png whatever the
    // format of the bytes, so the extension is often wrong here.
    testsupport::files::write(path, "seed");
    const QUrl url = QUrl::fromLocalFile(path);

    testsupport::fuzz(mutator, 300, [&](const QByteArray& input) {
        plat::Files::replaceFile(path, input);
        // An unreadable picture may give no size, but a size that is given must be at least 1 × 1.
        const std::optional<QSize> still = Delivery::size(url, true);
        if (still && (still->width() < 1 || still->height() < 1))
            return false;
        // The result is ignored: measuring with several images allowed just has to return without
        // throwing.
        Delivery::size(url, false);
        try {
            const QImage probe = Delivery::pixels(url, Delivery::probeEdge, false);
            if (probe.isNull() || std::max(probe.width(), probe.height()) > Delivery::probeEdge)
                return false;
        } catch (const FileActionError&) {
        }
        // FileActionError is the one accepted refusal. Another exception type would leave the
        // callback. Rendered bytes must also have readable metadata, or the missing location would
        // prove nothing.
        try {
            const QByteArray rendered = Delivery::render(recipe, url);
            const std::optional<plat::ImageFile::Info> info = plat::ImageFile::probe(rendered);
            const std::optional<plat::ImageFile::Metadata> found = plat::ImageFile::metadata(rendered);
            return info && std::max(info->size.width(), info->size.height()) <= recipe.edge && found &&
                   !found->location;
        } catch (const FileActionError&) {
            return true;
        }
    });
}

} // namespace
