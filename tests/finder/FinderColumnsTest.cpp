/*
 * Checks how FinderColumns sets the widths in column view: the width computed for a measured name,
 * the resize itself with its error messages, and the delayed resize after key presses. The fixture
 * replaces text measuring with a fixed rule and counts the calls, so widths don't depend on fonts
 * and the count shows when a delayed resize has run. Time comes from plat::Clock and moves just
 * when a test advances it.
 */
#include "FinderFixture.h"

#include "app/Pref.h"
#include "finder/FinderKeys.h"
#include "platform/AX.h"
#include "platform/Clock.h"

namespace {

using namespace findertest;

const QString noColumns = QStringLiteral(
    "Finder didn’t expose resizable columns. Use column view and double-click a column divider to fit it manually.");

struct WidthCase {
    const char* name;
    double measured;
    double width;
};

class FinderColumnWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(FinderColumnWidth, IsTheNameRoundedUpPlusTheMarginWithinBounds)
{
    EXPECT_EQ(::FinderColumns::fittedWidth(GetParam().measured), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Bounds, FinderColumnWidth,
                         ::testing::Values(WidthCase{"raisedToTheMinimum", 40, 135}, WidthCase{"roundedUp", 100.2, 167},
                                           WidthCase{"exactlyTheMinimum", 69, 135},
                                           WidthCase{"cutToTheMaximum", 1000, 700}),
                         [](const auto& info) { return std::string(info.param.name); });

class FinderColumns : public FinderScene {
protected:
    void SetUp() override
    {
        FinderScene::SetUp();
        // Each name measures ten points per character, whatever fonts the machine has.
        module.families().columns.measure = [this](const QString& name) {
            // The count is how the timing tests tell whether a resize took place, even if no width
            // changed.
            ++measured;
            return 10.0 * name.size();
        };
    }

    double widthOf(plat::SimAX::NodeId column)
    {
        return plat::Sim::instance().ax().attribute(column, plat::AX::Attribute::size).toSizeF().width();
    }

    FinderModule module;
    int measured = 0;
};

TEST_F(FinderColumns, EachColumnGetsItsOwnLongestVisibleName)
{
    const QString home = finder->home();
    const QString folder = home + "/Fit";
    fx::folder(folder);
    fx::write(folder + "/a-rather-long-file-name-here.txt", "x");
    fx::write(folder + "/b.txt", "x");
    finder->openWindow(folder, plat::SimFinder::View::column);
    module.families().columns.resize();
    const auto columns = finder->columns();
    ASSERT_GE(columns.size(), 2u);
    // The longer of the two names has 32 characters, so it measures 320 and the last column
    // becomes 320 + 66 = 386 wide, well inside the bounds.
    EXPECT_EQ(widthOf(columns.back()), ::FinderColumns::fittedWidth(10.0 * 32));
}

// Two different causes, two messages: first no window at all, then a window whose list view has no
// columns to resize.
TEST_F(FinderColumns, ReportsWhyItCannotFit)
{
    EXPECT_EQ(refusal([&] { module.families().columns.resize(); }),
              QStringLiteral("Open a Finder window in column view."));
    finder->openWindow(finder->home(), plat::SimFinder::View::list);
    EXPECT_EQ(refusal([&] { module.families().columns.resize(); }), noColumns);
}

TEST_F(FinderColumns, TwentyArrowPressesATenthOfASecondApartFitOnce)
{
    finder->openWindow(finder->home(), plat::SimFinder::View::column);
    plat::Sim::instance().workspace().bringToFront(finder->app());
    // Needed for scheduleResize to do anything, as the next test shows.
    Pref::set(FinderKeys::autoWidth, true);
    // A new press starts the wait again, so presses 0.1 seconds apart keep putting the resize off.
    for (int press = 0; press < 20; ++press) {
        module.families().columns.scheduleResize();
        plat::Clock::advance(0.1);
    }
    EXPECT_EQ(measured, 0) << "nothing is measured while keys keep coming";
    // The loop has already waited 0.1 seconds after the last press. This makes 0.34, still too
    // early, and the next 0.02 make 0.36, so the delay lies between the two.
    plat::Clock::advance(0.24);
    EXPECT_EQ(measured, 0);
    plat::Clock::advance(0.02);
    EXPECT_GT(measured, 0);
    const int once = measured;
    // A long further wait shows that the twenty requests left one resize, not a queue of them.
    plat::Clock::advance(5);
    EXPECT_EQ(measured, once);
}

// Relies on the setting being off by default. The wait of a second is far longer than the delay
// measured above.
TEST_F(FinderColumns, NothingIsScheduledWhileTheSettingIsOff)
{
    finder->openWindow(finder->home(), plat::SimFinder::View::column);
    plat::Sim::instance().workspace().bringToFront(finder->app());
    module.families().columns.scheduleResize();
    plat::Clock::advance(1);
    EXPECT_EQ(measured, 0);
}

} // namespace
