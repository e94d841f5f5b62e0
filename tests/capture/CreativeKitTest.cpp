// The studio's working image: what counts as unsaved work and what a declined discard keeps, the
// debounced preview that only the newest request may show, image data from the Services menu,
// files opened or staged below at their measured overlap, and the join that keeps the marks over
// the same pixels.

#include "CreativeFixture.h"

#include "app/QV.h"
#include "platform/Dialogs.h"

#include <QThreadPool>

#include <functional>

namespace {

using namespace creativetest;

// A page whose every row differs; sections cut from it overlap where they repeat its rows.
const QImage page = pixeltest::page(320, 900);

class CreativeKitTest : public Creative {};

TEST_F(CreativeKitTest, StartsEmptyWithTheStudiosDefaults)
{
    EXPECT_FALSE(kit.source());
    EXPECT_EQ(kit.caption(), CreativeKit::startCaption);
    EXPECT_EQ(kit.style(), PixelStyle());
    // Pinned by number as well, since the comparison with PixelStyle() would still hold if the
    // default itself changed.
    EXPECT_EQ(kit.style().gutter, 9);
    EXPECT_EQ(kit.drawing(), "Redact");
    EXPECT_DOUBLE_EQ(kit.quality(), 0.85);
    EXPECT_FALSE(kit.hasUnsavedEdits());
    EXPECT_TRUE(kit.presets().empty());
}

// One row: what happens to a working image, and whether that leaves unsaved work.
struct UnsavedCase {
    // Becomes part of the test's name through the generator below, so it must be unique and made
    // of letters, digits or underscores.
    const char* name;
    // Takes the base fixture because CreativeUnsaved is declared later and itself needs this
    // struct. Rows that use its helpers cast down, which holds as long as CreativeUnsaved is the
    // suite that runs them.
    std::function<void(CreativeKitTest&)> arrange;
    bool unsaved;
};

// GoogleTest finds this by argument lookup and prints the row's name in place of the struct's raw
// bytes.
void PrintTo(const UnsavedCase& c, std::ostream* os)
{
    *os << c.name;
}

class CreativeUnsaved : public CreativeKitTest, public ::testing::WithParamInterface<UnsavedCase> {
public:
    // Rows 0 to 399 of the page, which leaves later rows for a section to be staged below.
    void openPage() { open(pngFile("page.png", pixeltest::rows(page, 0, 400))); }
    // A file export asks for its destination, so the answer is queued before exportImage() runs. A
    // copy needs no destination and ignores the name.
    void exportTo(const QString& name, bool copy)
    {
        if (!copy)
            sim.dialogs().chooseNext({files::root() + "/" + name});
        kit.exportImage(copy);
        finish();
    }
};

TEST_P(CreativeUnsaved, Table)
{
    // The row acts on this very fixture, so its kit starts fresh for each case.
    GetParam().arrange(*this);
    EXPECT_EQ(kit.hasUnsavedEdits(), GetParam().unsaved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreativeUnsaved,
    ::testing::Values(
        UnsavedCase{"noImage", [](CreativeKitTest&) {}, false},
        UnsavedCase{"openedFile", [](CreativeKitTest& t) { static_cast<CreativeUnsaved&>(t).openPage(); }, false},
        UnsavedCase{"openedThenStyled",
                    [](CreativeKitTest& t) {
                        static_cast<CreativeUnsaved&>(t).openPage();
                        PixelStyle style = t.kit.style();
                        style.brand = "Acme";
                        t.kit.setStyle(style);
                    },
                    true},
        UnsavedCase{"openedThenMarked",
                    [](CreativeKitTest& t) {
                        static_cast<CreativeUnsaved&>(t).openPage();
                        t.kit.setMarks({PixelMark::step({0.5, 0.5})});
                    },
                    true},
        UnsavedCase{"openedThenStaged",
                    [](CreativeKitTest& t) {
                        static_cast<CreativeUnsaved&>(t).openPage();
                        // The working image itself has not changed, but a section waiting to be
                        // joined would be lost with it.
                        t.open(pngFile("next.png", pixeltest::rows(page, 300, 400)), true);
                    },
                    true},
        UnsavedCase{"openedThenSuggested",
                    [](CreativeKitTest& t) {
                        static_cast<CreativeUnsaved&>(t).openPage();
                        // Proposals that have not been applied count as edits too.
                        t.kit.setPossible({QRectF(0.1, 0.1, 0.2, 0.05)});
                    },
                    true},
        UnsavedCase{"captured", [](CreativeKitTest& t) { t.kit.load(page, "Selected region", true); }, true},
        UnsavedCase{"received",
                    [](CreativeKitTest& t) {
                        t.kit.receiveImage(images::encoded(page, "png"));
                        t.finish();
                    },
                    true},
        UnsavedCase{"joined",
                    [](CreativeKitTest& t) {
                        static_cast<CreativeUnsaved&>(t).openPage();
                        t.open(pngFile("next.png", pixeltest::rows(page, 300, 400)), true);
                        // The join runs on after merge() returns, so finish() has to come before
                        // the check.
                        t.kit.merge();
                        t.finish();
                    },
                    true},
        UnsavedCase{"capturedThenExported",
                    [](CreativeKitTest& t) {
                        t.kit.load(page, "Selected region", true);
                        // Set before the export, so it belongs to what was saved; the row
                        // exportedThenMarked adds its mark afterwards and is unsaved again.
                        t.kit.setMarks({PixelMark::redact({0.1, 0.1, 0.3, 0.1})});
                        static_cast<CreativeUnsaved&>(t).exportTo("Out.png", false);
                    },
                    false},
        UnsavedCase{"capturedThenCopied",
                    [](CreativeKitTest& t) {
                        t.kit.load(page, "Selected region", true);
                        // A copy on the pasteboard does not replace a file: the capture still
                        // counts as unexported.
                        static_cast<CreativeUnsaved&>(t).exportTo({}, true);
                    },
                    true},
        UnsavedCase{"exportedThenMarked",
                    [](CreativeKitTest& t) {
                        t.kit.load(page, "Selected region", true);
                        static_cast<CreativeUnsaved&>(t).exportTo("Out.png", false);
                        t.kit.setMarks({PixelMark::outline({0.1, 0.1, 0.3, 0.1})});
                    },
                    true},
        UnsavedCase{"openedThenCleared",
                    [](CreativeKitTest& t) {
                        static_cast<CreativeUnsaved&>(t).openPage();
                        t.kit.setMarks({PixelMark::step({0.5, 0.5})});
                        // Without an image there is nothing to lose, even though a mark was set
                        // just before.
                        t.kit.load(std::nullopt, "Image cleared.", false);
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreativeKitTest, LoadingResetsTheImagesStateAndKeepsTheStudiosChoices)
{
    kit.load(page, "first", true);
    // Each value set from here on differs from its default or empty state, so the checks below can
    // tell what was reset from what was kept.
    PixelStyle style = kit.style();
    style.theme = 2;
    kit.setStyle(style);
    kit.setMarks({PixelMark::step({0.2, 0.2})});
    kit.setBefore(true);
    kit.setMagnified(true);
    kit.setPossible({QRectF(0, 0, 0.5, 0.1)});
    kit.setPendingBox(QRectF(0, 0, 0.1, 0.1));
    kit.setJpeg(true);
    kit.setTrim(12);
    kit.setDrawing("Outline");
    kit.setShowStyle(true);
    // Lets the first preview land, so that its disappearance after the next load can be seen.
    finish();
    ASSERT_TRUE(kit.preview());

    const QImage next = pixeltest::plain(200, 100);
    // The last argument says whether the image is unsaved. With false, the current style and an
    // empty mark list become the baseline that later edits are compared with.
    kit.load(next, "second", false);
    EXPECT_TRUE(samePixels(*kit.source(), next));
    EXPECT_TRUE(kit.marks().isEmpty());
    EXPECT_FALSE(kit.before());
    EXPECT_FALSE(kit.magnified());
    EXPECT_TRUE(kit.possible().isEmpty());
    EXPECT_FALSE(kit.pendingBox());
    // The old preview goes at once, before any new render, so it is never shown as the new image.
    EXPECT_FALSE(kit.preview()) << "until the new one renders";
    EXPECT_EQ(kit.caption(), "second");
    EXPECT_EQ(kit.savedStyle(), style);
    EXPECT_TRUE(kit.savedMarks().isEmpty());
    EXPECT_EQ(kit.style(), style);
    EXPECT_TRUE(kit.jpeg());
    EXPECT_EQ(kit.trim(), 12);
    EXPECT_EQ(kit.drawing(), "Outline");
    EXPECT_TRUE(kit.showStyle());
    finish();
    ASSERT_TRUE(kit.preview());
    EXPECT_TRUE(samePixels(*kit.preview(), PixelRenderer::frame(next, style, {}, CreativeKit::previewEdge)));

    // Clearing must also hold after finish(), when a render still under way would have landed.
    kit.load(std::nullopt, "Image cleared.", false);
    finish();
    EXPECT_FALSE(kit.source());
    EXPECT_FALSE(kit.preview());
}

TEST_F(CreativeKitTest, ADeclinedDiscardKeepsEverythingAndEndsBusy)
{
    kit.load(page, "captured", true);
    const PixelStyle style = kit.style();
    kit.setMarks({PixelMark::redact({0.1, 0.1, 0.2, 0.2})});
    const QList<PixelMark> marks = kit.marks();
    const QImage before = *kit.source();
    // The fixture's answer to the discard question from here on.
    discard = false;

    kit.openImage(pngFile("other.png", pixeltest::plain(50, 50)), false);
    // Busy is already up while the file is being read. Declining has to lower it again, or the
    // receiveImage() call below would be refused as busy and just one question counted.
    EXPECT_TRUE(kit.busy());
    finish();
    kit.receiveImage(images::encoded(pixeltest::plain(60, 60), "png"));
    finish();

    EXPECT_EQ(discardQuestions, 2);
    EXPECT_TRUE(samePixels(*kit.source(), before));
    EXPECT_EQ(kit.marks(), marks);
    EXPECT_EQ(kit.style(), style);
    // A capture has no baseline; a declined replacement must not give it one, or the image would
    // pass for saved.
    EXPECT_FALSE(kit.savedStyle()) << "still never saved";
    EXPECT_EQ(kit.caption(), "captured");
    EXPECT_FALSE(kit.busy());
}

TEST_F(CreativeKitTest, TheDiscardQuestionIsTheStudiosConfirmation)
{
    // A separate kit whose question goes to the simulated dialogs, where the queued answers pick a
    // button by its title.
    CreativeKit fresh;
    sim.dialogs().answerNext(QStringLiteral("Cancel"));
    EXPECT_FALSE(fresh.confirmDiscard());
    sim.dialogs().answerNext(QStringLiteral("Discard"));
    EXPECT_TRUE(fresh.confirmDiscard());
    ASSERT_EQ(sim.dialogs().shown().size(), 2u);
    const plat::Alert& alert = sim.dialogs().shown()[0].alert;
    EXPECT_EQ(alert.messageText, "Discard the current screenshot?");
    EXPECT_EQ(alert.informativeText,
              "Your unexported image or edits will be lost. Cancel to keep working or export a copy first.");
    EXPECT_EQ(alert.buttons.front().title, "Discard");
}

TEST_F(CreativeKitTest, AnOpenedUnchangedImageIsReplacedWithoutAsking)
{
    open(pngFile("one.png", pixeltest::plain(40, 40)));
    open(pngFile("two.png", pixeltest::plain(80, 40)));
    // Opening a file makes it the baseline, so the second open finds nothing unsaved to ask about.
    EXPECT_EQ(discardQuestions, 0);
    EXPECT_EQ(kit.source()->width(), 80);
    EXPECT_EQ(kit.caption(), "two.png");
}

TEST_F(CreativeKitTest, ThreeStyleChangesWithinTheDelayPublishOnePreview)
{
    kit.load(page, "captured", true);
    finish();
    // Taken after the load's own preview has landed, so the later counts cover the style changes
    // alone.
    const int previews = count(&CreativeKit::previewChanged);
    PixelStyle style = kit.style();
    for (int theme = 1; theme <= 3; ++theme) {
        style.theme = theme;
        kit.setStyle(style);
        // The changes fall at 0, 10 and 20 ms and the clock then stands at 30. Each one restarts
        // the 40 ms delay; otherwise a preview would appear at 40 ms, for the first change.
        plat::Clock::advance(0.01);
        testsupport::settle();
    }
    // Moves on 29 ms to 59, which is 39 ms after the last change at 20, so nothing may be
    // published yet.
    plat::Clock::advance(CreativeKit::redrawDelay - 0.011);
    testsupport::settle();
    EXPECT_EQ(count(&CreativeKit::previewChanged), previews) << "not before the changes rested 40 ms";
    // Now 61 ms, 41 after the last change: the delay is over and one render covers all three
    // changes.
    plat::Clock::advance(0.002);
    testsupport::settle();
    EXPECT_EQ(count(&CreativeKit::previewChanged), previews + 1);
    // Matches the style of the last change, with theme 3.
    EXPECT_TRUE(samePixels(*kit.preview(), PixelRenderer::frame(page, style, {}, CreativeKit::previewEdge)));
}

TEST_F(CreativeKitTest, AStaleRenderNeverLands)
{
    kit.load(page, "captured", true);
    finish();
    PixelStyle first = kit.style();
    first.theme = 1;
    kit.setStyle(first);
    // Starts the render for the first style. Its result still has to reach the kit through the
    // event loop, which does not run until settle().
    plat::Clock::advance(CreativeKit::redrawDelay);
    QThreadPool::globalInstance()->waitForDone(); // its render is done and on its way
    const int previews = count(&CreativeKit::previewChanged);
    PixelStyle second = first;
    second.theme = 4;
    // Must come before settle(): the finished result is then already out of date when it is
    // delivered.
    kit.setStyle(second);
    // Delivers the older result, while the second style still waits for its delay on the simulated
    // clock.
    testsupport::settle();
    EXPECT_EQ(count(&CreativeKit::previewChanged), previews) << "the older render was dropped";
    finish();
    EXPECT_EQ(count(&CreativeKit::previewChanged), previews + 1);
    EXPECT_TRUE(samePixels(*kit.preview(), PixelRenderer::frame(page, second, {}, CreativeKit::previewEdge)));
}

TEST_F(CreativeKitTest, AMagnifiedPreviewIsRenderedLarger)
{
    // Larger than the 2000 pixel limit of the normal preview, so that one is scaled down and
    // magnifying has detail to gain.
    const QImage large = pixeltest::plain(3000, 1500);
    kit.load(large, "captured", true);
    finish();
    const QSize normal = kit.preview()->size();
    EXPECT_EQ(std::max(normal.width(), normal.height()), 2000);
    kit.setMagnified(true);
    finish();
    EXPECT_GT(std::max(kit.preview()->width(), kit.preview()->height()), 2000);
    EXPECT_LE(std::max(kit.preview()->width(), kit.preview()->height()), 4800);
}

TEST_F(CreativeKitTest, StopCancelsThePendingRender)
{
    kit.load(page, "captured", true);
    // Called while the load's render is still waiting for its delay; without the stop, finish()
    // would bring up a preview.
    kit.stop();
    finish();
    EXPECT_FALSE(kit.preview());
}

TEST_F(CreativeKitTest, ReceivedDataIsDecodedAndCountsAsUnsaved)
{
    kit.receiveImage(images::encoded(page, "png"));
    EXPECT_TRUE(kit.busy());
    finish();
    ASSERT_TRUE(kit.source());
    EXPECT_TRUE(samePixels(*kit.source(), page));
    EXPECT_EQ(kit.caption(), "Selected image");
    EXPECT_FALSE(kit.busy());
    // No baseline, in contrast to an opened file: the data has no file behind it, so replacing it
    // must ask first.
    EXPECT_FALSE(kit.savedStyle());
}

TEST_F(CreativeKitTest, ReceivedDataThatDoesNotDecodeSaysSo)
{
    // Bytes that are not an image; busy must come down on this path as well, or later opens would
    // be ignored.
    kit.receiveImage("no image here");
    finish();
    EXPECT_EQ(kit.caption(), "Couldn’t decode that image.");
    EXPECT_FALSE(kit.source());
    EXPECT_FALSE(kit.busy());
}

TEST_F(CreativeKitTest, ReceivingWhileBusyOrOverTheLimitChangesOnlyTheCaption)
{
    kit.openImage(pngFile("a.png", page), false);
    ASSERT_TRUE(kit.busy());
    // Arrives while the file is still opening. The refusal touches neither that work nor its busy
    // state, and its caption lasts until the file lands and sets its own.
    kit.receiveImage(images::encoded(pixeltest::plain(10, 10), "png"));
    EXPECT_EQ(kit.caption(), "Select one image under 128 MB.");
    EXPECT_TRUE(kit.busy());
    finish();
    EXPECT_EQ(kit.caption(), "a.png");

    QByteArray huge = images::encoded(pixeltest::plain(10, 10), "png");
    // A valid PNG padded with zeros to one byte over the limit, so the refusal is due to the size
    // and not to a failed decode.
    huge.resize(CreativeKit::maxImageBytes + 1, '\0');
    const int busyChanges = count(&CreativeKit::busyChanged);
    kit.receiveImage(huge);
    EXPECT_EQ(kit.caption(), "Select one image under 128 MB.");
    // The size is checked before busy is raised, so not even a short change is signalled.
    EXPECT_EQ(count(&CreativeKit::busyChanged), busyChanges);
    EXPECT_TRUE(samePixels(*kit.source(), page));
}

TEST_F(CreativeKitTest, OpeningWhileBusyIsIgnoredSilently)
{
    kit.openImage(pngFile("a.png", page), false);
    // Counted after the first open has begun, so a caption from the second request would show up.
    const int captions = count(&CreativeKit::captionChanged);
    // Unlike receiveImage(), which answers with a caption when busy, a second open is dropped
    // without a word.
    kit.openImage(pngFile("b.png", pixeltest::plain(10, 10)), false);
    EXPECT_EQ(count(&CreativeKit::captionChanged), captions);
    finish();
    EXPECT_EQ(kit.caption(), "a.png");
    EXPECT_TRUE(samePixels(*kit.source(), page));
}

TEST_F(CreativeKitTest, AnOpenedFileIsTheBaselineAtTheCurrentStyle)
{
    // Set before there is an image, so the baseline must come from the current style and not from
    // the defaults.
    PixelStyle style;
    style.theme = 3;
    kit.setStyle(style);
    open(pngFile("Shot.png", page));
    EXPECT_EQ(kit.caption(), "Shot.png");
    EXPECT_EQ(kit.savedStyle(), style);
    EXPECT_FALSE(kit.hasUnsavedEdits());
    EXPECT_FALSE(kit.busy());
    EXPECT_TRUE(kit.preview()) << "rendered";
}

// Files that do not open: each says why, and the working image stays.
struct RefusedCase {
    const char* name;
    // Runs inside the test, so the files are created then and not when the table is built.
    std::function<QUrl()> make;
    QString caption;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every row starts from the same unsaved capture, so a file that wrongly got through would either
// replace it or raise the question.
class CreativeRefused : public CreativeKitTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CreativeRefused, SaysWhyAndKeepsTheImage)
{
    kit.load(page, "captured", true);
    open(GetParam().make());
    EXPECT_EQ(kit.caption(), GetParam().caption);
    EXPECT_TRUE(samePixels(*kit.source(), page));
    EXPECT_FALSE(kit.busy());
    // The capture is unsaved, so a usable file would have asked. A file is found unusable before
    // the user has to decide anything.
    EXPECT_EQ(discardQuestions, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, CreativeRefused,
                         ::testing::Values(RefusedCase{"folder",
                                                       [] {
                                                           // Named like an image, so the refusal rests on what
                                                           // it is and not on its extension.
                                                           files::folder(files::root() + "/Folder.png");
                                                           return QUrl::fromLocalFile(files::root() + "/Folder.png");
                                                       },
                                                       "Select regular files for this action."},
                                           RefusedCase{"link",
                                                       [] {
                                                           // The target is a readable image in its own right,
                                                           // which leaves the link as the reason for the
                                                           // refusal.
                                                           const QUrl target = pngFile("target.png", page);
                                                           files::link(files::root() + "/link.png",
                                                                       target.toLocalFile());
                                                           return QUrl::fromLocalFile(files::root() + "/link.png");
                                                       },
                                                       "Select regular files for this action."},
                                           RefusedCase{"downloads",
                                                       [] {
                                                           const QString path = files::root() + "/downloads/a.png";
                                                           // Valid image data, so the location is what gets it
                                                           // refused.
                                                           files::write(path, images::encoded(page, "png"));
                                                           return QUrl::fromLocalFile(path);
                                                       },
                                                       "This location is outside Quorvantelis’s file access scope."},
                                           RefusedCase{"unreadable",
                                                       [] {
                                                           // A regular file in an accepted place, so it passes
                                                           // the earlier checks and fails when it is decoded.
                                                           files::write(files::root() + "/broken.png", "not a picture");
                                                           return QUrl::fromLocalFile(files::root() + "/broken.png");
                                                       },
                                                       "Could not read this image."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreativeKitTest, AnAppendedSectionIsStagedWithItsMeasuredOverlap)
{
    open(pngFile("top.png", pixeltest::rows(page, 0, 400)));
    kit.setMarks({PixelMark::step({0.5, 0.5})});
    // Kept to show that staging leaves the baseline alone; the staged section is unsaved work, not
    // a new saved state.
    const auto baseline = kit.savedStyle();
    // Rows 300 to 699 below rows 0 to 399: rows 300 to 399 occur in both, which gives the trim of
    // 100.
    open(pngFile("next.png", pixeltest::rows(page, 300, 400)), true);
    ASSERT_TRUE(kit.staging());
    EXPECT_TRUE(samePixels(*kit.staging(), pixeltest::rows(page, 300, 400)));
    EXPECT_EQ(kit.trim(), 100);
    EXPECT_EQ(kit.caption(), "Found a likely overlap. Review the seam below.");
    EXPECT_EQ(kit.source()->height(), 400) << "the working image stays";
    EXPECT_EQ(kit.marks().size(), 1);
    EXPECT_EQ(kit.savedStyle(), baseline);
    // Staging replaces nothing, so the mark set above is no reason to ask.
    EXPECT_EQ(discardQuestions, 0);
}

TEST_F(CreativeKitTest, ASectionWithoutAClearOverlapAsksToCheckTheSeam)
{
    open(pngFile("top.png", pixeltest::rows(page, 0, 400)));
    // Same width, so it is accepted, but its rows do not repeat the end of the first image. It is
    // staged all the same, untrimmed, and the seam is left to the user.
    open(pngFile("other.png", pixeltest::page(320, 400, 7)), true);
    ASSERT_TRUE(kit.staging());
    EXPECT_EQ(kit.trim(), 0);
    EXPECT_EQ(kit.caption(), "Check the seam and trim any repeated rows.");
}

TEST_F(CreativeKitTest, ASectionOfAnotherWidthIsRefused)
{
    open(pngFile("top.png", pixeltest::rows(page, 0, 400)));
    // 300 wide against 320. The section is refused outright, as rows of different widths cannot be
    // joined.
    open(pngFile("narrow.png", pixeltest::page(300, 400)), true);
    EXPECT_EQ(kit.caption(), "Use screenshots with identical widths.");
    EXPECT_FALSE(kit.staging());
    EXPECT_FALSE(kit.busy());
}

TEST_F(CreativeKitTest, AppendingWithoutAWorkingImageOpensTheFile)
{
    // The append flag has no effect without an image above: the file becomes the working image and
    // nothing is staged.
    open(pngFile("first.png", pixeltest::plain(30, 20)), true);
    ASSERT_TRUE(kit.source());
    EXPECT_EQ(kit.source()->size(), QSize(30, 20));
    EXPECT_FALSE(kit.staging());
    EXPECT_EQ(kit.caption(), "first.png");
}

TEST_F(CreativeKitTest, ReplacingAStagedSectionAsksAndCancelKeepsIt)
{
    open(pngFile("top.png", pixeltest::rows(page, 0, 400)));
    open(pngFile("next.png", pixeltest::rows(page, 300, 400)), true);
    // Moved off the measured 100, so that a trim of 90 after Cancel shows the user's own value was
    // kept and not measured again.
    kit.setTrim(90);
    // Queued before the open, because the question comes up while that call is being finished.
    sim.dialogs().answerNext(QStringLiteral("Cancel"));
    open(pngFile("other.png", pixeltest::rows(page, 350, 300)), true);
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    const plat::Alert& alert = sim.dialogs().shown()[0].alert;
    EXPECT_EQ(alert.messageText, "Replace the unjoined section?");
    EXPECT_EQ(alert.informativeText, "The image above the join will stay in place.");
    EXPECT_EQ(alert.buttons.front().title, "Replace section");
    EXPECT_EQ(kit.staging()->height(), 400);
    EXPECT_EQ(kit.trim(), 90);
    EXPECT_FALSE(kit.busy());

    sim.dialogs().answerNext(QStringLiteral("Replace section"));
    open(QUrl::fromLocalFile(files::root() + "/other.png"), true);
    EXPECT_EQ(kit.staging()->height(), 300);
    // Measured afresh for the new section: it starts at row 350 and the image above ends at 399,
    // so 400 - 350 = 50 rows repeat.
    EXPECT_EQ(kit.trim(), 50);
}

TEST_F(CreativeKitTest, AfterAJoinARedactionCoversTheSamePixels)
{
    const QImage upper = pixeltest::rows(page, 0, 400);
    // With this style the rendered rows line up with the image's own, which the row by row
    // comparison at the end relies on.
    kit.setStyle(bare());
    open(pngFile("top.png", upper));
    // Fractions that halve exactly in binary, so the moved marks can be compared for equality.
    const QList<PixelMark> marks = {PixelMark::redact({0.25, 0.25, 0.5, 0.5}), PixelMark::step({0.5, 0.75}),
                                    PixelMark::outline({0.125, 0.5, 0.25, 0.25})};
    kit.setMarks(marks);
    // Rendered before the join, as the reference for the upper half of the result.
    const QImage drawn = PixelRenderer::frame(upper, bare(), marks);

    // Rows 320 to 799, of which 320 to 399 repeat: 400 + 480 - 80 = 800 rows after the join, 400
    // of them new.
    open(pngFile("next.png", pixeltest::rows(page, 320, 480)), true);
    ASSERT_EQ(kit.trim(), 80);
    kit.merge();
    EXPECT_TRUE(kit.busy());
    finish();
    ASSERT_EQ(kit.source()->height(), 800);
    EXPECT_EQ(kit.caption(), "Added 400 rows. You can add another screenshot.");
    EXPECT_FALSE(kit.staging());
    EXPECT_FALSE(kit.savedStyle()) << "a join is unsaved";
    EXPECT_FALSE(kit.busy());
    ASSERT_EQ(kit.marks().size(), 3);
    // Marks are fractions of the height, so a taller image means smaller values. The top was 0.25
    // * 400 = row 100, now 100 / 800 = 0.125; the height of 200 rows becomes 0.25. Widths and left
    // edges stay.
    EXPECT_EQ(kit.marks()[0], PixelMark::redact({0.25, 0.125, 0.5, 0.25}));
    EXPECT_EQ(kit.marks()[1], PixelMark::step({0.5, 0.375}));

    // Every pixel of the upper part, redaction included, renders as it did before the join.
    const QImage joined = PixelRenderer::frame(*kit.source(), bare(), kit.marks());
    EXPECT_TRUE(samePixels(pixeltest::rows(joined, 0, 400), drawn));
    // The new half shows the page's plain rows: no mark has stretched or slipped down into it.
    EXPECT_TRUE(samePixels(pixeltest::rows(joined, 400, 400), pixeltest::rows(page, 400, 400)));
}

TEST_F(CreativeKitTest, AFailedJoinKeepsTheStagedSection)
{
    open(pngFile("top.png", pixeltest::rows(page, 0, 400)));
    open(pngFile("next.png", pixeltest::rows(page, 300, 400)), true);
    kit.setTrim(400); // leaves no new row
    kit.merge();
    finish();
    EXPECT_EQ(kit.caption(), "Use screenshots of equal width and leave at least one new row.");
    // Still staged, so the trim can be corrected and the join tried again without opening the file
    // a second time.
    EXPECT_TRUE(kit.staging());
    EXPECT_EQ(kit.source()->height(), 400);
    EXPECT_FALSE(kit.busy());
}

TEST_F(CreativeKitTest, MergeWithoutAStagedSectionDoesNothing)
{
    // First without any image, then below with an image but no section; neither may raise busy or
    // change the caption.
    kit.merge();
    open(pngFile("top.png", page));
    // Taken after the open, which sets a caption of its own.
    const int captions = count(&CreativeKit::captionChanged);
    kit.merge();
    EXPECT_FALSE(kit.busy());
    EXPECT_EQ(count(&CreativeKit::captionChanged), captions);
}

} // namespace
