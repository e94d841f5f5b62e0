// The "Screenshot Studio" page driven through its widgets on a started Center and the studio
// model: the header and its locked form, the content for each state, drawing on the canvas,
// zoom, the suggestions, the framing and output controls, the seam review and the match review.

#include "StudioPageFixture.h"

#include "capture/StudioAdjustView.h"
#include "capture/StudioCanvasView.h"
#include "capture/StudioCaptureButtonView.h"
#include "capture/StudioEditorView.h"
#include "capture/StudioEmptyView.h"
#include "capture/StudioFramingView.h"
#include "capture/StudioHeaderView.h"
#include "capture/StudioImageView.h"
#include "capture/StudioOutputView.h"
#include "capture/StudioReviewView.h"
#include "capture/StudioSeamView.h"
#include "capture/StudioSwatchView.h"
#include "capture/StudioToolsView.h"
#include "platform/Pasteboard.h"
#include "shell/kit/PullDownButton.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SpinnerView.h"
#include "shell/kit/Stepper.h"
#include "shell/kit/TextBlock.h"
#include "support/LayoutCheck.h"
#include "workflows/StudioKeys.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

namespace {

using namespace studiotest;
using Page = ScreenshotStudioPage;

// Close enough for normalised geometry that went through points.
constexpr double near = 1e-6;

// Compares part by part, so a failure names the coordinate that is off, and small rounding errors
// from the conversion to points and back do not count.
void expectRect(const QRectF& actual, const QRectF& expected, double tolerance = near)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

// The helpers look their widgets up at each call, because the content view changes with the state
// of the page. A pointer kept by a test has to be fetched again after such a change.
class StudioPageTest : public StudioPage {
protected:
    // Null while the page shows the empty view or the seam review. image() and the helpers built
    // on it dereference the result, so an image has to be loaded first.
    StudioEditorView* editor() const { return qobject_cast<StudioEditorView*>(page->contentView()); }
    StudioImageView* image() const { return editor()->canvas()->image(); }
    // A point of the screenshot, from 0 to 1 across it, in the image view's points.
    QPoint on(double x, double y) const
    {
        // The result is rounded to whole points, since QTest sends mouse events at whole points.
        // Expected values therefore go back through normalisedAt() instead of using the fractions
        // asked for.
        const QRectF r = image()->screenshot();
        return QPointF(r.x() + x * r.width(), r.y() + y * r.height()).toPoint();
    }
    // The point of the image view's points, normalised as the canvas does.
    QPointF normalisedAt(QPoint point) const
    {
        const QRectF r = image()->screenshot();
        return QPointF((point.x() - r.x()) / r.width(), (point.y() - r.y()) / r.height());
    }
    // Sends a press, a move halfway, a move to the end and the release, then lets the page catch
    // up. The points may lie outside the view, and the coordinates are those of the image view,
    // not of the screenshot.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(image(), Qt::LeftButton, {}, from);
        QTest::mouseMove(image(), (from + to) / 2);
        QTest::mouseMove(image(), to);
        QTest::mouseRelease(image(), Qt::LeftButton, {}, to);
        flush();
    }
    SegmentedControl* picker(const QString& name) const { return shown<SegmentedControl>(name); }
    void choose(const QString& pickerName, int segment)
    {
        auto* found = picker(pickerName);
        ASSERT_NE(found, nullptr) << pickerName.toStdString();
        // Only direct children count as segments, in the order in which they were added, so the
        // index matches the segment's position.
        auto segments = found->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        // An ASSERT leaves only this helper. The calling test goes on, and its next check then
        // shows the missing choice.
        ASSERT_LT(segment, segments.size());
        segments[segment]->click();
        flush();
    }
    QString text(const QString& name) const
    {
        // A block that is not shown gives an empty string, so comparing with a real caption also
        // checks that it is visible.
        const auto* block = shown<TextBlock>(name);
        return block ? block->text() : QString();
    }
};

// ---- The header ----

TEST_F(StudioPageTest, WithoutScreenRecordingBothCapturesAreLockedAndStillMeetTheGate)
{
    // No permission has been granted here, so the page opens in its locked form.
    open();
    auto* capture = shown<StudioCaptureButtonView>(StudioHeaderView::captureName);
    auto* scroll = shown<StudioCaptureButtonView>(StudioHeaderView::scrollName);
    ASSERT_TRUE(capture && scroll);
    for (StudioCaptureButtonView* button : {capture, scroll}) {
        EXPECT_TRUE(button->isLocked());
        // Were the button disabled, the click below would never ask for access.
        EXPECT_TRUE(button->isEnabled()) << "a locked button still reaches the gate";
        EXPECT_EQ(button->shownSymbol(), "lock.fill");
        EXPECT_EQ(button->toolTip(), Page::lockedHelp);
        EXPECT_EQ(button->height(), StudioCaptureButtonView::lockedHeight);
    }
    EXPECT_TRUE(shown<SoftButton>(StudioHeaderView::openName)->isProminent()) << "opening is the way in";

    click(StudioHeaderView::captureName);
    ASSERT_TRUE(center->pendingAccess().has_value());
    EXPECT_EQ(center->pendingAccess()->feature.id, StudioKeys::shot);
    // Screen recording is the one permission asked for, nothing besides it.
    EXPECT_EQ(center->pendingAccess()->keys, std::vector<PermissionKey>{PermissionKey::screen()});
    // The first request is dismissed so that the next one can only come from the second button.
    center->dismissAccess();
    click(StudioHeaderView::scrollName);
    ASSERT_TRUE(center->pendingAccess().has_value());
    EXPECT_EQ(center->pendingAccess()->feature.id, StudioKeys::scroll);
    EXPECT_FALSE(kit().busy()) << "no capture began behind the gate";

    // The canvas and its menu exist only once an image is loaded.
    load(pattern(400, 200));
    const auto menu = rightClick(editor()->canvas(), QPoint(5, 5));
    ASSERT_TRUE(menu);
    const plat::MenuItem* entry = menu->find(Page::lockedScroll);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->symbol, "lock.fill");
    // The locked entry takes the place of the usual one; the menu does not list both.
    EXPECT_EQ(menu->find(Page::newScroll), nullptr);

    // The two buttons found earlier are checked again below, so the header has to update them in
    // place when the permission changes.
    setState(PermissionKey::screen(), PermissionState::granted);
    flush();
    for (StudioCaptureButtonView* button : {capture, scroll}) {
        EXPECT_FALSE(button->isLocked());
        EXPECT_EQ(button->height(), StudioCaptureButtonView::capsuleHeight);
    }
    EXPECT_EQ(capture->shownSymbol(), "viewfinder");
    EXPECT_EQ(scroll->toolTip(), Page::scrollHelp);
    // The emphasis moves: while locked, opening a file is the prominent action, and after the
    // grant it is capturing.
    EXPECT_FALSE(shown<SoftButton>(StudioHeaderView::openName)->isProminent());
    EXPECT_TRUE(capture->isProminent());
    EXPECT_NE(rightClick(editor()->canvas(), QPoint(5, 5))->find(Page::newScroll), nullptr);
}

