// Damaged images on the pasteboard, as another application may put anything there: the code scan
// never crashes and ends with a window of codes or one of its two messages, never busy.

#include "capture/CaptureModule.h"

#include "capture/CaptureKeys.h"
#include "platform/Sim.h"
#include "support/ImageFixtures.h"
#include "support/Mutator.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

namespace {

namespace img = testsupport::images;
using plat::Pasteboard;

TEST(CaptureClipboardFuzz, DamagedImagesEndInAResultOrAMessage)
{
    const QImage codes = img::qrCodes({QStringLiteral("fuzzed")}).scaled(130, 65);
    testsupport::Mutator mutator({img::encoded(codes, "png"), img::encoded(codes, "tiff")}, 0xC11B);
    auto& sim = plat::Sim::instance();
    CaptureModule module;
    QString shown;
    module.makeResultWindow = [&](const CaptureResult& result, const QString&) -> CaptureResultWindow* {
        shown = result.text;
        return nullptr;
    };
    int index = 0;
    testsupport::fuzz(mutator, 300, [&](const QByteArray& input) {
        const QString type = index++ % 2 ? Pasteboard::tiffType : Pasteboard::pngType;
        sim.pasteboard().copyFromAnotherApp({Pasteboard::Item{{type, input}}});
        const size_t alerts = sim.dialogs().shown().size();
        shown.clear();
        module.run(CaptureKeys::clipCodes);
        testsupport::settle();
        if (module.busy())
            return false;
        if (sim.dialogs().shown().size() == alerts)
            return !shown.isEmpty();
        const QString title = sim.dialogs().shown().back().alert.messageText;
        return title == "Could not scan codes" || title == "Copy an image first";
    });
}

} // namespace
