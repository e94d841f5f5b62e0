/*
 * Compares Shadow::paint, pixel by pixel, with a slow reference worked out separately in
 * referenceShadow. The parameterised cases vary the shape, the blur and the offset, while the last
 * test draws nearly equal shadows one after another, so that a kept image used for the wrong one
 * shows up as a difference. Both sides start from a white canvas of the same size and format, as
 * QImage equality takes all of these into account.
 */
#include "shell/kit/Shadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The shadow worked out the plain way: the shape's mask blurred pixel by pixel through the image,
// three box passes each way, then tinted and drawn where the shadow lies.
QImage referenceShadow(const QSize& canvas, const QPainterPath& shape, const QColor& color, double radius,
                       QPointF offset)
{
    // Three passes spread the mask by 3 * box pixels, which stays within this margin for the radii
    // used here: radius 9 gives a box of 5, so 15 against 19. Counting pixels beyond the image as
    // 0 therefore loses nothing.
    const double margin = std::ceil(radius * 2 + 1);
    const QRectF bounds = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    QImage mask(QSize(int(std::ceil(bounds.width())), int(std::ceil(bounds.height()))), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        // The block ends the painter before the mask's pixels are read below.
        QPainter fill(&mask);
        fill.setRenderHint(QPainter::Antialiasing);
        // Brings the enlarged bounds to the image's origin. A shape at x 20.5 with radius 6 then
        // starts at 13 in the mask, and its half pixel comes back when the mask is drawn at 7.5.
        fill.translate(-bounds.topLeft());
        fill.fillPath(shape, Qt::black);
    }
    // The reach of the box to each side: radius 4 gives 2, a window of 5 pixels, while radius 0.5
    // rounds to 0 and skips the blur.
    const int box = std::max(0, int(std::lround(radius / 2.0)));
    for (int pass = 0; pass < 3 && box > 0; ++pass)
        for (bool vertical : {false, true}) {
            const int lines = vertical ? mask.width() : mask.height();
            const int length = vertical ? mask.height() : mask.width();
            for (int line = 0; line < lines; ++line) {
                // The line is copied first, because writing blurred values back in place would
                // feed them into the sums of the pixels that follow.
                std::vector<int> source(static_cast<size_t>(length));
                for (int i = 0; i < length; ++i)
                    source[size_t(i)] = qAlpha(vertical ? mask.pixel(line, i) : mask.pixel(i, line));
                for (int i = 0; i < length; ++i) {
                    int sum = 0;
                    for (int j = i - box; j <= i + box; ++j)
                        sum += (j >= 0 && j < length) ? source[size_t(j)] : 0;
                    // The division drops the fraction in each pass, so the number of passes and
                    // their order, horizontal before vertical, are part of the exact result.
                    const QRgb value = qRgba(0, 0, 0, sum / (2 * box + 1));
                    vertical ? mask.setPixel(line, i, value) : mask.setPixel(i, line, value);
                }
            }
        }
    {
        QPainter tint(&mask);
        // SourceIn replaces the black with the colour and scales the colour's own alpha by the
        // mask's.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(mask.rect(), color);
    }
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(bounds.topLeft() + offset, mask);
    return out;
}

struct ShadowCase {
    const char* name;
    QRectF rect;
    double corner;
    double radius;
    QPointF offset;
};

void PrintTo(const ShadowCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShadowBlur : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowBlur, MatchesTheBoxBlurPixelForPixel)
{
    const ShadowCase& c = GetParam();
    QPainterPath shape;
    shape.addRoundedRect(c.rect, c.corner, c.corner);
    const QColor color(20, 30, 60, 90);
    const QSize canvas(120, 90);

    QImage drawn(canvas, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        Shadow::paint(painter, shape, color, c.radius, c.offset);
    }
    EXPECT_EQ(drawn, referenceShadow(canvas, shape, color, c.radius, c.offset));
}

// At radius 9 the window is 11 pixels wide, more than the 6 by 5 mark, and at radius 14 it is 15
// against a 3 by 3 shape. No window is filled there, so even the middle of the shadow fades.
INSTANTIATE_TEST_SUITE_P(Shapes, ShadowBlur,
                         ::testing::Values(ShadowCase{"SelectedRow", {20, 20, 80, 26}, 7, 4, {0, 1}},
                                           ShadowCase{"WideBlurOfASmallMark", {50, 40, 6, 5}, 2, 9, {0, 2}},
                                           ShadowCase{"NoBlurLeavesTheShape", {10, 10, 40, 30}, 5, 0.5, {1, 1}},
                                           ShadowCase{"LargeBlurOfATinyShape", {30, 30, 3, 3}, 1, 14, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shadows are kept once made: each of these differs from the others in one thing the shadow
// depends on, and drawn in turn, and again in reverse, each still matches its own reference.
TEST(ShadowKept, ADrawnShadowIsNeverAnotherOnesKeptImage)
{
    struct Variant {
        QRectF rect;
        double corner;
        QColor color;
        double radius;
        QPointF offset;
    };
    // The first variant is the base, and each later one departs from it in a single value.
    const std::vector<Variant> variants{
        {{20, 20, 60, 30}, 8, QColor(20, 30, 60, 90), 6, {0, 2}},
        {{20.5, 20, 60, 30}, 8, QColor(20, 30, 60, 90), 6, {0, 2}}, // half a pixel over
        {{40, 30, 60, 30}, 8, QColor(20, 30, 60, 90), 6, {0, 2}},   // the same shape elsewhere
        {{20, 20, 60, 30}, 8, QColor(200, 30, 60, 90), 6, {0, 2}},  // another colour
        {{20, 20, 60, 30}, 8, QColor(20, 30, 60, 40), 6, {0, 2}},   // another opacity
        {{20, 20, 60, 30}, 8, QColor(20, 30, 60, 90), 10, {0, 2}},  // another blur
        {{20, 20, 60, 30}, 3, QColor(20, 30, 60, 90), 6, {0, 2}},   // other corners
        {{20, 20, 60, 31}, 8, QColor(20, 30, 60, 90), 6, {0, 2}},   // another size
        {{20, 20, 60, 30}, 8, QColor(20, 30, 60, 90), 6, {3, 5}},   // another offset
    };
    const QSize canvas(140, 100);
    std::vector<size_t> order(variants.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // When two shadows are confused, the one drawn later comes out wrong, so the second round puts
    // each pair in the other order. Variant 8 ends the first round and opens the second, so it is
    // also drawn twice running.
    for (int round = 0; round < 2; ++round) {
        for (size_t i : order) {
            SCOPED_TRACE(testing::Message() << "variant " << i << " round " << round);
            const Variant& v = variants[i];
            QPainterPath shape;
            shape.addRoundedRect(v.rect, v.corner, v.corner);
            QImage drawn(canvas, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::white);
            {
                QPainter painter(&drawn);
                Shadow::paint(painter, shape, v.color, v.radius, v.offset);
            }
            EXPECT_EQ(drawn, referenceShadow(canvas, shape, v.color, v.radius, v.offset));
        }
        std::reverse(order.begin(), order.end());
    }
}

} // namespace