TEST_F(StudioPageTest, GrantedCaptureRunsTheStudiosCapture)
{
    setState(PermissionKey::screen(), PermissionState::granted);
    // The permission is set in two places: the state that the page reads, and the simulated
    // system's own record.
    sim.privacy().grant(plat::SimPrivacy::Service::screenRecording);
    sim.relaunch(); // the grant counts from the next start
    open();
    click(StudioHeaderView::captureName);
    // Moves the clock past the Center's delay, so the test does not have to wait for it before
    // checking the capture.
    plat::Clock::advance(Center::restoreDelay);
    flush();
    EXPECT_FALSE(center->pendingAccess().has_value());
    EXPECT_TRUE(kit().busy()) << "the region capture began";
    EXPECT_FALSE(page->isEnabled()) << "the page waits while it runs";
}

// Buttons that have nothing to act on are absent, not merely disabled: "stitch" and "clear" appear
// with the first image.
TEST_F(StudioPageTest, FileActionsFollowTheWorkingImage)
{
    open();
    EXPECT_EQ(page->content(), ScreenshotStudioView::Content::empty);
    EXPECT_NE(shown<SoftButton>(StudioHeaderView::openName), nullptr);
    EXPECT_EQ(shown<SoftButton>(StudioHeaderView::stitchName), nullptr);
    EXPECT_EQ(shown<SoftButton>(StudioHeaderView::clearName), nullptr);
    EXPECT_EQ(text(ScreenshotStudioView::captionName), CreativeKit::startCaption);

    load(pattern(300, 200));
    EXPECT_EQ(page->content(), ScreenshotStudioView::Content::editor);
    auto* stitch = shown<SoftButton>(StudioHeaderView::stitchName);
    ASSERT_NE(stitch, nullptr);
    EXPECT_EQ(stitch->toolTip(), Page::stitchHelp);
    // The answer has to be queued before the click, because the panel is opened and answered while
    // the click is handled.
    sim.dialogs().cancelNextPanel();
    click(StudioHeaderView::stitchName);
    ASSERT_EQ(sim.dialogs().openPanels().size(), 1u);
    EXPECT_EQ(sim.dialogs().openPanels().back().prompt, CreativeKit::addBelow);
    auto* clear = shown<SoftButton>(StudioHeaderView::clearName);
    ASSERT_NE(clear, nullptr);
    const QRect area = page->header()->rect();
    // The right edge of the button is converted to the header's coordinates and may end at most
    // just under 4 points short of the header's own edge.
    EXPECT_GT(clear->mapTo(page->header(), QPoint(clear->width(), 0)).x(), area.width() - 4)
        << "\"Clear\" sits at the far end of the row";
}

TEST_F(StudioPageTest, ClearGoesAtOnceWithoutEditsAndAsksWithThem)
{
    open();
    load(pattern(300, 200));
    // The title itself tells whether a question will follow: one text without edits, another as
    // soon as there are some.
    ASSERT_EQ(shown<SoftButton>(StudioHeaderView::clearName)->text(), Page::clearNow);
    click(StudioHeaderView::clearName);
    EXPECT_TRUE(sim.dialogs().shown().empty());
    EXPECT_FALSE(kit().source());
    EXPECT_EQ(page->content(), ScreenshotStudioView::Content::empty);
    // The page is as empty as at the start, but its caption tells of the clearing instead of
    // inviting to begin.
    EXPECT_EQ(text(ScreenshotStudioView::captionName), Page::cleared);

    load(pattern(300, 200));
    // A single mark is enough to count as an edit.
    kit().setMarks({PixelMark::step({0.5, 0.5})});
    flush();
    ASSERT_EQ(shown<SoftButton>(StudioHeaderView::clearName)->text(), Page::clearAsking);
    sim.dialogs().answerNext(QStringLiteral("Cancel"));
    click(StudioHeaderView::clearName);
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    EXPECT_EQ(sim.dialogs().shown()[0].alert.messageText, CreativeKit::discardTitle);
    // After "Cancel" both the image and its mark must still be there.
    EXPECT_TRUE(kit().source());
    EXPECT_EQ(kit().marks().size(), 1);

    // The same click with the other answer discards the image along with the edit.
    sim.dialogs().answerNext(CreativeKit::discardButton);
    click(StudioHeaderView::clearName);
    EXPECT_FALSE(kit().source());
    EXPECT_EQ(text(ScreenshotStudioView::captionName), Page::cleared);
}

TEST_F(StudioPageTest, BusyDisablesEveryControlAndShowsTheSpinner)
{
    open();
    load(pattern(300, 200));
    // The reveal button needs a saved file to point to, so one is set before the page goes busy.
    kit().setLastSave(QUrl::fromLocalFile(QStringLiteral("/tmp/Screenshot.png")));
    kit().setBusy(true);
    flush();
    EXPECT_NE(shown<SpinnerView>(StudioHeaderView::spinnerName), nullptr);
    // The search includes hidden buttons too, so a control that is not on show may not stay
    // enabled either.
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    auto* reveal = shown<SoftButton>(ScreenshotStudioView::revealName);
    ASSERT_NE(reveal, nullptr);
    // The button remains visible while busy and is only disabled, so the page does not lose it and
    // bring it back.
    EXPECT_FALSE(reveal->isEnabled());

    kit().setBusy(false);
    flush();
    EXPECT_EQ(shown<SpinnerView>(StudioHeaderView::spinnerName), nullptr);
    // Once busy ends, the same button works again and passes on the path of the last save.
    click(ScreenshotStudioView::revealName);
    ASSERT_EQ(sim.workspace().revealed().size(), 1u);
    EXPECT_EQ(sim.workspace().revealed()[0], QStringList{QStringLiteral("/tmp/Screenshot.png")});
}

