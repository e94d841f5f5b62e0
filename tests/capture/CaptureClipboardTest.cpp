// The clipboard code scan and the colour sampler: what the pasteboard must hold before it is read,
// which image data is scanned, and the colour copied as text in the chosen format.

#include "capture/CaptureModule.h"

#include "app/Pref.h"
#include "capture/CaptureKeys.h"
#include "capture/CaptureResultView.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/ImageFixtures.h"
#include "support/Settle.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

namespace img = testsupport::images;
using Item = plat::Pasteboard::Item;
using plat::Pasteboard;

const QString refused = QStringLiteral("Copy an image first");
const QString refusedText =
    QStringLiteral("Only PNG or TIFF pixels can be scanned. File references and text are ignored.");

// A picture of one QR code holding the text, encoded as the bytes an application would put on the
// pasteboard.
QByteArray code(const QString& text, const char* format)
{
    return img::encoded(img::qrCodes({text}), format);
}

// Runs the module with its real result view attached, so a test can read what the user would see
// through outcome().
class CaptureClipboard : public ::testing::Test {
protected:
    CaptureClipboard() { CaptureResultView::attach(module); }
    ~CaptureClipboard() override
    {
        // Result windows closed with deleteLater() would outlive the test. Delivering the deferred
        // deletions here keeps them out of the next test, whose outcome() looks through all
        // top-level widgets.
        module.stop();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The text of the result window shown, or the alert's title and text; empty when neither.
    QString outcome()
    {
        const auto& shown = sim.dialogs().shown();
        // An alert wins over a result window, and the latest alert is the one reported.
        if (!shown.empty())
            return shown.back().alert.messageText + " / " + shown.back().alert.informativeText;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == CaptureResultView::windowName && widget->isVisible())
                return widget->windowTitle() + ": " + widget->findChild<QLabel*>(CaptureResultView::textName)->text();
        // A null string, which Qt compares as equal to "", so tests can expect "" for nothing
        // shown.
        return {};
    }

    plat::Sim& sim = plat::Sim::instance();
    CaptureModule module;
};

struct ScanCase {
    const char* name;
    std::vector<Item> items;
    QString outcome;
    bool read; // whether the pasteboard's contents were read at all
};

void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptureClipboardScan : public CaptureClipboard, public ::testing::WithParamInterface<ScanCase> {};

// Checks the reads as well as the outcome, because a refusal must be decided from the declared
// types alone wherever the case says the contents stay unread.
TEST_P(CaptureClipboardScan, ScansOnlyImageData)
{
    sim.pasteboard().copyFromAnotherApp(GetParam().items);
    module.run(CaptureKeys::clipCodes);
    // The scan is still running when run() returns, so its outcome can be checked only after this.
    testsupport::settle();
    EXPECT_EQ(outcome(), GetParam().outcome);
    EXPECT_EQ(sim.pasteboard().reads() > 0, GetParam().read);
    EXPECT_FALSE(module.busy());
}

// Joined the way outcome() joins an alert's title and text. It must stay below the two constants
// it uses, since those in one file are initialized in order of definition.
const QString refusal = refused + " / " + refusedText;

