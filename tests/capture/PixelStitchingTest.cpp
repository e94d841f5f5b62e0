// Sections of a scrolled page matched at their overlap and joined.

#include "PixelFixture.h"
#include "capture/PixelRenderer.h"

#include <QColorSpace>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using pixeltest::failure;
using pixeltest::page;
using pixeltest::pixels;
using pixeltest::rows;

// Takes two screenshots of one scrolled page from cut to joined image. sections() cuts an upper
// and a lower part with a known number of shared rows from a generated page, overlap() has to name
// that number, or 0 when there is no single trustworthy answer, and join() stacks the parts with
// that many rows trimmed from the lower one. The tests fix the limits of both steps: the smallest
// and largest overlap, the rows compared, the allowed trim and the size of the result. Refusals
// are checked by their message text, held in the two constants here.
const QString widthMessage = QStringLiteral("Use screenshots of equal width and leave at least one new row.");
const QString limitMessage =
    QStringLiteral("Reduce the padding or choose fewer screenshots. The limit is 48 megapixels.");

// Two sections of one page, the lower starting `overlap` rows before the upper ends.
struct Sections {
    QImage upper, lower;
};

Sections sections(int width, int upperRows, int lowerRows, int overlap, const QImage& source = {})
{
    // The page is just tall enough for both parts: 900 + 800 - 300 = 1400 rows, so the lower part
    // starts at row 600 and ends on the last row. A source passed in has to be that tall as well;
    // the 1500-row pages below fit 900 + 900 - 300.
    const QImage whole = source.isNull() ? page(width, upperRows + lowerRows - overlap) : source;
    return {rows(whole, 0, upperRows), rows(whole, upperRows - overlap, lowerRows)};
}

struct OverlapCase {
    const char* name;
    int upperRows, lowerRows, overlap;
    // The expected answer, which is 0 where the real overlap must not be reported.
    int found;
};

class PixelOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(PixelOverlap, FindsTheRepeatedRowsOrNoAnswer)
{
    const OverlapCase& row = GetParam();
    const Sections pair = sections(1200, row.upperRows, row.lowerRows, row.overlap);
    EXPECT_EQ(PixelRenderer::overlap(pair.upper, pair.lower), row.found);
}

