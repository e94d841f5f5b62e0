// How a text limited to a number of lines behaves as its room narrows: it wraps, then shrinks its
// font down to its minimum scale, then cuts its end; its height never exceeds the lines allowed.

#include "shell/kit/TextBlock.h"
#include "shell/kit/Fonts.h"

#include <QFontMetricsF>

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
