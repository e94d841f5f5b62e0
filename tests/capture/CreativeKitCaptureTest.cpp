// The studio's captures on the simulated screen: a region taken with the screenshot tool while the
// application is hidden (and shown again whatever happens), a scrolling capture while the main
// window is off the screen, the Screen Recording check, asking before unsaved work goes, and
// ending both at quit without keeping anything.

#include "CreativeFixture.h"
#include "ScrollCaptureFixture.h"

#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/Uuid.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <QWindow>

#include <sys/stat.h>

namespace {

using namespace creativetest;
using Selection = plat::SimTools::Selection;
using Service = plat::SimPrivacy::Service;
using Kind = plat::SimWorkspace::Request::Kind;

// Serves both as the expected first word of the recorded command and as the key under which the
// simulation is told to fail this tool.
const QString tool = QStringLiteral("/usr/sbin/screencapture");

// Hidden entries are listed too, so a dot file left behind by a capture also makes the list
// non-empty.
QStringList temporaryItems()
{
    return QDir(plat::Paths::temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// What this application asked of the window server, in order.
std::vector<Kind> selfRequests()
{
    std::vector<Kind> kinds;
    // The journal is filtered by process id, because other applications such as Notes or Safari
    // may have entries in it too.
    const qint64 self = plat::Workspace::shared().current().pid();
    for (const auto& request : plat::Sim::instance().workspace().journal())
        if (request.pid == self)
            kinds.push_back(request.kind);
    return kinds;
}

// Inherits the kit and the discard question from Creative and adds the grant and a window with
// text to photograph.
class CreativeRegion : public Creative {
protected:
    CreativeRegion()
    {
        sim.privacy().grant(Service::screenRecording);
        // On macOS a changed Screen Recording grant reaches an application when it starts again,
        // so a relaunch follows the grant, here and where a test takes it away.
        sim.relaunch();
        plat::SimWindows::Description description;
        description.title = QStringLiteral("Notes");
        // Spans x 100 to 800 and y 100 to 500, so the regions dragged from (120, 140) in these
        // tests lie inside the window.
        description.frame = QRectF(100, 100, 700, 400);
        description.content.lines = {QStringLiteral("Quarterly figures")};
        description.content.textSize = 24;
        sim.windows().open(sim.workspace().launch("com.example.Notes", "Notes"), description);
        testsupport::settle();
        // Drops whatever the setup asked for, because the tests compare the whole request list and
        // expect it to begin with the capture's own hideSelf.
        sim.workspace().clearJournal();
    }
    // Starts a capture and lets the tool start after the pause.
    void start()
    {
        // The call itself only hides the application; the tool is launched once the simulated
        // clock has moved by captureDelay. It is then left waiting for a selection.
        kit.capture();
        plat::Clock::advance(CreativeKit::captureDelay);
    }
    // The answer comes after start() because the tool has to be running to receive it; finish()
    // then lets the result land in the kit.
    void capture(const Selection& selection)
    {
        start();
        sim.tools().answerSelection(selection);
        finish();
    }
    // The last argument of the latest command is the output file, and its parent is the capture's
    // own folder. At least one tool run must be in the journal, as back() on an empty list is
    // undefined.
    QString folder() const { return QFileInfo(sim.tools().journal().back().back()).path(); }
};

TEST_F(CreativeRegion, ASelectedRegionBecomesTheUnsavedWorkingImage)
{
    kit.capture();
    EXPECT_TRUE(kit.busy());
    EXPECT_EQ(selfRequests(), std::vector<Kind>{Kind::hideSelf});
    // The delay is crossed in two steps: 0.01 short of it nothing has run, and the remaining 0.01
    // starts the tool.
    plat::Clock::advance(CreativeKit::captureDelay - 0.01);
    EXPECT_TRUE(sim.tools().journal().empty()) << "the tool waits while the app hides";
    plat::Clock::advance(0.01);
    ASSERT_EQ(sim.tools().journal().size(), 1u);
    const QStringList run = sim.tools().journal().back();
    // Only the program and its four options are compared as a list; the file path differs on each
    // run and is checked in pieces below.
    EXPECT_EQ(run.mid(0, 5), (QStringList{tool, "-i", "-x", "-t", "png"}));
    EXPECT_EQ(QFileInfo(run.last()).fileName(), "Region.png");
    EXPECT_EQ(QFileInfo(folder()).path(), plat::Paths::temp());
    // Parsing the name and printing it again must give the same text. A name that is no UUID would
    // parse to the null UUID and come back different.
    EXPECT_EQ(plat::uuidString(QUuid(QFileInfo(folder()).fileName())), QFileInfo(folder()).fileName());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    // The mask 07777 keeps the set-id and sticky bits as well, so the mode must be exactly 0700,
    // open to the owner alone.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_TRUE(kit.selection());

    const QRectF region(120, 140, 300, 120);
    sim.tools().answerSelection(Selection::dragged(region));
    finish();
    ASSERT_TRUE(kit.source());
    const double scale = plat::Screens::shared().main().scale;
    // The region is in points and the image in pixels: at a scale of 2, 300 by 120 points would
    // give 600 by 240 pixels.
    EXPECT_EQ(kit.source()->size(), (region.size() * scale).toSize());
    EXPECT_TRUE(samePixels(*kit.source(), plat::Screens::shared().capture(region)));
    EXPECT_EQ(kit.caption(), "Selected region");
    EXPECT_TRUE(kit.hasUnsavedEdits()) << "a capture is unsaved at once";
    EXPECT_FALSE(kit.busy());
    EXPECT_FALSE(kit.selection());
    EXPECT_TRUE(temporaryItems().isEmpty()) << "no folder left";
    // The comparison is exact and ordered, so a missing activation or a second unhide would fail
    // here.
    EXPECT_EQ(selfRequests(), (std::vector<Kind>{Kind::hideSelf, Kind::unhide, Kind::activateSelf}));
}

// The person does not take a region: Esc, or the tool ends with an error and no file.
struct CancelCase {
    const char* name;
    // False answers the tool with a cancelled selection; true lets a region be dragged but makes
    // the tool exit with status 1.
    bool failing;
};

// GoogleTest finds this function through the namespace of its argument and prints the case name
// instead of raw bytes.
void PrintTo(const CancelCase& c, std::ostream* os)
{
    *os << c.name;
}

class CreativeRegionCancel : public CreativeRegion, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CreativeRegionCancel, SaysCancelledLeavesNoFolderAndShowsTheAppAgain)
{
    // An image of known size is in place first, so the 40 by 40 check can show that a cancelled
    // capture does not touch it.
    kit.load(pixeltest::plain(40, 40), "before", false);
    if (GetParam().failing)
        sim.tools().setExitStatus(tool, 1);
    // The failing case really drags a region, yet it must end with the same caption and requests
    // as Esc.
    capture(GetParam().failing ? Selection::dragged(QRectF(120, 140, 50, 50)) : Selection::cancelled());
    EXPECT_EQ(kit.caption(), "Capture cancelled.");
    EXPECT_EQ(kit.source()->size(), QSize(40, 40));
    EXPECT_FALSE(kit.busy());
    EXPECT_TRUE(temporaryItems().isEmpty());
    EXPECT_EQ(selfRequests(), (std::vector<Kind>{Kind::hideSelf, Kind::unhide, Kind::activateSelf}));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CreativeRegionCancel,
                         ::testing::Values(CancelCase{"escape", false}, CancelCase{"nonZeroExit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreativeRegion, AToolThatDoesNotStartIsReportedAndTheAppShownAgain)
{
    // Must be set before start(), which launches the tool. The error text then becomes the caption
    // unchanged, without a finish() in between.
    sim.tools().failLaunch(tool, QStringLiteral("The tool is missing."));
    start();
    EXPECT_EQ(kit.caption(), "The tool is missing.");
    EXPECT_FALSE(kit.busy());
    EXPECT_FALSE(kit.selection());
    EXPECT_TRUE(temporaryItems().isEmpty());
    EXPECT_EQ(selfRequests(), (std::vector<Kind>{Kind::hideSelf, Kind::unhide, Kind::activateSelf}));
}

TEST_F(CreativeRegion, AsksOnlyWhenThereAreUnsavedEdits)
{
    open(pngFile("opened.png", pixeltest::plain(40, 40)));
    capture(Selection::dragged(QRectF(120, 140, 60, 30)));
    EXPECT_EQ(discardQuestions, 0) << "an opened, unchanged file goes without asking";
    EXPECT_EQ(kit.caption(), "Selected region");

    // The captured image is unsaved already; the mark gives the refused capture a second thing
    // that must survive.
    kit.setMarks({PixelMark::step({0.5, 0.5})});
    discard = false;
    capture(Selection::dragged(QRectF(120, 140, 90, 30)));
    EXPECT_EQ(discardQuestions, 1);
    // The first region was 60 points wide and the refused one 90, so the width tells which image
    // is in place.
    EXPECT_EQ(kit.source()->width(), int(60 * plat::Screens::shared().main().scale)) << "Cancel keeps the image";
    EXPECT_EQ(kit.marks().size(), 1);
    EXPECT_FALSE(kit.busy());
    EXPECT_TRUE(temporaryItems().isEmpty());
}

TEST_F(CreativeRegion, WithoutScreenRecordingNothingStarts)
{
    // Takes back the grant made by the fixture's constructor.
    sim.privacy().grant(Service::screenRecording, false);
    sim.relaunch();
    kit.load(pixeltest::plain(40, 40), "before", false);
    kit.capture();
    EXPECT_EQ(kit.caption(), "Check Screen Recording in Permissions.");
    // Both calls give the same message, so the caption is reset; otherwise the second check would
    // pass on the text left by the first.
    kit.setCaption("before");
    kit.scrollCapture();
    EXPECT_EQ(kit.caption(), "Check Screen Recording in Permissions.");
    // Gives a wrongly scheduled launch the time to show itself before the journals are checked.
    plat::Clock::advance(1);
    testsupport::settle();
    EXPECT_TRUE(sim.tools().journal().empty());
    EXPECT_TRUE(selfRequests().empty());
    EXPECT_FALSE(kit.busy());
    EXPECT_FALSE(kit.scroll());
    EXPECT_EQ(kit.source()->size(), QSize(40, 40));
}

TEST_F(CreativeRegion, WhileBusyACaptureIsRefused)
{
    start();
    kit.capture();
    // The grant is present here, so this caption comes from the kit being busy.
    EXPECT_EQ(kit.caption(), "Check Screen Recording in Permissions.");
    kit.scrollCapture();
    EXPECT_FALSE(kit.scroll());
    plat::Clock::advance(1);
    // Still the one run from start(), so neither refused call launched the tool.
    EXPECT_EQ(sim.tools().journal().size(), 1u);
    sim.tools().answerSelection(Selection::cancelled());
    finish();
}

TEST_F(CreativeRegion, StopEndsTheRunningCaptureWithoutKeepingIt)
{
    start();
    // Without a tool waiting for a selection, the checks after stop() would prove nothing.
    ASSERT_TRUE(sim.tools().isSelecting());
    kit.stop();
    finish();
    EXPECT_EQ(sim.tools().runningCount(), 0);
    EXPECT_FALSE(kit.source());
    EXPECT_FALSE(kit.busy());
    EXPECT_TRUE(temporaryItems().isEmpty());
}

TEST_F(CreativeRegion, StopBeforeTheToolStartsStartsNothing)
{
    kit.capture();
    kit.stop();
    // The clock moves only after stop(), so a launch still pending from capture() would run now
    // and appear in the journal.
    plat::Clock::advance(1);
    testsupport::settle();
    EXPECT_TRUE(sim.tools().journal().empty());
    EXPECT_TRUE(temporaryItems().isEmpty());
}

// A scrolling capture of the reader window, started from the studio.
class CreativeScroll : public scrolltest::ScrollCapture {
protected:
    CreativeScroll()
    {
        // This fixture does not derive from Creative, so its own kit needs an answer to the
        // discard question.
        kit.confirmDiscard = [] { return true; };
        mainWindow.setWindowTitle(QStringLiteral("Quorvantelis"));
        mainWindow.resize(400, 300);
        mainWindow.show();
        mainWindow.activateWindow();
        testsupport::settle();
    }
    // Runs before the members and the base fixture are destroyed, so a capture left open by a
    // failed ASSERT ends while the window still exists.
    ~CreativeScroll() override { kit.stop(); }
    void captureNext()
    {
        // Needs an open session, as scroll() is dereferenced. The frame is taken after launchDelay
        // and has landed once settle() returns.
        kit.scroll()->capture();
        plat::Clock::advance(ScrollCaptureSession::launchDelay);
        testsupport::settle();
    }

    // Declared before the kit and therefore destroyed after it.
    QWidget mainWindow;
    CreativeKit kit;
};

TEST_F(CreativeScroll, TheStitchedImageArrivesWithTheMainWindowBack)
{
    ASSERT_EQ(plat::Application::shared().mainWindow(), mainWindow.windowHandle());
    kit.scrollCapture();
    EXPECT_TRUE(kit.busy());
    ASSERT_TRUE(kit.scroll());
    EXPECT_FALSE(mainWindow.isVisible()) << "ordered out";
    select(QRectF(200, 200, 300, 150));
    captureNext();
    scrollTo(100);
    captureNext();
    ASSERT_EQ(kit.scroll()->count(), 2);
    // Copied before finish(), because scroll() is empty once the session has ended.
    const QImage stitched = *kit.scroll()->stitched();
    kit.scroll()->finish(true);
    testsupport::settle();
    EXPECT_FALSE(kit.scroll());
    EXPECT_TRUE(mainWindow.isVisible()) << "ordered in again";
    ASSERT_TRUE(kit.source());
    EXPECT_TRUE(scrolltest::samePixels(*kit.source(), stitched));
    EXPECT_EQ(kit.caption(), "Scroll capture · Review the joins before exporting.");
    EXPECT_TRUE(kit.hasUnsavedEdits());
    EXPECT_FALSE(kit.busy());
}

TEST_F(CreativeScroll, ACancelledScrollCaptureSaysSoAndKeepsTheImage)
{
    kit.load(pixeltest::plain(30, 30), "before", false);
    kit.scrollCapture();
    select(QRectF(200, 200, 300, 150));
    captureNext();
    // False drops the frame just taken, where true in the test above hands the stitched image to
    // the kit.
    kit.scroll()->finish(false);
    testsupport::settle();
    EXPECT_EQ(kit.caption(), "Scroll capture cancelled.");
    EXPECT_EQ(kit.source()->size(), QSize(30, 30));
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(kit.busy());
    EXPECT_FALSE(kit.scroll());
}

TEST_F(CreativeScroll, StopFinishesItWithoutKeepingAnything)
{
    kit.scrollCapture();
    select(QRectF(200, 200, 300, 150));
    captureNext();
    ASSERT_TRUE(controls());
    kit.stop();
    testsupport::settle();
    EXPECT_FALSE(kit.scroll());
    EXPECT_FALSE(kit.source());
    EXPECT_FALSE(controls()) << "the panel is gone";
    // Stopping is silent: the start caption stays, unlike the cancelled message after
    // finish(false).
    EXPECT_EQ(kit.caption(), CreativeKit::startCaption);
}

TEST_F(CreativeScroll, WithoutAMainWindowTheKeyWindowGoesAway)
{
    mainWindow.hide();
    // A tool window can hold the keyboard without counting as the main window; the two assertions
    // below confirm that state before the capture starts.
    QWidget dialog(nullptr, Qt::Tool);
    dialog.show();
    dialog.activateWindow();
    testsupport::settle();
    ASSERT_EQ(plat::Application::shared().keyWindow(), dialog.windowHandle());
    ASSERT_FALSE(plat::Application::shared().mainWindow());
    kit.scrollCapture();
    EXPECT_FALSE(dialog.isVisible());
    // Ends the session while the local dialog still exists, so there is a window to order in
    // again.
    kit.scroll()->finish(false);
    testsupport::settle();
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
