/*
 * Writes property-list values to binary and reads them back, holding equality, size arithmetic,
 * nesting limits and dates to what the written bytes show. Tables of named cases feed shared test
 * bodies, and the round-trip table serves two of them. Malformed, endless or over-deep input is
 * built by hand or with the plisttest helpers and must give an empty result, not a crash or a
 * partial value.
 */
#include "platform/Plist.h"
#include "platform/PlistBinary.h"

#include "PlistBytes.h"

#include <QDateTime>
#include <QPointF>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

// The name becomes part of the test's name, so it must be unique within the table and hold just
// letters, digits and underscores, as GoogleTest requires.
struct RoundTrip {
    const char* name;
    QVariant value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failure would dump the struct's raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << c.name;
}

class PlistRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(PlistRoundTrip, BinaryKeepsValueAndType)
{
    const QVariant value = GetParam().value;
    auto bytes = plat::Plist::toBinary(value);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->startsWith("bplist00"));
    auto back = plat::Plist::fromData(*bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, value);
}

// The data case passes its length because its first byte is NUL, where a plain C string would end;
// 10 counts two control bytes, seven characters of text and the literal's own terminator. 1 << 40
// does not fit in 32 bits, and the dash and curly apostrophe lie outside Latin-1. A value added
// here is also measured by the footprint test further down.
INSTANTIATE_TEST_SUITE_P(
    Values, PlistRoundTrip,
    ::testing::Values(RoundTrip{"true", QVariant(true)}, RoundTrip{"false", QVariant(false)},
                      RoundTrip{"zero", QVariant(qint64(0))}, RoundTrip{"negative", QVariant(qint64(-42))},
                      RoundTrip{"large", QVariant(qint64(1) << 40)},
                      RoundTrip{"minimum", QVariant(std::numeric_limits<qint64>::min())},
                      RoundTrip{"real", QVariant(0.22)},
                      RoundTrip{"unicode", QVariant(QStringLiteral("Mouse & Trackpad — Quorvantelis’s é"))},
                      RoundTrip{"empty_string", QVariant(QString(""))},
                      RoundTrip{"data", QVariant(QByteArray("\x00\x01{\"a\":1}", 10))},
                      RoundTrip{"date", QVariant(QDateTime(QDate(2026, 12, 17), QTime(10, 53, 28, 250)))},
                      RoundTrip{"list", QVariant(QVariantList{QStringLiteral("pinned"), true, qint64(3)})},
                      RoundTrip{"empty_map", QVariant(QVariantMap())},
                      RoundTrip{"nested", QVariant(QVariantMap{{"a", QVariantList{QVariantMap{{"b", 1.5}}}},
                                                               {"c", QByteArray("x")}})}),
    [](const auto& info) { return std::string(info.param.name); });

struct SamePair {
    const char* name;
    QVariant a;
    QVariant b;
};

void PrintTo(const SamePair& c, std::ostream* os)
{
    *os << c.name;
}

class PlistSame : public ::testing::TestWithParam<SamePair> {};

// Two values count as the same exactly when they are written to the same bytes.
TEST_P(PlistSame, ExactlyWhenWrittenAlike)
{
    const SamePair& c = GetParam();
    // The bytes decide what is expected, so the table gives no answers. value() throws for a value
    // that cannot be written, so both sides must be valid property lists.
    const bool alike = plat::Plist::toBinary(c.a).value() == plat::Plist::toBinary(c.b).value();
    EXPECT_EQ(plat::Plist::same(c.a, c.b), alike);
    EXPECT_EQ(plat::Plist::same(c.b, c.a), alike);
}

const QDateTime noon(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc());

