// A scrolling capture on a simulated window that shows a tall page at an offset the test scrolls
// to, on the virtual clock: the selection and its watchdog, sections stitched to the page's own
// rows, undo, the choice when no overlap is clear, a changed display, failed captures, and
// finishing while the tool runs.

#include "ScrollCaptureFixture.h"

#include "shell/kit/PlainButton.h"
#include "support/QtPrinters.h"

#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QThreadPool>

#include <sys/stat.h>

namespace {

using namespace scrolltest;

// Runs a scrolling capture from the area selection to the stitched image, against a simulated
// screen, pointer and capture tool. The usual path is begin() to open the overlay, select() to
// choose this area, then scrollTo() and captureSection() for each section; finish() hands an image
// or nothing to the completion, which fills results. Sections are joined by matching their
// overlapping pixel rows, and the screen gives two rows per point, so these 150 points make 300
// rows. Tests that stop a capture midway call capture() and advance the virtual clock themselves,
// because captureSection() carries a section through to its end.
const QRectF area(200, 200, 300, 150);

// Each section is 300 rows high and each scroll of 100 points moves the page by 200 rows, so
// neighbours share 100 rows. The result must hold 300 + 200 + 200 = 700 rows, which is the page
// from point 0 to point 350.
TEST_F(ScrollCapture, ThreeSectionsStitchToThePagesOwnRows)
{
    begin();
    select(area);
    EXPECT_FALSE(regionWindow()) << "the selection ended";
    EXPECT_EQ(session->region(), QRect(200, 200, 300, 150));
    ASSERT_TRUE(controls());
    EXPECT_EQ(controls()->actionTitles(), QStringList{"Capture"});
    EXPECT_EQ(controls()->message(), "Click Capture, scroll one section, then capture again.");

    captureSection();
    const QStringList run = sim.tools().journal().back();
    // The tool gets the area in points, 300 by 150, although the picture it saves is 600 by 300
    // pixels. The output path is the last argument and changes from run to run, so it is checked
    // separately.
    EXPECT_EQ(run.mid(0, 5), (QStringList{tool, "-x", "-t", "png", "-R200,200,300,150"}));
    EXPECT_EQ(QFileInfo(run.last()).fileName(), "Section.png");
    // The inner path() strips the file name and the outer one the section's own folder, so this
    // requires that folder to sit directly in the temporary directory.
    EXPECT_EQ(QFileInfo(QFileInfo(run.last()).path()).path(), plat::Paths::temp());
    EXPECT_TRUE(temporaryItems().isEmpty()) << "the section's folder is gone";
    EXPECT_EQ(session->count(), 1);
    EXPECT_EQ(session->message(), "Scroll a little, leaving some overlap. Then capture again.");
    ASSERT_TRUE(controls()) << "the panel is back";
    EXPECT_EQ(controls()->title(), "Scroll capture · 1");
    EXPECT_EQ(controls()->actionTitles(), (QStringList{"Finish", "Capture next"}));

    scrollTo(100);
    captureSection();
    scrollTo(200);
    captureSection();
    EXPECT_EQ(session->count(), 3);
    // The message counts the rows the newest section added, not the 700 rows of the whole image.
    EXPECT_EQ(session->message(), "Added 200 rows. Scroll again or finish.");

    controls()->action("Finish")->click();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    EXPECT_TRUE(samePixels(*results[0], pageCrop(page, area, 0, 350)));
    EXPECT_FALSE(controls()) << "the panel is gone";
}

TEST_F(ScrollCapture, ASectionOverlappingBy240RowsAdds460AndCanBeUndoneOnce)
{
    const QRectF tall(200, 200, 300, 350); // 700 pixel rows
    begin();
    select(tall);
    captureSection();
    // The copy keeps the pixels as they were before the join, so the undo can be compared with
    // them.
    const QImage first = *session->stitched();
    scrollTo(230); // 120 points, 240 rows, stay
    captureSection();
    EXPECT_EQ(session->message(), "Added 460 rows. Scroll again or finish.");
    EXPECT_EQ(session->count(), 2);
    EXPECT_TRUE(session->canUndo());
    EXPECT_EQ(session->stitched()->height(), 700 + 460);
    // Undo is offered only while there is a join to take back: it is missing after the first
    // section, appears after the second and goes again once used.
    EXPECT_EQ(controls()->actionTitles(), (QStringList{"Undo", "Finish", "Capture next"}));

    controls()->action("Undo")->click();
    EXPECT_EQ(session->message(), "Removed the last section. Scroll back to retake it.");
    EXPECT_EQ(session->count(), 1);
    EXPECT_FALSE(session->canUndo());
    EXPECT_TRUE(samePixels(*session->stitched(), first));
    EXPECT_EQ(controls()->actionTitles(), (QStringList{"Finish", "Capture next"}));
    session->undo(); // only one join can be undone
    EXPECT_EQ(session->count(), 1);
    EXPECT_TRUE(samePixels(*session->stitched(), first));
}

// Plain rows match at any position, so no single overlap is clear. The section then stays out of
// the count until the user chooses between adding it whole and retaking it.
TEST_F(ScrollCapture, AFeaturelessSectionWaitsForAddFullSection)
{
    begin();
    select(area);
    captureSection();
    scrollTo(828); // the plain part of the page
    captureSection();
    EXPECT_EQ(session->message(), "No clear overlap. Add the full section or retake it.");
    EXPECT_TRUE(session->unmatched());
    EXPECT_EQ(session->count(), 1);
    EXPECT_EQ(controls()->actionTitles(), (QStringList{"Retake", "Add full section"}));

    // The count is taken before the extra attempt, so the check sees only a launch made while the
    // choice is still open.
    const int runs = toolRuns();
    captureSection();
    EXPECT_EQ(toolRuns(), runs) << "Capture stays inert";
    EXPECT_TRUE(session->unmatched());

    controls()->action("Add full section")->click();
    // The click replaces the panel's buttons. Settling and resizing come before the titles are
    // read, so that a leftover or unplaced old button would show up in the list.
    testsupport::settle();
    controls()->adjustSize();
    EXPECT_EQ(shownActions(), (QStringList{"Undo", "Finish", "Capture next"})) << "the earlier buttons are gone";
    EXPECT_EQ(session->message(), "Added 300 rows. Scroll again or finish.");
    EXPECT_EQ(session->count(), 2);
    EXPECT_FALSE(session->unmatched());
    ASSERT_TRUE(session->stitched());
    // Two sections of 300 rows with nothing trimmed make 600 rows, and 300 points of width make
    // 600 pixels. The second crop therefore starts at row 300.
    QImage expected(600, 600, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, pageCrop(page, area, 0, 150));
        painter.drawImage(0, 300, pageCrop(page, area, 828, 150));
    }
    EXPECT_TRUE(samePixels(*session->stitched(), expected)) << "joined whole, trim 0";
}

