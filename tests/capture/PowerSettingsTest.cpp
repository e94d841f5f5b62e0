// Reading Low Power Mode per power source from the power tool's output, and the commands that
// change it.

#include "capture/PowerSettings.h"

#include <gtest/gtest.h>

namespace {

using Source = PowerSettings::Source;
using Modes = std::map<Source, bool>;

// Covers both directions of PowerSettings: the constructor turns the power tool's text into a map
// of source to on or off, and commands() compares wanted modes with that map and returns the
// commands for the differences. A source that is missing or ambiguous in the text is left out of
// the map instead of being guessed, and commands() then has nothing for it. The parse cases are
// plain text paired with the expected map, so a new output form needs only another row.
struct ParseCase {
    const char* name;
    const char* output;
    Modes expected;
};

class PowerSettingsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(PowerSettingsParse, ReadsOnlyUnambiguousSources)
{
    EXPECT_EQ(PowerSettings(QString::fromUtf8(GetParam().output)).modes, GetParam().expected);
}

// A source counts only if its section holds exactly one lowpowermode line of two words with 0 or
// 1. A bad line is not made good by a later one: 2 followed by 1 drops the battery. Lines under
// UPS Power belong to no known source, so those around the AC section do not count as duplicates
// for the adapter. A last line without a line break is still read.
INSTANTIATE_TEST_SUITE_P(
    Outputs, PowerSettingsParse,
    testing::Values(
        ParseCase{"BothSources",
                  "Battery Power:\n lowpowermode         0\n displaysleep 2\nAC Power:\n lowpowermode         1\n",
                  {{Source::battery, false}, {Source::adapter, true}}},
        ParseCase{"HeaderCaseAndWhiteSpace",
                  "  bAtTeRy PoWeR:  \r\n\t  LowPowerMode \t  1  \r\n  ac POWER:\n lowpowermode\t0",
                  {{Source::battery, true}, {Source::adapter, false}}},
        ParseCase{"OtherLineBreaks",
                  "Battery Power:\u2028lowpowermode 1\u0085AC Power:\flowpowermode 0",
                  {{Source::battery, true}, {Source::adapter, false}}},
        ParseCase{"AdapterOnly", "AC Power:\n Sleep On Power Button 1\n lowpowermode 1\n", {{Source::adapter, true}}},
        ParseCase{"DuplicateLineDropsTheSource",
                  "Battery Power:\n lowpowermode 1\n lowpowermode 1\nAC Power:\n lowpowermode 0\n",
                  {{Source::adapter, false}}},
        ParseCase{"ValueTwoDropsTheSource",
                  "Battery Power:\n lowpowermode 2\nAC Power:\n lowpowermode 1\n",
                  {{Source::adapter, true}}},
        ParseCase{"ValueTwoThenAValidLineStillDrops", "Battery Power:\n lowpowermode 2\n lowpowermode 1\n", {}},
        ParseCase{"ThirdWordDropsTheSource",
                  "Battery Power:\n lowpowermode 1 0\nAC Power:\n lowpowermode 0\n",
                  {{Source::adapter, false}}},
        ParseCase{"MissingValueDropsTheSource", "AC Power:\n lowpowermode\n", {}},
        ParseCase{"UnknownSectionIsIgnored",
                  "UPS Power:\n lowpowermode 1\nAC Power:\n lowpowermode 0\nUPS Power:\n lowpowermode 1\n",
                  {{Source::adapter, false}}},
        ParseCase{"LinesBeforeAnyHeaderAreIgnored",
                  "lowpowermode 1\nBattery Power:\n lowpowermode 0\n",
                  {{Source::battery, false}}},
        ParseCase{"AnotherHeaderEndsTheSection", "AC Power:\nSystem-wide power settings:\n lowpowermode 1\n", {}},
        ParseCase{"WordMustBeExact", "AC Power:\n lowpowermodex 1\n xlowpowermode 1\n", {}},
        ParseCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(PowerSettings, CommandsChangeOnlyDifferingSourcesBatteryFirst)
{
    const PowerSettings settings(QStringLiteral("Battery Power:\n lowpowermode 0\nAC Power:\n lowpowermode 1\n"));
    // The adapter is named first in the request, yet the battery command comes first. Both modes
    // differ from the reading, so both get a command.
    EXPECT_EQ(settings.commands({{Source::adapter, false}, {Source::battery, true}}),
              QStringList({QStringLiteral("/usr/bin/pmset -b lowpowermode 1"),
                           QStringLiteral("/usr/bin/pmset -c lowpowermode 0")}));
    EXPECT_EQ(settings.commands({{Source::battery, false}, {Source::adapter, true}}), QStringList());
    // A source left out of the request keeps its mode; missing does not mean off.
    EXPECT_EQ(settings.commands({{Source::adapter, false}}),
              QStringList({QStringLiteral("/usr/bin/pmset -c lowpowermode 0")}));
}

TEST(PowerSettings, SourcesMissingOnEitherSideGiveNoCommand)
{
    const PowerSettings adapterOnly(QStringLiteral("AC Power:\n lowpowermode 0\n"));
    // The battery is wanted on but was never reported, so no command may name it. Only the
    // adapter, going from 0 to 1, gets one.
    EXPECT_EQ(adapterOnly.commands({{Source::battery, true}, {Source::adapter, true}}),
              QStringList({QStringLiteral("/usr/bin/pmset -c lowpowermode 1")}));
    EXPECT_EQ(adapterOnly.commands({}), QStringList());
}

TEST(PowerSettings, TitlesAreTheDisplayNames)
{
    // The checkboxes of the Low Power Mode dialog are expected to start with these same words, so
    // a change of wording concerns the PowerReview tests too.
    EXPECT_EQ(PowerSettings::title(Source::battery), QStringLiteral("Battery"));
    EXPECT_EQ(PowerSettings::title(Source::adapter), QStringLiteral("Power adapter"));
}

} // namespace