// Some pairs are near misses for a simpler comparison: the largest quint64 and -1 share one 64-bit
// pattern, 0.0 and -0.0 are equal under == though their sign bits differ, and 1.5f and 1.5 are the
// same number in two types.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PlistSame,
    ::testing::Values(SamePair{"int_and_long_long", QVariant(7), QVariant(qint64(7))},
                      SamePair{"other_numbers", QVariant(7), QVariant(8)},
                      SamePair{"bool_and_integer", QVariant(true), QVariant(1)},
                      SamePair{"integer_and_real", QVariant(qint64(1)), QVariant(1.0)},
                      SamePair{"zero_and_negative_zero", QVariant(0.0), QVariant(-0.0)},
                      SamePair{"float_and_double", QVariant(1.5f), QVariant(1.5)},
                      SamePair{"above_the_signed_range",
                               QVariant::fromValue<quint64>(std::numeric_limits<quint64>::max()), QVariant(qint64(-1))},
                      SamePair{"null_and_empty_string", QVariant(QString()), QVariant(QStringLiteral(""))},
                      SamePair{"string_and_data", QVariant(QStringLiteral("a")), QVariant(QByteArray("a"))},
                      SamePair{"other_case", QVariant(QStringLiteral("Dark")), QVariant(QStringLiteral("dark"))},
                      SamePair{"date_in_another_zone", QVariant(noon), QVariant(noon.toOffsetFromUtc(3600))},
                      SamePair{"date_a_millisecond_later", QVariant(noon), QVariant(noon.addMSecs(1))},
                      SamePair{"string_list_and_list_of_strings", QVariant(QStringList{"a", "b"}),
                               QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("b")})},
                      SamePair{"frame_of_ints_and_of_long_longs", QVariant(QVariantList{120, 90, 1100, 800}),
                               QVariant(QVariantList{qint64(120), qint64(90), qint64(1100), qint64(800)})},
                      SamePair{"longer_list", QVariant(QVariantList{1, 2}), QVariant(QVariantList{1, 2, 3})},
                      SamePair{"nested_difference",
                               QVariant(QVariantMap{{"a", QVariantMap{{"b", QVariantList{true}}}}}),
                               QVariant(QVariantMap{{"a", QVariantMap{{"b", QVariantList{false}}}}})},
                      SamePair{"other_key", QVariant(QVariantMap{{"a", 1}}), QVariant(QVariantMap{{"b", 1}})},
                      SamePair{"empty_list_and_dictionary", QVariant(QVariantList{}), QVariant(QVariantMap{})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PlistRoundTrip, ItsFootprintGivesTheSizeOfItsFile)
{
    const QVariant value = GetParam().value;
    EXPECT_EQ(plat::PlistBinary::fileSize(plat::PlistBinary::footprint(value)),
              quint64(plat::Plist::toBinary(value).value().size()));
}

// The counts sit on both sides of points where the format changes width: up to 14 items fit in an
// object's marker byte and 15 need a separate count, 255 fits in one byte and 256 needs two. The
// data value is as long as the list, so its length crosses the same steps.
TEST(Plist, FootprintsAddUpAcrossEveryWidthOfReferencesAndOffsets)
{
    // From a handful of objects to more than 65,536 (four-byte references) and a file past 64 KiB.
    for (const int count : {1, 14, 15, 255, 256, 70000}) {
        QVariantList list;
        // Strings with a non-ASCII letter alternate with integers, and no two entries are equal,
        // so sharing equal objects cannot shrink the file. The cast comes before the product
        // because 2148 * 1000003 already overflows a 32-bit int.
        for (int i = 0; i < count; ++i)
            list.append(i % 3 == 0 ? QVariant(QStringLiteral("é%1").arg(i)) : QVariant(qint64(i) * 1000003));
        const QVariantMap value{{"list", list}, {"data", QByteArray(count, 'x')}};
        plat::PlistBinary::Footprint pairs;
        for (auto it = value.cbegin(); it != value.cend(); ++it) {
            pairs += plat::PlistBinary::footprint(it.key());
            pairs += plat::PlistBinary::footprint(it.value());
        }
        // The argument is the number of pairs, 2 here, not the four keys and values; those come in
        // through pairs.
        plat::PlistBinary::Footprint root = plat::PlistBinary::containerFootprint(2);
        root += pairs;
        const auto written = quint64(plat::Plist::toBinary(value).value().size());
        EXPECT_EQ(plat::PlistBinary::fileSize(root), written) << count;
        EXPECT_EQ(plat::PlistBinary::fileSize(plat::PlistBinary::footprint(value)), written) << count;
    }
}

