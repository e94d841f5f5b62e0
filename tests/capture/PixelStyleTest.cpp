// The frame style: its themes, its layout rule and its stored JSON form.

#include "capture/PixelStyle.h"
#include "support/QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Fixes what a frame style means in use and in storage. A style keeps whatever numbers it was
// given, and the limits are applied only when a value is used: by layout(), drawnTheme(),
// usedCorners() and shadowOpacity(). Storage goes the other way, so encode() writes the raw
// fields, out-of-range ones included, and decode() returns an equal style or nothing. The layout
// cases build their styles with this helper, which leaves theme, corners and shadow at their
// defaults.
PixelStyle styled(double gutter, const QString& brand = {})
{
    PixelStyle style;
    style.gutter = gutter;
    style.brand = brand;
    return style;
}

struct LayoutCase {
    const char* name;
    QSize size;
    PixelStyle style;
    QRectF output;
    // Where the screenshot lies within output; its size has to stay that of the input, with no
    // scaling.
    QRectF inside;
};

class PixelStyleLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PixelStyleLayout, PlacesTheScreenshotInItsPaddingAboveTheCaptionBand)
{
    const LayoutCase& row = GetParam();
    const PixelStyle::Layout layout = row.style.layout(row.size);
    EXPECT_EQ(layout.output, row.output) << ::testing::PrintToString(layout.output);
    EXPECT_EQ(layout.inside, row.inside) << ::testing::PrintToString(layout.inside);
}

