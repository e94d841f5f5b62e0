// The scrolling capture as the user sees it, in light and dark, on a narrow display, the built-in
// one and a large one: the selection overlay with its hint, its cancel button and a drag under way,
// and the control panel in each of its states, nothing clipped and every symbol drawn. Set
// QUORVA_GALLERY_DIR to keep the images for a look.

#include "ScrollCaptureFixture.h"

#include "platform/Appearance.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SymbolIcon.h"
#include "support/LayoutCheck.h"
#include "support/QtPrinters.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>

#include <tuple>

namespace {

using namespace scrolltest;
using Mode = plat::Appearance::Mode;

struct Display {
    const char* name;
    QSizeF size;
};

void PrintTo(const Display& d, std::ostream* os)
{
    *os << d.name;
}

const Display displays[] = {{"narrow", {480, 800}}, {"builtin", {1512, 982}}, {"large", {2560, 1440}}};

// The built-in display, or one of another size at the origin with a plain menu bar.
plat::Screen display(QSizeF size)
{
    plat::Screen screen = plat::SimScreens::builtIn();
    if (size == screen.frame.size())
        return screen;
    screen.frame = QRectF(QPointF(0, 0), size);
    screen.menuBarHeight = 24;
    screen.safeAreaTop = 0;
    screen.notchAreas = {};
    screen.visibleFrame = QRectF(0, 0, size.width(), size.height() - screen.menuBarHeight);
    return screen;
}

using Look = std::tuple<Mode, Display>;

void keep(const QImage& image, const QString& name, const Look& look)
{
    if (const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(QStringLiteral("%1-%2-%3.png")
                                             .arg(name, QString::fromLatin1(std::get<1>(look).name),
                                                  std::get<0>(look) == Mode::dark ? "dark" : "light")));
    }
}

// A see-through window drawn at twice its size over what lies behind it.
QImage over(QWidget* window, QImage backdrop)
{
    QApplication::processEvents();
    QImage layer(window->size() * 2, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(2);
    layer.fill(Qt::transparent);
    window->render(&layer);
    backdrop = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied).scaled(layer.size());
    backdrop.setDevicePixelRatio(2);
    QPainter painter(&backdrop);
    painter.drawImage(QPointF(0, 0), layer);
    painter.end();
    return backdrop;
}

// How many pixels inside `area` (window points) of a twice-sized image stand out from the
// background there (its corner pixel): what a symbol drawn in it covers.
int inked(const QImage& image, const QRect& area)
{
    const QRect pixels(area.topLeft() * 2, area.size() * 2);
    const QColor background = image.pixelColor(pixels.topLeft());
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor at = image.pixelColor(x, y);
            const int distance = std::abs(at.red() - background.red()) + std::abs(at.green() - background.green()) +
                                 std::abs(at.blue() - background.blue());
            count += distance > 90 ? 1 : 0;
        }
    return count;
}

class ScrollCaptureGallery : public ScrollCapture, public ::testing::WithParamInterface<Look> {
protected:
    ScrollCaptureGallery()
    {
        plat::Appearance::shared().setSystem(std::get<0>(GetParam()));
        sim.screens().set({screen});
    }
    ~ScrollCaptureGallery() override { plat::Appearance::shared().setSystem(Mode::light); }

    QImage backdrop() const { return sim.screens().pixels(screen.displayId); }

    // The panel as it shows now: its frame, its layout, its symbols, and an image for a look.
    void look(const QString& state, const QStringList& actions)
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        ScrollCaptureControls* shown = controls();
        ASSERT_TRUE(shown) << state.toStdString();
        SCOPED_TRACE(state.toStdString());
        EXPECT_EQ(shownActions(), actions);
        QWidget* panel = shown->window();
        EXPECT_EQ(panel->size(), QSize(int(std::min(screen.visibleFrame.width() - 12, 480.0)), 98))
            << "the content does not size the panel";
        const QStringList faults = testsupport::layoutFaults(panel);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

        const QImage image = over(panel, backdrop().copy(QRect(panel->pos() * 2, panel->size() * 2)));
        auto* symbol = shown->findChild<SymbolIcon*>();
        auto* close = shown->findChild<PlainButton*>(ScrollCaptureControls::closeName);
        ASSERT_TRUE(symbol && close);
        EXPECT_EQ(symbol->symbol(), ScrollCaptureControls::symbol);
        EXPECT_GT(inked(image, QRect(symbol->mapTo(panel, QPoint(0, 0)), symbol->size())), 40)
            << "the title's symbol is drawn";
        EXPECT_GT(inked(image, QRect(close->mapTo(panel, QPoint(0, 0)), close->size())), 40)
            << "the close symbol is drawn";
        EXPECT_TRUE(panel->rect().contains(QRect(close->mapTo(panel, QPoint(0, 0)), close->size())));
        keep(image, QStringLiteral("scroll-capture-panel-") + state, GetParam());
    }

    // The display the capture begins on.
    const plat::Screen screen = display(std::get<1>(GetParam()).size);
};