TEST_F(StudioPageTest, TheHeaderGoesToTwoRowsOnlyWhenOneIsTooNarrow)
{
    open(900);
    load(pattern(300, 200));
    EXPECT_TRUE(page->header()->oneRow());
    // The page is opened anew at the smaller width, so the image has to be loaded again.
    open(420);
    load(pattern(300, 200));
    EXPECT_FALSE(page->header()->oneRow());
    // From here on this variable hides the fixture's open().
    auto* open = shown<SoftButton>(StudioHeaderView::openName);
    auto* capture = shown<StudioCaptureButtonView>(StudioHeaderView::captureName);
    // The top of the open button lies at or below the bottom of the capture button: with a capture
    // button at y 10 and 30 high, it has to be at 40 or more.
    EXPECT_GT(open->mapTo(page, QPoint()).y(), capture->mapTo(page, QPoint()).y() + capture->height() - 1);
    EXPECT_TRUE(testsupport::layoutFaults(window.get()).isEmpty())
        << testsupport::layoutFaults(window.get()).join('\n').toStdString();
}

// ---- The content for each state ----

TEST_F(StudioPageTest, EachStateShowsItsContentAndKeepsItsViewsAcrossEdits)
{
    open();
    auto* empty = qobject_cast<StudioEmptyView*>(page->contentView());
    ASSERT_NE(empty, nullptr);
    // The accessibility state is asked directly, since the picture is visible on the screen and
    // hidden only from screen readers.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(empty->picture())->state().invisible)
        << "the picture is not read";
    EXPECT_EQ(text(StudioEmptyView::titleName), Page::emptyTitle);
    EXPECT_GE(empty->height(), StudioEmptyView::minimumHeight);

    load(pattern(300, 200));
    // The pointers to the editor and its canvas are kept to compare them after the edits. Equal
    // pointers mean that the same objects are still in use, along with focus and typing in them.
    StudioEditorView* built = editor();
    ASSERT_NE(built, nullptr);
    StudioCanvasView* canvas = built->canvas();
    PixelStyle style = kit().style();
    style.gutter = 4;
    kit().setStyle(style);
    kit().setMarks({PixelMark::step({0.2, 0.2})});
    // Suggestions bring up the review bar, which has to appear inside the existing editor.
    kit().setPossible({QRectF(0.1, 0.1, 0.2, 0.1)});
    kit().setBefore(true);
    kit().setBefore(false);
    render();
    EXPECT_EQ(editor(), built) << "edits rebuild no part of the editor";
    EXPECT_EQ(editor()->canvas(), canvas);
    EXPECT_TRUE(editor()->review()->isVisible());

    // A staged section alone switches the page over; no other call is needed.
    kit().setStaging(pattern(300, 120));
    flush();
    ASSERT_EQ(page->content(), ScreenshotStudioView::Content::seam);
    EXPECT_EQ(shown<StudioCanvasView>(QStringLiteral("studioCanvas")), nullptr)
        << "the canvas and the tools give way to the seam review";
    EXPECT_EQ(shown<StudioToolsView>(QStringLiteral("studioTools")), nullptr);
    // No menu at all is returned here, not an empty one.
    EXPECT_EQ(rightClick(page->contentView(), QPoint(20, 20)), std::nullopt) << "and so does the canvas's menu";

    click(StudioSeamView::cancelName);
    EXPECT_EQ(page->content(), ScreenshotStudioView::Content::editor);
}

// ---- The canvas ----

TEST_F(StudioPageTest, TheSizeLineShowsTheScreenshotAndTheFinishedImage)
{
    open();
    // The image goes into the model directly and only the page is brought up to date, so the state
    // before the first preview can be seen.
    kit().load(pattern(1000, 500), QStringLiteral("Screenshot.png"), false);
    flush();
    // The frame adds 90 pixels in each direction, so 45 on each side. That is 9 % of the shorter
    // side of 500, the default padding.
    EXPECT_EQ(text(StudioCanvasView::sizeName), "1000 × 500   →   1090 × 590 px");
    EXPECT_NE(shown<SpinnerView>(StudioCanvasView::spinnerName), nullptr) << "no preview yet";
    EXPECT_FALSE(image()->isVisible());
    render();
    EXPECT_EQ(shown<SpinnerView>(StudioCanvasView::spinnerName), nullptr);
    EXPECT_TRUE(image()->isVisible());

    // The first segment shows the original, the second the edited image.
    choose(StudioCanvasView::compareName, 0);
    EXPECT_TRUE(kit().before());
    EXPECT_EQ(text(StudioCanvasView::sizeName), "1000 × 500   →   1090 × 590 px") << "still the output size";
    // Equal cache keys mean that the view shares the very image of the model. A framed or scaled
    // copy would have a key of its own.
    EXPECT_EQ(image()->shown()->cacheKey(), kit().source()->cacheKey()) << "the original, unframed";
    EXPECT_FALSE(editor()->tools()->isEnabled());
    const QSize area = editor()->canvas()->area()->size();
    // The smaller ratio decides, so the whole image fits. An area of 900 × 300 would give min(0.9,
    // 0.6) = 0.6 and a picture of 600 × 300.
    const double s = std::min(area.width() / 1000.0, area.height() / 500.0);
    EXPECT_EQ(image()->size(), QSize(qRound(1000 * s), qRound(500 * s))) << "at its own size";
}

struct Zoom {
    const char* name;
    int area;
    int width; // of the finished image, in canvas units
    int shown; // its displayed width when zoomed
};

// Has to stay beside Zoom for GoogleTest to find it.
void PrintTo(const Zoom& zoom, std::ostream* os)
{
    *os << zoom.name;
}

// The page helpers come from the one base and the table row from the other.
class StudioZoom : public StudioPageTest, public ::testing::WithParamInterface<Zoom> {};

