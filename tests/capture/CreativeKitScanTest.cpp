// Text recognition on the studio's working image: private-looking lines of a region taken from
// the simulated screen proposed for review, and all text copied with the marks drawn in, so that
// a redacted word never reaches the pasteboard.

#include "CreativeFixture.h"

#include "platform/Pasteboard.h"
#include "platform/Screens.h"

namespace {

using namespace creativetest;
using plat::Pasteboard;
using Selection = plat::SimTools::Selection;

// Text size for images::textLines. The redaction test computes its mark from the same value, so
// the two must change together.
constexpr int size = 48;

class CreativeScan : public Creative {
protected:
    // Needs a loaded image: busy must rise inside the call, before finish() runs, and a scan
    // without an image leaves it down.
    void scan(bool redact)
    {
        kit.scan(redact);
        EXPECT_TRUE(kit.busy());
        finish();
        EXPECT_FALSE(kit.busy());
    }
};

TEST_F(CreativeScan, PrivateLinesOfACapturedRegionAreProposedForReview)
{
    // Granted before the relaunch, as macOS applies a new screen recording permission to an app
    // when it restarts.
    sim.privacy().grant(plat::SimPrivacy::Service::screenRecording);
    sim.relaunch();
    plat::SimWindows::Description description;
    description.title = QStringLiteral("Mail");
    description.frame = QRectF(100, 100, 700, 300);
    description.content.lines = {QStringLiteral("Nothing to hide here"), QStringLiteral("Write to anna@example.com")};
    description.content.textSize = 24;
    sim.windows().open(sim.workspace().launch("com.example.Mail", "Mail"), description);
    testsupport::settle();
    kit.capture();
    // The capture waits on the simulated clock, so the delay has to pass before the selection is
    // answered.
    plat::Clock::advance(CreativeKit::captureDelay);
    // Starts 28 below the window's top edge and ends with its bottom: 128 + 272 = 400 = 100 + 300.
    sim.tools().answerSelection(Selection::dragged(QRectF(100, 128, 700, 272)));
    finish();
    ASSERT_TRUE(kit.source());
    kit.setBefore(true);

    kit.scan(true);
    EXPECT_FALSE(kit.before()) << "the edited image is shown";
    finish();
    ASSERT_EQ(kit.possible().size(), 1) << ::testing::PrintToString(kit.possible());
    const QRectF box = kit.possible()[0];
    EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(box));
    // The first line lies higher up; the box is over the second one.
    const QList<QRectF> all = PixelRenderer::suggestions(*kit.source());
    EXPECT_EQ(kit.possible(), all);
    // Boxes are fractions of the image, so 0.15 of the 272 high region is about 41 down from its
    // top.
    EXPECT_GT(box.top(), 0.15);
    EXPECT_EQ(kit.caption(), "Review the highlighted lines, then apply covers.");
    EXPECT_TRUE(kit.hasUnsavedEdits());
    EXPECT_FALSE(kit.busy());
}

TEST_F(CreativeScan, NoPrivateLinesEmptiesTheSuggestions)
{
    kit.load(images::textLines({"Order 12345 shipped", "All is well"}, size), "Selected region", true);
    // A leftover suggestion; an empty list afterwards shows that the scan replaced it.
    kit.setPossible({QRectF(0, 0, 0.5, 0.5)});
    scan(true);
    EXPECT_TRUE(kit.possible().isEmpty());
    EXPECT_EQ(kit.caption(), "No matches. Always check the image yourself.");
}

TEST_F(CreativeScan, CopiedTextNeverHoldsARedactedWord)
{
    const QImage image = images::textLines({"Budget approved", "Code word Marigold"}, size);
    kit.load(image, "Selected region", true);
    // Scanned unmarked first. If the word could not be read here, its absence below would prove
    // nothing.
    scan(false);
    EXPECT_EQ(kit.caption(), "Copied recognized text.");
    EXPECT_TRUE(Pasteboard::general().string().contains("Marigold")) << Pasteboard::general().string().toStdString();

    // Over the whole second line, with a margin: drawn from 3 text heights down.
    const double height = image.height();
    // With size 48 the bar starts at 2.7 * 48 = 129.6 pixels, 14.4 above the line at 144, and ends
    // at 216. Dividing by the height gives the fractions that marks use.
    kit.setMarks({PixelMark::redact(QRectF(0, (3 - 0.3) * size / height, 1, 1.8 * size / height))});
    scan(false);
    EXPECT_EQ(kit.caption(), "Copied recognized text.");
    const QString copied = Pasteboard::general().string();
    EXPECT_TRUE(copied.contains("Budget")) << copied.toStdString();
    EXPECT_FALSE(copied.contains("Marigold", Qt::CaseInsensitive)) << copied.toStdString();
    EXPECT_FALSE(copied.contains("Code", Qt::CaseInsensitive)) << copied.toStdString();
    // Plain text is the sole type written, so no picture goes along with it.
    EXPECT_EQ(Pasteboard::general().types(), QStringList{Pasteboard::textType});
}

TEST_F(CreativeScan, NoTextFoundLeavesThePasteboardAlone)
{
    Pasteboard::general().copyFromAnotherApp(QStringLiteral("kept"));
    kit.load(pixeltest::plain(400, 300, Qt::white), "Selected region", true);
    scan(false);
    EXPECT_EQ(kit.caption(), "No text found. Try selecting a larger area.");
    EXPECT_EQ(Pasteboard::general().string(), "kept");
}

TEST_F(CreativeScan, ARefusedPasteboardIsNoSuccess)
{
    kit.load(images::textLines({"Budget approved"}, size), "Selected region", true);
    Pasteboard::general().setWritesFail(true);
    scan(false);
    EXPECT_EQ(kit.caption(), "Couldn’t copy the recognized text.");
}

TEST_F(CreativeScan, WithoutAnImageNothingHappens)
{
    // Called directly because the helper expects busy to rise. The signal count also catches a
    // brief rise and fall that busy() alone would miss.
    kit.scan(true);
    kit.scan(false);
    EXPECT_FALSE(kit.busy());
    EXPECT_EQ(count(&CreativeKit::busyChanged), 0);
}

} // namespace
