// The main window's frame across launches.

#include "app/Pref.h"
#include "platform/Application.h"
#include "shell/MainWindowView.h"
#include "shell/ShellFixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <limits>

using namespace shelltest;

namespace {

class MainWindow : public ShellFixture {};

TEST_F(MainWindow, OpensAtItsSizeAndNeverSmallerThanTheDashboard)
{
    startCenter();
    // The app's main menu, which this desktop shows inside the window.
    plat::MenuModel application;
    // The menu is installed before the window is built, so that the window already has its menu
    // bar when its minimum size is checked.
    application.add(plat::MenuItem::make(
        QStringLiteral("Quit Quorvantelis"), [] {}, QStringLiteral("q")));
    plat::Application::shared().setMainMenu({application});
    MainWindowView window(*center);
    EXPECT_EQ(window.size(), MainWindowView::initialSize);
    EXPECT_GE(window.minimumWidth(), MainWindowView::minimumSize.width());
    EXPECT_GE(window.minimumHeight(), MainWindowView::minimumSize.height());
    // The smallest frame the window manager is told of leaves the dashboard its own smallest
    // beside the menu bar inside the window: its sidebar footer would be cut otherwise.
    ASSERT_NE(window.menuWidget(), nullptr);
    const int menuBar = window.menuWidget()->sizeHint().height();
    EXPECT_GT(menuBar, 0);
    EXPECT_GE(window.minimumHeight(), MainWindowView::minimumSize.height() + menuBar);
}

TEST_F(MainWindow, FrameIsRestoredAfterARestart)
{
    startCenter();
    const QRect frame(120, 90, 1100, 800);
    {
        // The inner scope destroys the first window before the second one is built, as a restart
        // would.
        MainWindowView window(*center);
        window.show();
        window.setGeometry(frame);
        // Lets the move and resize take effect before the close saves the frame.
        QApplication::processEvents();
        window.close();
    }
    // The settings must be on disk before the shared instance is reset below. Otherwise the
    // reopened window could find no frame, and the test would say nothing about restoring.
    ASSERT_TRUE(Pref::defaults().synchronize());
    // A new process reads the stored settings afresh.
    plat::Defaults::resetStandard();
    MainWindowView reopened(*center);
    EXPECT_EQ(reopened.geometry(), frame);
}

} // namespace

