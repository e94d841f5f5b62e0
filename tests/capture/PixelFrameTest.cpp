// Framed screenshots probed pixel by pixel: the gradient, padding and reduction, the marks' places,
// colours and order, the caption's place and colour, and the bitmaps' limits. Text is probed by its
// place and colour, never by the shapes of its letters.

#include "PixelFixture.h"
#include "capture/PixelRenderer.h"
#include "platform/Fonts.h"
#include "platform/ImageFile.h"
#include "support/QtPrinters.h"

#include <QColorSpace>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using pixeltest::failure;
using pixeltest::pixels;
using pixeltest::plain;
using pixeltest::sameColor;

// One message serves every refusal by size, also where only a side is too long: 32001 x 10 is far
// below 48 megapixels and still gets this text.
const QString limitMessage =
    QStringLiteral("Reduce the padding or choose fewer screenshots. The limit is 48 megapixels.");
// The marks' colours as they must appear in the bitmap. They are compared without tolerance, so a
// change of shade in the renderer has to be made here too.
const QColor badge(0xE7, 0x41, 0x18);
const QColor outline(0xFD, 0x51, 0x28);
const QColor redaction(0x10, 0x10, 0x14);

// The shadow is off unless asked for, so that the pixels around the screenshot are pure gradient.
// The gutter keeps its default, which pads by 9 % of the shorter side: 45 for 1000 x 500, 36 for
// 600 x 400.
PixelStyle style(qint64 theme = 0, const QString& brand = {}, double shadow = 0)
{
    PixelStyle style;
    style.theme = theme;
    style.brand = brand;
    style.shadow = shadow;
    return style;
}

// The box around the pixels in `area` that `counts` picks; null when none.
QRect boundsWhere(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& counts)
{
    // Uniting a null rectangle with another gives the other, so the first hit starts the box and
    // later ones widen it. `bottom()` and `right()` are the last row and column inside the area,
    // hence the `<=`. The area must lie within the image.
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (counts(image.pixel(x, y)))
                found = found.united(QRect(x, y, 1, 1));
    return found;
}