TEST_P(StudioZoom, ZoomShowsOnePointAUnitUpTo1400AndNeverNarrowerThanTheArea)
{
    const Zoom& zoom = GetParam();
    // The canvas has padding on both sides, so the page is opened that much wider to leave exactly
    // the wanted area. The ASSERT below confirms it before any width is compared.
    open(zoom.area + 2 * StudioCanvasView::padding);
    PixelStyle bare;
    // Without padding the finished image is as wide as the pattern, so the widths in the table
    // hold as they stand.
    bare.gutter = 0;
    kit().setStyle(bare);
    load(pattern(zoom.width, 300));
    ASSERT_EQ(editor()->canvas()->area()->width(), zoom.area);
    EXPECT_LE(image()->width(), zoom.area);
    EXPECT_LE(image()->height(), StudioCanvasView::areaHeight) << "Fit shows the whole image";

    // One button serves both ways, so its title and symbol change to what the next click will do.
    click(StudioCanvasView::zoomName);
    EXPECT_TRUE(kit().magnified());
    EXPECT_EQ(shown<SoftButton>(StudioCanvasView::zoomName)->text(), Page::fitTitle);
    EXPECT_EQ(shown<SoftButton>(StudioCanvasView::zoomName)->symbol(), "minus.magnifyingglass");
    render();
    EXPECT_EQ(image()->width(), zoom.shown);
    // The scroll area is there only while zoomed; in "Fit" the lookup gives null.
    auto* scroll = shown<QScrollArea>(StudioCanvasView::scrollName);
    ASSERT_NE(scroll, nullptr) << "zoomed, the picture scrolls";
    EXPECT_EQ(scroll->widget(), image());

    // The second click has to bring back the fitted size, held again to the area in both
    // directions.
    click(StudioCanvasView::zoomName);
    render();
    EXPECT_FALSE(kit().magnified());
    EXPECT_EQ(shown<QScrollArea>(StudioCanvasView::scrollName), nullptr);
    EXPECT_LE(image()->width(), zoom.area);
    EXPECT_LE(image()->height(), StudioCanvasView::areaHeight);
}

