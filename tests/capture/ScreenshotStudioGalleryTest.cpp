// The "Screenshot Studio" page in the main window, in each of its states (empty, editing with
// marks, zoomed, the seam review, the match review, locked and busy), in light and dark, at the
// window's smallest size and a large one: nothing clipped or laid over a neighbour, every symbol
// drawn. Set QUORVA_GALLERY_DIR to keep the screens for a look.

#include "StudioPageFixture.h"

#include "app/Pages.h"
#include "capture/StudioCaptureButtonView.h"
#include "platform/Symbols.h"
#include "shell/DashboardView.h"
#include "shell/MainWindowView.h"
#include "shell/kit/SoftButton.h"
#include "support/LayoutCheck.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

#include <tuple>

namespace {

using namespace studiotest;
using Mode = plat::Appearance::Mode;

enum class State { empty, marks, zoomed, seam, matches, locked, busy };

// The name becomes part of the test name and of the picture's file name, so it should be unique
// and made of letters and digits.
struct Scene {
    const char* name;
    State state;
};

struct Size {
    const char* name;
    QSize size;
};

const Scene scenes[] = {{"empty", State::empty}, {"marks", State::marks},     {"zoomed", State::zoomed},
                        {"seam", State::seam},   {"matches", State::matches}, {"locked", State::locked},
                        {"busy", State::busy}};
// Each scene is shown at both sizes. The smallest one is taken from the window class, so the check
// follows a change of that limit.
const Size sizes[] = {{"smallest", MainWindowView::minimumSize}, {"large", QSize(1680, 1050)}};

using Look = std::tuple<Scene, Size, Mode>;

// A window of an application as a screenshot shows it: a title bar, a sidebar and lines of text.
QImage screenshot(int width, int height)
{
    // The format has no transparency, as the image stands for an opaque window.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 252));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, width, 44), QColor(232, 233, 238));
    for (int i = 0; i < 3; ++i)
        painter.fillRect(QRect(16 + i * 22, 16, 12, 12), QColor::fromHsv(i * 40, 180, 230));
    // The sidebar takes a quarter of the width, and the text on the right starts 28 pixels after
    // it: at x = 348 for a width of 1280.
    painter.fillRect(QRect(0, 44, width / 4, height - 44), QColor(240, 241, 245));
    painter.setPen(QColor(40, 40, 48));
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    const QStringList lines{"Account settings",     "Name: Robin Example",          "Email: robin@example.com",
                            "Plan: Team, 12 seats", "API key: 4fd2 9c81 7733 0a1e", "Last sign-in 10:42"};
    // The last baselines are 90 + 5 × 46 = 320 here and 90 + 6 × 40 = 330 in the sidebar, so both
    // columns also fit the 400-pixel section of the seam scene.
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(width / 4 + 28, 90 + i * 46), lines[i]);
    for (int i = 0; i < 7; ++i)
        painter.drawText(QPointF(18, 90 + i * 40), QStringLiteral("Section %1").arg(i + 1));
    return image;
}