// The weakest channel, so only white and pale greys score high. A strong colour stays low however
// bright it looks: the outline's orange gives 0x28, or 40, and white gives 255.
int lightness(QRgb pixel)
{
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

TEST(PixelFrame, TheBitmapIsPremultipliedRgbaInSRgbAtTheLayoutsSize)
{
    // The padding of 45 on both sides makes 1000 + 90 by 500 + 90.
    const QImage framed = PixelRenderer::frame(plain(1000, 500), style(), {});
    EXPECT_EQ(framed.size(), QSize(1090, 590));
    EXPECT_EQ(framed.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(framed.colorSpace(), QColorSpace(QColorSpace::SRgb));
    // The screenshot sits in the padding, from the top-left.
    EXPECT_TRUE(sameColor(framed.pixel(45 + 20, 45 + 20), QColor(0x33, 0x99, 0x66)));
    // Both probes lie 20 units in from a corner, clear of the rounding.
    EXPECT_TRUE(sameColor(framed.pixel(45 + 980, 45 + 480), QColor(0x33, 0x99, 0x66)));
    // Five rows above the screenshot's top edge; the wide tolerance rules out even a similar
    // colour there.
    EXPECT_FALSE(sameColor(framed.pixel(45 + 500, 40), QColor(0x33, 0x99, 0x66), 40));
}

TEST(PixelFrame, TheGradientRunsFromTheThemesStartAtTheTopLeftToItsEndAtTheBottomRight)
{
    for (const qint64 number : {qint64(0), qint64(1), qint64(2), qint64(3), qint64(4), qint64(7), qint64(-1)}) {
        SCOPED_TRACE(number);
        // Numbers outside 0 to 4 fall back to the first theme, so 7 and -1 are expected to look
        // like 0. The range is checked before the cast, which would turn -1 into a huge index.
        const PixelStyle::Theme& theme = PixelStyle::themes[number >= 0 && number < 5 ? size_t(number) : 0];
        const QImage framed = PixelRenderer::frame(plain(400, 300), style(number), {});
        EXPECT_TRUE(sameColor(framed.pixel(0, 0), theme.start, 2)) << std::hex << framed.pixel(0, 0);
        EXPECT_TRUE(sameColor(framed.pixel(framed.width() - 1, framed.height() - 1), theme.end, 2))
            << std::hex << framed.pixel(framed.width() - 1, framed.height() - 1);
    }
}

TEST(PixelFrame, GutterBeyondItsRangeRendersAsItsLimit)
{
    // The gutter is held between 0 and 20. A value of 50 must give the same pixels as 20, and -3
    // the same as 0.
    const QImage screenshot = plain(600, 400);
    PixelStyle wide = style(), widest = style();
    wide.gutter = 50;
    widest.gutter = 20;
    EXPECT_EQ(PixelRenderer::frame(screenshot, wide, {}), PixelRenderer::frame(screenshot, widest, {}));

    PixelStyle negative = style(), none = style();
    negative.gutter = -3;
    none.gutter = 0;
    const QImage framed = PixelRenderer::frame(screenshot, negative, {});
    EXPECT_EQ(framed, PixelRenderer::frame(screenshot, none, {}));
    // No padding: the gradient shows only outside the rounded corners.
    EXPECT_EQ(framed.size(), screenshot.size());
    EXPECT_TRUE(sameColor(framed.pixel(0, 0), PixelStyle::themes[0].start, 2));
    // The middle of the top edge is away from the corners, so the screenshot reaches the frame's
    // first row.
    EXPECT_TRUE(sameColor(framed.pixel(300, 0), QColor(0x33, 0x99, 0x66)));
}

TEST(PixelFrame, AMaximumEdgeReducesButNeverEnlarges)
{
    // Without padding the frame has the screenshot's size, so the scale is easy to follow: 3200
    // down to 1600 is a half, which takes 2000 to 1000. At 800 the longer edge is already under
    // the limit and stays.
    PixelStyle bare = style();
    bare.gutter = 0;
    EXPECT_EQ(PixelRenderer::frame(plain(3200, 2000), bare, {}, 1600).size(), QSize(1600, 1000));
    EXPECT_EQ(PixelRenderer::frame(plain(800, 600), bare, {}, 1600).size(), QSize(800, 600));
    // The padding comes with the screenshot: 1090 × 590 halved.
    EXPECT_EQ(PixelRenderer::frame(plain(1000, 500), style(), {}, 545).size(), QSize(545, 295));
}

// Adding the padding puts the outlined box at 145 to 445 across and 145 to 195 down. Its line of 3
// units on the edge at 145 runs from 143.5 to 146.5, so pixels 144 and 145 are fully covered and
// show the exact colour, while 143 and 146 are only half covered and are not probed.
TEST(PixelFrame, MarksLieWhereTheirNormalisedGeometryPointsFromTheTopLeft)
{
    // Screenshot pixels (100, 100) to (400, 150) outlined, (500, 300) to (600, 400) redacted, in a
    // 1000 × 500 screenshot padded by 45.
    const QImage framed = PixelRenderer::frame(
        plain(1000, 500), style(),
        {PixelMark::outline(QRectF(0.1, 0.2, 0.3, 0.1)), PixelMark::redact(QRectF(0.5, 0.6, 0.1, 0.2))});
    // The outline is 0.6 % of the shorter side wide (3 units), centred on the box's edge.
    for (const QPoint edge : {QPoint(145, 170), QPoint(144, 170), QPoint(300, 145), QPoint(300, 144), QPoint(300, 195),
                              QPoint(444, 170), QPoint(445, 170)})
        EXPECT_TRUE(sameColor(framed.pixel(edge), outline)) << edge.x() << "," << edge.y();
    // Inside the box, away from its line: an outline is not filled.
    EXPECT_TRUE(sameColor(framed.pixel(300, 170), QColor(0x33, 0x99, 0x66)));
    // The redaction covers its box and one unit more on every side, without soft edges.
    for (const QPoint corner : {QPoint(544, 344), QPoint(645, 445), QPoint(595, 395)})
        EXPECT_TRUE(sameColor(framed.pixel(corner), redaction)) << corner.x() << "," << corner.y();
    // The redacted box is 545 to 645 across and 345 to 445 down; with its margin it fills pixels
    // 544 to 645 and 344 to 445. These probes are the first pixels past each side and must be
    // untouched.
    for (const QPoint beyond : {QPoint(543, 380), QPoint(646, 380), QPoint(590, 343), QPoint(590, 446)})
        EXPECT_TRUE(sameColor(framed.pixel(beyond), QColor(0x33, 0x99, 0x66))) << beyond.x() << "," << beyond.y();
}

TEST(PixelFrame, ARedactionIsGrownToWholeUnitsBeforeItsMargin)
{
    // From 100.5 to 150.5 across: whole units 100 to 151, then 99 to 152.
    const QImage framed =
        PixelRenderer::frame(plain(1000, 500), style(), {PixelMark::redact(QRectF(0.1005, 0.5, 0.05, 0.1))});
    // Row 300 lies inside the box, which runs from 295 to 345 down. The right-hand end at 152 is
    // exclusive, so 151 is the last covered column and 152 the first free one.
    EXPECT_TRUE(sameColor(framed.pixel(45 + 99, 300), redaction));
    EXPECT_TRUE(sameColor(framed.pixel(45 + 151, 300), redaction));
    EXPECT_TRUE(sameColor(framed.pixel(45 + 98, 300), QColor(0x33, 0x99, 0x66)));
    EXPECT_TRUE(sameColor(framed.pixel(45 + 152, 300), QColor(0x33, 0x99, 0x66)));
}

TEST(PixelFrame, RedactionsCoverBadgesWhereverTheyStandInTheList)
{
    // The redaction comes first in the list and is centred on the second step, large enough to
    // hide its whole badge. Drawn in list order, the badge would lie on top and reveal itself.
    const QPointF first(0.2, 0.3), second(0.5, 0.5), third(0.8, 0.7);
    const QImage framed = PixelRenderer::frame(
        plain(1000, 500), style(),
        {PixelMark::redact(QRectF(0.45, 0.4, 0.1, 0.2)), PixelMark::step(first), PixelMark::step(second),
         PixelMark::outline(QRectF(0.05, 0.05, 0.9, 0.9)), PixelMark::step(third)});
    // Badges have a radius of 2.7 % of the shorter side: 13.5 units here.
    const auto at = [](QPointF point, double down) {
        // `down` moves the probe below the badge's centre. At 10 units it is still within the
        // radius of 13.5 but clear of the numeral; at 13.5 it meets the ring.
        return QPoint(int(45 + point.x() * 1000), int(45 + point.y() * 500 + down));
    };
    EXPECT_TRUE(sameColor(framed.pixel(at(second, 0)), redaction));
    EXPECT_TRUE(sameColor(framed.pixel(at(second, 10)), redaction));
    EXPECT_TRUE(sameColor(framed.pixel(at(first, 10)), badge));
    EXPECT_TRUE(sameColor(framed.pixel(at(third, 10)), badge));
    // A white ring around each badge.
    EXPECT_GT(lightness(framed.pixel(at(first, 13.5))), 200);
}

// Only steps are counted. The third step is the fifth mark in the list and still carries a 3, as
// redactions and outlines take no number.
TEST(PixelFrame, BadgesAreNumberedInTheOrderOfTheSteps)
{
    const QImage screenshot = plain(1000, 500);
    const QPointF first(0.2, 0.3), second(0.5, 0.5), third(0.8, 0.7), elsewhere(0.9, 0.1), also(0.1, 0.9);
    const QImage marked = PixelRenderer::frame(
        screenshot, style(),
        {PixelMark::redact(QRectF(0.0, 0.0, 0.01, 0.01)), PixelMark::step(first), PixelMark::step(second),
         PixelMark::outline(QRectF(0.3, 0.05, 0.1, 0.1)), PixelMark::step(third)});
    // Each badge as drawn alone after as many other steps: "1" at the first, "2" at the second, "3"
    // at the third.
    const auto region = [](QPointF point) {
        // A square of 32 around the centre holds the badge of radius 13.5 together with its ring.
        return QRect(int(45 + point.x() * 1000) - 16, int(45 + point.y() * 500) - 16, 32, 32);
    };
    // The earlier steps only advance the count. They stand far from the cropped region, so the
    // crop shows just the badge under test, with the number it should have.
    const auto alone = [&](QList<PixelMark> before, QPointF point) {
        before.append(PixelMark::step(point));
        return PixelRenderer::frame(screenshot, style(), before).copy(region(point));
    };
    EXPECT_EQ(marked.copy(region(first)), alone({}, first));
    EXPECT_EQ(marked.copy(region(second)), alone({PixelMark::step(elsewhere)}, second));
    EXPECT_EQ(marked.copy(region(third)), alone({PixelMark::step(elsewhere), PixelMark::step(also)}, third));
    // Guards the comparisons above, which would also hold if badges carried no numbers at all.
    EXPECT_NE(marked.copy(region(third)), alone({}, third)) << "the numbers differ";
}

TEST(PixelFrame, TheCaptionIsCentredInItsBandUnderTheScreenshot)
{
    // The band is 35 units under the screenshot, the caption's centre 26.5 above the bottom edge.
    const QImage framed = PixelRenderer::frame(plain(1000, 500, Qt::black), style(3, "Made with Quorvantelis"), {});
    ASSERT_EQ(framed.size(), QSize(1090, 625));
    // The scan starts at row 547, just past the screenshot's end at 545, and runs to the last row,
    // 624. Kept as a QRectF, the box has a centre with half units, which QRect would round to a
    // whole pixel.
    const QRectF text = boundsWhere(framed, QRect(0, 547, 1090, 78), [](QRgb pixel) { return lightness(pixel) > 180; });
    ASSERT_FALSE(text.isNull());
    EXPECT_NEAR(text.center().y(), 625 - 26.5, 1.5) << ::testing::PrintToString(text);
    EXPECT_NEAR(text.center().x(), 545, 1.5) << ::testing::PrintToString(text);
}

TEST(PixelFrame, TheCaptionIsDarkGreyOnPaperAndWhiteOnEveryOtherTheme)
{
    // At this size the caption is 32 units high, 3.2 % of 1000, which leaves letter strokes with
    // solid pixels inside. The exact comparison below counts those and passes over the blended
    // edges.
    const QImage screenshot = plain(2000, 1000, Qt::black);
    for (qint64 theme = 0; theme < 5; ++theme) {
        SCOPED_TRACE(theme);
        const QImage framed = PixelRenderer::frame(screenshot, style(theme, "Made with Quorvantelis"), {});
        const QRect band(0, framed.height() - 70, framed.width(), 70);
        const QColor expected = theme == 4 ? QColor(0x1E, 0x20, 0x28) : QColor(Qt::white);
        const QRect text = boundsWhere(framed, band, [&](QRgb pixel) { return sameColor(pixel, expected); });
        // A few matching pixels in the gradient could not span this width, so it takes a line of
        // text.
        EXPECT_GT(text.width(), 200) << "a line of that colour";
    }
}

TEST(PixelFrame, ALongCaptionShrinksToTheScreenshotsWidthAndAShortOneKeepsItsSize)
{
    const QImage screenshot = plain(1000, 500, Qt::black);
    // The threshold is lower than where the caption is only located, so that more of the soft
    // letter edges count towards the width.
    const auto captionWidth = [&](const QString& brand) {
        const QImage framed = PixelRenderer::frame(screenshot, style(3, brand), {});
        return boundsWhere(framed, QRect(0, 547, 1090, 78), [](QRgb pixel) { return lightness(pixel) > 140; }).width();
    };
    // Thirteen characters ten times over make 130, cut to 120, which is still past the 96 that are
    // drawn.
    const QString longest = QString("QUORVANTELIS ").repeated(10).left(120);
    // Only the first 96 characters are drawn, shrunk to 92 % of the screenshot's width.
    EXPECT_EQ(PixelRenderer::frame(screenshot, style(3, longest), {}),
              PixelRenderer::frame(screenshot, style(3, longest.left(96)), {}));
    EXPECT_NEAR(captionWidth(longest), 920, 3);
    // A short one at its size: 3.2 % of the shorter side, or 12 units at least.
    const double natural = plat::Fonts::outline("Helvetica-Bold", 16, "Hi").boundingRect().width();
    // The shorter side of 500 gives 16 units, above the minimum of 12, so the expected width is
    // measured from the same font at 16.
    EXPECT_NEAR(captionWidth("Hi"), natural, 2);
}

// A light theme and a white screenshot leave room to measure darkening. The same frame without a
// shadow is the reference, so the gradient cancels out and only the shadow's effect remains.
TEST(PixelFrame, TheShadowFallsDownwardAndStaysNearTheScreenshot)
{
    const QImage screenshot = plain(1000, 500, Qt::white);
    PixelStyle lifted = style(4);
    lifted.shadow = 100;
    const QImage with = PixelRenderer::frame(screenshot, lifted, {});
    const QImage without = PixelRenderer::frame(screenshot, style(4), {});
    // How much darker the shadow makes a pixel.
    const auto shade = [&](int x, int y) { return lightness(without.pixel(x, y)) - lightness(with.pixel(x, y)); };
    // The blur spans 4.6 % of the shorter side (23 units), the drop 1.6 % (8).
    EXPECT_GT(shade(545, 545 + 8), shade(545, 44 - 8) + 40) << "more below than above";
    // Rows 36 and 553 are equally far from the screenshot's upper and lower edges, so the
    // difference between them comes from the drop. The blur still reaches the upper one: the
    // shadow's top edge is at 53, and 23 units above that is 30.
    EXPECT_GT(shade(545, 44 - 8), 0);
    // The shadow ends near row 30 at the top and column 22 at the left, so row 2 and column 2 must
    // match the frame without it exactly.
    EXPECT_EQ(shade(545, 2), 0) << "nothing far from the screenshot";
    EXPECT_EQ(shade(2, 300), 0);
    EXPECT_EQ(shade(545, 300), 0) << "nothing over the screenshot";
}

TEST(PixelFrame, WhiteShowsThroughATransparentScreenshot)
{
    // Left half clear, right half black at half opacity; drawn over white inside the frame.
    QImage screenshot(600, 400, QImage::Format_ARGB32);
    screenshot.fill(Qt::transparent);
    QPainter painter(&screenshot);
    painter.fillRect(QRect(300, 0, 300, 400), QColor(0, 0, 0, 128));
    // Closes the painter before the image is handed to the renderer.
    painter.end();
    PixelStyle lifted = style();
    // At full strength the shadow would darken the clear half plainly if no white lay between the
    // two.
    lifted.shadow = 100;
    const QImage framed = PixelRenderer::frame(screenshot, lifted, {});
    // Padded by 36: the middle, and next to the edge where the shadow lies beneath.
    for (const QPoint point : {QPoint(36 + 150, 36 + 200), QPoint(36 + 150, 36 + 398), QPoint(37, 36 + 200)})
        EXPECT_TRUE(sameColor(framed.pixel(point), Qt::white)) << point.x() << "," << point.y();
    // Black at an alpha of 128 leaves 127/255 of the white beneath it, so each channel is 127. The
    // second probe, two rows above the bottom edge, must not be darker although the shadow is
    // beneath it.
    EXPECT_TRUE(sameColor(framed.pixel(36 + 450, 36 + 200), QColor(127, 127, 127), 1));
    EXPECT_TRUE(sameColor(framed.pixel(36 + 450, 36 + 398), QColor(127, 127, 127), 1));
}

TEST(PixelFrame, AScreenshotInAnotherColourSpaceIsDrawnInSRgb)
{
    QImage screenshot = plain(400, 300, QColor(40, 160, 220));
    // Only relabels the image: the numbers stay 40, 160, 220 but now mean a Display P3 colour,
    // which has other values in sRGB.
    screenshot.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QImage framed = PixelRenderer::frame(screenshot, style(), {});
    const QColor converted = screenshot.convertedToColorSpace(QColorSpace(QColorSpace::SRgb)).pixelColor(0, 0);
    // Shows that the conversion changes the values; otherwise a renderer that ignored the colour
    // space would pass too.
    EXPECT_NE(converted, QColor(40, 160, 220));
    EXPECT_TRUE(sameColor(framed.pixel(200, 150), converted, 1)) << std::hex << framed.pixel(200, 150);
}

TEST(PixelFrame, APreviewIsAReducedCopyOfTheExport)
{
    PixelStyle branded = style(1, "Made with Quorvantelis", 45);
    const QList<PixelMark> marks = {PixelMark::step(QPointF(0.3, 0.4)), PixelMark::outline(QRectF(0.1, 0.1, 0.5, 0.5)),
                                    PixelMark::redact(QRectF(0.6, 0.6, 0.3, 0.2))};
    QImage screenshot = plain(1000, 500);
    QPainter painter(&screenshot);
    painter.fillRect(QRect(200, 100, 400, 200), QColor(240, 200, 40));
    painter.end();
    const QImage full = PixelRenderer::frame(screenshot, branded, marks);
    // A limit of 545 halves the width of 1090. The height of 625 gives 312.5, rounded up to 313,
    // so the aspect ratio shifts slightly and the full frame is scaled below without keeping it.
    const QImage preview = PixelRenderer::frame(screenshot, branded, marks, 545);
    ASSERT_EQ(full.size(), QSize(1090, 625));
    ASSERT_EQ(preview.size(), QSize(545, 313));
    // The shadow, the marks and the caption shrink with the rest: the two differ by little on average.
    const QImage reduced = full.scaled(preview.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            const QRgb a = preview.pixel(x, y), b = reduced.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // The sum runs over three channels of every pixel, so the quotient is the mean difference on
    // the scale of 0 to 255. An average allows for small differences along edges, but a mark or
    // caption drawn at the wrong scale would raise it.
    EXPECT_LT(difference / (3.0 * preview.width() * preview.height()), 0.9);
}

TEST(PixelFrame, AWorkerThreadDrawsTheSameFrame)
{
    // The studio renders in background tasks: the font and the painter work there alike.
    const QImage screenshot = plain(800, 500);
    const QList<PixelMark> marks = {PixelMark::step(QPointF(0.5, 0.5)), PixelMark::redact(QRectF(0.1, 0.1, 0.2, 0.2))};
    const PixelStyle branded = style(2, "Made with Quorvantelis", 45);
    const QImage here = PixelRenderer::frame(screenshot, branded, marks, 600);
    // The lambda holds references to the locals above; `result()` waits for it to finish, so they
    // outlive the call.
    const QImage there =
        QtConcurrent::run([&] { return PixelRenderer::frame(screenshot, branded, marks, 600); }).result();
    EXPECT_EQ(there, here);
}

TEST(PixelFrame, AnEmptyScreenshotIsNotRendered)
{
    // `failure` returns an empty string when nothing is thrown, so this also fails if the renderer
    // quietly accepts the null image.
    EXPECT_EQ(failure([] { PixelRenderer::frame(QImage(), style(), {}); }), "Unable to render this screenshot.");
}

TEST(PixelFrame, AFrameOverTheLimitsIsRefused)
{
    // 32000 across with no padding is allowed; any padding takes it over.
    PixelStyle bare = style();
    bare.gutter = 0;
    EXPECT_EQ(PixelRenderer::frame(plain(32000, 10), bare, {}).size(), QSize(32000, 10));
    // With a shorter side of 100 the padding is 9, so the frame would be 32018 x 118: under 4
    // megapixels, but too wide.
    EXPECT_EQ(failure([] { PixelRenderer::frame(plain(32000, 100), style(), {}); }), limitMessage);
}

TEST(PixelContext, SidesUpTo32000AndUpTo48MegapixelsAreMade)
{
    // The first two are exactly 48,000,000 pixels, one of them also at the longest side allowed,
    // so both limits are inclusive.
    for (const QSize size : {QSize(32000, 1500), QSize(8000, 6000), QSize(1, 1)}) {
        const QImage bitmap = PixelRenderer::context(size.width(), size.height());
        EXPECT_EQ(bitmap.size(), size);
        EXPECT_EQ(bitmap.format(), QImage::Format_RGBA8888_Premultiplied);
        EXPECT_EQ(bitmap.colorSpace(), QColorSpace(QColorSpace::SRgb));
        EXPECT_EQ(bitmap.pixel(0, 0), 0u) << "transparent";
    }
    // Each breaks one rule: a side one too long, 8000 pixels over the area, an empty side and a
    // negative one. The last two get the same message.
    for (const QSize size : {QSize(32001, 10), QSize(8000, 6001), QSize(0, 10), QSize(10, -1)})
        EXPECT_EQ(failure([&] { PixelRenderer::context(size.width(), size.height()); }), limitMessage)
            << size.width() << " x " << size.height();
}

TEST(PixelEncode, JpegQualityChangesTheSizeAndNeitherFormatCarriesMetadata)
{
    // The page's grey blocks give JPEG detail to lose. A flat colour would compress to nearly the
    // same size at either quality.
    QImage screenshot = pixeltest::page(600, 400);
    // Set on the source screenshot, so the text must be lost somewhere on the way through both
    // `frame` and `encode`.
    screenshot.setText("Comment", "private");
    const QImage framed = PixelRenderer::frame(screenshot, style(), {PixelMark::step(QPointF(0.5, 0.5))});
    const QByteArray rough = PixelRenderer::encode(framed, true, 0.2);
    const QByteArray fine = PixelRenderer::encode(framed, true, 0.9);
    // The low quality is passed for PNG as well, and the last check shows that it costs no pixel.
    const QByteArray png = PixelRenderer::encode(framed, false, 0.2);
    EXPECT_LT(rough.size(), fine.size());
    EXPECT_EQ(plat::ImageFile::typeOf(fine), plat::ImageFile::Type::jpeg);
    EXPECT_EQ(plat::ImageFile::typeOf(png), plat::ImageFile::Type::png);
    for (const QByteArray& data : {rough, fine, png}) {
        EXPECT_EQ(plat::ImageFile::metadata(data), plat::ImageFile::Metadata{});
        EXPECT_FALSE(data.contains("private"));
        EXPECT_EQ(plat::ImageFile::decode(data).size(), framed.size());
    }
    // `pixels` brings both images to one format without a colour space, so only the colours are
    // compared and not how they are stored.
    EXPECT_EQ(pixels(plat::ImageFile::decode(png)), pixels(framed)) << "PNG keeps every pixel";
}

} // namespace