// Most refusals expect no read at all. The exception is pngOnTheSecondItem: the PNG sits behind a
// text item, so the contents are read and the same refusal follows. Data that is read but cannot
// be decoded, or holds no code, gets the other alert title with its own explanation.
INSTANTIATE_TEST_SUITE_P(
    Pasteboards, CaptureClipboardScan,
    ::testing::Values(
        ScanCase{"png", {Item{{Pasteboard::pngType, code("from png", "png")}}}, "Scanned codes: from png", true},
        ScanCase{
            "tiffOnly", {Item{{Pasteboard::tiffType, code("from tiff", "tiff")}}}, "Scanned codes: from tiff", true},
        ScanCase{
            "pngBeforeTiff",
            {Item{{Pasteboard::tiffType, code("from tiff", "tiff")}, {Pasteboard::pngType, code("from png", "png")}}},
            "Scanned codes: from png",
            true},
        ScanCase{"imageFromABrowserWithItsLink",
                 {Item{{Pasteboard::pngType, code("from a page", "png")}, {"public.url", "https://example.com/a.png"}}},
                 "Scanned codes: from a page",
                 true},
        ScanCase{"copiedImageFile",
                 {Item{{Pasteboard::fileURLType, "file:///Users/user/code.png"},
                       {Pasteboard::pngType, code("from a file", "png")}}},
                 refusal,
                 false},
        // A password manager's concealed item is never read, even when it holds a PNG.
        ScanCase{"concealed",
                 {Item{{"org.nspasteboard.ConcealedType", "secret"}, {Pasteboard::pngType, code("secret", "png")}}},
                 refusal,
                 false},
        ScanCase{"textOnly", {Item{{Pasteboard::textType, "https://example.com"}}}, refusal, false},
        ScanCase{"jpegOnly", {Item{{Pasteboard::jpegType, code("jpeg", "jpeg")}}}, refusal, false},
        ScanCase{"empty", {}, refusal, false},
        ScanCase{"pngOnTheSecondItem",
                 {Item{{Pasteboard::textType, "a"}}, Item{{Pasteboard::pngType, code("x", "png")}}},
                 refusal,
                 true},
        ScanCase{"undecodable",
                 {Item{{Pasteboard::pngType, "\x89PNG\r\n\x1a\n not really"}}},
                 "Could not scan codes / The clipboard image could not be read.",
                 true},
        ScanCase{"noCodes",
                 {Item{{Pasteboard::pngType, img::encoded(img::drawn(), "png")}}},
                 "Could not scan codes / No readable codes found. Include the border around each code.",
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureClipboard, WhileAScanRunsBothCaptureToolsAreIgnored)
{
    sim.privacy().grant(plat::SimPrivacy::Service::screenRecording);
    // The permission is granted and the application relaunched, so that only the running scan can
    // be what holds the text capture back.
    sim.relaunch();
    sim.pasteboard().copyFromAnotherApp({Item{{Pasteboard::pngType, code("busy", "png")}}});
    module.run(CaptureKeys::clipCodes);
    EXPECT_TRUE(module.busy());
    module.run(CaptureKeys::text);
    module.run(CaptureKeys::clipCodes);
    // No tool was started, so the text capture was dropped, and the single read below belongs to
    // the first scan.
    EXPECT_TRUE(sim.tools().journal().empty());
    EXPECT_EQ(sim.pasteboard().reads(), 1);
    testsupport::settle();
    EXPECT_FALSE(module.busy());
    EXPECT_EQ(outcome(), "Scanned codes: busy");
}

TEST_F(CaptureClipboard, AScanEndedByAStopShowsNothing)
{
    sim.pasteboard().copyFromAnotherApp({Item{{Pasteboard::pngType, code("late", "png")}}});
    module.run(CaptureKeys::clipCodes);
    // Stopped before settle(), so the scan's result can only arrive after the module has ended it.
    module.stop();
    testsupport::settle();
    EXPECT_EQ(outcome(), "");
    EXPECT_FALSE(module.busy());
}

// The colour sampler over a window that shows pure red.
class CaptureColor : public CaptureClipboard {
protected:
    CaptureColor()
    {
        QImage red(60, 60, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        plat::SimWindows::Description description;
        // The picture's rectangle is given relative to the window, and its 60 by 60 size equals
        // the image's, so it is drawn unscaled.
        description.frame = QRectF(300, 300, 200, 150);
        description.content.pictures = {{red, QRectF(20, 20, 60, 60)}};
        sim.windows().open(sim.workspace().launch("com.example.Paint", "Paint"), description);
    }
    // The middle of the red picture in screen coordinates: x is 300 + 20 + 30 = 350, and y is 378
    // because it adds 28 more.
    static constexpr QPointF onRed{300 + 20 + 30, 300 + 28 + 20 + 30};
};

struct ColorCase {
    const char* name;
    // Without a value the preference is left untouched, which tests the default format.
    std::optional<QString> setting;
    QString copied;
};

void PrintTo(const ColorCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptureColorCopy : public CaptureColor, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(CaptureColorCopy, CopiesTheClickedPixelAsText)
{
    if (GetParam().setting)
        Pref::set(CaptureKeys::format, *GetParam().setting);
    const qint64 before = sim.pasteboard().changeCount();
    // The click is queued before the sampler opens, as run() is what brings it up.
    sim.colorSampler().clickNext(onRed);
    module.run(CaptureKeys::color);
    testsupport::settle();
    EXPECT_EQ(sim.pasteboard().string(), GetParam().copied);
    // Text must be the only type, so no colour object or other form is left beside it.
    EXPECT_EQ(sim.pasteboard().types(), QStringList{Pasteboard::textType});
    EXPECT_EQ(sim.pasteboard().changeCount(), before + 2) << "cleared, then written";
    EXPECT_TRUE(sim.dialogs().shown().empty()) << "no message";
}

// One red pixel in three formats. Unset gives upper-case hex, and OKLCH keeps two decimals for
// lightness and hue but four for chroma.
INSTANTIATE_TEST_SUITE_P(Formats, CaptureColorCopy,
                         ::testing::Values(ColorCase{"rgb", "RGB", "rgb(255, 0, 0)"},
                                           ColorCase{"noSetting", std::nullopt, "#FF0000"},
                                           ColorCase{"oklch", "OKLCH", "oklch(62.80% 0.2577 29.23)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureColor, EscapeLeavesThePasteboardAlone)
{
    sim.pasteboard().copyFromAnotherApp(QStringLiteral("kept"));
    // Taken after the copy above, so an equal count later means the pasteboard was not even
    // cleared.
    const qint64 before = sim.pasteboard().changeCount();
    sim.colorSampler().escapeNext();
    module.run(CaptureKeys::color);
    testsupport::settle();
    // Shows that the sampler did open. Without this the test would also pass if nothing had
    // happened.
    EXPECT_EQ(sim.colorSampler().shown(), 1);
    EXPECT_EQ(sim.pasteboard().changeCount(), before);
}

TEST_F(CaptureColor, TheSamplerDoesNotWaitForACapture)
{
    sim.privacy().grant(plat::SimPrivacy::Service::screenRecording);
    sim.relaunch();
    module.run(CaptureKeys::text);
    // An assertion that ends the test, because without a capture in progress the rest would prove
    // nothing.
    ASSERT_TRUE(module.busy());
    sim.colorSampler().clickNext(onRed);
    module.run(CaptureKeys::color);
    testsupport::settle();
    // Hex, since this test sets no format.
    EXPECT_EQ(sim.pasteboard().string(), "#FF0000");
}

} // namespace
