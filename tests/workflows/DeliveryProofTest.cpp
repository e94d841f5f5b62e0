/*
 * Draws contact sheets from small pictures made on the spot and checks the written JPEG files by
 * name, size and single pixels. A test puts its inputs in the source folder through placed, calls
 * Delivery::proof with the output folder, and compares the returned sheet count with what lies on
 * disk. The pixel checks decode the finished sheet again, so they cover layout, drawing and
 * encoding together. Their coordinates follow from a grid of four columns and five rows.
 */
#include "workflows/Delivery.h"

#include "app/FileActionError.h"
#include "platform/ImageFile.h"
#include "support/FileFixtures.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

namespace {

namespace images = testsupport::images;
namespace files = testsupport::files;

QUrl placed(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + u'/' + name;
    files::write(path, bytes);
    return QUrl::fromLocalFile(path);
}

// One flat colour stays the same when scaled, so a single pixel tells which picture covers a spot.
QByteArray solid(QSize size, const QColor& color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return images::encoded(image, "png");
}

QImage sheet(const QString& path)
{
    return plat::ImageFile::decode(files::read(path));
}

// QRect's bottom and right are the last pixels inside, so both loops include them: a height of 38
// from y 377 ends at 414. One pixel darker than middle grey is enough to count as text.
bool darkIn(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

class DeliveryProof : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = files::root() + QStringLiteral("/source");
        output = files::root() + QStringLiteral("/output");
        files::folder(source);
        files::folder(output);
    }
    QString source;
    QString output;
};

TEST_F(DeliveryProof, TwentyPicturesToASheetAndOtherFilesIgnored)
{
    QList<QUrl> delivered;
    for (int i = 0; i < 41; ++i)
        delivered.append(placed(source, QStringLiteral("p%1.png").arg(i), solid({40, 30}, Qt::gray)));
    // The text file sits among the pictures. If it took a cell, the third sheet would hold two
    // pictures and the check of its second cell would fail.
    delivered.insert(7, placed(source, QStringLiteral("notes.txt"), "text"));

    // 41 pictures fill two sheets of 20 and leave one for the third.
    EXPECT_EQ(Delivery::proof(delivered, QUrl::fromLocalFile(output)), 3);
    EXPECT_EQ(files::names(output),
              (QStringList{QStringLiteral("Contact sheet 1.jpg"), QStringLiteral("Contact sheet 2.jpg"),
                           QStringLiteral("Contact sheet 3.jpg")}));
    const QByteArray first = files::read(output + QStringLiteral("/Contact sheet 1.jpg"));
    EXPECT_EQ(plat::ImageFile::typeOf(first), plat::ImageFile::Type::jpeg);
    EXPECT_EQ(plat::ImageFile::probe(first)->size, QSize(1600, 2080));
    // The third sheet holds one picture: the second cell stays white.
    const QImage third = sheet(output + QStringLiteral("/Contact sheet 3.jpg"));
    // The point is the centre of cell 0: 36 + 360 / 2 and 40 + 330 / 2. The next cell starts 388
    // further right, so its centre is at x 604. JPEG is lossy, hence near instead of equality.
    EXPECT_TRUE(images::near(third.pixelColor(216, 205), Qt::gray));
    EXPECT_TRUE(images::near(third.pixelColor(604, 205), Qt::white));
}