// The width shown is the image's own, held to 1400 and then raised to the area if it is narrower.
// So 3000 in 900 gives 1400, 800 in 900 gives 900, and 800 in 700 stays 800 and scrolls.
INSTANTIATE_TEST_SUITE_P(Table, StudioZoom,
                         ::testing::Values(Zoom{"WideIn900", 900, 3000, 1400}, Zoom{"NarrowIn900", 900, 800, 900},
                                           Zoom{"NarrowIn700", 700, 800, 800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StudioPageTest, ADragFromThePaddingAddsNothingAndOneLeavingTheScreenshotIsClamped)
{
    open();
    load(pattern(1000, 500));
    const QRectF r = image()->screenshot();
    // The drag below starts at (2, 2), which lies on the frame only if the screenshot begins
    // further in.
    ASSERT_GT(r.x(), 4) << "the frame has padding to start on";

    drag(QPoint(2, 2), on(0.5, 0.5));
    EXPECT_TRUE(kit().marks().isEmpty()) << "a drag that starts on the padding draws nothing";
    // This starts two points above the lower edge of the view, below the screenshot but within its
    // width.
    drag(QPoint(int(r.center().x()), image()->height() - 2), on(0.5, 0.5));
    EXPECT_TRUE(kit().marks().isEmpty()) << "nor one from the frame below";

    const QPoint start = on(0.5, 0.5);
    // The steps are sent one by one, because the box has to be looked at before the release.
    QTest::mousePress(image(), Qt::LeftButton, {}, start);
    // The pointer is far outside to the left and below, which holds the box to x = 0 and y = 1.
    QTest::mouseMove(image(), QPoint(-300, 2000));
    ASSERT_TRUE(kit().pendingBox()) << "the box follows the pointer";
    const QPointF a = normalisedAt(start);
    // From a start near (0.5, 0.5) the box reaches to the left and lower edges, so about (0, 0.5)
    // with a size of 0.5 × 0.5. Its corner is normalised although the drag went to the left.
    expectRect(*kit().pendingBox(), QRectF(0, a.y(), a.x(), 1 - a.y()));
    QTest::mouseRelease(image(), Qt::LeftButton, {}, QPoint(-300, 2000));
    flush();
    // The release turns the pending box into a mark and clears it, so the two never show the same
    // box twice here.
    EXPECT_FALSE(kit().pendingBox());
    ASSERT_EQ(kit().marks().size(), 1);
    // No tool has been chosen yet, so redacting is the one the editor starts with.
    EXPECT_EQ(kit().marks()[0].kind, PixelMark::Kind::redact);
    expectRect(kit().marks()[0].rect, QRectF(0, a.y(), a.x(), 1 - a.y()));

    choose(StudioToolsView::toolName, 1);
    EXPECT_EQ(kit().drawing(), CreativeKit::outlineTool);
    drag(on(0.1, 0.1), on(0.3, 0.4));
    ASSERT_EQ(kit().marks().size(), 2);
    EXPECT_EQ(kit().marks()[1].kind, PixelMark::Kind::outline);
    // The expected corners pass through the same rounding to whole points as the drag did.
    const QPointF from = normalisedAt(on(0.1, 0.1)), to = normalisedAt(on(0.3, 0.4));
    expectRect(kit().marks()[1].rect, QRectF(from, to));
}

TEST_F(StudioPageTest, ANumberClickAddsAStepAndARedactClickNothing)
{
    open();
    load(pattern(1000, 500));
    const QPoint point = on(0.25, 0.75);
    // Press and release at the same point give a box without a size, which must neither become a
    // mark nor stay pending.
    QTest::mouseClick(image(), Qt::LeftButton, {}, point);
    flush();
    EXPECT_TRUE(kit().marks().isEmpty()) << "a click is no box";
    EXPECT_FALSE(kit().pendingBox());

    choose(StudioToolsView::toolName, 2);
    EXPECT_EQ(kit().drawing(), CreativeKit::numberTool);
    EXPECT_EQ(text(StudioToolsView::hintName), Page::numberHint);
    QTest::mouseClick(image(), Qt::LeftButton, {}, point);
    flush();
    ASSERT_EQ(kit().marks().size(), 1);
    EXPECT_EQ(kit().marks()[0].kind, PixelMark::Kind::step);
    // The step keeps the place of the click itself, compared after the rounding to whole points.
    EXPECT_NEAR(kit().marks()[0].point.x(), normalisedAt(point).x(), near);
    EXPECT_NEAR(kit().marks()[0].point.y(), normalisedAt(point).y(), near);
    // The point (1, 1) lies on the frame, outside the screenshot.
    QTest::mouseClick(image(), Qt::LeftButton, {}, QPoint(1, 1));
    flush();
    EXPECT_EQ(kit().marks().size(), 1) << "a click on the frame adds no step";

    click(StudioToolsView::undoName);
    EXPECT_TRUE(kit().marks().isEmpty());
    // With the last mark gone there is nothing left to undo, so the button goes off.
    EXPECT_FALSE(shown<SoftButton>(StudioToolsView::undoName)->isEnabled());
}

TEST_F(StudioPageTest, ComparingSwitchesTheGestureOff)
{
    open();
    load(pattern(1000, 500));
    // The suggestion is there so that the last check has something to hide: (0.2, 0.15) lies
    // within its 0.1 to 0.4 by 0.1 to 0.2.
    kit().setPossible({QRectF(0.1, 0.1, 0.3, 0.1)});
    kit().setBefore(true);
    flush();
    drag(on(0.2, 0.2), on(0.6, 0.6));
    EXPECT_TRUE(kit().marks().isEmpty());
    EXPECT_FALSE(kit().pendingBox());
    // The canvas's own menu still opens at this point, but without the entries for a box.
    EXPECT_FALSE(rightClick(image(), on(0.2, 0.15))->find(Page::coverLine)) << "no boxes to act on";
}

TEST_F(StudioPageTest, CoverThisLineTurnsExactlyThatSuggestionIntoARedaction)
{
    open();
    load(pattern(1000, 500));
    const QList<QRectF> boxes{QRectF(0.1, 0.1, 0.3, 0.05), QRectF(0.1, 0.4, 0.5, 0.05), QRectF(0.1, 0.7, 0.2, 0.05)};
    kit().setPossible(boxes);
    // A mark that is already there shows that the new redaction is added after it and replaces
    // nothing.
    kit().setMarks({PixelMark::step({0.9, 0.9})});
    render();

    // The second box spans y from 0.4 to 0.45, so 0.425 hits its middle and neither of the others.
    // The list names the menu entry to choose.
    rightClick(image(), on(0.3, 0.425), {Page::coverLine});
    ASSERT_EQ(kit().marks().size(), 2);
    EXPECT_EQ(kit().marks()[1], PixelMark::redact(boxes[1]));
    // Only the covered box leaves the list, and the others keep their order.
    EXPECT_EQ(kit().possible(), (QList<QRectF>{boxes[0], boxes[2]}));

    // The point lies in the third box, 0.7 to 0.75 high, which is now second in the list. The hit
    // has to be found by position, not by an index from before.
    rightClick(image(), on(0.2, 0.725), {Page::ignoreMatch});
    EXPECT_EQ(kit().possible(), QList<QRectF>{boxes[0]});
    EXPECT_EQ(kit().marks().size(), 2) << "ignoring adds no mark";

    // The box being dragged has the menu too, and it does nothing.
    kit().setPossible({});
    // The box covers 0.5 to 0.7 both ways and the click at (0.6, 0.6) is its centre. The
    // suggestions were emptied first, so the menu can only come from this box.
    kit().setPendingBox(QRectF(0.5, 0.5, 0.2, 0.2));
    flush();
    const auto menu = rightClick(image(), on(0.6, 0.6), {Page::coverLine});
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titles(), (std::vector<QString>{Page::coverLine, Page::ignoreMatch}));
    EXPECT_EQ(kit().marks().size(), 2);
}

TEST_F(StudioPageTest, PendingSuggestionsLockComparingCopyingAndTheOutput)
{
    open();
    load(pattern(600, 300));
    // With a mark present, undo has something to act on and must stay enabled while the rest is
    // locked.
    kit().setMarks({PixelMark::step({0.5, 0.5})});
    kit().setPossible({QRectF(0.1, 0.1, 0.2, 0.1)});
    render();
    EXPECT_FALSE(picker(StudioCanvasView::compareName)->isEnabled());
    EXPECT_FALSE(shown<SoftButton>(StudioToolsView::copyTextName)->isEnabled());
    EXPECT_TRUE(shown<SoftButton>(StudioToolsView::undoName)->isEnabled());
    EXPECT_TRUE(shown<SoftButton>(StudioToolsView::findName)->isEnabled());
    for (const QString& name : {StudioOutputView::copyName, StudioOutputView::exportName})
        EXPECT_FALSE(shown<SoftButton>(name)->isEnabled()) << name.toStdString();
    EXPECT_FALSE(picker(StudioOutputView::formatName)->isEnabled());

    const auto menu = rightClick(editor()->canvas(), QPoint(5, 5));
    ASSERT_TRUE(menu);
    // The entries stay in the menu and are only disabled, so find() gives an entry for each of
    // these titles.
    for (const QString& title : {Page::compareOriginal, Page::copyRecognized, Page::copyEdited, Page::exportEdited})
        EXPECT_FALSE(menu->find(title)->enabled) << title.toStdString();
    // The scroll entry is the locked one, since no permission was granted here. It stays enabled
    // like the locked button in the header.
    for (const QString& title : {Page::undoLast, Page::reviewPrivate, Page::stitchTitle, Page::lockedScroll})
        EXPECT_TRUE(menu->find(title)->enabled) << title.toStdString();

    // Settling the suggestions is enough to free the controls; nothing has to be covered.
    click(StudioReviewView::dismissName);
    EXPECT_TRUE(picker(StudioCanvasView::compareName)->isEnabled());
    EXPECT_TRUE(shown<SoftButton>(StudioOutputView::exportName)->isEnabled());
    // Showing the original blocks the export by itself, with no suggestions pending.
    kit().setBefore(true);
    flush();
    EXPECT_FALSE(shown<SoftButton>(StudioOutputView::exportName)->isEnabled()) << "not while the original shows";
}

TEST_F(StudioPageTest, TheCanvasMenuComparesChoosesToolsUndoesAndAppliesPresets)
{
    open();
    load(pattern(600, 300));
    // Two marks at different places let the undo below show which of them it removes.
    kit().setMarks({PixelMark::step({0.5, 0.5}), PixelMark::step({0.2, 0.2})});
    flush();
    auto menu = rightClick(editor()->canvas(), QPoint(5, 5), {Page::compareOriginal});
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->find(Page::applyTitle), nullptr) << "no presets, no submenu";
    EXPECT_TRUE(kit().before());
    // The list is a path: first the submenu, then the entry within it.
    menu = rightClick(editor()->canvas(), QPoint(5, 5), {Page::toolMenu, CreativeKit::numberTool});
    EXPECT_EQ(kit().drawing(), CreativeKit::numberTool);
    EXPECT_FALSE(kit().before()) << "choosing a tool shows the edited image";
    rightClick(editor()->canvas(), QPoint(5, 5), {Page::undoLast});
    // The mark that was added last goes, so the one at (0.5, 0.5) remains.
    EXPECT_EQ(kit().marks(), QList<PixelMark>{PixelMark::step({0.5, 0.5})});

    PixelStyle stored;
    stored.theme = 2;
    stored.brand = QStringLiteral("Acme");
    // The names are given out of order, to show that the submenu lists them sorted.
    kit().setPresets({{QStringLiteral("Zeta"), PixelStyle()}, {QStringLiteral("Alpha"), stored}});
    // Back to the original, so that applying a preset has to switch to the edited image by itself.
    kit().setBefore(true);
    menu = rightClick(editor()->canvas(), QPoint(5, 5), {Page::applyTitle, QStringLiteral("Alpha")});
    ASSERT_NE(menu->find(Page::applyTitle), nullptr);
    EXPECT_EQ(menu->find(Page::applyTitle)->submenu->titles(), (std::vector<QString>{"Alpha", "Zeta"}));
    EXPECT_EQ(kit().style(), stored);
    EXPECT_FALSE(kit().before());
}

