// The simulated displays' pixels and the screen-capture tool that takes them: "-R" crops the
// screen exactly, "-i" takes what the person selects, a started capture ends off the main thread.

#include "platform/Clock.h"
#include "platform/CodeReader.h"
#include "platform/FileMeta.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "support/ImageFixtures.h"
#include "support/Settle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

#include <atomic>

namespace {

namespace img = testsupport::images;
using plat::SimTools;
using Selection = SimTools::Selection;

// Compares files written by the simulated screencapture tool with the pixels plat::Screens gives
// for the same area. A base fixture opens one window with known content; derived fixtures add test
// parameters or collect the exit statuses of started runs. Those statuses arrive through a
// callback on another thread, so a test calls testsupport::settle() before it reads them. The
// answer to an interactive selection can be queued before a run or given while the run waits.
const QString screencapture = QStringLiteral("/usr/sbin/screencapture");

class SimScreenCapture : public ::testing::Test {
protected:
    SimScreenCapture()
    {
        app = sim.workspace().launch("com.example.Editor", "Editor");
        plat::SimWindows::Description description;
        description.title = QStringLiteral("Notes to self");
        description.frame = QRectF(100, 120, 600, 420);
        description.content.lines = {QStringLiteral("A line of text"), QStringLiteral("Another one")};
        // Content coordinates begin at the frame's left edge and 28 points below its top. This
        // picture at (20, 120) therefore starts on screen at (100 + 20, 120 + 28 + 120) = (120,
        // 268), and the tests use the same sum for the other parts.
        description.content.pictures = {{img::drawn(), QRectF(20, 120, 96, 64)}};
        description.content.codes = {{QStringLiteral("drawn by the screen"), QRectF(300, 120, 160, 160)}};
        window = sim.windows().open(app, description);
        folder = plat::Paths::temp();
    }

