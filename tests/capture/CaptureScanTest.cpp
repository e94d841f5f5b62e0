// Pictures into text: the codes from the top down, recognised lines in reading order, and a
// sampled colour written in the chosen format.

#include "CaptureFailure.h"

#include "capture/CaptureScanner.h"
#include "support/FileFixtures.h"
#include "support/ImageFixtures.h"

#include <QLocale>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace {

namespace fx = testsupport::files;
namespace img = testsupport::images;

using capturetest::failure;

// The codes placed on one white sheet at the given top-left points.
QImage sheet(QSize size, const std::vector<std::pair<QString, QPoint>>& codes)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const auto& [text, at] : codes)
        painter.drawImage(at, img::qrCode(text));
    return image;
}

// Evens out spacing inside each line but keeps the line breaks, so a comparison ignores how wide
// the recogniser made the gaps and still notices lines that are split, merged or out of order.
QStringList wordsOf(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.simplified();
    return lines;
}

// The channels are fractions where 1 is full intensity. Values outside 0 to 1 are allowed here on
// purpose, to exercise the clamping.
struct ColorCase {
    const char* name;
    double red, green, blue;
    QString hex, rgb, oklch;
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the raw bytes of the struct.
void PrintTo(const ColorCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptureColorText : public ::testing::TestWithParam<ColorCase> {};

TEST_P(CaptureColorText, IsWrittenInEachFormat)
{
    const ColorCase& c = GetParam();
    EXPECT_EQ(CaptureScanner::format(c.red, c.green, c.blue, "Hex"), c.hex);
    EXPECT_EQ(CaptureScanner::format(c.red, c.green, c.blue, "RGB"), c.rgb);
    EXPECT_EQ(CaptureScanner::format(c.red, c.green, c.blue, "OKLCH"), c.oklch);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Channels are rounded, not cut off: 0.5 × 255 is 127.5, which becomes 128, or 80 in hex. The
// value 1.2 must read exactly like 1, and both -0.5 and a NaN exactly like 0. White and black have
// no real hue, so both must print a chroma and hue of plain zero.
INSTANTIATE_TEST_SUITE_P(
    Colors, CaptureColorText,
    ::testing::Values(ColorCase{"red", 1, 0, 0, "#FF0000", "rgb(255, 0, 0)", "oklch(62.80% 0.2577 29.23)"},
                      ColorCase{"orange", 1, 0.5, 0, "#FF8000", "rgb(255, 128, 0)", "oklch(73.11% 0.1861 52.78)"},
                      ColorCase{"white", 1, 1, 1, "#FFFFFF", "rgb(255, 255, 255)", "oklch(100.00% 0.0000 0.00)"},
                      ColorCase{"black", 0, 0, 0, "#000000", "rgb(0, 0, 0)", "oklch(0.00% 0.0000 0.00)"},
                      ColorCase{"clampedAbove", 1.2, 0, 0, "#FF0000", "rgb(255, 0, 0)", "oklch(62.80% 0.2577 29.23)"},
                      ColorCase{"clampedBelow", -0.5, 0, 0, "#000000", "rgb(0, 0, 0)", "oklch(0.00% 0.0000 0.00)"},
                      ColorCase{"notANumber", nan, 0, 0, "#000000", "rgb(0, 0, 0)", "oklch(0.00% 0.0000 0.00)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Format names are matched with their case, so "rgb" and "oklch" are unknown here and fall back to
// hex instead of failing.
TEST(CaptureColorFormat, AnyOtherNameGivesHex)
{
    for (const QString name : {"rgb", "", "oklch", "HSL"})
        EXPECT_EQ(CaptureScanner::format(1, 0.5, 0, name), "#FF8000") << name.toStdString();
}

TEST(CaptureColorFormat, DecimalsUseAPointInEveryLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept so it can be put back.
    // The default is global to the process, so it is restored before the check and later tests do
    // not run under German rules, where the number would read 73,11.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = CaptureScanner::format(1, 0.5, 0, "OKLCH");
    QLocale::setDefault(before);
    EXPECT_EQ(text, "oklch(73.11% 0.1861 52.78)");
}

TEST(CaptureScan, CodesComeFromTheTopDownJoinedByABlankLine)
{
    // The lower code stands further left: height decides, not the reading direction.
    const QImage codes = sheet({760, 700}, {{"lower left", {40, 420}}, {"upper right", {480, 60}}});
    // The lower code starts at x 40 and y 420, the upper one at x 480 and y 60. Sorting by x would
    // put "lower left" first, so this order proves that height is compared.
    EXPECT_EQ(CaptureScanner::scan(codes, true), "upper right\n\nlower left");
    const QImage row = img::qrCodes({"first", "second"});
    EXPECT_EQ(CaptureScanner::scan(row, true), "first\n\nsecond")
        << "codes level with each other keep the reader's order";
}

TEST(CaptureScan, ACodeHoldingBytesGivesNoText)
{
    static constexpr char raw[] = "\x01\x02\x80\xff\x00\x1b binary";
    // The bytes contain a zero in the middle, so the length is passed explicitly; built from the
    // pointer alone, the array would stop after four bytes. Subtracting 1 drops only the literal's
    // own terminator.
    const QByteArray bytes(raw, sizeof raw - 1);
    QImage both = sheet({600, 320}, {{"readable", {340, 60}}});
    {
        // The inner scope ends the painter before the image is scanned, so nothing is still
        // drawing on it by then.
        QPainter painter(&both);
        painter.drawImage(60, 60, img::binaryQrCode(bytes));
    }
    // A code whose content is not text is left out without spoiling the scan for its neighbour.
    // When it is the only one, as below, the result is the same failure as finding no code at all.
    EXPECT_EQ(CaptureScanner::scan(both, true), "readable");
    QImage alone = sheet({320, 320}, {});
    {
        QPainter painter(&alone);
        painter.drawImage(60, 60, img::binaryQrCode(bytes));
    }
    EXPECT_EQ(failure([&] { CaptureScanner::scan(alone, true); }),
              "No readable codes found. Include the border around each code.");
}

TEST(CaptureScan, TextLinesComeInReadingOrderJoinedByLineBreaks)
{
    const QStringList lines = {"Meeting notes", "Bring the slides", "Room four"};
    // The second argument chooses the mode: true looks for codes, false recognises text.
    EXPECT_EQ(wordsOf(CaptureScanner::scan(img::textLines(lines), false)), lines);
}

TEST(CaptureScan, NothingFoundSaysWhatToDo)
{
    QImage blank(500, 400, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(failure([&] { CaptureScanner::scan(blank, true); }),
              "No readable codes found. Include the border around each code.");
    EXPECT_EQ(failure([&] { CaptureScanner::scan(blank, false); }), "No text found. Try selecting a larger area.");
    // Looking for codes never falls back to recognising text, even when the picture plainly holds
    // words.
    EXPECT_EQ(failure([] { CaptureScanner::scan(img::textLines({"Only words here"}), true); }),
              "No readable codes found. Include the border around each code.");
}

class CaptureReadPdf : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = fx::root() + "/" + name;
        fx::write(path, bytes);
        return path;
    }
    static QImage read(const QString& path, int maxPixels)
    {
        return CaptureScanner::read(QUrl::fromLocalFile(path), maxPixels);
    }
};

TEST_F(CaptureReadPdf, TheFirstPageIsDrawnOnWhiteAtMostSixteenHundredPixelsLong)
{
    // The page is 612 by 792 points and its long edge is scaled to the smaller of the caller's
    // limit and 1600. For a limit of 4096 that gives 612 × 1600 / 792 = 1236 after rounding, and
    // for 1280 it gives 989.
    const QByteArray letter = img::pdfPage({612, 792});
    // The three spellings show that the extension is recognised whatever its case.
    for (const QString name : {"letter.pdf", "LETTER.PDF", "Scan.Pdf"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = write(name, letter);
        const QImage large = read(path, 4096);
        EXPECT_EQ(large.size(), QSize(1236, 1600));
        // The corner lies outside any drawing, so it shows the background. The comparison includes
        // alpha, so a page left transparent would fail here.
        EXPECT_EQ(large.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(read(path, 1280).size(), QSize(989, 1280));
    }
}

TEST_F(CaptureReadPdf, ThePagesTextIsRecognised)
{
    const QString path = write("notes.pdf", img::pdfPage({612, 792}, {"Shopping list", "Apples and pears"}));
    EXPECT_EQ(wordsOf(CaptureScanner::scan(read(path, 1600), false)),
              QStringList({"Shopping list", "Apples and pears"}));
}

TEST_F(CaptureReadPdf, APdfThatCannotBeDrawnIsTriedAsAnImageThenRefused)
{
    const QString damaged = write("damaged.pdf", "%PDF-1.7\nthis is where the document was cut off");
    EXPECT_EQ(failure([&] { read(damaged, 1280); }), "Could not read this image.");
    // PNG bytes under a .pdf name cannot be drawn as a page, so the image path takes over and
    // bounds the 200 by 100 picture to 100 by 50.
    const QString picture = write("picture.pdf", img::encoded(img::drawn({200, 100}), "png"));
    EXPECT_EQ(read(picture, 100).size(), QSize(100, 50)) << "a picture named .pdf is still a picture";
    const QString notNamed = write("letter.bin", img::pdfPage({612, 792}));
    EXPECT_EQ(failure([&] { read(notNamed, 1280); }), "Could not read this image.")
        << "only the name makes a file a PDF here";
}

} // namespace