// The gutter is a percentage of the shorter side and is added on all four sides: 9 % of 500 is 45,
// so 1000 × 500 becomes 1090 × 590. A brand adds a band to the height and to the y of the
// screenshot: 35 here, giving 625 and 80. For 300 × 200 the gutter is 18 and the band 28, giving
// 200 + 36 + 28 = 264.
INSTANTIATE_TEST_SUITE_P(
    Table, PixelStyleLayout,
    ::testing::Values(
        LayoutCase{"Plain", {1000, 500}, styled(9), {0, 0, 1090, 590}, {45, 45, 1000, 500}},
        LayoutCase{"Branded", {1000, 500}, styled(9, "Acme"), {0, 0, 1090, 625}, {45, 80, 1000, 500}},
        LayoutCase{"SmallBrandedGetsTheLeastBand", {300, 200}, styled(9, "Acme"), {0, 0, 336, 264}, {18, 46, 300, 200}},
        LayoutCase{"GutterOverTwentyIsTwenty", {1000, 500}, styled(50), {0, 0, 1200, 700}, {100, 100, 1000, 500}},
        LayoutCase{"NegativeGutterIsNone", {1000, 500}, styled(-3), {0, 0, 1000, 500}, {0, 0, 1000, 500}},
        LayoutCase{
            "GutterThatIsNoNumberIsNone", {1000, 500}, styled(std::nan("")), {0, 0, 1000, 500}, {0, 0, 1000, 500}},
        // 0.5 of a pixel rounds away from zero: 300 × 2.5 % = 7.5.
        LayoutCase{"HalvesRoundUp", {400, 300}, styled(2.5), {0, 0, 416, 316}, {8, 8, 400, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PixelStyle, ThemesOutsideTheTableDrawTheFirst)
{
    ASSERT_EQ(PixelStyle::themes.size(), 5u);
    EXPECT_EQ(PixelStyle::themes[0].name, "Afterglow");
    EXPECT_EQ(PixelStyle::themes[0].start, QColor(0x45, 0x12, 0x2F));
    EXPECT_EQ(PixelStyle::themes[4].name, "Paper");
    EXPECT_EQ(PixelStyle::themes[4].end, QColor(0xFF, 0xFF, 0xFF));
    // Valid numbers run from 0 to 4. Stored data can hold others, so both sides of the range and
    // the lowest possible value have to fall back to the first theme, not index outside the table.
    for (const qint64 number : {qint64(7), qint64(-1), std::numeric_limits<qint64>::min()}) {
        PixelStyle style;
        style.theme = number;
        EXPECT_EQ(style.drawnTheme().name, "Afterglow") << number;
    }
    PixelStyle style;
    style.theme = 3;
    EXPECT_EQ(style.drawnTheme().name, "Graphite");
}

TEST(PixelStyle, UsedValuesAreHeldToTheirRangesWhileStoredOnesAreKept)
{
    PixelStyle style;
    style.corners = 40;
    style.shadow = 250;
    // Corners are held to 0 to 12, and shadow is a percentage held to 0 to 1 after division by
    // 100. The check of the field afterwards shows that reading a used value does not change the
    // stored 40.
    EXPECT_EQ(style.usedCorners(), 12);
    EXPECT_EQ(style.shadowOpacity(), 1);
    EXPECT_EQ(style.corners, 40);
    style.corners = -2;
    style.shadow = -5;
    EXPECT_EQ(style.usedCorners(), 0);
    EXPECT_EQ(style.shadowOpacity(), 0);
    style.shadow = 45;
    EXPECT_DOUBLE_EQ(style.shadowOpacity(), 0.45);
}

TEST(PixelStyle, TheJsonFormHasTheFiveKeysInOrderAndRoundTrips)
{
    PixelStyle style;
    style.theme = 4;
    style.gutter = 12.5;
    style.corners = 0.1;
    style.shadow = -3;
    // Quotes, a backslash and a line break need escaping in JSON, and the other marks need UTF-8.
    // The prefix check below stops at the opening quote of the brand, so the round trip is what
    // proves this text survives.
    style.brand = QStringLiteral("Quorvantelis “beta” \\ \n ✓");
    const auto data = style.encode();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->startsWith(R"({"theme":4,"gutter":12.5,"corners":0.1,"shadow":-3,"brand":")")) << data->data();
    EXPECT_EQ(PixelStyle::decode(*data), style);

    // The key order is part of the stored form. QJsonObject sorts its keys and would put "brand"
    // first, so writing the record through one would break this comparison.
    EXPECT_EQ(PixelStyle().encode(), QByteArray(R"({"theme":0,"gutter":9,"corners":2,"shadow":45,"brand":""})"));

    // Out-of-range values are stored as they are.
    style.theme = -7;
    style.gutter = 400;
    EXPECT_EQ(PixelStyle::decode(*style.encode()), style);
}

TEST(PixelStyle, ANumberJsonCannotHoldIsNotEncoded)
{
    // JSON has no form for NaN or infinity. encode() returns nothing for them, so callers must
    // check the result before using it.
    for (const double value : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        PixelStyle style;
        style.shadow = value;
        EXPECT_FALSE(style.encode());
    }
}

TEST(PixelStyle, AMissingKeyOrAWrongTypeFailsTheRecordAndOtherKeysAreIgnored)
{
    const QJsonObject valid{{"theme", 1}, {"gutter", 9}, {"corners", 2}, {"shadow", 45}, {"brand", "Acme"}};
    QJsonObject extra = valid;
    extra.insert("colour", "red");
    const auto read = PixelStyle::fromJson(extra);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->theme, 1);
    EXPECT_EQ(read->brand, "Acme");

    for (const QString& key : valid.keys()) {
        SCOPED_TRACE(key.toStdString());
        QJsonObject missing = valid;
        missing.remove(key);
        EXPECT_FALSE(PixelStyle::fromJson(missing));
        QJsonObject wrong = valid;
        // Each key gets a value of the other type. The string "9" for a number must fail too, so
        // text that looks like a number is not converted.
        wrong.insert(key, key == "brand" ? QJsonValue(3) : QJsonValue("9"));
        EXPECT_FALSE(PixelStyle::fromJson(wrong));
        // insert() replaces the value under the key, so this tries null in place of the wrong
        // type; null is not read as a default.
        wrong.insert(key, QJsonValue::Null);
        EXPECT_FALSE(PixelStyle::fromJson(wrong));
    }
    QJsonObject fraction = valid;
    fraction.insert("theme", 1.5);
    EXPECT_FALSE(PixelStyle::fromJson(fraction)) << "the theme is a whole number";

    // Three ways of not being an object: valid JSON of another kind, an object cut off before its
    // closing brace, and a bare string value.
    EXPECT_FALSE(PixelStyle::decode("[]"));
    EXPECT_FALSE(PixelStyle::decode("{\"theme\":0"));
    EXPECT_FALSE(PixelStyle::fromJson(QJsonValue("theme")));
}

} // namespace