    QString file(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // A missing or unreadable file gives a null image, which stays null through the conversion, so
    // a failed write shows up as a mismatch. The common format is needed because QImage counts
    // images of different formats as unequal.
    static QImage read(const QString& path)
    {
        QImage image(path);
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // Bound by its initializer before the constructor body runs, which already uses it to launch
    // the application and open the window.
    plat::Sim& sim = plat::Sim::instance();
    plat::RunningApp app;
    plat::SimAX::NodeId window = 0;
    QString folder;
};

TEST_F(SimScreenCapture, TheSameSceneGivesTheSamePixels)
{
    const QImage first = plat::Screens::shared().pixels(1);
    // The main display is 1512 × 982 points, so scale 2 gives 3024 × 1964 pixels.
    ASSERT_EQ(first.size(), QSize(3024, 1964)) << "the built-in display at twice its points";
    EXPECT_EQ(first, plat::Screens::shared().pixels(1));
    EXPECT_TRUE(plat::Screens::shared().pixels(99).isNull());
}

TEST_F(SimScreenCapture, WindowsAreDrawnInTheirStackingOrderWithTheirContent)
{
    auto& screens = plat::Screens::shared();
    // The window's content area is white; the desktop beside it is not.
    EXPECT_EQ(screens.colorAt({400, 500}), QColor(Qt::white));
    // x = 50 lies left of the window, whose frame starts at x = 100.
    EXPECT_NE(screens.colorAt({50, 500}), QColor(Qt::white));
    // The picture: its green square at the top left.
    EXPECT_TRUE(img::near(screens.colorAt({100 + 20 + 4, 120 + 28 + 120 + 4}), img::green));
    // The notch's housing is black, the code drawn can be read back.
    EXPECT_EQ(screens.colorAt({756, 10}), QColor(Qt::black));
    // The code covers screen (400, 268) to (560, 428). Capturing 200 × 200 points from (380, 248)
    // leaves a margin of 20 points on each side for the reader.
    const QImage code = screens.capture(QRectF(100 + 280, 120 + 28 + 100, 200, 200));
    const auto codes = plat::CodeReader::read(code);
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes[0].text, "drawn by the screen");

    // A second window in front covers the first; minimized, it shows the first again.
    plat::SimWindows::Description cover;
    cover.frame = QRectF(350, 400, 300, 200);
    // The cover is 200 points high, and 200 − 28 = 172, so the picture fills its whole content
    // area. The probe at (400, 500) then hits the picture and not white content, which would look
    // the same as the window below.
    cover.content.pictures = {{img::drawn(), QRectF(0, 0, 300, 172)}};
    const auto front = sim.windows().open(app, cover);
    EXPECT_NE(screens.colorAt({400, 500}), QColor(Qt::white));
    sim.windows().setMinimized(front, true);
    EXPECT_EQ(screens.colorAt({400, 500}), QColor(Qt::white));
    // A hidden application's windows are not on screen.
    sim.workspace().bringToFront(sim.workspace().launch("com.example.Other", "Other"));
    app.hide();
    plat::Clock::advance(1);
    EXPECT_NE(screens.colorAt({400, 500}), QColor(Qt::white));
}

struct RegionCase {
    const char* name;
    QStringList options; // before the file
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// RegionCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const RegionCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimScreenCaptureRegion : public SimScreenCapture, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(SimScreenCaptureRegion, IsTheScreensPixelsExactly)
{
    const QString path = file("Section.png");
    const auto result = plat::ProcessRunner::run(screencapture, GetParam().options + QStringList{path});
    ASSERT_TRUE(result.launched);
    EXPECT_EQ(result.status, 0);
    QFile png(path);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    EXPECT_TRUE(png.read(8).startsWith("\x89PNG")) << "a real PNG";
    EXPECT_FALSE(plat::FileMeta::mark(path, plat::FileMeta::Mark::screenCapture).value.isEmpty())
        << "marked as the Mac's tool marks what it saves";
    const QImage captured = read(path);
    // The region is given in points and the crop in pixels: (90, 100) with 300 × 250 points
    // becomes (180, 200) with 600 × 500 pixels.
    const QImage expected = plat::Screens::shared().pixels(1).copy(QRect(90 * 2, 100 * 2, 300 * 2, 250 * 2));
    EXPECT_EQ(captured, expected);
}

// The three spellings must give the same crop. The second has no -t, so it also checks that PNG is
// the default type.
INSTANTIATE_TEST_SUITE_P(Forms, SimScreenCaptureRegion,
                         ::testing::Values(RegionCase{"joined", {"-x", "-t", "png", "-R90,100,300,250"}},
                                           RegionCase{"separate", {"-R", "90,100,300,250", "-x"}},
                                           RegionCase{"typeInCapitals", {"-t", "PNG", "-R90,100,300,250"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimScreenCapture, ARegionOnAnotherDisplayTakesItsScale)
{
    plat::Screen side;
    side.displayId = 2;
    // Frames count y upwards from the bottom of the main display, so 982 − 600 = 382 brings the
    // two tops level. The -R rectangle counts downwards from the top, which is why its y of 50 is
    // also row 50 of this display.
    side.frame = QRectF(1512, 982 - 600, 800, 600); // beside the main one, tops aligned
    side.visibleFrame = side.frame;
    side.scale = 1;
    sim.screens().add(side);
    const QString path = file("side.png");
    ASSERT_EQ(plat::ProcessRunner::run(screencapture, {"-R1600,50,200,100", path}).status, 0);
    const QImage captured = read(path);
    // The display begins at x = 1512, so 1600 becomes column 88. At scale 1 the 200 × 100 points
    // are as many pixels.
    EXPECT_EQ(captured, plat::Screens::shared().pixels(2).copy(QRect(88, 50, 200, 100)));
}

struct RefusedCase {
    const char* name;
    QStringList arguments; // "%file" stands for the file's path
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimScreenCaptureRefused : public SimScreenCapture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SimScreenCaptureRefused, LeavesNoFileAndExitsOne)
{
    QStringList arguments = GetParam().arguments;
    // The replacement works on substrings, so the folderMissing case can build a longer path
    // around the placeholder.
    arguments.replaceInStrings("%file", file("x.png"));
    const auto result = plat::ProcessRunner::run(screencapture, arguments);
    // A refusal is the tool's own exit status and not a failed launch, so both values are checked.
    EXPECT_TRUE(result.launched);
    EXPECT_EQ(result.status, 1);
    // Hidden entries are counted too, which would reveal a temporary file left under a dotted
    // name. The check relies on the folder being empty when the test begins.
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The cancelledSelection case queues no answer: a blocking run must then end with 1, whereas a
// started capture without an answer keeps waiting.
INSTANTIATE_TEST_SUITE_P(Calls, SimScreenCaptureRefused,
                         ::testing::Values(RefusedCase{"noFile", {"-R0,0,10,10"}},
                                           RefusedCase{"noRegionNorSelection", {"-x", "%file"}},
                                           RefusedCase{"emptyRegion", {"-R0,0,0,10", "%file"}},
                                           RefusedCase{"threeNumbers", {"-R0,0,10", "%file"}},
                                           RefusedCase{"unknownOption", {"-q", "-R0,0,10,10", "%file"}},
                                           RefusedCase{"unknownType", {"-t", "xyz", "-R0,0,10,10", "%file"}},
                                           RefusedCase{"twoFiles", {"-R0,0,10,10", "%file", "%file"}},
                                           RefusedCase{"folderMissing", {"-R0,0,10,10", "%file/../missing/x.png"}},
                                           RefusedCase{"cancelledSelection", {"-i", "%file"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A started capture and how it ends: its status arrives once, off the main thread.
class SimScreenCaptureStarted : public SimScreenCapture {
protected:
    // Sets path before launching, so it names the file of the latest call even when the launch
    // fails. The callback captures this, so a test must let its runs end and settle before the
    // fixture is destroyed.
    plat::ProcessRunner::Started start(const QString& name)
    {
        path = file(name);
        return plat::ProcessRunner::start(screencapture, {"-i", "-x", "-t", "png", path}, [this](int status) {
            offMain = QThread::currentThread() != QCoreApplication::instance()->thread();
            const std::lock_guard lock(statusesLock); // two runs may end on two pool threads at once
            statuses.push_back(status);
        });
    }

    QString path;
    // Atomic because the callback stores it before taking the lock. With several runs the last
    // store decides the value.
    std::atomic<bool> offMain = false;
    std::mutex statusesLock;
    std::vector<int> statuses; // read after settle()
};

TEST_F(SimScreenCaptureStarted, ADraggedRegionIsWrittenWhenThePersonLetsGo)
{
    const auto started = start("region.png");
    ASSERT_TRUE(started.child);
    EXPECT_TRUE(started.child->isRunning());
    EXPECT_TRUE(sim.tools().isSelecting());
    testsupport::settle();
    EXPECT_TRUE(statuses.empty()) << "it waits for the person";

    sim.tools().answerSelection(Selection::dragged(QRectF(120, 160, 200, 80)));
    // The child counts as ended as soon as the answer is given, but its status is still on its way
    // from the other thread, hence the second settle().
    EXPECT_FALSE(started.child->isRunning());
    testsupport::settle();
    ASSERT_EQ(statuses, std::vector<int>{0});
    EXPECT_TRUE(offMain);
    EXPECT_EQ(read(path), plat::Screens::shared().capture(QRectF(120, 160, 200, 80)));
    EXPECT_EQ(sim.tools().journal().back(), (QStringList{screencapture, "-i", "-x", "-t", "png", path}));
}

TEST_F(SimScreenCaptureStarted, AClickedWindowGivesItsOwnPixelsEvenWhenCovered)
{
    plat::SimWindows::Description cover;
    cover.frame = QRectF(150, 150, 200, 200);
    sim.windows().open(app, cover);
    sim.tools().answerSelection(Selection::clicked(window)); // answered before the capture starts
    start("window.png");
    testsupport::settle();
    ASSERT_EQ(statuses, std::vector<int>{0});
    const QImage captured(path);
    EXPECT_EQ(captured.size(), QSize(1200, 840));
    // Loaded without read(), so that any alpha in the PNG stays part of the comparison. The
    // expected pixels are converted to the file's format, since a difference in format alone would
    // make them unequal.
    EXPECT_EQ(captured, sim.screens().windowPixels(window).convertToFormat(captured.format()));
    // Pixel (300, 400) is point (150, 200) of the window and (250, 320) on screen. That is inside
    // the cover, which spans 150 to 350 both ways, and beside the picture and the code, so white
    // can only be the window's own content.
    EXPECT_EQ(captured.pixelColor(300, 400), QColor(Qt::white)) << "the cover is not in it";
}

TEST_F(SimScreenCaptureStarted, EscapeAndTerminationLeaveNoFile)
{
    // One answer serves one run: the first capture uses it up, and the second is left waiting so
    // that it can be terminated.
    sim.tools().answerSelection(Selection::cancelled());
    start("cancelled.png");
    const auto running = start("terminated.png");
    ASSERT_TRUE(running.child->isRunning());
    running.child->terminate();
    running.child->terminate(); // once ended, nothing more
    EXPECT_FALSE(running.child->isRunning());
    testsupport::settle();
    // Each run's status arrives once, in whichever order the pool's threads get to them.
    EXPECT_THAT(statuses, ::testing::UnorderedElementsAre(1, plat::ProcessRunner::terminatedStatus));
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(sim.tools().runningCount(), 0);
}

TEST_F(SimScreenCaptureStarted, LaunchFailuresAndArrangedStatusesAreKept)
{
    sim.tools().failLaunch(screencapture, "The tool is missing.");
    const auto failed = start("failed.png");
    EXPECT_FALSE(failed.child);
    EXPECT_EQ(failed.error, "The tool is missing.");

    // Lifts the failure arranged above; the next start gets a child again.
    sim.tools().failLaunch(screencapture, {});
    // The arranged status wins over a valid selection: the run ends with 2 and writes no file
    // although a region was answered.
    sim.tools().setExitStatus(screencapture, 2);
    sim.tools().answerSelection(Selection::dragged(QRectF(0, 0, 50, 50)));
    EXPECT_TRUE(start("status.png").child);
    testsupport::settle();
    EXPECT_EQ(statuses, std::vector<int>{2});
    EXPECT_FALSE(QFile::exists(path));
    // The launch that failed counts as well, so a journal entry does not prove that the tool ran.
    EXPECT_EQ(sim.tools().journal().size(), 2u) << "both runs are journaled";

    const auto unknown = plat::ProcessRunner::start("/usr/bin/nothing", {}, [](int) {});
    EXPECT_FALSE(unknown.child);
    EXPECT_EQ(unknown.error, "The file “nothing” doesn’t exist.");
}

TEST(SimScreenColor, APointOnNoDisplayHasNoColour)
{
    EXPECT_FALSE(plat::Screens::shared().colorAt({-5, 10}).isValid());
    // The display covers y from 0 up to but not including 982, so 982 is already outside while
    // 981.5 still falls in the last row.
    EXPECT_FALSE(plat::Screens::shared().colorAt({10, 982}).isValid());
    EXPECT_TRUE(plat::Screens::shared().colorAt({10, 981.5}).isValid());
}

} // namespace

namespace {

// A page of rows that differ from each other: row y has the grey value y modulo 251 and a red
// column every 50 pixels.
QImage rowsPage(int width, int height, double ratio)
{
    QImage page(width, height, QImage::Format_RGB32);
    // The modulo keeps the grey within a byte, and neighbouring rows differ, so a wrong scroll
    // offset changes the pixels: row 144 is grey 144, while row 404, which is 130 points further
    // at ratio 2, is grey 404 − 251 = 153.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            page.setPixel(x, y, x % 50 == 0 ? qRgb(255, 0, 0) : qRgb(y % 251, y % 251, y % 251));
    page.setDevicePixelRatio(ratio);
    return page;
}

} // namespace

TEST_F(SimScreenCapture, AScrolledPageShowsItsOwnRowsAtTheOffset)
{
    plat::SimWindows::Description description;
    description.frame = QRectF(100, 100, 400, 300);
    description.content.page = rowsPage(800, 2000, 2); // 400 × 1000 points
    const auto reader = sim.windows().open(app, description);
    const QRectF area(150, 200, 200, 100); // 72 points below the content's top
    // Cuts the expected pixels straight from the page. The area starts 150 − 100 = 50 points from
    // the left, which is column 100, and 200 − 100 − 28 = 72 points down. With an offset of 130
    // the first row is (72 + 130) × 2 = 404.
    const auto expected = [&](int offset) {
        QImage crop = description.content.page.copy(100, (72 + offset) * 2, 400, 200);
        crop.setDevicePixelRatio(1);
        return crop.convertToFormat(QImage::Format_RGB32);
    };
    auto& screens = plat::Screens::shared();
    EXPECT_EQ(screens.capture(area), expected(0));
    // The argument is a position and not a step: from 130, asking for −40 below gives 0 and not
    // 90. The return value is the offset after limiting.
    EXPECT_EQ(sim.windows().scrollPage(reader, 130), 130);
    EXPECT_EQ(screens.capture(area), expected(130));
    // The page stops at its top and at its last screenful (1000 − 272 points).
    EXPECT_EQ(sim.windows().scrollPage(reader, -40), 0);
    EXPECT_EQ(sim.windows().scrollPage(reader, 5000), 728);
    EXPECT_EQ(sim.windows().content(reader)->pageOffset, 728);
    EXPECT_EQ(sim.windows().scrollPage(window, 50), 0) << "a window without a page";
}

TEST_F(SimScreenCaptureStarted, AHeldRunWaitsUntilReleasedOrTerminated)
{
    // Holding applies to a run that needs no selection, so a plain -R capture can be observed
    // while it is still running.
    sim.tools().setHeld(screencapture, true);
    path = file("held.png");
    const auto exited = [this](int status) {
        const std::lock_guard lock(statusesLock);
        statuses.push_back(status);
    };
    const auto held = plat::ProcessRunner::start(screencapture, {"-x", "-R100,100,50,50", path}, exited);
    const auto stopped =
        plat::ProcessRunner::start(screencapture, {"-x", "-R100,100,50,50", file("stopped.png")}, exited);
    testsupport::settle();
    EXPECT_TRUE(held.child->isRunning());
    EXPECT_TRUE(statuses.empty());
    EXPECT_FALSE(QFile::exists(path));

    // Terminated before the release, so that only the other run is left to finish and write its
    // file.
    stopped.child->terminate();
    sim.tools().releaseHeld();
    testsupport::settle();
    EXPECT_FALSE(held.child->isRunning());
    EXPECT_THAT(statuses, ::testing::UnorderedElementsAre(0, plat::ProcessRunner::terminatedStatus));
    EXPECT_EQ(read(path), plat::Screens::shared().capture(QRectF(100, 100, 50, 50)));
    EXPECT_FALSE(QFile::exists(file("stopped.png")));

    sim.tools().setHeld(screencapture, false);
    const auto free = plat::ProcessRunner::start(screencapture, {"-x", "-R0,0,10,10", file("free.png")}, exited);
    // With holding off, the capture has already ended when start() returns; only its status is
    // still to come.
    EXPECT_FALSE(free.child->isRunning());
    testsupport::settle(); // its status arrives before the fixture goes
}
