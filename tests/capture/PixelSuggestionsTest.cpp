// Redaction suggestions over drawn lines of text: one box a private-looking line, from the top-left.

#include "capture/PixelRenderer.h"
#include "platform/TextRecognizer.h"
#include "support/ImageFixtures.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

namespace img = testsupport::images;

TEST(PixelSuggestions, EachPrivateLookingLineGetsOneSlightlyLargerBox)
{
    constexpr int size = 48;
    const QStringList lines = {"Write to anna@example.com",      "Call 41 22 90 or later", "Your TOKEN expires soon",
                               "Open https://example.org today", "Order 12345 shipped",    "Nothing to hide here"};
    const QImage image = img::textLines(lines, size);
    const QList<QRectF> boxes = PixelRenderer::suggestions(image);
    ASSERT_EQ(boxes.size(), 4) << ::testing::PrintToString(boxes);
    for (int i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        const QRectF& box = boxes[i];
        EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(box)) << ::testing::PrintToString(box);
        // Line i is drawn from 2i + 1 text heights down, from the top; the box reaches a little
        // further left than the text and above and below it.
        const double top = double((2 * i + 1) * size) / image.height();
        EXPECT_LT(box.top(), top + 0.2 * size / image.height()) << ::testing::PrintToString(box);
        EXPECT_GT(box.top(), top - 0.5 * size / image.height()) << ::testing::PrintToString(box);
        EXPECT_LT(box.left(), double(size) / image.width());
        EXPECT_GT(box.left(), double(size) / image.width() - 0.03);
        EXPECT_LT(box.height(), 2.0 * size / image.height());
    }
}

TEST(PixelSuggestions, TheBoxIsTheLinesBoxFromTheTopGrownAndHeldInsideTheImage)
{
    // A line a few pixels under the top edge: grown upward, its box stops at the edge.
    QImage image = img::textLines({"SECRET plans"}, 64);
    image = image.copy(0, 72, image.width(), 130);
    const QList<plat::TextRecognizer::Line> lines =
        plat::TextRecognizer::recognize(image, plat::TextRecognizer::Correction::off);
    ASSERT_EQ(lines.size(), 1);
    const QRectF line = lines[0].box;
    const QList<QRectF> boxes = PixelRenderer::suggestions(image);
    ASSERT_EQ(boxes.size(), 1);
    const QRectF box = boxes[0];
    EXPECT_EQ(box.top(), 0);
    EXPECT_NEAR(box.bottom(), 1 - line.top() + 0.18 * line.height(), 1e-9);
    EXPECT_NEAR(box.left(), line.left() - 0.006, 1e-9);
    EXPECT_NEAR(box.right(), line.right() + 0.006, 1e-9);
}

TEST(PixelSuggestions, NothingPrivateGivesNoBoxes)
{
    EXPECT_TRUE(PixelRenderer::suggestions(img::textLines({"Order 12345 shipped", "All is well"}, 48)).isEmpty());
    QImage blank(300, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(PixelRenderer::suggestions(blank).isEmpty());
}

} // namespace
