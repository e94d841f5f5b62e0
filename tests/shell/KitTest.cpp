/*
 * Builds single widgets and drawing helpers and compares their sizes, colours, scale, opacity and
 * painted pixels with fixed values. Some tests read a widget's getters straight after a change;
 * others grab it into an image and probe chosen pixels. Motion, power and colour mode come from
 * the shared plat::Appearance object, which a test sets before it paints or drives what depends on
 * them. Hovering is simulated by sending enter and leave events directly, so no real pointer is
 * needed.
 */
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Brand.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Motion.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TileButton.h"

#include "platform/Appearance.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// ---- SoftButton ------------------------------------------------------------------------------

struct PressCase {
    // Doubles as the suffix of the test's name, so it must be unique in the list and hold nothing
    // but letters, digits and underscores.
    const char* name;
    bool enabled;
    bool pressed;
    bool reduceMotion;
    double scale;
    double opacity;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PressCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

class SoftButtonLook : public ::testing::TestWithParam<PressCase> {};

TEST_P(SoftButtonLook, ShrinksAndDimsOnlyAsItsStateAllows)
{
    const PressCase& c = GetParam();
    plat::Appearance::shared().setReduceMotion(c.reduceMotion);
    SoftButton button(QStringLiteral("Apply"), SoftButton::Emphasis::prominent);
    // The press comes after the enabled state, so DisabledAndClicked presses a button that is
    // already disabled: it must stay at full size with opacity 0.43, not fall to 0.97 and 0.65.
    button.setEnabled(c.enabled);
    button.setDown(c.pressed);
    // No event loop has turned since the press, so both getters must give the final values at once
    // and not a step of an animation.
    EXPECT_DOUBLE_EQ(button.scale(), c.scale);
    EXPECT_DOUBLE_EQ(button.opacity(), c.opacity);
    EXPECT_EQ(button.labelColor(), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Kit, SoftButtonLook,
                         ::testing::Values(PressCase{"Resting", true, false, false, 1.0, 1.0},
                                           PressCase{"Held", true, true, false, 0.97, 0.65},
                                           PressCase{"HeldWithReducedMotion", true, true, true, 1.0, 0.65},
                                           PressCase{"Disabled", false, false, false, 1.0, 0.43},
                                           PressCase{"DisabledAndClicked", false, true, false, 1.0, 0.43}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST(Kit, SoftButtonIsACapsuleOfFixedHeightAroundItsLabel)
{
    SoftButton plain(QStringLiteral("Run"));
    SoftButton longer(QStringLiteral("Set up & run…"));
    EXPECT_EQ(plain.sizeHint().height(), 28);
    EXPECT_GT(longer.sizeHint().width(), plain.sizeHint().width());
    // The hint acts as a floor: the width comes out as exactly 64, which needs the natural width
    // of "Run" to be no more than that in the font in use.
    plain.setMinimumWidthHint(64);
    EXPECT_EQ(plain.sizeHint().width(), 64);
    EXPECT_EQ(plain.labelColor(), Color::ink().resolved());
}

TEST(Kit, DisabledButtonIgnoresClicks)
{
    SoftButton button(QStringLiteral("Apply"), SoftButton::Emphasis::prominent);
    button.resize(button.sizeHint());
    button.setEnabled(false);
    int clicks = 0;
    QObject::connect(&button, &SoftButton::clicked, &button, [&clicks] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
}

TEST(Kit, AMiddleCutTitleNarrowsKeepingBothEnds)
{
    SoftButton button(QStringLiteral("Paste plain into An Application With A Long Name"));
    EXPECT_EQ(button.minimumSizeHint(), button.sizeHint()) << "whole titles by default";
    button.setElidesMiddle(true);
    EXPECT_LT(button.minimumSizeHint().width(), button.sizeHint().width());
    EXPECT_EQ(button.minimumSizeHint().height(), SoftButton::capsuleHeight);
    // What is shown follows the current size, not the setting alone: whole at the preferred width,
    // cut at the minimum.
    button.resize(button.sizeHint());
    EXPECT_EQ(button.shownTitle(), button.text()) << "nothing is cut while it fits";
    button.resize(button.minimumSizeHint());
    const QString shown = button.shownTitle();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QLatin1Char('P')) && shown.endsWith(QLatin1Char('e'))) << shown.toStdString();
    // A short title never asks for less than it needs.
    SoftButton shortTitle(QStringLiteral("Go"));
    shortTitle.setElidesMiddle(true);
    EXPECT_EQ(shortTitle.minimumSizeHint(), shortTitle.sizeHint());
}

TEST(Kit, ASymbolMayHaveAColourOfItsOwnAndItsOwnSpacing)
{
    SoftButton button(QStringLiteral("Paste"));
    button.setSymbol(QStringLiteral("lock.fill"));
    EXPECT_EQ(button.symbolColor(), button.labelColor());
    const int wide = button.sizeHint().width();
    button.setSymbolSpacing(SoftButton::symbolSpacing - 1);
    EXPECT_EQ(button.sizeHint().width(), wide - 1);
    button.setSymbolColor(Color::locked());
    EXPECT_EQ(button.symbolColor(), Color::locked().resolved());
}

// ---- SegmentedControl ------------------------------------------------------------------------

TEST(Kit, ASegmentedControlShowsWhatItsHolderChoseAndReportsClicks)
{
    SegmentedControl control;
    QAbstractButton* first = control.addSegment(QStringLiteral("One"), QStringLiteral("1"));
    QAbstractButton* second = control.addSegment(QStringLiteral("Two"), QStringLiteral("2"));
    control.resize(240, SegmentedControl::segmentHeight);
    control.show();
    QApplication::processEvents();
    EXPECT_EQ(first->width(), second->width()) << "the width is shared evenly";
    QStringList chosen;
    QObject::connect(&control, &SegmentedControl::chosen, &control, [&](const QString& value) { chosen << value; });
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{"2"});
    EXPECT_FALSE(second->isChecked()) << "a click alone chooses nothing";
    // The holder has the last word: a click emits the value, and the check moves when the holder
    // answers with setCurrent.
    control.setCurrent(QStringLiteral("2"));
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(second->isChecked()) << "the chosen segment stays chosen";
    control.setTitle(QStringLiteral("2"), QStringLiteral("Two · 3"));
    EXPECT_EQ(control.segment(QStringLiteral("2"))->text(), "Two · 3");
    control.setCurrent(QStringLiteral("none"));
    EXPECT_FALSE(first->isChecked() || second->isChecked());
}

// ---- TileButton ------------------------------------------------------------------------------

void hover(QWidget* widget)
{
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(widget, &enter);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// A tile on a white background, hovered at once.
QImage hoveredTile(bool compact)
{
    // With reduced motion the hover is complete at once, so the grab doesn't catch a fade halfway.
    plat::Appearance::shared().setReduceMotion(true);
    QWidget background;
    background.setStyleSheet(QStringLiteral("background: white;"));
    // Zero margins and content as large as the background, 120 by 48, put the tile's left edge in
    // pixel column 0, where the test probes.
    auto* layout = new QHBoxLayout(&background);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tile = new TileButton(compact ? TileButton::Size::compact : TileButton::Size::regular, &background);
    auto* content = new QWidget();
    content->setFixedSize(120, 48);
    tile->setContent(content);
    layout->addWidget(tile);
    background.resize(120, 48);
    background.show();
    QApplication::processEvents();
    hover(tile);
    return background.grab().toImage();
}

TEST(Kit, RegularTileDrawsTheEmberStrokeOnHoverAndCompactNever)
{
    // Midway down the left edge the stroke lies over the wash.
    const QColor regular = hoveredTile(false).pixelColor(0, 24);
    const QColor compact = hoveredTile(true).pixelColor(0, 24);
    // White and grey have equal red and blue, so a gap above 20 means a warm stroke, while one
    // under 6 is close to neutral. Below, value() is the largest channel, which is 255 on bare
    // white.
    EXPECT_GT(regular.red() - regular.blue(), 20);
    EXPECT_LT(std::abs(compact.red() - compact.blue()), 6);
    EXPECT_LT(compact.value(), 255); // the wash still shows
}

TEST(Kit, TileHoverSnapsUnderReducedMotionAndFadesOtherwise)
{
    TileButton tile;
    plat::Appearance::shared().setReduceMotion(true);
    hover(&tile);
    EXPECT_TRUE(tile.state().hovered());
    EXPECT_DOUBLE_EQ(tile.hoverAmount(), 1.0);
    leave(&tile);
    EXPECT_FALSE(tile.state().hovered());
    EXPECT_DOUBLE_EQ(tile.hoverAmount(), 0.0);

    plat::Appearance::shared().setReduceMotion(false);
    hover(&tile);
    EXPECT_TRUE(tile.state().hovered());
    EXPECT_LT(tile.hoverAmount(), 1.0); // on its way in
}

// ---- AccentIcon, Brand, cards ----------------------------------------------------------------

TEST(Kit, AccentIconScalesWithItsSide)
{
    AccentIcon icon(QStringLiteral("timer"), Color::tint(), 38);
    // For a side of 38, 17.1 is 0.45 of it and 11.02 is 0.29 of it.
    EXPECT_DOUBLE_EQ(icon.symbolSize(), 17.1);
    EXPECT_NEAR(icon.cornerRadius(), 11.02, 1e-9);
    EXPECT_EQ(icon.size(), QSize(38, 38));
}

TEST(Kit, BrandTakesTheLargestSquareThatFits)
{
    // The side is the shorter dimension and the rest is split evenly. In 200 by 80 the side is 80
    // and x is (200 - 80) / 2 = 60; in the second box y is 10 + (90 - 50) / 2 = 30.
    EXPECT_EQ(Brand::square(QRectF(0, 0, 200, 80)), QRectF(60, 0, 80, 80));
    EXPECT_EQ(Brand::square(QRectF(10, 10, 50, 90)), QRectF(10, 30, 50, 50));
}

TEST(Kit, CardOfRadiusZeroIsSquareCornered)
{
    const QRectF box(0, 0, 100, 60);
    EXPECT_EQ(ContinuousRect::path(box, 0).boundingRect(), box);
    EXPECT_TRUE(ContinuousRect::path(box, 0).contains(QPointF(0.2, 0.2)));
    EXPECT_FALSE(ContinuousRect::path(box, 16).contains(QPointF(1, 1)));
    EXPECT_TRUE(ContinuousRect::path(box, 16).contains(QPointF(50, 0.5)));
}

TEST(Kit, ContinuousCornersReachFurtherAlongTheEdgeThanCircularOnes)
{
    // A circular corner of radius 16 keeps the top edge straight up to 16 points from the corner;
    // a continuous one has begun to bend there.
    const QRectF box(0, 0, 200, 100);
    QPainterPath circular;
    circular.addRoundedRect(box, 16, 16);
    const QPainterPath continuous = ContinuousRect::path(box, 16);
    // Half a point past the end of the circular arc and 0.05 below the top edge: inside the
    // circular shape, but outside one whose curve has already sunk by more than 0.05 there.
    const QPointF nearEdge(16.5, 0.05);
    EXPECT_TRUE(circular.contains(nearEdge));
    EXPECT_FALSE(continuous.contains(nearEdge));
    EXPECT_TRUE(continuous.contains(QPointF(30, 0.05)));
}

TEST(Kit, CardPaintsFillAndBorderFromThePalette)
{
    plat::Appearance::shared().setSystem(plat::Appearance::Mode::dark);
    SheetCard card(SheetCard::standardRadius);
    card.resize(80, 60);
    const QImage image = card.grab().toImage();
    // The expected colours are resolved here, after painting, so the mode must still be the dark
    // one the card was painted in.
    EXPECT_EQ(image.pixelColor(40, 30), Color::card().resolved());
    EXPECT_EQ(image.pixelColor(40, 0), Color::line().resolved());
    EXPECT_NE(image.pixelColor(0, 0), Color::card().resolved()); // outside the rounded corner
}

TEST(Kit, LowPowerModeStopsDecorativeAnimationsOnly)
{
    auto& appearance = plat::Appearance::shared();
    EXPECT_TRUE(Motion::decorative());
    appearance.setLowPowerMode(true);
    EXPECT_FALSE(Motion::decorative());
    EXPECT_FALSE(Motion::reduced());
    // Low power goes off before reduced motion goes on, so the next result is due to reduced
    // motion alone. The first expectation likewise needs both to be off on entry.
    appearance.setLowPowerMode(false);
    appearance.setReduceMotion(true);
    EXPECT_FALSE(Motion::decorative());
    EXPECT_TRUE(Motion::reduced());
}

} // namespace
