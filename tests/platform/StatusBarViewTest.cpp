// The simulated menu bar's item: what counts as a click on it, its tool tip, and its look.

#include "platform/StatusBarView.h"

#include "platform/Appearance.h"
#include "platform/StatusItem.h"
#include "platform/Symbols.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts one status item into a bar and records its clicks in the order they arrive, so tests can
// check both how many there were and which button was used.
class StatusBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        item.setToolTip(QStringLiteral("Quorvantelis · Control Center\nRight-click for all tools"));
        QObject::connect(&item, &plat::StatusItem::clicked, [this](plat::StatusItem::Click c) { clicks.push_back(c); });
    }
    // The tool tip belongs to the whole application, not to the view; left visible, it would spoil
    // the next test that expects none.
    void TearDown() override { QToolTip::hideText(); }

    plat::StatusItem item;
    // Built from the item, so the item has to be declared first and outlives the view when the
    // fixture is torn down.
    plat::StatusBarView view{item};
    std::vector<plat::StatusItem::Click> clicks;
};

TEST_F(StatusBar, AClickIsAPressAndAReleaseOnTheButton)
{
    const QPoint button = view.buttonArea().center();
    QTest::mouseClick(&view, Qt::RightButton, {}, button);
    QTest::mouseClick(&view, Qt::LeftButton, {}, button);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], plat::StatusItem::Click::right);
    EXPECT_EQ(clicks[1], plat::StatusItem::Click::left);
    // The press that closed a popup never reached the bar: its release alone is no click.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, button);
    // Pressed beside the button.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    // Still the two clicks from above: neither the lone release nor the press beside the button
    // added one.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(StatusBar, ShowsItsToolTipOverTheButtonThoughTheBarIsNeverActive)
{
    // Qt normally shows tool tips only in an active window; this attribute lifts that limit.
    EXPECT_TRUE(view.testAttribute(Qt::WA_AlwaysShowToolTips));
    // The event is built by hand, so the test needs no real pointer resting on the bar and no
    // waiting time.
    QHelpEvent beside(QEvent::ToolTip, QPoint(5, 5), view.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&view, &beside);
    EXPECT_FALSE(QToolTip::isVisible()) << "the bar beside the item has no tool tip";
    const QPoint button = view.buttonArea().center();
    QHelpEvent over(QEvent::ToolTip, button, view.mapToGlobal(button));
    QApplication::sendEvent(&view, &over);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), item.toolTip());
}

// Keep awake's mark (a hot beverage in text presentation) is as legible as the item's image: a
// cup nearly as tall as the bar's symbols, in the bar's ink, beside the image.
TEST_F(StatusBar, TheKeepAwakeMarkIsALegibleCup)
{
    item.setImage(plat::Symbols::icon(QStringLiteral("pin.fill")), true);
    // U+FE0E asks for the plain text glyph; without it a font may draw a colour emoji, which
    // doesn't take the bar's ink.
    item.setTitle(QStringLiteral(" \u2615\uFE0E"));
    view.refresh();
    QApplication::processEvents();
    const QImage image = view.grab().toImage();
    const QRect area = view.buttonArea();
    // A pixel near the left edge, at half height, stands for the empty bar.
    const int background = qGray(image.pixel(4, image.height() / 2));
    // The inked rows and columns right of the image.
    int top = image.height(), bottom = -1, left = area.right(), right = -1;
    // Widens a bounding box around each pixel that differs from the background by more than 120
    // grey levels, so faint smoothed edges don't count as ink.
    for (int y = 0; y < image.height(); ++y)
        for (int x = area.left() + 8 + 18 + 1; x <= area.right(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - background) > 120) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The box starts inside out with bottom at -1, so a mark that was not drawn fails here and not
    // in the size checks.
    ASSERT_GE(bottom, 0) << "the mark is drawn in the bar's ink";
    // Both edges are inked rows, hence the + 1: rows 6 to 17 make 12.
    EXPECT_GE(bottom - top + 1, 10) << "tall enough to read";
    EXPECT_GE(right - left + 1, 10);
    EXPECT_LE(right, area.right()) << "inside the item's button";
}

using Mode = plat::Appearance::Mode;

// One combination of system appearance and application override, with the bar expected from it. No
// override means that the application follows the system.
struct BarCase {
    const char* name;
    Mode system;
    std::optional<Mode> override;
    bool darkBar;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const BarCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatusBarLook : public ::testing::TestWithParam<BarCase> {};

TEST_P(StatusBarLook, FollowsTheSystemAppearanceWithItsItemInTheBarsInk)
{
    plat::StatusItem item;
    item.setImage(plat::Symbols::icon(QStringLiteral("pin.fill")), true);
    item.setTitle(QStringLiteral("●"));
    plat::StatusBarView bar(item);
    // Set after the bar was built, so the bar has to react to a change. The appearance is shared
    // by all cases, so each one sets both values; an empty override clears the one before.
    plat::Appearance::shared().setSystem(GetParam().system);
    plat::Appearance::shared().setOverride(GetParam().override);
    QApplication::processEvents();
    const QImage image = bar.grab().toImage();
    if (const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !keep.isEmpty())
        image.save(QDir(keep).filePath(QStringLiteral("status-bar-%1.png").arg(GetParam().name)));

    const int background = qGray(image.pixel(4, image.height() / 2));
    // Grey runs from 0 to 255; below 80 counts as a dark bar.
    EXPECT_EQ(background < 80, GetParam().darkBar) << background;
    // The item's template image and marks take the bar's ink: the far side of the background.
    const QRect area = bar.buttonArea();
    // Starts at the background and moves only away from it, to the brightest pixel on a dark bar
    // or the darkest on a light one. With a background of 30, some pixel must be brighter than 180
    // to pass.
    int ink = background;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink =
                GetParam().darkBar ? std::max(ink, qGray(image.pixel(x, y))) : std::min(ink, qGray(image.pixel(x, y)));
    EXPECT_GT(std::abs(ink - background), 150) << ink << " on " << background;
}

// The last two cases let the override contradict the system, and the expected bar sides with the
// system. The names become part of the test names, so they keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Appearances, StatusBarLook,
                         ::testing::Values(BarCase{"light", Mode::light, std::nullopt, false},
                                           BarCase{"dark", Mode::dark, std::nullopt, true},
                                           BarCase{"dark_system_light_app", Mode::dark, Mode::light, true},
                                           BarCase{"light_system_dark_app", Mode::light, Mode::dark, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
