/*
 * Checks how the review's plain values are turned into text and how probed facts become a
 * ReviewInfo, without opening a movie. Clock times and detail lines are driven by tables of input
 * and expected text. The conversion tests start from the usable facts of landscape() and change
 * one of them at a time, so a refusal can be put down to that change. Refusals arrive as a
 * FileActionError, which refusal() turns into its message for comparison.
 */
#include "app/FileActionError.h"
#include "review/ReviewEngine.h"
#include "review/ReviewInfo.h"
#include "review/ReviewMark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// `precise` adds the milliseconds; the hours appear from 3600 s on in either form.
struct ClockCase {
    double seconds;
    bool precise;
    const char* text;
};

class ReviewClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ReviewClock, TruncatesToMillisecondsAndShowsHoursOnlyWhenThere)
{
    EXPECT_EQ(ReviewEngine::clock(GetParam().seconds, GetParam().precise), QString::fromUtf8(GetParam().text));
}

// Also used further down as durations that must be refused.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Fractions are cut, never rounded: 59.9996 s is 59,999.6 ms and shows as 00:59.999, where
// rounding would give a full minute. Negative, NaN and infinite times all read as zero. Very large
// ones are capped at 1e9 s: 5e9 comes out as 277777:46:40, which is 277,777 × 3600 + 46 × 60 + 40
// = 1,000,000,000 s.
INSTANTIATE_TEST_SUITE_P(Cases, ReviewClock,
                         ::testing::Values(ClockCase{0, false, "00:00"}, ClockCase{0, true, "00:00.000"},
                                           ClockCase{65.25, false, "01:05"}, ClockCase{65.25, true, "01:05.250"},
                                           ClockCase{3725.5, false, "1:02:05"}, ClockCase{3725.5, true, "1:02:05.500"},
                                           ClockCase{36000, false, "10:00:00"}, ClockCase{-3, false, "00:00"},
                                           ClockCase{3599.9999, false, "59:59"}, ClockCase{3600, false, "1:00:00"},
                                           ClockCase{59.9996, true, "00:59.999"}, ClockCase{nan, true, "00:00.000"},
                                           ClockCase{inf, false, "00:00"}, ClockCase{-inf, true, "00:00.000"},
                                           ClockCase{5e9, false, "277777:46:40"}));

// The raw strings differ from the enumerators (pick is "Picks", reject is "Rejected") and are
// matched exactly, so another case, the singular or an empty string gives nullopt.
TEST(ReviewMark, RawValuesAreExactAndInFilterOrder)
{
    QStringList raw;
    for (const ReviewMark mark : ReviewMarks::allCases)
        raw << ReviewMarks::rawValue(mark);
    EXPECT_EQ(raw, QStringList({"All", "Picks", "Rejected", "Unrated"}));
    EXPECT_EQ(ReviewMarks::fromRawValue("Picks"), ReviewMark::pick);
    EXPECT_EQ(ReviewMarks::fromRawValue("Rejected"), ReviewMark::reject);
    EXPECT_EQ(ReviewMarks::fromRawValue("picks"), std::nullopt);
    EXPECT_EQ(ReviewMarks::fromRawValue("Pick"), std::nullopt);
    EXPECT_EQ(ReviewMarks::fromRawValue(""), std::nullopt);
}

struct DetailsCase {
    ReviewInfo info;
    const char* text;
};

class ReviewDetails : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(ReviewDetails, JoinsTheKnownFacts)
{
    EXPECT_EQ(GetParam().info.details(), QString::fromUtf8(GetParam().text));
}

