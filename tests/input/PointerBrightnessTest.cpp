/*
 * Checks PointerBrightness::adjust on simulated display 1. A table gives the level before, the
 * step and the level expected after it, and each run compares both the returned value and what the
 * display then holds. A second test walks through the states in which adjust answers nullopt.
 */
#include "input/PointerBrightness.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct Case {
    const char* name;
    float before;
    float step;
    float after;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class PointerBrightnessAdjust : public ::testing::TestWithParam<Case> {};

TEST_P(PointerBrightnessAdjust, MovesTheMainDisplayWithinItsLimits)
{
    auto& displays = plat::Sim::instance().displays();
    displays.setBrightness(1, GetParam().before);
    const auto answer = PointerBrightness::adjust(GetParam().step);
    // Stops the case on an empty answer, because the next line dereferences it.
    ASSERT_TRUE(answer.has_value());
    EXPECT_FLOAT_EQ(*answer, GetParam().after);
    EXPECT_FLOAT_EQ(displays.brightness(1), GetParam().after);
}

// 0.96 + 0.08 would be 1.04 and is cut to 1.0. From 0.01, under the floor, a step up lands on the
// floor, while a step down leaves 0.01 alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerBrightnessAdjust,
    ::testing::Values(Case{"Up", 0.5f, 0.08f, 0.58f}, Case{"Down", 0.5f, -0.08f, 0.42f},
                      Case{"StopsAtFull", 0.96f, 0.08f, 1.0f},
                      Case{"StopsAtTheFloor", 0.05f, -0.08f, PointerBrightness::floor},
                      Case{"StaysAtTheFloor", PointerBrightness::floor, -0.08f, PointerBrightness::floor},
                      Case{"BelowTheFloorUpComesToTheFloor", 0.01f, 0.005f, PointerBrightness::floor},
                      Case{"BelowTheFloorDownNeverBrightens", 0.01f, -0.02f, 0.01f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointerBrightness, AnswersNothingWhenTheDisplayOrFrameworkDoesNotAllowIt)
{
    auto& displays = plat::Sim::instance().displays();
    displays.setAvailable(false);
    EXPECT_EQ(PointerBrightness::adjust(0.05f), std::nullopt);

    displays.setAvailable(true);
    displays.setBrightness(1, std::nanf(""));
    EXPECT_EQ(PointerBrightness::adjust(0.05f), std::nullopt);

    displays.setUnsupported(1);
    EXPECT_EQ(PointerBrightness::adjust(0.05f), std::nullopt);
}

} // namespace