namespace {

// A stored value that must be treated as if no frame had been saved. It is a QVariant so that rows
// can hold wrong types and shapes as well as wrong numbers.
struct BadFrame {
    const char* name;
    QVariant value;
};

void PrintTo(const BadFrame& c, std::ostream* os)
{
    *os << c.name;
}

class MainWindowBadFrame : public ShellFixture, public ::testing::WithParamInterface<BadFrame> {};

TEST_P(MainWindowBadFrame, CountsAsNoFrame)
{
    startCenter();
    // Written straight into the settings, bypassing the window's own save, and before the window
    // is built because opening is when the frame is read.
    Pref::defaults().set(QStringLiteral("NSWindow Frame Quorvantelis"), GetParam().value);
    MainWindowView window(*center);
    EXPECT_EQ(window.size(), MainWindowView::initialSize);
    // The position is checked only where a primary screen exists; the size must fall back in
    // either case.
    if (auto* screen = QGuiApplication::primaryScreen())
        EXPECT_TRUE(screen->availableGeometry().contains(window.geometry().center()));
}

// Puts the values in the stored order x, y, width, height. Taking QVariants keeps each argument's
// type, so a row can mix integers, reals and strings.
QVariant frame(QVariant x, QVariant y, QVariant width, QVariant height)
{
    return QVariantList{x, y, width, height};
}

// In the first row x fits a 32-bit integer, but x plus the width of 1100 does not. At four bytes a
// pixel, 100000 by 100000 would need 40 GB. The "strings" row holds good numbers as text, which
// still does not count as a frame.
INSTANTIATE_TEST_SUITE_P(
    Stored, MainWindowBadFrame,
    ::testing::Values(
        BadFrame{"position_overflows_with_width", frame(qint64(2147483647), qint64(0), qint64(1100), qint64(800))},
        BadFrame{"most_negative_position",
                 frame(std::numeric_limits<qint64>::min(), qint64(-2147483648), qint64(1100), qint64(800))},
        BadFrame{"size_of_tens_of_gigabytes", frame(qint64(0), qint64(0), qint64(100000), qint64(100000))},
        BadFrame{"negative_size", frame(qint64(10), qint64(10), qint64(-1100), qint64(800))},
        BadFrame{"huge_reals", frame(1e300, -1e300, 1e18, 4e9)},
        BadFrame{"not_a_number", frame(std::numeric_limits<double>::quiet_NaN(), 0.0, 1100.0, 800.0)},
        BadFrame{"strings",
                 frame(QStringLiteral("120"), QStringLiteral("90"), QStringLiteral("1100"), QStringLiteral("800"))},
        BadFrame{"three_numbers", QVariantList{qint64(1), qint64(2), qint64(3)}},
        BadFrame{"not_a_list", QVariant(QStringLiteral("{{0, 0}, {1100, 800}}"))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindow, AHugeStoredFrameOpensWithinTheScreen)
{
    startCenter();
    Pref::defaults().set(QStringLiteral("NSWindow Frame Quorvantelis"),
                         QVariantList{qint64(0), qint64(0), qint64(30000), qint64(30000)});
    MainWindowView window(*center);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Unlike the 100000 square above, 30000 is accepted as a stored frame and then cut down to the
    // screen's whole available area, instead of falling back to the initial size.
    EXPECT_EQ(window.geometry(), screen);
}

struct Fit {
    const char* name;
    QRect frame;
    std::vector<QRect> screens;
    // Empty when there is no screen to fit the frame to.
    std::optional<QRect> fitted;
};

void PrintTo(const Fit& c, std::ostream* os)
{
    *os << c.name;
}

class MainWindowFit : public ::testing::TestWithParam<Fit> {};

TEST_P(MainWindowFit, KeepsTheFrameOnAScreen)
{
    EXPECT_EQ(MainWindowView::fitted(GetParam().frame, GetParam().screens, MainWindowView::minimumSize),
              GetParam().fitted);
}

const QRect laptop(0, 25, 1512, 957);
// Starts at x 1512, exactly where the laptop's width ends, so a frame can lie across both screens.
const QRect beside(1512, 0, 2560, 1440);

// A frame is moved before it is shrunk. From x 1400 a width of 1100 would end at 2500, so x
// becomes 1512 - 1100 = 412. The frame from 1300 to 2500 has 212 pixels on the laptop and 988 on
// the second screen, so it moves to 1512. On an 800 by 600 screen the minimum of 910 by 640 wins,
// although it sticks out.
INSTANTIATE_TEST_SUITE_P(
    Screens, MainWindowFit,
    ::testing::Values(
        Fit{"fits_as_stored", QRect(120, 90, 1100, 800), {laptop}, QRect(120, 90, 1100, 800)},
        Fit{"thirty_thousand_square", QRect(0, 0, 30000, 30000), {laptop}, laptop},
        Fit{"past_the_right_edge", QRect(1400, 100, 1100, 800), {laptop}, QRect(412, 100, 1100, 800)},
        Fit{"on_no_screen", QRect(-9000, -9000, 1100, 800), {laptop, beside}, QRect(0, 25, 1100, 800)},
        Fit{"mostly_on_the_second", QRect(1300, 200, 1200, 900), {laptop, beside}, QRect(1512, 200, 1200, 900)},
        Fit{"screen_smaller_than_the_window_may_be",
            QRect(50, 50, 1100, 800),
            {QRect(0, 0, 800, 600)},
            QRect(0, 0, 910, 640)},
        Fit{"no_screen", QRect(120, 90, 1100, 800), {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindowFrame, AFrameAWindowCanHaveIsTakenAsStored)
{
    // A negative x is legitimate, for instance on a screen left of the primary one, and a whole
    // real such as 1100.0 counts like an integer. Fitting to a screen is a separate step.
    EXPECT_EQ(MainWindowView::storedFrame(QVariantList{qint64(-200), qint64(40), 1100.0, qint64(800)}),
              QRect(-200, 40, 1100, 800));
}

} // namespace