// One bad entry spoils the whole map: the writer gives nothing instead of leaving the key out.
TEST(Plist, RefusesValuesThatAreNotPropertyLists)
{
    EXPECT_FALSE(plat::Plist::toBinary(QVariant()).has_value());
    EXPECT_FALSE(plat::Plist::toBinary(QVariant(QPointF(1, 2))).has_value());
    EXPECT_FALSE(plat::Plist::toBinary(QVariantMap{{"ok", 1}, {"bad", QVariant()}}).has_value());
}

TEST(Plist, ReadsXmlAndRejectsGarbage)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>dock.show</key><true/><key>appearance</key><string>Dark</string></dict></plist>)";
    auto value = plat::Plist::fromData(xml);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->toMap().value("appearance").toString(), "Dark");
    EXPECT_EQ(value->toMap().value("dock.show"), QVariant(true));

    EXPECT_FALSE(plat::Plist::fromData("not a plist").has_value());
    // The magic is right but just two bytes follow, fewer than the 32-byte trailer that ends a
    // binary property list, so the reader has to check the length before it looks there.
    EXPECT_FALSE(plat::Plist::fromData(QByteArray("bplist00\xff\xff", 10)).has_value());
    EXPECT_FALSE(plat::Plist::fromData({}).has_value());
}

} // namespace