// ---- The framing and output controls ----

TEST_F(StudioPageTest, SwatchesRingTheThemeAndCopyTheirColours)
{
    open();
    load(pattern(600, 300));
    // The framing controls are hidden until the toggle is used, and lookups by name give null
    // until then.
    EXPECT_EQ(shown<StudioFramingView>(QStringLiteral("studioFraming")), nullptr);
    click(StudioEditorView::frameToggleName);
    EXPECT_TRUE(kit().showStyle());
    EXPECT_EQ(shown<SoftButton>(StudioEditorView::frameToggleName)->text(), Page::hideFrame);
    StudioFramingView* framing = editor()->framing();
    ASSERT_TRUE(framing && framing->isVisible());
    EXPECT_EQ(text(StudioEditorView::themeName), "Afterglow");

    // A swatch's position is its theme number: the fifth, index 4, is "Paper", and choosing it
    // sets theme 4.
    StudioSwatchView* paper = framing->swatches()[4];
    EXPECT_EQ(paper->toolTip(), "Paper");
    EXPECT_TRUE(framing->swatches()[0]->isRinged());
    paper->click();
    flush();
    EXPECT_EQ(kit().style().theme, 4);
    EXPECT_TRUE(paper->isRinged());
    EXPECT_FALSE(framing->swatches()[0]->isRinged());
    EXPECT_EQ(text(StudioEditorView::themeName), "Paper");

    // Known text goes in first, so that the checks below show it replaced and not added to.
    plat::Pasteboard::general().setString(QStringLiteral("old"));
    const auto menu = rightClick(framing->swatches()[3], QPoint(5, 5), {Page::copyColors});
    ASSERT_TRUE(menu);
    // The first entry names the swatch that was clicked, not the theme in use, which is still
    // "Paper".
    EXPECT_EQ(menu->titles(), (std::vector<QString>{"Use Graphite", Page::copyColors}));
    rightClick(paper, QPoint(5, 5), {Page::copyColors});
    // The theme's two colours are copied as one line of text, separated by three spaces.
    EXPECT_EQ(plat::Pasteboard::general().string(), "#ECEEF3   #FFFFFF");
    EXPECT_EQ(plat::Pasteboard::general().items().size(), 1u);
    // The menu entry has the same effect as a click on the swatch.
    rightClick(framing->swatches()[1], QPoint(5, 5), {QStringLiteral("Use Lagoon")});
    EXPECT_EQ(kit().style().theme, 1);

    PixelStyle odd = kit().style();
    // A stored style can carry a theme number that has no swatch. No swatch is ringed then, while
    // the name falls back to that of theme 0.
    odd.theme = 9;
    kit().setStyle(odd);
    flush();
    for (StudioSwatchView* swatch : framing->swatches())
        EXPECT_FALSE(swatch->isRinged()) << "a theme out of range rings none";
    EXPECT_EQ(text(StudioEditorView::themeName), "Afterglow");

    click(StudioEditorView::frameToggleName);
    EXPECT_FALSE(framing->isVisible());
    EXPECT_EQ(shown<SoftButton>(StudioEditorView::frameToggleName)->text(), Page::showFrame);
}

TEST_F(StudioPageTest, SlidersAndTheCaptionEditTheStyleInPlace)
{
    open();
    load(pattern(600, 300));
    kit().setShowStyle(true);
    flush();
    StudioFramingView* framing = editor()->framing();
    auto* brand = shown<QLineEdit>(StudioFramingView::brandName);
    ASSERT_NE(brand, nullptr);
    brand->setFocus();
    // Each key changes the style, and each change updates the page. The field has to survive this
    // with its text and cursor.
    QTest::keyClicks(brand, QStringLiteral("Acme"));
    flush();
    EXPECT_EQ(kit().style().brand, "Acme");
    EXPECT_EQ(shown<QLineEdit>(StudioFramingView::brandName), brand) << "the field is not rebuilt under the typing";
    EXPECT_EQ(brand->cursorPosition(), 4);

    QSlider* padding = framing->padding()->slider();
    // This stands for a handle held by the mouse, the state in which changes from the model must
    // not move the slider.
    padding->setSliderDown(true);
    padding->setValue(15);
    EXPECT_EQ(kit().style().gutter, 15);
    EXPECT_EQ(framing->padding()->valueText(), "15%");
    PixelStyle moved = kit().style();
    moved.gutter = 3;
    kit().setStyle(moved);
    EXPECT_EQ(padding->value(), 15) << "a held slider does not jump";
    // The text follows the model even while the handle stays, so for as long as it is held the two
    // can differ: 15 on the slider and 3 % in the text.
    EXPECT_EQ(framing->padding()->valueText(), "3%");
    padding->setSliderDown(false);

    PixelStyle old = kit().style();
    old.shadow = 140; // an old preset's value beyond the range
    kit().setStyle(old);
    EXPECT_EQ(framing->shadow()->valueText(), "140%");
    // A slider holds a value to its range and reports the change. If that went back into the
    // style, merely showing an old preset would alter it.
    EXPECT_EQ(kit().style().shadow, 140) << "shown as it is, not held to the slider";

    kit().setMarks({PixelMark::step({0.5, 0.5})});
    click(StudioFramingView::resetName);
    // Reset gives the default style as a whole, the caption included. The values below are its
    // defaults.
    EXPECT_EQ(kit().style(), PixelStyle());
    EXPECT_EQ(framing->padding()->valueText(), "9%");
    EXPECT_EQ(framing->corners()->valueText(), "2%");
    EXPECT_EQ(framing->shadow()->valueText(), "45%");
    EXPECT_EQ(brand->text(), "");
    EXPECT_EQ(kit().marks().size(), 1) << "the marks stay";
}