TEST_F(DeliveryProof, PicturesFillTheirCellsCentredAndCaptionsStayInTheirClip)
{
    // The scale is the smaller of 360 / width and 330 / height: 3.6 for 100 × 50 and 3.3 for 50 ×
    // 100. The white squares take cells 2 to 4, so that the long name lands in the second row.
    const QList<QUrl> delivered = {
        placed(source, QStringLiteral("wide.png"), solid({100, 50}, images::red)),  // cell 0: enlarged to 360 × 180
        placed(source, QStringLiteral("tall.png"), solid({50, 100}, images::blue)), // cell 1: 165 × 330
        placed(source, QStringLiteral("b.png"), solid({60, 60}, Qt::white)),
        placed(source, QStringLiteral("c.png"), solid({60, 60}, Qt::white)),
        placed(source, QStringLiteral("d.png"), solid({60, 60}, Qt::white)),
        placed(source, QStringLiteral("A very long caption that cannot possibly fit in its cell at all.png"),
               solid({60, 60}, images::green)), // cell 5: second row, second column
    };
    ASSERT_EQ(Delivery::proof(delivered, QUrl::fromLocalFile(output)), 1);
    const QImage drawn = sheet(output + QStringLiteral("/Contact sheet 1.jpg"));

    // Cell 0's box spans x 36–396 and y 40–370 from the top; the picture 115–295 high.
    EXPECT_TRUE(images::near(drawn.pixelColor(40, 205), images::red));
    EXPECT_TRUE(images::near(drawn.pixelColor(392, 205), images::red));
    EXPECT_TRUE(images::near(drawn.pixelColor(216, 120), images::red));
    EXPECT_TRUE(images::near(drawn.pixelColor(216, 100), Qt::white));
    EXPECT_TRUE(images::near(drawn.pixelColor(216, 310), Qt::white));
    // Cell 1: x 424–784, the picture 165 wide around 604.
    EXPECT_TRUE(images::near(drawn.pixelColor(604, 45), images::blue));
    EXPECT_TRUE(images::near(drawn.pixelColor(604, 365), images::blue));
    EXPECT_TRUE(images::near(drawn.pixelColor(510, 205), Qt::white));
    // Cell 5: its box 442–772 from the top.
    EXPECT_TRUE(images::near(drawn.pixelColor(604, 607), images::green));
    EXPECT_TRUE(images::near(drawn.pixelColor(604, 430), Qt::white));

    // Captions: in the band below each box (377–415 for the first row, 779–817 for the second), cut
    // off at the box's width and at the band's bottom.
    EXPECT_TRUE(darkIn(drawn, QRect(36, 377, 360, 38)));
    EXPECT_TRUE(darkIn(drawn, QRect(424, 779, 360, 38)));
    // Cell 5's box ends at x 784 and the next one starts at 812, so text running on would show
    // here.
    EXPECT_FALSE(darkIn(drawn, QRect(790, 775, 30, 50)));  // the long caption stops at its clip
    EXPECT_FALSE(darkIn(drawn, QRect(36, 418, 1500, 20))); // nothing below the first row's captions
}

TEST_F(DeliveryProof, NewSheetsNeverReplaceExistingOnes)
{
    files::write(output + QStringLiteral("/Contact sheet 1.jpg"), "the user's own file");
    const QList<QUrl> delivered = {placed(source, QStringLiteral("a.png"), solid({20, 20}, Qt::gray))};
    EXPECT_EQ(Delivery::proof(delivered, QUrl::fromLocalFile(output)), 1);
    EXPECT_EQ(files::read(output + QStringLiteral("/Contact sheet 1.jpg")), "the user's own file");
    EXPECT_EQ(plat::ImageFile::typeOf(files::read(output + QStringLiteral("/Contact sheet 1 2.jpg"))),
              plat::ImageFile::Type::jpeg);
}

TEST_F(DeliveryProof, NoPicturesWriteNothingAndAnUnreadablePictureStopsTheSheet)
{
    const QList<QUrl> texts = {placed(source, QStringLiteral("notes.txt"), "text")};
    EXPECT_EQ(Delivery::proof(texts, QUrl::fromLocalFile(output)), 0);
    EXPECT_TRUE(files::names(output).isEmpty());

    // The name ends in .png, so the file counts as a picture and its unreadable content is an
    // error. The text file above was skipped instead.
    const QList<QUrl> broken = {placed(source, QStringLiteral("broken.png"), "no picture at all")};
    try {
        Delivery::proof(broken, QUrl::fromLocalFile(output));
        ADD_FAILURE() << "a picture that cannot be read must stop the sheets";
    } catch (const FileActionError& error) {
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("Choose a single-frame still image for broken.png."));
    }
    EXPECT_TRUE(files::names(output).isEmpty());
}

} // namespace
