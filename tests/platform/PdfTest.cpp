// The first page of a PDF drawn on white: the crop box, turned as the page asks, scaled to the
// long edge asked for; a document that cannot be drawn gives no image.

#include "platform/Pdf.h"
#include "support/ImageFixtures.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

namespace img = testsupport::images;

// A one-page document written by hand: the page's own entries after its media box.
QByteArray handWritten(const QByteArray& pageEntries)
{
    // The page has no contents, so it is drawn blank. There is no cross-reference table either:
    // the reader has to find the objects by itself.
    return "%PDF-1.4\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
           "2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj\n"
           "3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " +
           pageEntries + ">> endobj\ntrailer <</Root 1 0 R>>\n%%EOF\n";
}

bool isWhite(QRgb pixel)
{
    return pixel == qRgba(255, 255, 255, 255);
}

// Only clearly dark pixels count: the limit of 100 out of 255 leaves out white paper and the pale
// edges of smoothed letters.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

struct SizeCase {
    const char* name;
    QByteArray document;
    int longEdge;
    QSize expected;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of SizeCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PdfFirstPage : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PdfFirstPage, IsTheCropBoxScaledToTheLongEdgeOnWhite)
{
    const QImage page = plat::Pdf::firstPage(GetParam().document, GetParam().longEdge);
    // Stops here on a null image, which has no pixels for the corner checks below.
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), GetParam().expected);
    EXPECT_TRUE(isWhite(page.pixel(0, 0)));
    EXPECT_TRUE(isWhite(page.pixel(page.width() - 1, page.height() - 1)));
}

// The long edge takes the size asked for and the other follows in proportion: 612 / 792 * 1600 =
// 1236.4 gives 1236, and with 1280 it is 989. The crop box of 300 by 400 gives 1200 by 1600, and a
// quarter turn swaps the sides. A page 0.25 wide comes to about half a pixel and still gets a
// width of 1.
INSTANTIATE_TEST_SUITE_P(
    Documents, PdfFirstPage,
    ::testing::Values(SizeCase{"letter", img::pdfPage({612, 792}), 1600, {1236, 1600}},
                      SizeCase{"letterSmaller", img::pdfPage({612, 792}), 1280, {989, 1280}},
                      SizeCase{"landscape", img::pdfPage({792, 612}), 1600, {1600, 1236}},
                      SizeCase{"cropBox", handWritten("/CropBox [100 100 400 500]"), 1600, {1200, 1600}},
                      SizeCase{"turned", handWritten("/Rotate 90"), 1600, {1600, 1236}},
                      SizeCase{"belowOnePoint", handWritten("/CropBox [0 0 0.25 792]"), 1600, {1, 1600}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PdfFirstPageDrawing, DrawsWhatThePageHolds)
{
    const QImage page = plat::Pdf::firstPage(img::pdfPage({612, 792}, {"Hello"}), 800);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(hasInk(page.copy(0, 0, page.width() / 2, page.height() / 4))) << "the line near the top left";
    // PDF coordinates start at the bottom, so a page drawn upside down would have its text in this
    // lower half.
    EXPECT_FALSE(hasInk(page.copy(0, page.height() / 2, page.width(), page.height() / 2)));
}

TEST(PdfFirstPageDrawing, WhatCannotBeDrawnGivesNoImage)
{
    // The last two rows pair a good document with a size of zero or less, so the size alone has to
    // cause the refusal. The "no pages" row is well formed but has no first page.
    const struct {
        const char* name;
        QByteArray bytes;
        int longEdge;
    } cases[] = {
        {"not a document", "just some text, not a PDF", 1600},
        {"empty", {}, 1600},
        {"no pages",
         "%PDF-1.4\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
         "2 0 obj <</Type /Pages /Kids [] /Count 0>> endobj\ntrailer <</Root 1 0 R>>\n%%EOF\n",
         1600},
        {"no long edge", img::pdfPage({612, 792}), 0},
        {"negative long edge", img::pdfPage({612, 792}), -5},
    };
    for (const auto& row : cases) {
        // Names the row in a failure message, as all rows share the same check.
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(plat::Pdf::firstPage(row.bytes, row.longEdge).isNull());
    }
}

} // namespace