namespace {

using namespace plisttest;

TEST(Plist, StringsKeepTheirNulCharacters)
{
    // The lengths count UTF-8 bytes: é and ü take two each, so the second text is 2 + 1 + 2 = 5.
    // Without them the conversion would stop at the NUL. One text is ASCII and the other is not,
    // which the binary format stores in different encodings.
    const QString text = QString::fromUtf8("a\0b", 3);
    const QString wide = QString::fromUtf8("é\0ü", 5);
    const auto bytes = plat::Plist::toBinary(QVariantMap{{"ascii", text}, {"wide", wide}});
    ASSERT_TRUE(bytes);
    const auto back = plat::Plist::fromData(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toMap().value("ascii").toString(), text);
    EXPECT_EQ(back->toMap().value("wide").toString(), wide);
}

// The marker \x53 is a literal of its own because a hex escape swallows the hex digits after it,
// and the a that follows is one.
TEST(Plist, ReadsBinaryStringsWithNulBytes)
{
    // An ASCII string "a\0b" and a UTF-16 string "x\0", as another writer may store them.
    const QByteArray ascii = binary({QByteArray("\x53"
                                                "a\0b",
                                                4)});
    const QByteArray utf16 = binary({QByteArray("\x62\x00x\x00\x00", 5)});
    EXPECT_EQ(plat::Plist::fromData(ascii).value_or(QVariant()).toString(), QString::fromUtf8("a\0b", 3));
    EXPECT_EQ(plat::Plist::fromData(utf16).value_or(QVariant()).toString(), QString::fromUtf8("x\0", 2));
}

TEST(Plist, XmlWithANulCharacterIsRefusedWithoutStopping)
{
    // The text goes in with an underscore that is then overwritten, since a NUL inside a plain
    // literal would cut the document short.
    QByteArray raw = xmlDocument("<dict><key>k</key><string>a_b</string></dict>");
    raw[raw.indexOf("a_b") + 1] = '\0';
    EXPECT_FALSE(plat::Plist::fromData(raw).has_value());
    EXPECT_FALSE(plat::Plist::fromData(xmlDocument("<string>a&#0;b</string>")).has_value());
}

struct Deep {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const Deep& c, std::ostream* os)
{
    *os << c.name;
}

class PlistDeepNesting : public ::testing::TestWithParam<Deep> {};

// A reader that recursed to the bottom could overflow the stack, which would end the whole test
// program and not just fail one case.
TEST_P(PlistDeepNesting, IsRefusedWithoutExhaustingTheStack)
{
    EXPECT_FALSE(plat::Plist::fromData(GetParam().bytes).has_value());
}

// The XML closes what it opens, so its depth is the reason for refusal. The cycle is a single
// array whose one reference is 0, its own index.
INSTANTIATE_TEST_SUITE_P(TenThousandLevels, PlistDeepNesting,
                         ::testing::Values(Deep{"xml_dict",
                                                xmlNesting("<dict><key>k</key>", "<true/>", "</dict>", 10000)},
                                           Deep{"xml_array", xmlNesting("<array>", "", "</array>", 10000)},
                                           Deep{"binary_array", binaryNesting(10000)},
                                           // An array that holds itself nests without end.
                                           Deep{"binary_cycle", binary({arrayObject({0})})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Plist, NestingUpToTheLimitIsReadAndWrittenAndOneMoreIsNot)
{
    // The empty list is already one level, so the loop starts at 1 and wraps maxDepth - 1 times: a
    // limit of 4 would mean three wraps and four levels.
    QVariant deepest = QVariantList{};
    for (int level = 1; level < plat::Plist::maxDepth; ++level)
        deepest = QVariantList{deepest};
    const auto bytes = plat::Plist::toBinary(deepest);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(plat::Plist::fromData(*bytes).has_value());
    EXPECT_TRUE(plat::Plist::fromData(xmlNesting("<array>", "", "</array>", plat::Plist::maxDepth)).has_value());

    // Writer and readers have to agree on the limit, or a value could be saved that cannot be read
    // again.
    EXPECT_FALSE(plat::Plist::isValid(QVariantList{deepest}));
    EXPECT_FALSE(plat::Plist::fromData(binaryNesting(plat::Plist::maxDepth + 1)).has_value());
    EXPECT_FALSE(plat::Plist::fromData(xmlNesting("<array>", "", "</array>", plat::Plist::maxDepth + 1)).has_value());
}

TEST(Plist, SharedReferencesCannotExpandWithoutBound)
{
    // Sixty arrays, each holding the next one twice: 2^60 values if every reference were a copy.
    std::vector<QByteArray> objects;
    // Object i points twice at object i + 1, so the number of paths doubles with each step: 2, 4,
    // 8 and so on.
    for (quint64 i = 0; i < 59; ++i)
        objects.push_back(arrayObject({i + 1, i + 1}));
    // The final header byte 0x40 is the length 64 and must match the run of x after it, or the
    // file could be refused as malformed and say nothing about expansion.
    objects.push_back(QByteArray("\x5F\x10\x40", 3) + QByteArray(64, 'x'));
    EXPECT_FALSE(plat::Plist::fromData(binary(objects)).has_value());
}

struct DateCase {
    const char* name;
    QDateTime date;
};

void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlistDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(PlistDate, SurvivesASaveAndAReadToTheMillisecond)
{
    const QDateTime date = GetParam().date;
    // Guards the table: utc() with an impossible date such as 30 February gives an invalid one,
    // which the writer would refuse for a different reason.
    ASSERT_TRUE(date.isValid());
    const auto bytes = plat::Plist::toBinary(QVariantMap{{"when", date}});
    ASSERT_TRUE(bytes);
    const QDateTime back = plat::Plist::fromData(*bytes).value_or(QVariant()).toMap().value("when").toDateTime();
    EXPECT_EQ(back.toMSecsSinceEpoch(), date.toMSecsSinceEpoch());
    // Saving what was read changes nothing, however often.
    EXPECT_EQ(plat::Plist::toBinary(QVariantMap{{"when", back}}), bytes);
}

QDateTime utc(int year, int month, int day, int hour, int minute, int second, int ms)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), QTimeZone::utc());
}

