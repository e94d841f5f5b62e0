/*
 * Composes test sheets from generated QR codes and checks the texts `CodeReader::read` returns and
 * their order. The fixture images stand in for screenshots, and `textsOf` reduces each result to
 * its texts so a whole reading order can be compared in one step. Reading order follows position
 * in the picture, and a picture without codes gives an empty list.
 */
#include "platform/CodeReader.h"
#include "support/ImageFixtures.h"

#include <QTransform>

#include <cstring>

#include <gtest/gtest.h>

namespace {

namespace img = testsupport::images;

QStringList textsOf(const QList<plat::CodeReader::Code>& codes)
{
    QStringList texts;
    for (const plat::CodeReader::Code& code : codes)
        texts.append(code.text);
    return texts;
}

TEST(CodeReader, ReadsEveryCodeLeftToRightOnARow)
{
    const QImage sheet = img::qrCodes({"https://example.org/one", "Zwei – ✓"});
    const QList<plat::CodeReader::Code> codes = plat::CodeReader::read(sheet);
    EXPECT_EQ(textsOf(codes), QStringList({"https://example.org/one", "Zwei – ✓"}));
    for (const plat::CodeReader::Code& code : codes) {
        EXPECT_EQ(code.format, "QRCode");
        EXPECT_TRUE(code.hasText);
        // The bounds are compared with the sheet's own rectangle, so they are expected in pixels
        // of the image passed in.
        EXPECT_TRUE(sheet.rect().contains(code.bounds));
    }
    // By place, not by text.
    EXPECT_EQ(textsOf(plat::CodeReader::read(img::qrCodes({"b", "a"}))), QStringList({"b", "a"}));
}

TEST(CodeReader, OrdersRowsTopToBottom)
{
    const QImage row = img::qrCodes({"first"});
    // Twice the height of one sheet: "first" fills the upper half and "second" starts at line
    // row.height(). The raw line copies need the fixture sheets to use the same one-byte-per-pixel
    // format as this image.
    QImage column(row.width(), row.height() * 2, QImage::Format_Grayscale8);
    column.fill(Qt::white);
    for (int y = 0; y < row.height(); ++y)
        std::memcpy(column.scanLine(y), row.constScanLine(y), size_t(row.bytesPerLine()));
    const QImage second = img::qrCodes({"second"});
    for (int y = 0; y < second.height(); ++y)
        std::memcpy(column.scanLine(row.height() + y), second.constScanLine(y), size_t(second.bytesPerLine()));
    EXPECT_EQ(textsOf(plat::CodeReader::read(column)), QStringList({"first", "second"}));
    // A quarter turn puts "second" on the left, so it comes first.
    EXPECT_EQ(textsOf(plat::CodeReader::read(column.transformed(QTransform().rotate(90)))),
              QStringList({"second", "first"}));
}

TEST(CodeReader, FindsNothingInAPictureWithoutCodes)
{
    EXPECT_TRUE(plat::CodeReader::read(img::drawn()).isEmpty());
    // A null image has no pixels at all and must give an empty list too, not an error.
    EXPECT_TRUE(plat::CodeReader::read(QImage()).isEmpty());
}

} // namespace