// StudioPage already is the test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second Test base.
class StudioGallery : public StudioPage, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override
    {
        StudioPage::SetUp();
        // The override sits on a shared object that outlives this test, which is why TearDown has
        // to take it away again.
        plat::Appearance::shared().setOverride(std::get<2>(GetParam()));
        // The locked scene differs from "marks" only by this missing grant.
        if (std::get<0>(GetParam()).state != State::locked)
            setState(PermissionKey::screen(), PermissionState::granted);
    }
    void TearDown() override
    {
        plat::Appearance::shared().setOverride(std::nullopt);
        StudioPage::TearDown();
    }

    // Brings the model into the state before any window exists. All scenes but the empty one share
    // the same image, marks, style and presets, and the switch adds what is special to one.
    void arrange(State state)
    {
        if (state == State::empty)
            return;
        const QImage image = screenshot(1280, 720);
        kit().load(image, QStringLiteral("Account settings.png"), false);
        PixelStyle style;
        style.theme = 1;
        style.brand = QStringLiteral("Acme Help Center · Account settings");
        kit().setStyle(style);
        // Marks are placed in fractions of the screenshot, from 0 to 1, so they do not depend on
        // the size at which it is shown.
        kit().setMarks({PixelMark::redact(QRectF(0.43, 0.38, 0.3, 0.05)),
                        PixelMark::outline(QRectF(0.27, 0.16, 0.4, 0.08)), PixelMark::step({0.25, 0.18}),
                        PixelMark::step({0.25, 0.42})});
        kit().setPresets({{QStringLiteral("Launch blog"), style}, {QStringLiteral("Docs"), PixelStyle()}});
        kit().setShowStyle(true);
        kit().setJpeg(true);
        switch (state) {
        case State::zoomed:
            kit().setMagnified(true);
            break;
        case State::seam:
            kit().setTrim(48);
            // The section has the width of the loaded image, so the two strips of the seam review
            // match.
            kit().setStaging(screenshot(1280, 400));
            kit().setCaption(CreativeKit::overlapFound);
            break;
        case State::matches:
            kit().setPossible(
                {QRectF(0.27, 0.2, 0.32, 0.05), QRectF(0.27, 0.45, 0.42, 0.05), QRectF(0.27, 0.58, 0.45, 0.05)});
            kit().setCaption(CreativeKit::reviewMatches);
            break;
        case State::busy:
            // The next line dereferences lastSave(), so this has to come first.
            kit().setLastSave(QUrl::fromLocalFile(QStringLiteral("/Users/robin/Desktop/Screenshot.png")));
            kit().setCaption(CreativeKit::saved(*kit().lastSave(), 184320));
            break;
        // "marks" and "locked" need nothing beyond the shared setup.
        default:
            break;
        }
        render();
        // Busy comes last, after the preview has been rendered, so that the page is seen disabled
        // with its picture in place.
        if (state == State::busy)
            kit().setBusy(true);
    }

    // The page as it shows now, screen by screen down the scroll view: checked, and kept.
    void look(MainWindowView& window)
    {
        // The three names identify the combination in the saved files. The checks run each time,
        // the pictures are written only when a folder is set.
        const QString name = QString::fromLatin1(std::get<0>(GetParam()).name);
        const QString size = QString::fromLatin1(std::get<1>(GetParam()).name);
        const QString mode = std::get<2>(GetParam()) == Mode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        QApplication::processEvents();
        // The picture is thrown away. Grabbing makes Qt settle pending layouts and paint, so the
        // checks below see final geometry.
        window.grab();
        const QStringList faults = testsupport::layoutFaults(&window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        // Every capture button and every button with a symbol has one that is drawn.
        for (auto* button : window.findChildren<StudioCaptureButtonView*>())
            EXPECT_TRUE(plat::Symbols::has(button->shownSymbol())) << button->shownSymbol().toStdString();
        // A button with text only has an empty symbol and is passed over.
        for (auto* button : window.findChildren<SoftButton*>())
            if (!button->symbol().isEmpty())
                EXPECT_TRUE(plat::Symbols::has(button->symbol())) << button->symbol().toStdString();

        const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        auto* scroll = window.findChild<QScrollArea*>(DashboardView::scrollName);
        const int height = scroll->widget()->height();
        // Each step moves by one viewport height. The scroll bar holds the last value to its
        // maximum, so the last picture can overlap the one before: with a page of 2000 and a
        // viewport of 900 the tops are 0, 900 and 1800, the last shown at 1100.
        for (int part = 0, top = 0; top < height; ++part, top += scroll->viewport()->height()) {
            scroll->verticalScrollBar()->setValue(top);
            QApplication::processEvents();
            window.grab().save(
                QDir(folder).filePath(QStringLiteral("studio-%1-%2-%3-%4.png").arg(name, size, mode).arg(part)));
        }
        // Leaves the page at its top, as it was found.
        scroll->verticalScrollBar()->setValue(0);
    }
};

TEST_P(StudioGallery, DrawsEachStateWithoutClipping)
{
    const State state = std::get<0>(GetParam()).state;
    arrange(state);
    MainWindowView window(*center);
    // The call is qualified because MainWindowView has a static minimumSize of its own that hides
    // the one of QWidget. The requested size grows if the built window needs more.
    const QSize size = std::get<1>(GetParam()).size.expandedTo(window.QWidget::minimumSize());
    window.resize(size);
    window.show();
    center->navigate(Pages::screenshotStudio);
    flush();
    auto* shownPage = window.findChild<ScreenshotStudioView*>();
    ASSERT_NE(shownPage, nullptr);
    // Only the busy scene disables the page; a locked one stays usable.
    EXPECT_EQ(shownPage->isEnabled(), state != State::busy);
    look(window);
}

// Seven scenes, two sizes and two appearances make 28 tests.
INSTANTIATE_TEST_SUITE_P(Looks, StudioGallery,
                         ::testing::Combine(::testing::ValuesIn(scenes), ::testing::ValuesIn(sizes),
                                            ::testing::Values(Mode::light, Mode::dark)),
                         [](const auto& info) {
                             // All three parts are needed to keep the names unique, for example
                             // "seam_large_dark".
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
                                    "_" + (std::get<2>(info.param) == Mode::dark ? "dark" : "light");
                         });

} // namespace
