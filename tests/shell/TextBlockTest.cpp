// How a text limited to a number of lines behaves as its room narrows: it wraps, then shrinks its
// font down to its minimum scale, then cuts its end; its height never exceeds the lines allowed.

#include "shell/kit/TextBlock.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/TextMeasure.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

#include <gtest/gtest.h>

namespace {

const QString name = QStringLiteral("Open the quarterly planning spreadsheet with its attachments");

TEST(TextBlock, UnlimitedTextWrapsOntoAsManyLinesAsItNeeds)
{
    TextBlock block(name, Fonts::system(13), Color::ink());
    const int wide = block.sizeHint().width();
    EXPECT_EQ(block.fit(wide).lines, 1);
    EXPECT_GE(block.fit(wide / 3).lines, 3);
    EXPECT_FALSE(block.fit(wide / 3).cut);
    EXPECT_GT(block.heightForWidth(wide / 3), 2 * block.heightForWidth(wide));
}

// Where the ink of a row of the image begins; -1 for a row without ink.
int firstInk(const QImage& image, int top, int bottom)
{
    int first = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0 && (first < 0 || x < first)) {
                first = x;
                break;
            }
    return first;
}

TEST(TextBlock, EveryLineAfterALineFeedStartsAtTheLeadingEdge)
{
    TextBlock block(QStringLiteral("Mmm\nMmm\u2028Mmm"), Fonts::system(13), Color::ink());
    block.resize(200, block.heightForWidth(200));
    ASSERT_EQ(block.fit(200).lines, 3);
    QImage image(block.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    block.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int third = image.height() / 3;
    const int first = firstInk(image, 0, third);
    ASSERT_GE(first, 0);
    EXPECT_EQ(firstInk(image, third, 2 * third), first);
    EXPECT_EQ(firstInk(image, 2 * third, image.height()), first);
}

TEST(TextBlock, LimitedTextShrinksBeforeItIsCut)
{
    TextBlock block(name, Fonts::system(13, Fonts::Weight::semibold), Color::ink());
    block.setMaximumLines(2);
    block.setMinimumScale(0.87);
    const int wide = block.sizeHint().width();
    // Room for the whole name on two lines at full size.
    const TextBlock::Fit roomy = block.fit(wide / 2 + 40);
    EXPECT_DOUBLE_EQ(roomy.scale, 1);
    EXPECT_FALSE(roomy.cut);
    // Slightly short of room: a smaller font keeps it on two lines, uncut.
    const TextBlock::Fit tight = block.fit(int(wide * 0.47));
    EXPECT_LT(tight.scale, 1);
    EXPECT_GE(tight.scale, 0.87);
    EXPECT_FALSE(tight.cut);
    EXPECT_LE(tight.lines, 2);
    // Far too little room: the smallest font, two lines, the end cut.
    const TextBlock::Fit narrow = block.fit(wide / 5);
    EXPECT_NEAR(narrow.scale, 0.87, 0.005);
    EXPECT_TRUE(narrow.cut);
    EXPECT_EQ(narrow.lines, 2);
    const double line = QFontMetricsF(Fonts::system(13, Fonts::Weight::semibold)).height();
    EXPECT_LE(block.heightForWidth(wide / 5), 2 * line + 1);
}

TEST(TextBlock, LimitedTextCanNarrowAsFarAsItsHolderNeeds)
{
    TextBlock block(name, Fonts::system(13), Color::ink());
    block.setMaximumLines(1);
    EXPECT_LT(block.minimumSizeHint().width(), block.sizeHint().width() / 4);
    TextBlock unlimited(name, Fonts::system(13), Color::ink());
    unlimited.setWrapping(false);
    EXPECT_EQ(unlimited.minimumSizeHint().width(), unlimited.sizeHint().width());
}

} // namespace