// After a retake the session must be as it was after the first section: nothing pending, the same
// count, and the same pixels when it finishes.
TEST_F(ScrollCapture, RetakeDropsTheUnplacedSection)
{
    begin();
    select(area);
    captureSection();
    const QImage first = *session->stitched();
    scrollTo(828);
    captureSection();
    ASSERT_TRUE(session->unmatched());
    controls()->action("Retake")->click();
    EXPECT_EQ(session->message(), "Scroll back slightly and leave a larger overlap.");
    EXPECT_FALSE(session->unmatched());
    EXPECT_FALSE(session->hasPending());
    EXPECT_EQ(session->count(), 1);
    EXPECT_EQ(controls()->actionTitles(), (QStringList{"Finish", "Capture next"}));

    session->finish(true);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(samePixels(*results[0], first)) << "nothing of the retaken section";
}

// The chosen area belongs to the old display layout, so a further capture is refused before the
// tool is launched. The session stays open all the same, because the rows already stitched are
// still good and finish(true) must return them.
TEST_F(ScrollCapture, ADisplayChangeStopsCapturesButFinishKeepsTheImage)
{
    begin();
    select(area);
    captureSection();
    const QImage first = *session->stitched();
    plat::Screen moved = plat::SimScreens::builtIn();
    moved.frame = QRectF(0, 0, 1728, 1117);
    moved.visibleFrame = QRectF(0, 0, 1728, 1080);
    // set() replaces the whole list, so the display of the selection now has another size.
    sim.screens().set({moved});

    const int runs = toolRuns();
    captureSection();
    EXPECT_EQ(toolRuns(), runs);
    EXPECT_EQ(session->message(), "Display or permission changed. Finish and select a new area.");
    EXPECT_FALSE(session->closed());
    session->finish(true);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    EXPECT_TRUE(samePixels(*results[0], first));
}

