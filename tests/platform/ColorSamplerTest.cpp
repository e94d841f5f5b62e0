// The colour sampler as the person answers it: a click gives the pixel's colour, Esc none.

#include "platform/ColorSampler.h"

#include "platform/Clock.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "support/QtPrinters.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Opens a simulated window with a red picture in it, so a click has a known colour to find. `show`
// appends each answer to `picked`, which keeps both their number and their order.
class ColorSamplerTest : public ::testing::Test {
protected:
    ColorSamplerTest()
    {
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        plat::SimWindows::Description description;
        description.frame = QRectF(200, 200, 300, 200);
        description.content.pictures = {{red, QRectF(10, 10, 40, 40)}};
        sim.windows().open(sim.workspace().launch("com.example.Paint", "Paint"), description);
    }

    void show()
    {
        sampler.show([this](std::optional<QColor> color) { picked.push_back(color); });
    }

    plat::Sim& sim = plat::Sim::instance();
    plat::ColorSampler sampler;
    std::vector<std::optional<QColor>> picked;
};

TEST_F(ColorSamplerTest, AClickGivesThePixelsColourOnALaterTurn)
{
    // This is (230, 258): 200 + 10 + 20 across lands halfway along the 40-wide red picture, and
    // down the sum has 28 more.
    sim.colorSampler().clickNext({200 + 10 + 20, 200 + 28 + 10 + 20});
    show();
    EXPECT_TRUE(picked.empty()) << "not while it is shown";
    // Advancing by zero lets the waiting answer arrive without moving time on.
    plat::Clock::advance(0);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], QColor(255, 0, 0));
    EXPECT_EQ(sim.colorSampler().shown(), 1);
}

TEST_F(ColorSamplerTest, EscapeOrNothingArrangedOrNoDisplayGiveNone)
{
    // The three showings take these in order: the escape, then a click at a point on no display,
    // then nothing arranged.
    sim.colorSampler().escapeNext();
    sim.colorSampler().clickNext({-20, -20});
    for (int i = 0; i < 3; ++i) {
        show();
        plat::Clock::advance(0);
    }
    EXPECT_EQ(picked, (std::vector<std::optional<QColor>>(3, std::nullopt)));
}

TEST_F(ColorSamplerTest, ShowingAgainEndsTheOpenOneAsEscape)
{
    // Each showing takes one arranged click. The first showing uses up (20, 500), outside the
    // window, and the second gets (230, 258) on the red picture.
    sim.colorSampler().clickNext({20, 500});
    sim.colorSampler().clickNext({230, 258});
    show();
    show();
    plat::Clock::advance(0);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], std::nullopt);
    EXPECT_EQ(picked[1], QColor(255, 0, 0)) << "the second showing's answer, not the first";
}

TEST(ColorSamplerGone, CallsNothingOnceDestroyed)
{
    bool called = false;
    {
        // The sampler goes out of scope with its answer still pending, so the turn below must not
        // call a callback whose sampler is gone.
        plat::ColorSampler sampler;
        plat::Sim::instance().colorSampler().clickNext({10, 500});
        sampler.show([&](std::optional<QColor>) { called = true; });
    }
    plat::Clock::advance(0);
    EXPECT_FALSE(called);
}

} // namespace
