/*
 * Checks that the named colours give the expected light and dark values, both when a mode is
 * passed in and when the shared appearance decides. That appearance belongs to the whole process,
 * so the tests that read the current mode set it themselves first. The last test paints a widget
 * twice to show that a change of mode needs no new widget.
 */
#include "shell/kit/Color.h"
#include "shell/kit/GroupColor.h"

#include "shell/ShellFixture.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

using Mode = plat::Appearance::Mode;

// Splits a 0xRRGGBB number into channels: 0xFA582C gives 250, 88, 44. Alpha is left at its
// default, so the colour is opaque.
QColor rgb(std::uint32_t value)
{
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

TEST(Palette, ResolvesEachColourForTheAppearance)
{
    EXPECT_EQ(Color::canvas().resolve(Mode::dark), rgb(0x18181C));
    EXPECT_EQ(Color::canvas().resolve(Mode::light), rgb(0xF9F9FB));
    EXPECT_EQ(Color::soft().resolve(Mode::dark), rgb(0xABAAB5));
    EXPECT_EQ(Color::locked().resolve(Mode::light), rgb(0xBF2435));
    EXPECT_EQ(Color::verified().resolve(Mode::dark), rgb(0x53D7A1));
    // The dark value comes first and the light one second, so light mode picks the second
    // argument.
    EXPECT_EQ(Color::surface(0x50505A, 0xD5D6DE).resolve(Mode::light), rgb(0xD5D6DE));
}

TEST(Palette, EmberIsTheSameInEveryAppearance)
{
    auto& appearance = plat::Appearance::shared();
    appearance.setSystem(Mode::dark);
    // Held as a QColor, so the dark result is fixed before the mode changes.
    const QColor dark = Color::ember();
    appearance.setSystem(Mode::light);
    EXPECT_EQ(Color::ember(), dark);
    EXPECT_EQ(Color::ember(), rgb(0xFA582C));
}

TEST(Palette, GroupsShareTheirPairs)
{
    EXPECT_EQ(Groups::color(Group::system), Groups::color(Group::pointer));
    EXPECT_EQ(Groups::color(Group::system), Color::surface(0xA19DFD, 0x585BB9));
    EXPECT_EQ(Groups::color(Group::audio), Groups::color(Group::notifications));
    EXPECT_EQ(Groups::color(Group::audio), Color::surface(0xFF8057, 0xDC4721));
    EXPECT_NE(Groups::color(Group::audio), Groups::color(Group::finder));
}

class AppearanceSetting : public ShellFixture {};

TEST_F(AppearanceSetting, SystemFollowsTheMacAndAChoiceOverridesIt)
{
    auto& appearance = plat::Appearance::shared();
    startCenter();
    appearance.setSystem(Mode::dark);
    EXPECT_EQ(Color::canvas().resolved(), rgb(0x18181C));

    Pref::set("appearance", QStringLiteral("Light"));
    // The system mode is still dark here, so the light canvas can only come from the setting.
    center->appearance();
    EXPECT_EQ(Color::canvas().resolved(), rgb(0xF9F9FB));

    Pref::set("appearance", QStringLiteral("System"));
    center->appearance();
    EXPECT_EQ(Color::canvas().resolved(), rgb(0x18181C));
    // With the setting back on System, a new system mode shows without another call to the Center.
    appearance.setSystem(Mode::light);
    EXPECT_EQ(Color::canvas().resolved(), rgb(0xF9F9FB));
}

// A surface that fills itself with the window background.
class Surface : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour is looked up on each paint. A colour stored when the widget was made would
        // fail the second grab.
        QPainter painter(this);
        painter.fillRect(rect(), Color::canvas().resolved());
    }
};

TEST(Palette, AViewRedrawsInTheOtherAppearanceWithoutBeingRebuilt)
{
    auto& appearance = plat::Appearance::shared();
    appearance.setSystem(Mode::dark);
    Surface surface;
    surface.resize(20, 20);
    EXPECT_EQ(surface.grab().toImage().pixelColor(5, 5), rgb(0x18181C));
    appearance.setSystem(Mode::light);
    EXPECT_EQ(surface.grab().toImage().pixelColor(5, 5), rgb(0xF9F9FB));
}

} // namespace