struct Failure {
    const char* name;
    // True when the tool starts and then exits with status 1, false when it cannot be started at
    // all.
    bool launches;
};

// GoogleTest finds this overload by the type of its argument, so it has to stay in the namespace
// of Failure. Without it the parameter would be printed as raw bytes.
void PrintTo(const Failure& f, std::ostream* os)
{
    *os << f.name;
}

class ScrollCaptureFailure : public ScrollCapture, public ::testing::WithParamInterface<Failure> {};

// Both ways of failing must end alike: the same message, no section counted, the panel shown again
// so the user can retry, and no temporary folder left behind.
TEST_P(ScrollCaptureFailure, ReportsAndLeavesNoFolder)
{
    begin();
    select(area);
    if (GetParam().launches)
        sim.tools().setExitStatus(tool, 1);
    else
        sim.tools().failLaunch(tool, QStringLiteral("No such tool."));
    captureSection();
    EXPECT_EQ(session->message(), "Couldn’t capture this area. Check Screen Recording.");
    EXPECT_FALSE(session->running());
    EXPECT_EQ(session->count(), 0);
    EXPECT_TRUE(controls()) << "the panel is back";
    EXPECT_TRUE(temporaryItems().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollCaptureFailure,
                         ::testing::Values(Failure{"tool fails", true}, Failure{"tool missing", false}));

// Closing while the tool runs has three effects checked here: the tool is terminated, the
// completion gets nothing although one section was already stitched, and a result that arrives
// later is ignored.
TEST_F(ScrollCapture, ClosingDuringACaptureTerminatesTheToolAndReturnsNothing)
{
    begin();
    select(area);
    captureSection();
    // Held only after the first section, which needs the tool to finish. From here a launched tool
    // keeps running until releaseHeld().
    sim.tools().setHeld(tool, true);
    scrollTo(100);
    ScrollCaptureControls* shown = controls();
    ASSERT_TRUE(shown);
    // The button is looked up while the panel is shown, because controls() gives null during a
    // capture. The panel is only hidden then, so the pointer still works for the click below.
    auto* close = shown->findChild<PlainButton*>(ScrollCaptureControls::closeName);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->toolTip(), "Cancel scroll capture");
    EXPECT_EQ(close->accessibleName(), "Cancel scroll capture");
    session->capture();
    // The tool starts launchDelay after capture(), so without this step nothing would be running
    // yet.
    plat::Clock::advance(ScrollCaptureSession::launchDelay);
    ASSERT_EQ(sim.tools().runningCount(), 1);
    const QString folder = QFileInfo(sim.tools().journal().back().last()).path();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: the folder must be open to its
    // owner alone, since it receives a picture of the screen.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ASSERT_TRUE(controls() == nullptr) << "hidden while capturing";
    close->click();
    EXPECT_EQ(sim.tools().runningCount(), 0) << "terminated";
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]);
    // Lets the terminated run deliver whatever it still has, which is the late result the next
    // checks are about.
    sim.tools().releaseHeld();
    testsupport::settle();
    EXPECT_EQ(session->count(), 1) << "the late result changes nothing";
    EXPECT_TRUE(temporaryItems().isEmpty());
    session->finish(true);
    EXPECT_EQ(results.size(), 1u) << "the completion runs once";
}

// The two kinds of background work that follow the tool's run: searching for the overlap, then
// joining the images.
enum class Stage { matching, joining };

