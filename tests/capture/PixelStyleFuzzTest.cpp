// Damaged stored styles: decoding never crashes or hangs, and whatever decodes is kept whole when it
// is written again.

#include "capture/PixelStyle.h"
#include "support/Mutator.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelStyleFuzz, DamagedRecordsDecodeWholeOrNotAtAll)
{
    testsupport::Mutator mutator(
        {QByteArray(R"({"theme":0,"gutter":9,"corners":2,"shadow":45,"brand":""})"),
         QByteArray(R"({"theme":4,"gutter":12.5,"corners":0.1,"shadow":-3,"brand":"Acme ✓"})"),
         QByteArray(R"({"brand":"x","shadow":1e2,"corners":12,"gutter":-0,"theme":-9,"n":[]})")},
        0x5713E);
    mutator.nest = [](const QByteArray& inner, int depth) {
        return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
    };
    testsupport::fuzz(mutator, 6000, [](const QByteArray& input) {
        const auto style = PixelStyle::decode(input);
        if (!style)
            return true;
        const auto again = style->encode();
        // Only a number too large for a double (read as infinite) cannot be written back.
        return again ? PixelStyle::decode(*again) == style
                     : !std::isfinite(style->gutter + style->corners + style->shadow);
    });
}

} // namespace
