// Damaged images on the clipboard, as another application may put them there: "Paste text or
// image as a file" writes a PNG that opens, or falls back to the text, and never touches the
// files already in the folder. Every file written is synced to disk, so this run is kept short;
// the pasteboard's image reader itself takes thousands of inputs in PasteboardFuzzTest.

#include "FinderFixture.h"

#include "platform/ImageFile.h"
#include "platform/Pasteboard.h"
#include "support/ImageFixtures.h"
#include "support/Mutator.h"

#include <QFile>

namespace {

using namespace findertest;
namespace img = testsupport::images;
using Item = plat::Pasteboard::Item;

class FinderPasteFileFuzz : public FinderTaskScene {};

TEST_F(FinderPasteFileFuzz, DamagedImagesGiveAPNGThatOpensOrTheTextAndLoseNothing)
{
    const QImage picture = img::drawn({24, 16});
    testsupport::Mutator mutator(
        {img::encoded(picture, "png"), img::encoded(picture, "tiff"), img::encoded(picture, "jpeg")}, 0xC11B0A);
    const QString folder = folderWith(QStringLiteral("Clips"), {});
    const QStringList kept{QStringLiteral("Pasted image.png"), QStringLiteral("Pasted text.txt")};
    for (const QString& name : kept)
        fx::write(folder + "/" + name, "kept");
    const QString types[] = {plat::Pasteboard::pngType, plat::Pasteboard::tiffType, plat::Pasteboard::jpegType};
    int round = 0;

    testsupport::fuzz(mutator, 300, [&](const QByteArray& input) {
        plat::Pasteboard::general().copyFromAnotherApp(
            std::vector<Item>{Item{{types[round++ % 3], input}, {plat::Pasteboard::textType, "fallback"}}});
        // The task is synchronous: its end is known when `perform` returns.
        bool clean = false;
        module.perform(FinderTask::pasteFile, QUrl::fromLocalFile(folder),
                       [&](std::exception_ptr failure) { clean = !failure; });
        if (!clean)
            return false;
        QStringList made = fx::names(folder);
        for (const QString& name : kept)
            if (!made.removeOne(name) || fx::read(folder + "/" + name) != "kept")
                return false;
        if (made.size() != 1)
            return false;
        const QString path = folder + "/" + made[0];
        const QByteArray written = fx::read(path);
        bool sound = false;
        if (made[0] == QLatin1String("Pasted image 2.png"))
            sound = plat::ImageFile::typeOf(written) == plat::ImageFile::Type::png &&
                    !plat::ImageFile::decode(written).isNull();
        else if (made[0] == QLatin1String("Pasted text 2.txt"))
            sound = written == "fallback";
        QFile::remove(path);
        return sound;
    });
}

} // namespace