// Property lists store a date as a double counting seconds from 2001-01-01 UTC, so earlier dates
// are negative and many millisecond fractions are inexact. Reading must round to the nearest
// millisecond, or .251 could come back as .250. Year 100000 is about 3.1e12 seconds away, where
// neighbouring doubles lie 2^-11 s, about 0.49 ms, apart: still fine enough to tell milliseconds
// apart.
INSTANTIATE_TEST_SUITE_P(Range, PlistDate,
                         ::testing::Values(DateCase{"reference", utc(2001, 1, 1, 0, 0, 0, 0)},
                                           DateCase{"one_ms_after_reference", utc(2001, 1, 1, 0, 0, 0, 1)},
                                           DateCase{"one_ms_before_reference", utc(2000, 12, 31, 23, 59, 59, 999)},
                                           DateCase{"fraction_lost_by_truncation", utc(2026, 12, 17, 10, 53, 28, 251)},
                                           DateCase{"fraction_999", utc(2024, 2, 29, 23, 59, 59, 999)},
                                           DateCase{"just_before_1970", utc(1969, 12, 31, 23, 59, 59, 999)},
                                           DateCase{"year_1900", utc(1900, 1, 1, 0, 0, 0, 7)},
                                           DateCase{"year_1", utc(1, 1, 1, 0, 0, 0, 1)},
                                           DateCase{"year_2100", utc(2100, 6, 1, 12, 0, 0, 500)},
                                           DateCase{"year_9999", utc(9999, 12, 31, 23, 59, 59, 999)},
                                           DateCase{"year_100000", utc(100000, 7, 4, 1, 2, 3, 456)},
                                           DateCase{"year_minus_5000", utc(-5000, 3, 1, 0, 0, 0, 333)},
                                           DateCase{"local_time", QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9, 10))}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Plist, EveryMillisecondOfAYearSampleComesBackUnchanged)
{
    // One date in five came back changed before: a dense sample catches any rounding slip.
    std::mt19937_64 random(17);
    // The first factor is 64-bit because the product, about 1.26e13, is far beyond a 32-bit int.
    const qint64 span = qint64(400) * 365 * 24 * 3600 * 1000; // 1800 to 2200
    const QDateTime start = utc(1800, 1, 1, 0, 0, 0, 0);
    int changed = 0;
    for (int i = 0; i < 20000; ++i) {
        // The remainder is taken unsigned, which keeps the offset between 0 and span - 1; a signed
        // one could be negative and fall before 1800.
        const QDateTime date = start.addMSecs(qint64(random() % quint64(span)));
        const auto seconds = plat::Plist::referenceSeconds(date);
        ASSERT_TRUE(seconds);
        const auto back = plat::Plist::dateFromReferenceSeconds(*seconds);
        if (!back || back->toMSecsSinceEpoch() != date.toMSecsSinceEpoch())
            ++changed;
    }
    EXPECT_EQ(changed, 0);
}

// Year 200000 is about 6.2e12 seconds from 2001, where neighbouring doubles lie nearly 1 ms apart,
// twice the gap at year 100000. NaN needs its own case because it compares false with any bound,
// and 1e300 does not fit in a 64-bit integer, so converting it unchecked would be undefined.
TEST(Plist, DatesOutsideTheExactRangeAreRefused)
{
    EXPECT_FALSE(plat::Plist::toBinary(utc(200000, 1, 1, 0, 0, 0, 0)).has_value());
    EXPECT_FALSE(plat::Plist::toBinary(QDateTime()).has_value());
    EXPECT_FALSE(plat::Plist::dateFromReferenceSeconds(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(plat::Plist::dateFromReferenceSeconds(1e300).has_value());
}

TEST(Plist, ReadsXmlDatesIntegersAndData)
{
    // The unsigned value is 2^64 - 1, beyond what a signed read can hold, and the base64 text has
    // line breaks and spaces around it that the decoder must skip.
    const auto value = plat::Plist::fromData(
        xmlDocument("<dict><key>d</key><date>1969-07-20T20:17:40Z</date><key>i</key><integer>-42</integer>"
                    "<key>u</key><integer>18446744073709551615</integer><key>b</key><data>\n  aGk=\n</data></dict>"));
    ASSERT_TRUE(value);
    const QVariantMap map = value->toMap();
    EXPECT_EQ(map.value("d").toDateTime(), utc(1969, 7, 20, 20, 17, 40, 0));
    EXPECT_EQ(map.value("i"), QVariant(qint64(-42)));
    EXPECT_EQ(map.value("u").toULongLong(), std::numeric_limits<quint64>::max());
    EXPECT_EQ(map.value("b").toByteArray(), QByteArray("hi"));
    // And an unsigned number above the signed range survives the binary form.
    const auto again = plat::Plist::fromData(plat::Plist::toBinary(map).value_or(QByteArray()));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toMap().value("u").toULongLong(), std::numeric_limits<quint64>::max());
}

} // namespace