TEST_P(ScrollCaptureGallery, OverlayShowsItsHintCancelAndHoleUnclipped)
{
    const QSizeF size = std::get<1>(GetParam()).size;
    begin();
    RegionWindow* window = regionWindow();
    ASSERT_TRUE(window);
    RegionOverlay* overlay = window->overlay();
    ASSERT_EQ(overlay->size(), size.toSize());
    // A drag under way, not yet let go.
    const QRectF hole(60, 160, std::min(360.0, size.width() - 120), 300);
    send(overlay, QEvent::MouseButtonPress, hole.topLeft(), Qt::LeftButton, Qt::LeftButton);
    send(overlay, QEvent::MouseMove, hole.bottomRight(), Qt::NoButton, Qt::LeftButton);
    const QImage behind = backdrop();
    const QImage image = over(window, behind);
    keep(image, QStringLiteral("scroll-capture-overlay"), GetParam());

    const QStringList faults = testsupport::layoutFaults(window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // The hint by width, on its plate inside the overlay and above the cancel button.
    const QString hint = RegionOverlay::hint(size.width());
    EXPECT_EQ(hint, size.width() < 574
                        ? QStringLiteral("Drag to select. Esc cancels.")
                        : QStringLiteral("Drag around the scrolling content. Esc or right-click cancels."));
    const QFontMetricsF metrics(Fonts::system(RegionOverlay::hintFontSize, Fonts::Weight::semibold));
    const double plate = metrics.horizontalAdvance(hint) + 2 * RegionOverlay::hintPaddingX;
    EXPECT_LT(plate, size.width()) << "the hint's plate fits the display";
    const QPushButton* cancel = window->cancelButton();
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(cancel->geometry().bottom() + 1, int(RegionWindow::cancelBottomFromTop));
    EXPECT_GT(cancel->y(), RegionOverlay::hintBottomFromTop + RegionOverlay::hintPaddingY)
        << "the button lies under the hint's plate";
    EXPECT_NEAR(cancel->geometry().center().x(), size.width() / 2, 1);
    // The hole shows the screen untouched inside a white border; around it the screen is dimmed.
    const QPoint inside = (hole.center() * 2).toPoint();
    EXPECT_EQ(image.pixelColor(inside), behind.pixelColor(inside));
    bool white = false;
    for (int x = int(hole.left() * 2) - 2; x <= int(hole.left() * 2) + 2; ++x)
        white = white || image.pixelColor(x, int(hole.center().y() * 2)) == QColor(Qt::white);
    EXPECT_TRUE(white) << "the hole's white border";
    const QPoint outside = QPointF(hole.right() + 20, hole.bottom() + 20).toPoint() * 2;
    EXPECT_LT(image.pixelColor(outside).lightness(), behind.pixelColor(outside).lightness());
}

TEST_P(ScrollCaptureGallery, PanelShowsEachStateUnclipped)
{
    const QRectF area(120, 200, 300, 150);
    begin();
    select(area);
    look(QStringLiteral("ready"), {"Capture"});
    EXPECT_EQ(controls()->title(), "Scroll capture · 0");

    // Capturing: the panel is off the screen while the tool runs.
    sim.tools().setHeld(tool, true);
    session->capture();
    plat::Clock::advance(ScrollCaptureSession::launchDelay);
    EXPECT_FALSE(controls()) << "hidden while capturing";
    sim.tools().setHeld(tool, false);
    sim.tools().releaseHeld();
    testsupport::settle();
    look(QStringLiteral("first"), {"Finish", "Capture next"});
    EXPECT_EQ(controls()->message(), "Scroll a little, leaving some overlap. Then capture again.");

    // Ten sections stacked: the widest title beside the most buttons.
    for (int offset = 60; offset <= 540; offset += 60) {
        scrollTo(offset);
        captureSection();
    }
    ASSERT_EQ(session->count(), 10);
    look(QStringLiteral("stacked"), {"Undo", "Finish", "Capture next"});
    EXPECT_EQ(controls()->title(), "Scroll capture · 10");

    scrollTo(828); // the plain part of the page
    captureSection();
    ASSERT_TRUE(session->unmatched());
    look(QStringLiteral("no-overlap"), {"Retake", "Add full section"});
    EXPECT_EQ(controls()->message(), "No clear overlap. Add the full section or retake it.");

    controls()->action("Retake")->click();
    plat::Screen moved = screen;
    moved.frame.setWidth(moved.frame.width() + 200);
    moved.visibleFrame.setWidth(moved.visibleFrame.width() + 200);
    sim.screens().set({moved});
    captureSection();
    ASSERT_EQ(session->message(), "Display or permission changed. Finish and select a new area.");
    look(QStringLiteral("display-changed"), {"Undo", "Finish", "Capture next"});
}

INSTANTIATE_TEST_SUITE_P(Looks, ScrollCaptureGallery,
                         ::testing::Combine(::testing::Values(Mode::light, Mode::dark), ::testing::ValuesIn(displays)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Mode::dark ? "Dark_" : "Light_") +
                                    std::get<1>(info.param).name;
                         });

} // namespace
