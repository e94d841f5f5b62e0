// Mac font names drawn into images: the shipped face standing for each, sized in pixels.

#include "platform/Fonts.h"
#include "support/QtPrinters.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Fonts, HelveticaBoldIsLiberationSansBold)
{
    const QFontInfo bold(plat::Fonts::font("Helvetica-Bold", 40));
    EXPECT_EQ(bold.family(), "Liberation Sans");
    EXPECT_TRUE(bold.bold());
    EXPECT_EQ(bold.pixelSize(), 40);
    // A name without a face of its own falls back to Helvetica's stand-in.
    const QFontInfo other(plat::Fonts::font("Chalkduster", 40));
    EXPECT_EQ(other.family(), "Liberation Sans");
    EXPECT_FALSE(other.bold());
}

TEST(Fonts, OutlinesScaleWithTheirPixelSizeFromTheBaseline)
{
    const QRectF large = plat::Fonts::outline("Helvetica-Bold", 100, "1234").boundingRect();
    const QRectF small = plat::Fonts::outline("Helvetica-Bold", 13.5, "1234").boundingRect();
    // Digits stand on the baseline and reach about 0.7 of the em up.
    EXPECT_NEAR(large.bottom(), 0, 2);
    EXPECT_NEAR(-large.top(), 71, 3);
    EXPECT_NEAR(small.width(), large.width() * 0.135, 0.05);
    EXPECT_NEAR(small.top(), large.top() * 0.135, 0.05);
    // Bold is wider than regular.
    EXPECT_GT(large.width(), plat::Fonts::outline("Helvetica", 100, "1234").boundingRect().width());
}

TEST(Fonts, NoOutlinesWithoutAPositiveSize)
{
    for (const double pixels : {0.0, -3.0, std::nan(""), double(INFINITY)})
        EXPECT_TRUE(plat::Fonts::outline("Helvetica-Bold", pixels, "1").isEmpty()) << pixels;
    EXPECT_TRUE(plat::Fonts::outline("Helvetica-Bold", 12, "").isEmpty());
}

} // namespace
