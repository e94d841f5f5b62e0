// The design kit's pickers and layouts: a segmented picker and a stepper tell only what the user
// chose, a pull-down opens its menu, a pop-up's list shows in the pop-up's font, two rows share one
// line only when both fit, and centred text is drawn in the middle of its block.

#include "platform/Sim.h"
#include "shell/kit/FittingPairLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/PullDownButton.h"
#include "shell/kit/Stepper.h"
#include "shell/kit/TextBlock.h"
#include "support/Settle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(KitControls, AStepperStaysInItsRange)
{
    Stepper stepper;
    stepper.setRange(0, 2);
    stepper.setValue(5);
    EXPECT_EQ(stepper.value(), 2) << "held to the range";
    EXPECT_FALSE(stepper.up()->isEnabled());
    EXPECT_TRUE(stepper.down()->isEnabled());
    // The spy is made after setValue(), so it counts from the clicks on.
    QSignalSpy stepped(&stepper, &Stepper::stepped);
    // Two clicks go from 2 to 1 to 0, with one signal each; the second signal carries 0.
    stepper.down()->click();
    stepper.down()->click();
    EXPECT_EQ(stepper.value(), 0);
    EXPECT_FALSE(stepper.down()->isEnabled());
    ASSERT_EQ(stepped.count(), 2);
    EXPECT_EQ(stepped[1][0].toLongLong(), 0);
    stepper.setValue(1);
    EXPECT_EQ(stepped.count(), 2) << "a value set from outside is not told";
    // The lower bound wins when the bounds are reversed: the maximum rises to 3, and the value
    // follows from 1 to 3.
    stepper.setRange(3, 1);
    EXPECT_EQ(stepper.maximum(), 3) << "an empty range is one value";
    EXPECT_EQ(stepper.value(), 3);
}

TEST(KitControls, APullDownOpensTheMenuItBuildsWhenClicked)
{
    int built = 0;
    bool chose = false;
    // The builder runs when the button is clicked, not when it is made, which the counter checks
    // before and after the click.
    PullDownButton button(QStringLiteral("Remove"), [&] {
        ++built;
        plat::MenuModel menu;
        menu.add(plat::MenuItem::make(QStringLiteral("Launch"), [&] { chose = true; }));
        return menu;
    });
    EXPECT_EQ(built, 0);
    // The answer is queued before the click, so it is waiting when the simulated menu opens.
    plat::Sim::instance().dialogs().chooseNextMenuItem({QStringLiteral("Launch")});
    button.click();
    testsupport::settle();
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(chose);
    EXPECT_EQ(button.accessibleName(), "Remove");
}

// The list takes the button's font, whenever that font was set: before the button was sized or
// its list made, after, or once the list had shown; and the button is sized in that font.
TEST(KitControls, APopUpsListShowsInTheButtonsFont)
{
    const QStringList choices{QStringLiteral("Off"), QStringLiteral("A much longer choice")};
    const QFont small = Fonts::system(11), large = Fonts::system(17, Fonts::Weight::semibold);
    PopUpButton reference;
    reference.addItems(choices);
    // Never shown or changed again, this button gives the width in the small font to compare with.
    reference.setFont(small);
    const int smallWidth = reference.sizeHint().width();
    struct Case {
        const char* name;
        bool listMade;
        bool sized;
        bool shown;
    };
    for (const Case& when :
         {Case{"before anything", false, false, false}, Case{"with the list made", true, false, false},
          Case{"after sizing", false, true, false}, Case{"after the list showed", true, true, true}}) {
        // A new button for each case, as a list or size left from an earlier one would spoil the
        // order under test.
        PopUpButton button;
        button.addItems(choices);
        button.setFont(small);
        if (when.listMade)
            button.view();
        // Called for its side effect: a combo box keeps its size hint, and a width kept from the
        // small font would fail the comparison below.
        if (when.sized)
            button.sizeHint();
        if (when.shown) {
            button.showPopup();
            button.hidePopup();
        }
        button.setFont(large);
        EXPECT_GT(button.sizeHint().width(), smallWidth) << when.name;
        button.showPopup();
        EXPECT_EQ(button.view()->font(), button.font()) << when.name;
        EXPECT_EQ(button.font(), large) << when.name;
        button.hidePopup();
    }
}

TEST(KitControls, TwoRowsShareALineOnlyWhenBothFit)
{
    QWidget host;
    auto* pair = new FittingPairLayout(&host);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(9);
    auto* first = new QWidget();
    first->setMinimumSize(200, 40);
    first->setFixedSize(200, 40);
    auto* second = new QWidget();
    second->setMinimumSize(150, 20);
    second->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    second->setFixedHeight(20);
    pair->addWidget(first);
    pair->addWidget(second);
    pair->addWidget(new QWidget()); // a third is refused
    EXPECT_EQ(pair->count(), 2);

    // 359 is exactly 200 + 9 + 150, both minimum widths and the spacing; one less and the rows
    // stack.
    EXPECT_TRUE(pair->sideBySide(359));
    EXPECT_EQ(pair->heightForWidth(359), 40);
    pair->setGeometry(QRect(0, 0, 400, pair->heightForWidth(400)));
    // The second starts at 200 + 9 = 209 and takes the other 191 of 400; (40 - 20) / 2 = 10
    // centres it in height.
    EXPECT_EQ(second->geometry(), QRect(209, 10, 191, 20)) << "the rest of the row, centred on it";

    EXPECT_FALSE(pair->sideBySide(358));
    EXPECT_EQ(pair->heightForWidth(358), 40 + 9 + 20);
    pair->setGeometry(QRect(0, 0, 358, pair->heightForWidth(358)));
    EXPECT_EQ(first->geometry(), QRect(0, 0, 200, 40));
    // Stacked, it starts below the first and the spacing, at 40 + 9 = 49, and takes the full
    // width.
    EXPECT_EQ(second->geometry(), QRect(0, 49, 358, 20));
}

// The columns that hold ink in a rendered widget.
std::pair<int, int> inkedColumns(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The window background is left out of the flags, so an opaque pixel is one the widget itself
    // painted.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // If nothing is inked, these values come back unchanged, with left beyond right.
    int left = image.width(), right = -1;
    // Only alpha above 64 of 255 counts, which leaves out the faintest edge pixels of the letters.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(KitControls, CentredTextIsDrawnInTheMiddleOfItsBlock)
{
    TextBlock block(QStringLiteral("Centred"), Fonts::system(13), Color::ink());
    block.resize(300, block.heightForWidth(300));
    const auto [leading, leadingEnd] = inkedColumns(block);
    EXPECT_LT(leading, 3);
    block.setCentred(true);
    const auto [left, right] = inkedColumns(block);
    // The last column is 299, so ink from 110 to 189 would leave 110 on both sides. The 3 allows
    // for uneven space around the letters.
    EXPECT_NEAR(left, 300 - 1 - right, 3) << "as much room on both sides";
    // Text filling the whole width would have equal margins too; this shows that it really moved
    // in.
    EXPECT_GT(left, 80);
}

TEST(KitControls, ABlockNarrowerThanOfferedIsAsHighAsItsLinesAtItsOwnWidth)
{
    TextBlock block(QStringLiteral("A paragraph long enough to wrap onto several lines at a narrow width."),
                    Fonts::system(13), Color::ink());
    block.setMaximumWidth(120);
    // The offered 600 has to be cut to the maximum of 120 before lines are counted, or the block
    // would get the height of fewer lines than it draws.
    EXPECT_EQ(block.heightForWidth(600), block.heightForWidth(120));
}

} // namespace