class ScrollCaptureClosing : public ScrollCapture, public ::testing::WithParamInterface<Stage> {
protected:
    // Hands what the workers have finished to the main thread, one step.
    static void step()
    {
        // The order matters: the workers must be done before their results can be delivered by the
        // event loop, and advance(0) then runs what is due without moving the time. Unlike
        // settling, one call goes no further than the next stage.
        QThreadPool::globalInstance()->waitForDone();
        QApplication::processEvents();
        plat::Clock::advance(0);
    }
};

// One step leaves the session searching for the overlap, a second leaves it joining. Ending it at
// either point must keep the first section's image, count and message unchanged when the worker's
// result comes in.
TEST_P(ScrollCaptureClosing, WhileAWorkerRunsNothingLands)
{
    begin();
    select(area);
    captureSection();
    const QImage first = *session->stitched();
    scrollTo(100);
    session->capture();
    plat::Clock::advance(ScrollCaptureSession::launchDelay);
    step(); // the section arrives and its overlap is searched
    if (GetParam() == Stage::joining)
        step(); // the overlap is found and the join starts
    // Proves that the steps stopped midway. If the section had already landed, the checks below
    // would say nothing about late results.
    ASSERT_TRUE(session->running());
    const QString message = session->message();
    session->finish(false);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]);

    testsupport::settle();
    EXPECT_EQ(session->count(), 1);
    EXPECT_TRUE(samePixels(*session->stitched(), first)) << "the late result is dropped";
    EXPECT_EQ(session->message(), message);
    EXPECT_FALSE(session->canUndo());
    EXPECT_FALSE(controls()) << "no panel comes back";
    EXPECT_TRUE(temporaryItems().isEmpty());
    session->finish(true);
    EXPECT_EQ(results.size(), 1u) << "the completion runs once";
}

// Test names may hold only letters, digits and underscores, so the stages are spelled out here
// instead of being numbered.
INSTANTIATE_TEST_SUITE_P(Table, ScrollCaptureClosing, ::testing::Values(Stage::matching, Stage::joining),
                         [](const auto& info) { return info.param == Stage::matching ? "Matching" : "Joining"; });

TEST_F(ScrollCapture, ClosingBeforeTheToolStartsLaunchesNothing)
{
    begin();
    select(area);
    session->capture();
    // Ends the session within the launch delay, before the clock has moved. Advancing it
    // afterwards gives a start that was left scheduled the chance to show up in the journal.
    session->finish(false);
    plat::Clock::advance(1);
    testsupport::settle();
    EXPECT_TRUE(sim.tools().journal().empty());
    EXPECT_TRUE(temporaryItems().isEmpty());
    ASSERT_EQ(results.size(), 1u);
}

TEST_F(ScrollCapture, TheCompletionRunsOnceAtMost)
{
    begin();
    select(area);
    captureSection();
    session->finish(true);
    session->finish(false);
    // Destroying a finished session is a third chance to report, after the two calls of finish().
    // The first call decides the outcome, so the one result holds the image.
    session.reset();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]);

    // An owner that dropped the handler hears nothing.
    session = std::make_unique<ScrollCaptureSession>();
    begin();
    session->clearCompletion();
    session->finish(true);
    EXPECT_EQ(results.size(), 1u);
}

// The area is never chosen here. At 59 seconds the overlay is still up, and the second that
// completes 60 closes it and reports nothing.
TEST_F(ScrollCapture, TheWatchdogEndsAnIdleSelectionAfter60Seconds)
{
    begin();
    plat::Clock::advance(59);
    EXPECT_TRUE(regionWindow());
    EXPECT_TRUE(results.empty());
    plat::Clock::advance(1);
    EXPECT_FALSE(regionWindow());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]);
    EXPECT_TRUE(session->closed());
}

// What can make a selection pointless while it is open; each case is brought about in the switch
// below.
enum class Loss { otherApplication, activeSpace, display, access };

class ScrollCaptureWatchdog : public ScrollCapture, public ::testing::WithParamInterface<Loss> {};