// The limits are tested in pairs, one row apart. Two 500-row sections sharing 491 rows still add 9
// and match, while 492 would add 8 and give 0. At the low end 32 shared rows are enough and 31 are
// not. The 40-row lower section sharing 35 adds only 5 rows, so it gives 0 too.
INSTANTIATE_TEST_SUITE_P(
    Table, PixelOverlap,
    ::testing::Values(OverlapCase{"Repeats300", 900, 800, 300, 300}, OverlapCase{"NoRepeat", 900, 800, 0, 0},
                      // n is 500: a section must add at least 9 rows.
                      OverlapCase{"Largest", 500, 500, 491, 491}, OverlapCase{"BeyondTheLargest", 500, 500, 492, 0},
                      OverlapCase{"Smallest", 500, 500, 32, 32}, OverlapCase{"BelowTheSmallest", 500, 500, 31, 0},
                      OverlapCase{"ALowerOf40Rows", 900, 40, 35, 0}, OverlapCase{"AShortUpper", 60, 900, 40, 40},
                      // Compared on the last and first 5400 rows of each.
                      OverlapCase{"TallWithin5400", 10000, 10000, 5000, 5000},
                      OverlapCase{"TallBeyond5400", 10000, 10000, 6000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PixelOverlapEdges, ImagesOfDifferentWidthsHaveNoOverlap)
{
    // Both copies hold page rows 600 to 899, so 300 rows do repeat; only the extra column on the
    // right of the lower image rules out a match. join() refuses the same pair even when it is
    // told the right trim.
    const QImage whole = page(1201, 1500);
    const QImage upper = whole.copy(0, 0, 1200, 900), lower = whole.copy(0, 600, 1201, 900);
    EXPECT_EQ(PixelRenderer::overlap(upper, lower), 0);
    EXPECT_EQ(failure([&] { PixelRenderer::join(upper, lower, 300); }), widthMessage);
}

TEST(PixelOverlapEdges, AFlatStartOfTheLowerImageIsNoMatch)
{
    QImage whole = page(1200, 1500);
    // The lower section starts in a band whose greys lie within 12 of each other.
    QPainter painter(&whole);
    // The band covers page rows 600 to 629, and the lower section starts at 900 - 300 = 600. Both
    // sections contain it, so the true overlap is still 300, but greys 200 and 212 differ by only
    // 12 and the answer has to be 0.
    painter.fillRect(QRect(0, 600, 600, 30), QColor(200, 200, 200));
    painter.fillRect(QRect(600, 600, 600, 30), QColor(212, 212, 212));
    painter.end();
    const Sections flat = sections(1200, 900, 900, 300, whole);
    EXPECT_EQ(PixelRenderer::overlap(flat.upper, flat.lower), 0);
    // A step of 13 is texture enough.
    painter.begin(&whole);
    // Only the right half is repainted. The left half stays at 200, which makes the step 13.
    painter.fillRect(QRect(600, 600, 600, 30), QColor(213, 213, 213));
    painter.end();
    const Sections stepped = sections(1200, 900, 900, 300, whole);
    EXPECT_EQ(PixelRenderer::overlap(stepped.upper, stepped.lower), 300);
}

TEST(PixelOverlapEdges, APageOfRepeatingRowsHasNoSingleAnswer)
{
    // Every row the same, textured across: every offset fits.
    const QImage row = rows(page(1200, 1), 0, 1);
    QImage whole(1200, 1500, QImage::Format_RGB32);
    QPainter painter(&whole);
    for (int y = 0; y < whole.height(); ++y)
        painter.drawImage(0, y, row);
    painter.end();
    // The sections are cut with a real overlap of 300, yet 0 is expected: several fitting offsets
    // count as no answer, not as a choice of one.
    const Sections pair = sections(1200, 900, 900, 300, whole);
    EXPECT_EQ(PixelRenderer::overlap(pair.upper, pair.lower), 0);
}

TEST(PixelOverlapEdges, OnlyTheRowsWhereTheImagesMeetAreCompared)
{
    // Beyond 5400 rows from the seam, what the images hold makes no difference.
    Sections pair = sections(1200, 10000, 10000, 5000);
    QPainter painter(&pair.upper);
    // The upper image is compared from row 10000 - 5400 = 4600 on, so the black ends exactly one
    // row before that. In the lower image rows 0 to 5399 count and the white starts at 5400. One
    // more painted row on either side would reach into the compared part.
    painter.fillRect(QRect(0, 0, 1200, 4600), Qt::black);
    painter.end();
    painter.begin(&pair.lower);
    painter.fillRect(QRect(0, 5400, 1200, 4600), Qt::white);
    painter.end();
    EXPECT_EQ(PixelRenderer::overlap(pair.upper, pair.lower), 5000);
}

TEST(PixelOverlapEdges, FormatsAndTransparencyAreReadAsDrawnOverBlack)
{
    const Sections pair = sections(1200, 900, 800, 300);
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGBA8888_Premultiplied,
                                        QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(PixelRenderer::overlap(pair.upper.convertToFormat(format), pair.lower.convertToFormat(format)), 300);
    }
    EXPECT_EQ(PixelRenderer::overlap(pair.upper.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                     pair.lower.convertToFormat(QImage::Format_RGBA8888)),
              300)
        << "the two images in different formats";
    // Null images give 0 like other pairs without a match; the caller gets no exception.
    EXPECT_EQ(PixelRenderer::overlap(QImage(), QImage()), 0);
}

TEST(PixelJoin, StacksTheLowerImageUnderTheUpperWithoutItsTrimmedRows)
{
    const QImage whole = page(1200, 1400);
    const Sections pair = sections(1200, 900, 800, 300, whole);
    const QImage joined = PixelRenderer::join(pair.upper, pair.lower, 300);
    EXPECT_EQ(joined.size(), QSize(1200, 1400));
    EXPECT_EQ(joined.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(joined.colorSpace(), QColorSpace(QColorSpace::SRgb));
    // Equal pixels over the full height show that the seam neither loses nor repeats a row, which
    // the size alone could not tell.
    EXPECT_EQ(pixels(joined), pixels(whole));

    // A trim of 0 is valid and keeps the shared rows twice: 900 + 800 = 1700.
    const QImage stacked = PixelRenderer::join(pair.upper, pair.lower, 0);
    EXPECT_EQ(stacked.height(), 1700);
    EXPECT_EQ(pixels(rows(stacked, 900, 800)), pixels(pair.lower));

    // The last row alone may be kept; the whole image may not be dropped.
    EXPECT_EQ(PixelRenderer::join(pair.upper, pair.lower, 799).height(), 901);
    for (const qint64 trim : {qint64(800), qint64(801), qint64(-1)})
        EXPECT_EQ(failure([&] { PixelRenderer::join(pair.upper, pair.lower, trim); }), widthMessage) << trim;
}

TEST(PixelJoin, KeepsTransparencyAndPixelsOfTheStudiosOwnFormat)
{
    QImage upper = PixelRenderer::context(300, 200), lower = PixelRenderer::context(300, 100);
    upper.fill(QColor(255, 0, 0, 128));
    lower.fill(QColor(0, 0, 255));
    const QImage joined = PixelRenderer::join(upper, lower, 10);
    EXPECT_EQ(joined.size(), QSize(300, 290));
    // Compared with the source pixel, not with the colour given to fill(), so rounding in the
    // stored half-transparent red cannot fail the test. The lower image starts at row 200, so row
    // 250 below reads its blue.
    EXPECT_EQ(joined.pixelColor(5, 5), upper.pixelColor(5, 5));
    EXPECT_EQ(joined.pixelColor(5, 250), QColor(0, 0, 255));
}

TEST(PixelJoin, TheResultMayHoldExactly48Megapixels)
{
    // 4000 × 12000 is exactly 48,000,000 pixels and passes, so the limit is inclusive. The wider
    // pair would make 5000 × 12000 = 60,000,000; each of its images has only 30,000,000, so it is
    // the joined size that is refused.
    const QImage upper = PixelRenderer::context(4000, 6000);
    EXPECT_EQ(PixelRenderer::join(upper, upper, 0).size(), QSize(4000, 12000));
    const QImage wider = PixelRenderer::context(5000, 6000);
    EXPECT_EQ(failure([&] { PixelRenderer::join(wider, wider, 0); }), limitMessage);
}

} // namespace