// The fields are duration, width, height, codec, frame rate, bit rate and sound. The duration does
// not show in the text. A frame rate or bit rate of 0, or an infinite bit rate, drops its part
// with the separator, while the sound is stated either way. The unit is chosen before rounding:
// 999,999 is below a million, so it stays in kb/s and rounds to 1000.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewDetails,
    ::testing::Values(DetailsCase{{10, 1920, 1080, "H.264", 29.97F, 12'350'000, true},
                                  "1920 × 1080   ·   H.264   ·   29.97 fps   ·   12.35 Mb/s   ·   Audio"},
                      DetailsCase{{10, 640, 480, "Video", 0, 0, false}, "640 × 480   ·   Video   ·   No audio"},
                      DetailsCase{{10, 640, 480, "HEVC", 25, 1'000'000, false},
                                  "640 × 480   ·   HEVC   ·   25.00 fps   ·   1.00 Mb/s   ·   No audio"},
                      DetailsCase{{10, 640, 480, "HEVC", 25, 999'999, true},
                                  "640 × 480   ·   HEVC   ·   25.00 fps   ·   1000.0 kb/s   ·   Audio"},
                      DetailsCase{{10, 8, 8, "AV1", 0, std::numeric_limits<float>::infinity(), true},
                                  "8 × 8   ·   AV1   ·   Audio"},
                      DetailsCase{{10, 8, 8, "VP9", 0, 64'000, true}, "8 × 8   ·   VP9   ·   64.0 kb/s   ·   Audio"}));

// Packs four characters with the first in the highest byte: "avc1" becomes 0x61766331. The
// parameter is an array of five, four characters and the terminator, so a literal of another
// length does not compile. Going through quint8 keeps a byte above 0x7f from being sign-extended
// over its neighbours.
quint32 code(const char (&four)[5])
{
    return quint32(quint8(four[0])) << 24 | quint32(quint8(four[1])) << 16 | quint32(quint8(four[2])) << 8 |
           quint8(four[3]);
}

TEST(ReviewInfoCodec, KnownCodesByNameOthersInUpperCase)
{
    EXPECT_EQ(ReviewInfo::codecName(code("avc1")), "H.264");
    EXPECT_EQ(ReviewInfo::codecName(code("hvc1")), "HEVC");
    EXPECT_EQ(ReviewInfo::codecName(code("hev1")), "HEVC");
    EXPECT_EQ(ReviewInfo::codecName(code("apcn")), "ProRes 422");
    EXPECT_EQ(ReviewInfo::codecName(code("apch")), "ProRes HQ");
    EXPECT_EQ(ReviewInfo::codecName(code("ap4h")), "ProRes 4444");
    EXPECT_EQ(ReviewInfo::codecName(code("av01")), "AV1");
    EXPECT_EQ(ReviewInfo::codecName(code("vp09")), "VP9");
    EXPECT_EQ(ReviewInfo::codecName(code("mp4v")), "MP4V");
    // The lookup is case-sensitive: this is not the known "avc1", so it gets the fallback, the
    // code itself in upper case.
    EXPECT_EQ(ReviewInfo::codecName(code("AVC1")), "AVC1");
    // Zero stands for no code at all and gets the general word.
    EXPECT_EQ(ReviewInfo::codecName(0), "Video");
    EXPECT_EQ(ReviewInfo::codecName(0x61ff6331), QString::fromUtf8("A\uFFFDC1"));
}

// Returns an empty string when the facts are accepted. An exception of another type is not caught
// and fails the test.
QString refusal(const std::optional<plat::MovieProbe::Facts>& facts)
{
    try {
        ReviewInfo::from(facts);
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    }
    return {};
}

// Facts that ReviewInfo::from accepts as they are. The rotation is left at its default, which the
// tests below expect to mean unturned.
plat::MovieProbe::Facts landscape()
{
    plat::MovieProbe::Facts facts;
    facts.duration = 12.5;
    facts.hasVideo = true;
    facts.decodable = true;
    facts.size = {1920, 1080};
    facts.codec = code("avc1");
    facts.fps = 25;
    facts.bitsPerSecond = 8'200'000;
    facts.hasAudio = true;
    return facts;
}

TEST(ReviewInfoFacts, AQuarterTurnSwapsWidthAndHeight)
{
    // −90 and 270 are the same turn, so both signs have to be recognised; a half turn, checked
    // below, leaves the sides as they are.
    for (const double degrees : {90.0, -90.0, 270.0}) {
        plat::MovieProbe::Facts facts = landscape();
        facts.rotation = degrees;
        const ReviewInfo info = ReviewInfo::from(facts);
        EXPECT_EQ(info.width, 1080) << degrees;
        EXPECT_EQ(info.height, 1920) << degrees;
    }
    plat::MovieProbe::Facts turned = landscape();
    turned.rotation = 180;
    EXPECT_EQ(ReviewInfo::from(turned).width, 1920);
    EXPECT_EQ(ReviewInfo::from(landscape()).details(),
              QString::fromUtf8("1920 × 1080   ·   H.264   ·   25.00 fps   ·   8.20 Mb/s   ·   Audio"));
}

TEST(ReviewInfoFacts, UnusableMoviesAreRefusedWithTheirReason)
{
    // Facts that are absent, lack video or cannot be decoded share the first message. The second
    // is for a movie that can be read but has an impossible length or size.
    const QString unsupported = QStringLiteral("Choose a video supported by QuickTime on this Mac.");
    const QString unusable = QStringLiteral("This movie has no usable dimensions or duration.");
    EXPECT_EQ(refusal(std::nullopt), unsupported);
    plat::MovieProbe::Facts facts = landscape();
    facts.hasVideo = false;
    EXPECT_EQ(refusal(facts), unsupported);
    facts = landscape();
    facts.decodable = false;
    EXPECT_EQ(refusal(facts), unsupported);
    // A duration has to be finite and above zero, and one second past 1e9 is already too long, the
    // same bound at which the clock stops.
    for (const double duration : {0.0, -1.0, nan, inf, 1e9 + 1}) {
        facts = landscape();
        facts.duration = duration;
        EXPECT_EQ(refusal(facts), unusable) << duration;
    }
    facts = landscape();
    // One side that is far too large is enough for a refusal, however small the other is.
    facts.size = {1'000'000, 10};
    EXPECT_EQ(refusal(facts), unusable);
    facts = landscape();
    // An empty size, by contrast, is let through and arrives as a width of 0.
    facts.size = {0, 0};
    EXPECT_EQ(ReviewInfo::from(facts).width, 0);
}

} // namespace