namespace {

// Lines are filled greedily: each ends at a place a line may break, its text (without the blanks
// that end it) fits the width, and the next word would not have fitted; a word wider than the line
// is cut between graphemes. A line feed always ends a line.
TEST(TextMeasure, FillsEachLineAsFarAsItsWidthAllows)
{
    const QStringList texts{
        QStringLiteral("Open the quarterly planning spreadsheet with its attachments in the editor"),
        QStringLiteral("Press Space in Finder for silent video previews. Also silences audio files played by Quick "
                       "Look. Other apps keep their volume."),
        QStringLiteral("Hold ⌘ and press Q twice, hold for 0.8 seconds or add Shift."),
        QStringLiteral("A-very-long-hyphenated-word-that-cannot-fit-on-one-line and-then-some"),
        QStringLiteral("Supercalifragilisticexpialidocious"),
        QStringLiteral("Two  spaces   and more, then (brackets) and “quotes”."),
        QStringLiteral("Line one\nLine two, longer than the first"),
    };
    for (const QFont& font : {Fonts::system(13, Fonts::Weight::semibold), Fonts::system(11.5)}) {
        const QFontMetricsF metrics(font);
        for (const QString& text : texts) {
            const TextMeasure measured(text, font);
            ASSERT_TRUE(measured.usable());
            EXPECT_NEAR(measured.naturalWidth(), metrics.horizontalAdvance(text), 2.0);
            for (int width = 40; width <= 520; width += 9) {
                const std::vector<int> lines = measured.lines(width);
                int start = 0;
                for (size_t i = 0; i < lines.size(); ++i) {
                    const QString line = text.mid(start, lines[i]);
                    const QString shown = QString(line).remove(QRegularExpression(QStringLiteral("\\s+$")));
                    const bool oneGrapheme = shown.size() <= 1;
                    EXPECT_TRUE(oneGrapheme || metrics.horizontalAdvance(shown) <= width + 1.0)
                        << "too wide at " << width << ": " << line.toStdString();
                    EXPECT_FALSE(line.chopped(line.endsWith(QLatin1Char('\n')) ? 1 : 0).contains(QLatin1Char('\n')))
                        << "a line feed inside a line at " << width;
                    if (i + 1 < lines.size() && !line.endsWith(QLatin1Char('\n')) && line.endsWith(QLatin1Char(' '))) {
                        // The next word did not fit.
                        const QString rest = text.mid(start + lines[i]);
                        const QString nextWord = rest.left(
                            rest.indexOf(QLatin1Char(' ')) < 0 ? rest.size() : rest.indexOf(QLatin1Char(' ')));
                        EXPECT_GT(metrics.horizontalAdvance(line + nextWord), width - 1.0)
                            << "the next word fitted at " << width << ": " << line.toStdString();
                    }
                    start += lines[i];
                }
                EXPECT_EQ(start, text.size());
            }
        }
    }
}

// The natural width is where the text's end lies on its line, to the fraction: the width a line's
// ink covers differs from it by the last glyph's overhang ("f", "y"), which would move centred text.
TEST(TextMeasure, TheNaturalWidthIsWhereTheTextEnds)
{
    const QStringList texts{QStringLiteral("Wolf"),
                            QStringLiteral("fff"),
                            QStringLiteral("Jy"),
                            QStringLiteral("Move files with ⌘X and ⌘V"),
                            QStringLiteral("Two  spaces   "),
                            QStringLiteral("“quotes”")};
    for (const QFont& font : {Fonts::system(11, Fonts::Weight::semibold), Fonts::system(13),
                              Fonts::system(29, Fonts::Weight::bold, -0.8)}) {
        for (const QString& text : texts) {
            QTextLayout layout(text, font);
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1e9);
            layout.endLayout();
            EXPECT_DOUBLE_EQ(TextMeasure(text, font).naturalWidth(), line.cursorToX(int(text.size())))
                << text.toStdString() << " at " << font.pointSizeF();
        }
    }
}

TEST(TextMeasure, AnEmptyTextIsOneEmptyLine)
{
    const TextMeasure measured(QString(), Fonts::system(13));
    EXPECT_EQ(measured.lines(100), std::vector<int>{0});
    EXPECT_EQ(measured.naturalWidth(), 0);
}

} // namespace

namespace {

// A measure is shared only by blocks of the same text in a font that shapes it the same way:
// each of these fonts differs from the first in one thing that moves the glyphs.
TEST(TextMeasure, IsSharedOnlyByTheSameTextInTheSameFont)
{
    const QString text = QStringLiteral("Review Accessibility");
    const QFont base = Fonts::system(13);
    QFont spaced = base;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    QFont hinted = base;
    hinted.setHintingPreference(QFont::PreferFullHinting);
    QFont unkerned = base;
    unkerned.setKerning(false);
    const std::vector<QFont> others{Fonts::system(14), Fonts::system(13, Fonts::Weight::bold), spaced, hinted,
                                    unkerned};

    const auto first = TextMeasure::shared(text, base);
    EXPECT_EQ(TextMeasure::shared(text, Fonts::system(13)), first);
    EXPECT_NE(TextMeasure::shared(text + QStringLiteral("."), base), first);
    for (size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(i);
        const auto other = TextMeasure::shared(text, others[i]);
        EXPECT_NE(other, first);
        // What was shared measures as a measure of its own would.
        const TextMeasure own(text, others[i]);
        EXPECT_EQ(other->naturalWidth(), own.naturalWidth());
        EXPECT_EQ(other->lines(80), own.lines(80));
    }
    // Two blocks of the same text and font wrap alike and share what they measured.
    TextBlock a(text, base, Color::ink());
    TextBlock b(text, base, Color::ink());
    EXPECT_EQ(a.heightForWidth(60), b.heightForWidth(60));
    EXPECT_EQ(a.sizeHint(), b.sizeHint());
    EXPECT_EQ(a.heightForWidth(60),
              int(std::ceil(TextMeasure(text, base).lines(60).size() * TextMeasure(text, base).lineHeight())));
}

} // namespace
