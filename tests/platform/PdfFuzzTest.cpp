// Damaged PDFs, as a broken download or a hostile sender may hand them over: the first page is
// drawn within the size asked for, or not at all, and never takes the reader down or hangs it.

#include "platform/Pdf.h"
#include "support/ImageFixtures.h"
#include "support/Mutator.h"

#include <gtest/gtest.h>

namespace {

namespace img = testsupport::images;

std::vector<QByteArray> seeds()
{
    return {
        img::pdfPage({612, 792}, {"Seed text", "second line"}),
        img::pdfPage({300, 120}),
        img::pdf(),
        "%PDF-1.4\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
        "2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj\n"
        "3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /CropBox [10 10 400 500] /Rotate 90 "
        "/Contents 4 0 R>> endobj\n"
        "4 0 obj <</Length 44>> stream\n0 0 1 rg 20 20 200 300 re f 1 0 0 RG 5 w S\nendstream endobj\n"
        "trailer <</Root 1 0 R>>\n%%EOF\n",
    };
}

TEST(PdfFuzz, DamagedDocumentsAreDrawnWithinBoundsOrRefused)
{
    constexpr int longEdge = 48;
    testsupport::Mutator mutator(seeds(), 0x9DF00D);
    // Each reading opens and draws a whole document: a few hundred keep the run to seconds.
    testsupport::fuzz(mutator, 1500, [](const QByteArray& input) {
        const QImage page = plat::Pdf::firstPage(input, longEdge);
        if (page.isNull())
            return true;
        return page.width() >= 1 && page.height() >= 1 && std::max(page.width(), page.height()) <= longEdge &&
               qAlpha(page.pixel(0, 0)) == 255;
    });
}

} // namespace
