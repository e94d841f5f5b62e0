// The box blur of a mask's alpha that shadows use.

#include "platform/AlphaBlur.h"

#include <gtest/gtest.h>

namespace {

QImage square(int side, int inset)
{
    QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    for (int y = inset; y < side - inset; ++y)
        for (int x = inset; x < side - inset; ++x)
            mask.setPixel(x, y, qRgba(0, 0, 0, 255));
    return mask;
}

TEST(AlphaBlur, SoftensEdgesAsFarAsItsPassesReach)
{
    QImage mask = square(120, 40);
    plat::AlphaBlur::blur(mask, 4, 3);
    // Three passes of 4 pixels each way reach 12 pixels beyond the edge, and no further.
    EXPECT_EQ(qAlpha(mask.pixel(60, 60)), 255);
    EXPECT_NEAR(qAlpha(mask.pixel(40, 60)), 128, 12) << "half on the edge";
    EXPECT_GT(qAlpha(mask.pixel(60, 40 - 11)), 0);
    EXPECT_EQ(qAlpha(mask.pixel(60, 40 - 13)), 0);
    EXPECT_EQ(qAlpha(mask.pixel(40 - 13, 60)), 0);
    // Left black: a premultiplied mask stays valid.
    EXPECT_EQ(qRed(mask.pixel(40, 60)), 0);
}

TEST(AlphaBlur, NoRadiusLeavesTheMaskAsItIs)
{
    QImage mask = square(20, 5);
    const QImage before = mask;
    plat::AlphaBlur::blur(mask, 0, 3);
    EXPECT_EQ(mask, before);
}

} // namespace
