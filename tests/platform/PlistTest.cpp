#include "platform/Plist.h"

#include <QDateTime>
#include <QPointF>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

struct RoundTrip {
    const char* name;
    QVariant value;
};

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
    EXPECT_FALSE(plat::Plist::fromData(QByteArray("bplist00\xff\xff", 10)).has_value());
    EXPECT_FALSE(plat::Plist::fromData({}).has_value());
}

} // namespace