TEST_F(StudioPageTest, PresetMenusShowOnlyWhilePresetsExist)
{
    open();
    load(pattern(600, 300));
    kit().setShowStyle(true);
    flush();
    EXPECT_EQ(shown<PullDownButton>(StudioFramingView::applyName), nullptr);
    EXPECT_EQ(shown<PullDownButton>(StudioFramingView::removeName), nullptr);
    auto* name = shown<QLineEdit>(StudioFramingView::presetFieldName);
    // Saving needs a name, so the button starts disabled with the empty field.
    EXPECT_FALSE(shown<SoftButton>(StudioFramingView::saveName)->isEnabled());
    QTest::keyClicks(name, QStringLiteral("  \t"));
    flush();
    EXPECT_FALSE(shown<SoftButton>(StudioFramingView::saveName)->isEnabled()) << "white space is no name";
    name->clear();
    QTest::keyClicks(name, QStringLiteral(" Launch "));
    flush();
    PixelStyle style = kit().style();
    // A theme other than the default marks the saved style, so applying it later can be
    // recognised.
    style.theme = 3;
    kit().setStyle(style);
    click(StudioFramingView::saveName);
    ASSERT_EQ(kit().presets().size(), 1u);
    // The blanks around the typed name are cut off before it is stored.
    EXPECT_EQ(kit().presets().begin()->first, "Launch");
    EXPECT_EQ(name->text(), "") << "the field empties after saving";
    ASSERT_NE(shown<PullDownButton>(StudioFramingView::applyName), nullptr);
    ASSERT_NE(shown<PullDownButton>(StudioFramingView::removeName), nullptr);

    // The style returns to its defaults, so the theme 3 seen below can only come from the preset.
    kit().setStyle(PixelStyle());
    kit().setBefore(true);
    // The choice is queued before the click, because the menu opens and closes while the click is
    // handled.
    sim.dialogs().chooseNextMenuItem({QStringLiteral("Launch")});
    click(StudioFramingView::applyName);
    EXPECT_EQ(kit().style().theme, 3);
    EXPECT_TRUE(kit().before()) << "only the canvas's menu goes back to the edited image";

    kit().setStyle(PixelStyle());
    sim.dialogs().chooseNextMenuItem({QStringLiteral("Launch")});
    click(StudioFramingView::removeName);
    EXPECT_TRUE(kit().presets().empty());
    EXPECT_EQ(kit().style(), PixelStyle()) << "removing leaves the style alone";
    // With the last preset gone both menus leave the page again.
    EXPECT_EQ(shown<PullDownButton>(StudioFramingView::applyName), nullptr);
    EXPECT_EQ(shown<PullDownButton>(StudioFramingView::removeName), nullptr);
    // The key stays in the defaults although no preset is left.
    EXPECT_TRUE(Pref::defaults().contains(CreativeKit::stylesKey)) << "the removal was saved";
}

TEST_F(StudioPageTest, JpegShowsItsQualityAndTheOutputButtonsExport)
{
    open();
    load(pattern(600, 300));
    // The quality applies to JPEG only, so its slider does not exist while PNG is chosen.
    EXPECT_EQ(shown<QSlider>(StudioOutputView::qualityName), nullptr);
    choose(StudioOutputView::formatName, 1);
    EXPECT_TRUE(kit().jpeg());
    ASSERT_NE(shown<QSlider>(StudioOutputView::qualityName), nullptr);
    EXPECT_EQ(text(StudioOutputView::qualityTextName), "85%");
    // The slider counts in thousandths: 290 stands for 0.29 and is shown as 29%.
    shown<QSlider>(StudioOutputView::qualityName)->setValue(290);
    EXPECT_DOUBLE_EQ(kit().quality(), 0.29);
    EXPECT_EQ(text(StudioOutputView::qualityTextName), "29%");

    click(StudioOutputView::copyName);
    // The copy is complete only after rendering, so the caption and the pasteboard are read after
    // this.
    render();
    EXPECT_EQ(kit().caption(), CreativeKit::copiedImage);
    // JPEG is still chosen at this point, yet the pasteboard gets PNG data.
    EXPECT_FALSE(plat::Pasteboard::general().data(plat::Pasteboard::pngType).isEmpty()) << "a copy is PNG";

    sim.dialogs().cancelNextPanel();
    click(StudioOutputView::exportName);
    ASSERT_EQ(sim.dialogs().savePanels().size(), 1u);
    // The extension suggested in the panel follows the chosen format.
    EXPECT_EQ(sim.dialogs().savePanels()[0].fileName, "Screenshot.jpg");
    choose(StudioOutputView::formatName, 0);
    EXPECT_EQ(shown<QSlider>(StudioOutputView::qualityName), nullptr);
}

// ---- The seam review ----

struct Seam {
    const char* name;
    QSize source;
    QSize staged;
    // Expected height of the upper strip, and of the lower one unless the section has fewer rows.
    int rows; // of each strip
};

// Has to stay beside Seam for GoogleTest to find it.
void PrintTo(const Seam& seam, std::ostream* os)
{
    *os << seam.name;
}

class StudioSeam : public StudioPageTest, public ::testing::WithParamInterface<Seam> {};

TEST_P(StudioSeam, StripsAreAFifthOfTheWidthHigh)
{
    const Seam& seam = GetParam();
    open();
    load(pattern(seam.source.width(), seam.source.height()));
    kit().setStaging(pattern(seam.staged.width(), seam.staged.height()));
    flush();
    auto* view = qobject_cast<StudioSeamView*>(page->contentView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->upper().size(), QSize(seam.source.width(), seam.rows));
    // The red value of the pattern is its row number modulo 256, which tells where a strip was
    // cut. For a height of 300 and 20 rows the strip starts at row 280, so red is 24.
    EXPECT_EQ(qRed(view->upper().pixel(0, 0)), (seam.source.height() - seam.rows) % 256) << "the lowest rows";
    // A section shorter than the strip is shown whole and not stretched.
    EXPECT_EQ(view->lower().size(), QSize(seam.staged.width(), std::min(seam.rows, seam.staged.height())));
    EXPECT_EQ(qRed(view->lower().pixel(0, 0)), 0);
}