TEST_P(ScrollCaptureWatchdog, EndsTheSelectionWithinASecond)
{
    const plat::RunningApp other = sim.workspace().launch("com.example.Other", "Other");
    sim.workspace().bringToFront(other);
    testsupport::settle();
    begin();
    ASSERT_TRUE(regionWindow());
    // Several seconds pass first, so that a watchdog which ends a healthy selection would be
    // caught before the loss is staged.
    plat::Clock::advance(3.5);
    ASSERT_TRUE(results.empty()) << "a selection in progress lasts";
    switch (GetParam()) {
    case Loss::otherApplication:
        sim.workspace().bringToFront(reader); // a click into another application
        break;
    case Loss::activeSpace:
        regionWindow()->setOnActiveSpace(false);
        break;
    case Loss::display:
        sim.screens().add(plat::scene::secondDisplay(QRectF(1512, 0, 1920, 1080)));
        sim.screens().remove(1);
        break;
    case Loss::access:
        sim.privacy().grant(Service::screenRecording, false);
        sim.relaunch();
        break;
    }
    plat::Clock::advance(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]);
    EXPECT_FALSE(regionWindow());
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollCaptureWatchdog,
                         ::testing::Values(Loss::otherApplication, Loss::activeSpace, Loss::display, Loss::access));

// The overlay opens on the display that holds the pointer: x 2000 lies between 1512 and 3432, the
// second display's edges.
TEST_F(ScrollCapture, SelectsOnTheDisplayUnderThePointer)
{
    const plat::Screen second = plat::scene::secondDisplay(QRectF(1512, 0, 1920, 1080));
    sim.screens().add(second);
    sim.pointer().moveTo(QPointF(2000, 500));
    begin();
    ASSERT_TRUE(regionWindow());
    EXPECT_EQ(regionWindow()->frame(), second.frame);
    // The area in the overlay's own coordinates becomes global top-left points: the second
    // display's top lies 98 points above the main one's.
    RegionOverlay* overlay = regionWindow()->overlay();
    ASSERT_EQ(overlay->size(), QSize(1920, 1080));
    send(overlay, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton);
    send(overlay, QEvent::MouseButtonRelease, QPointF(400, 300), Qt::LeftButton, Qt::NoButton);
    // Screen frames count upwards from the main display's bottom, so the second display's top is
    // at 982 - 1080 = -98 in top-left points. The press at (100, 100) becomes (1512 + 100, -98 +
    // 100) = (1612, 2), and the drag to (400, 300) gives 300 by 200.
    EXPECT_EQ(session->region(), QRect(1612, 2, 300, 200));
    ASSERT_TRUE(controls());
    // The panel is centred on the second display, at x 1512 + 720 = 2232, and its top is at -56,
    // 42 points below that display's top edge.
    EXPECT_EQ(controls()->window()->geometry(), QRect(1512 + (1920 - 480) / 2, -98 + 24 + 18, 480, 98))
        << "the panel under the second display's menu bar";
    session->finish(false);

    sim.pointer().moveTo(QPointF(-500, -500)); // on no display: the main one
    // A session ends only once, so the fallback needs a new one. The second display is still
    // attached, which shows that the choice falls on the main display and not on the one used
    // last.
    session = std::make_unique<ScrollCaptureSession>();
    begin();
    ASSERT_TRUE(regionWindow());
    EXPECT_EQ(regionWindow()->frame(), QRectF(0, 0, 1512, 982));
}

TEST_F(ScrollCapture, EscapeOrNoScreenEndsWithNothing)
{
    begin();
    QTest::keyClick(regionWindow()->overlay(), Qt::Key_Escape);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]);
    EXPECT_FALSE(regionWindow());

    // With no display there is nowhere to put an overlay, so begin() itself must report, without
    // any wait for the watchdog.
    sim.screens().set({});
    session = std::make_unique<ScrollCaptureSession>();
    begin();
    ASSERT_EQ(results.size(), 2u) << "at once";
    EXPECT_FALSE(results[1]);
}

} // namespace
