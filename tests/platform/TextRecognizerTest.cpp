// Text recognition on drawn text: the lines in reading order with boxes measured from the bottom
// left, small regions enlarged first, and the English data found where it is.

#include "platform/TextRecognizer.h"
#include "support/FileFixtures.h"
#include "support/ImageFixtures.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace fx = testsupport::files;
namespace img = testsupport::images;
using plat::TextRecognizer::Correction;

// Splitting on blanks and dropping the empty parts lets two texts compare equal however many
// spaces the engine put between the words. A missing, extra or misread word still fails.
QStringList words(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Gives the failure message the text that was actually read when the number of lines is wrong.
QStringList wordsOf(const QList<plat::TextRecognizer::Line>& lines)
{
    QStringList result;
    for (const auto& line : lines)
        result.append(line.text);
    return result;
}

// Sets TESSDATA_PREFIX for one test and puts the old value back.
class DataPrefix {
public:
    // The old value is saved in the initializer list, before the body overwrites it. An unset
    // variable is kept as nullopt, apart from one that is set but empty, so that the destructor
    // can restore either state exactly.
    explicit DataPrefix(const QString& value)
        : m_old(qEnvironmentVariableIsSet("TESSDATA_PREFIX") ? std::optional(qgetenv("TESSDATA_PREFIX")) : std::nullopt)
    {
        qputenv("TESSDATA_PREFIX", QFile::encodeName(value));
    }
    ~DataPrefix()
    {
        if (m_old)
            qputenv("TESSDATA_PREFIX", *m_old);
        else
            qunsetenv("TESSDATA_PREFIX");
    }

private:
    std::optional<QByteArray> m_old;
};

TEST(TextRecognizer, ReadsDrawnLinesInOrderWithBoxesFromTheBottomLeft)
{
    constexpr int size = 64;
    const QStringList lines = {"Quarterly report", "Revenue grew again", "Costs fell"};
    const QImage image = img::textLines(lines, size);
    for (const Correction correction : {Correction::on, Correction::off}) {
        SCOPED_TRACE(correction == Correction::on ? "corrected" : "uncorrected");
        const QList<plat::TextRecognizer::Line> found = plat::TextRecognizer::recognize(image, correction);
        // The count must stop the test when it is wrong, because the loop below indexes found by
        // the position of the drawn line.
        ASSERT_EQ(found.size(), lines.size()) << wordsOf(found).join(" | ").toStdString();
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(words(found[i].text), words(lines[i]));
            const QRectF box = found[i].box;
            EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(box)) << ::testing::PrintToString(box);
            // The line's top is where it was drawn, counted up from the bottom edge.
            const double drawnTop = 1 - double((2 * i + 1) * size) / image.height();
            // Line i is drawn (2 * i + 1) letter heights down, so at size 64 the tops lie 64, 192
            // and 320 pixels from the upper edge. The box counts upwards in fractions of the
            // image, so its top is y plus height. Half a letter, 32 pixels, may be lost to the
            // difference between the font's height and the ink.
            EXPECT_NEAR(box.y() + box.height(), drawnTop, 0.5 * size / image.height()) << ::testing::PrintToString(box);
            EXPECT_NEAR(box.x(), double(size) / image.width(), 0.25 * size / image.width())
                << ::testing::PrintToString(box);
            EXPECT_GT(found[i].confidence, 0.5);
        }
    }
}

TEST(TextRecognizer, ASmallRegionIsEnlargedBeforeReading)
{
    // Letters 9 pixels high, as on a screen: too small for the engine as they are.
    const QImage small = img::textLines({"Invoice total"}, 9);
    const QList<plat::TextRecognizer::Line> found = plat::TextRecognizer::recognize(small);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(words(found[0].text), words("Invoice total"));
}

TEST(TextRecognizer, TransparencyReadsAsWhitePaper)
{
    const QImage drawn = img::textLines({"Transparent"}, 64);
    // Black letters on nothing: the same picture with its white made see-through.
    QImage clear = drawn.convertToFormat(QImage::Format_ARGB32);
    // Darkness becomes opacity: black (gray 0) gets alpha 255, white (gray 255) gets alpha 0, and
    // a smoothed edge of gray 100 gets alpha 155. Each pixel's colour is now black, so a reader
    // that dropped the alpha channel would see one solid black picture. The cast to QRgb relies on
    // the 32-bit format chosen above.
    for (int y = 0; y < clear.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x)
            row[x] = qRgba(0, 0, 0, 255 - qGray(row[x]));
    }
    const QList<plat::TextRecognizer::Line> found = plat::TextRecognizer::recognize(clear);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].text, "Transparent");
}

TEST(TextRecognizer, APictureWithoutTextHasNoLines)
{
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(plat::TextRecognizer::recognize(blank).isEmpty());
    // A null image has no pixels or size at all, and must give an empty list just as a blank page
    // does.
    EXPECT_TRUE(plat::TextRecognizer::recognize(QImage()).isEmpty());
}

TEST(TextRecognizer, TheDataFolderComesFromThePrefixElseTheInstalledPlace)
{
    // Asked before any DataPrefix exists, because this folder supplies the targets of the links
    // below and is the expected fallback at the end.
    const QString installed = plat::TextRecognizer::dataFolder();
    ASSERT_TRUE(QFileInfo::exists(installed + "/eng.traineddata")) << installed.toStdString();

    const QString own = fx::root() + "/own";
    fx::folder(own);
    fx::link(own + "/eng.traineddata", installed + "/eng.traineddata");
    const QString parent = fx::root() + "/parent";
    fx::folder(parent + "/tessdata");
    fx::link(parent + "/tessdata/eng.traineddata", installed + "/eng.traineddata");
    const QString empty = fx::root() + "/empty";
    fx::folder(empty);

    {
        // Each prefix lives in its own block, so its destructor restores the variable before the
        // next case sets it.
        const DataPrefix prefix(own);
        EXPECT_EQ(plat::TextRecognizer::dataFolder(), own);
        // Reading a word as well shows that the engine can load its data through the folder, not
        // just that the path is reported.
        const auto found = plat::TextRecognizer::recognize(img::textLines({"Prefix"}, 64));
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].text, "Prefix");
    }
    {
        // The data lies one level down here, so the answer is the tessdata folder inside the
        // prefix and not the prefix itself.
        const DataPrefix prefix(parent);
        EXPECT_EQ(plat::TextRecognizer::dataFolder(), parent + "/tessdata");
    }
    {
        const DataPrefix prefix(empty);
        EXPECT_EQ(plat::TextRecognizer::dataFolder(), installed) << "a prefix without the data is passed over";
    }
}

} // namespace