// A width of 100 gives 20 rows. A width of 3 would give 0.6, and one row is shown. A source of 12
// rows limits both strips to 12, while a section of 7 rows limits only the lower one.
INSTANTIATE_TEST_SUITE_P(Table, StudioSeam,
                         ::testing::Values(Seam{"Wide", {100, 300}, {100, 80}, 20},
                                           Seam{"ThreePixels", {3, 40}, {3, 10}, 1},
                                           Seam{"ShortSource", {100, 12}, {100, 80}, 12},
                                           Seam{"ShortSection", {100, 300}, {100, 7}, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StudioPageTest, TheTrimMovesTheJoinRowByRow)
{
    open();
    load(pattern(100, 300));
    // The trim is set before the section is staged and has to hold once the review opens.
    kit().setTrim(6);
    kit().setStaging(pattern(100, 80));
    flush();
    auto* view = qobject_cast<StudioSeamView*>(page->contentView());
    ASSERT_NE(view, nullptr);
    Stepper* stepper = view->stepper();
    EXPECT_EQ(stepper->label(), "6 px");
    // The section has 80 rows and at least one must remain, so the trim ends at 79.
    EXPECT_EQ(stepper->maximum(), 79);
    // Six rows are skipped, so the strip below the line begins with row 6.
    EXPECT_EQ(qRed(view->lower().pixel(0, 0)), 6);
    ASSERT_NE(view->slider(), nullptr);
    EXPECT_EQ(view->slider()->maximum(), 79);
    EXPECT_EQ(view->slider()->value(), 6);

    // The stepper and the slider edit the same trim, so a change by either has to show in both.
    stepper->down()->click();
    flush();
    EXPECT_EQ(kit().trim(), 5);
    EXPECT_EQ(qRed(view->lower().pixel(0, 0)), 5) << "one repeated row more under the line";
    EXPECT_EQ(view->slider()->value(), 5);
    view->slider()->setValue(70);
    EXPECT_EQ(kit().trim(), 70);
    // 80 - 70 leaves 10 rows, fewer than the 20 that the strip could show.
    EXPECT_EQ(view->lower().height(), 10) << "the rows left after the trim";
    EXPECT_EQ(stepper->label(), "70 px");

    click(StudioSeamView::cancelName);
    // Cancelling drops the section, but not the trim chosen for it.
    EXPECT_FALSE(kit().staging());
    EXPECT_EQ(kit().trim(), 70) << "the trim stays in the model";
}

TEST_F(StudioPageTest, AOneRowSectionHasAStepperFromZeroToZeroAndNoSlider)
{
    open();
    load(pattern(100, 300));
    // With a single row the largest trim is 1 - 1 = 0, so there is nothing to choose.
    kit().setStaging(pattern(100, 1));
    flush();
    auto* view = qobject_cast<StudioSeamView*>(page->contentView());
    ASSERT_NE(view, nullptr);
    // No slider is built for a range from 0 to 0, so code that uses slider() has to expect null.
    // The stepper stays, with both buttons off.
    EXPECT_EQ(view->slider(), nullptr);
    EXPECT_EQ(shown<QSlider>(StudioSeamView::sliderName), nullptr);
    EXPECT_EQ(view->stepper()->minimum(), 0);
    EXPECT_EQ(view->stepper()->maximum(), 0);
    EXPECT_FALSE(view->stepper()->up()->isEnabled());
    EXPECT_FALSE(view->stepper()->down()->isEnabled());
    EXPECT_EQ(view->lower().height(), 1);
}

TEST_F(StudioPageTest, JoiningTheSectionReturnsToTheEditor)
{
    open();
    load(pattern(100, 300));
    kit().setTrim(10);
    kit().setStaging(pattern(100, 80));
    flush();
    click(StudioSeamView::joinName);
    render();
    // The 80 rows of the section lose 10 to the trim, so 300 + 70 = 370. The caption below counts
    // the same 70 rows.
    EXPECT_EQ(kit().source()->height(), 370);
    EXPECT_EQ(page->content(), ScreenshotStudioView::Content::editor);
    EXPECT_EQ(text(ScreenshotStudioView::captionName), CreativeKit::added(70));
}

// ---- The match review ----

TEST_F(StudioPageTest, CoverHighlightedLinesAddsARedactionForEachSuggestionAfterTheMarks)
{
    open();
    load(pattern(600, 300));
    const QList<QRectF> boxes{QRectF(0.1, 0.1, 0.3, 0.05), QRectF(0.1, 0.4, 0.5, 0.05), QRectF(0.1, 0.7, 0.2, 0.05)};
    // The existing mark has to stay first, as the redactions are added after it.
    kit().setMarks({PixelMark::step({0.9, 0.9})});
    kit().setPossible(boxes);
    flush();
    ASSERT_NE(shown<StudioReviewView>(QStringLiteral("studioReview")), nullptr);
    EXPECT_EQ(text(StudioReviewView::countName), "3 possible matches. Check for missed details.");
    click(StudioReviewView::coverName);
    // The redactions follow in the order of the suggestions, each with the exact rectangle of its
    // box.
    EXPECT_EQ(kit().marks(), (QList<PixelMark>{PixelMark::step({0.9, 0.9}), PixelMark::redact(boxes[0]),
                                               PixelMark::redact(boxes[1]), PixelMark::redact(boxes[2])}));
    EXPECT_TRUE(kit().possible().isEmpty());
    EXPECT_EQ(shown<StudioReviewView>(QStringLiteral("studioReview")), nullptr) << "the bar goes";
    // The caption asks for a look at the covers, since covering finishes the review without a
    // further question.
    EXPECT_EQ(text(ScreenshotStudioView::captionName), Page::reviewCovers);

    kit().setPossible({boxes[0]});
    flush();
    EXPECT_EQ(text(StudioReviewView::countName), "1 possible matches. Check for missed details.");
    click(StudioReviewView::dismissName);
    EXPECT_TRUE(kit().possible().isEmpty());
    // The count is still the one step and the three redactions from before.
    EXPECT_EQ(kit().marks().size(), 4) << "dismissing adds nothing";
}

} // namespace
