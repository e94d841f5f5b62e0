// Region captures on a simulated screen that shows two lines of text and two codes: each tool's
// window and text, what Esc, a failed start and a stopped module leave behind, the busy guard,
// the Screen Recording check and the one result window.

#include "capture/CaptureModule.h"

#include "capture/CaptureKeys.h"
#include "capture/CaptureResultView.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/TranslationPanel.h"
#include "support/ImageFixtures.h"
#include "support/Settle.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

namespace img = testsupport::images;
using Selection = plat::SimTools::Selection;
using Service = plat::SimPrivacy::Service;

const QString screencapture = QStringLiteral("/usr/sbin/screencapture");

// Where things lie on the screen, in global top-left points: a window at (100, 100) whose area
// below its 28-point title bar shows the lines, then the two codes side by side.
const QRectF textRegion(110, 135, 620, 95);
// The window's content begins at (100, 128), so the pictures at (40, 130) and (300, 130) lie at
// (140, 258) and (400, 258), each 100 points square. This region spans x 120 to 540 and y 240 to
// 380, which takes in both with a border around them, while the text region ends above it at y
// 230.
const QRectF codesRegion(120, 240, 420, 140);
// Inside the window, but to the right of and below both codes, so the captured image is valid and
// simply holds nothing to read.
const QRectF blankRegion(700, 400, 200, 150);

// Looks through the application's windows instead of asking the module, so a window the module has
// forgotten is still found. Hidden ones waiting to be deleted do not count.
QStringList visibleResults()
{
    QStringList titles;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == CaptureResultView::windowName && widget->isVisible())
            titles.append(widget->windowTitle());
    return titles;
}

// Returns the first match, and the order of top-level widgets is not fixed, so it is meaningful
// when one result is visible. Null means that none is.
CaptureResultView* shownView()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == CaptureResultView::windowName && widget->isVisible())
            return qobject_cast<CaptureResultView*>(widget);
    return nullptr;
}

// Hidden entries are included, so an empty list means that nothing at all was left in the
// temporary folder.
QStringList temporaryItems()
{
    return QDir(plat::Paths::temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

class CaptureRegion : public ::testing::Test {
protected:
    CaptureRegion()
    {
        // The grant is followed by a relaunch because Screen Recording takes effect once the app
        // is opened again, as the app's own alert tells the person.
        sim.privacy().grant(Service::screenRecording);
        sim.relaunch();
        plat::SimWindows::Description description;
        description.title = QStringLiteral("Invoice");
        description.frame = QRectF(100, 100, 900, 560);
        description.content.lines = {QStringLiteral("Invoice number 4821"), QStringLiteral("Payment due on Friday")};
        description.content.textSize = 24;
        description.content.pictures = {{img::qrCode(QStringLiteral("first code")), QRectF(40, 130, 100, 100)},
                                        {img::qrCode(QStringLiteral("second code")), QRectF(300, 130, 100, 100)}};
        sim.windows().open(sim.workspace().launch("com.example.Mail", "Mail"), description);
        // Joins the result view to this module, which the tests that look for a window depend on.
        // The access test at the end builds its own module without this, since no result can come
        // of it.
        CaptureResultView::attach(module);
    }
    ~CaptureRegion() override
    {
        // Stops a selection that a test left open. Views closed with deleteLater() go only when
        // deferred deletions are delivered, and no event loop runs between tests, so they are sent
        // by hand to keep old windows out of the next test's list.
        module.stop();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the tool; the person then does what `selection` says and the outcome comes back.
    void capture(const QString& id, const Selection& selection)
    {
        // The order matters: run() opens the selection that the answer belongs to, and settling
        // then waits for the image to be read off the main thread and its result to come back.
        module.run(id);
        sim.tools().answerSelection(selection);
        testsupport::settle();
    }
    // The folder of the capture started last.
    QString folder() const { return QFileInfo(sim.tools().journal().back().back()).path(); }

    // Declared before the module so that the members are destroyed in the opposite order, the
    // module first.
    plat::Sim& sim = plat::Sim::instance();
    CaptureModule module;
};

// A tool, the area dragged for it, and the window and text that must follow.
struct ToolCase {
    const char* name;
    const char* id;
    QRectF region;
    QString title;
    QString text;
    bool translates;
};

void PrintTo(const ToolCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptureRegionTool : public CaptureRegion, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(CaptureRegionTool, ShowsItsWindowWithTheRecognisedText)
{
    capture(GetParam().id, Selection::dragged(GetParam().region));
    const QStringList launched = sim.tools().journal().back();
    // The output path is not known beforehand, so the launch supplies its own last argument. As
    // the sixth item must equal the last one, an extra argument would fail the check too.
    EXPECT_EQ(launched.mid(0, 6), (QStringList{screencapture, "-i", "-x", "-t", "png", launched.last()}));
    EXPECT_EQ(QFileInfo(launched.last()).fileName(), "region.png");
    EXPECT_TRUE(sim.dialogs().shown().empty());
    // Comparing the whole list also rules out a second result window.
    ASSERT_EQ(visibleResults(), QStringList{GetParam().title});
    CaptureResultView* view = shownView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->findChild<QLabel*>(CaptureResultView::textName)->text(), GetParam().text);
    EXPECT_EQ(view->result().translate, GetParam().translates);
    EXPECT_EQ(module.resultWindow()->title(), GetParam().title);
    EXPECT_FALSE(module.busy());
    // The journal still holds the path after the capture has ended, which is how the folder can be
    // looked up once it has been removed.
    EXPECT_FALSE(QFileInfo::exists(folder())) << "the temporary folder is gone";
    // Asking for the app itself to come forward is the last request, since another app was in
    // front during the selection and would otherwise cover the result.
    EXPECT_EQ(sim.workspace().journal().back().kind, plat::SimWorkspace::Request::Kind::activateSelf);

    // Only the translate window opens the translation panel by itself, 0.35 s after it appeared.
    CapturePresentation& state = *view->result().state;
    // The two steps add up to the delay of 0.35 s: at 0.34 s nothing may have opened yet, and the
    // last hundredth brings it due. A single longer step would not notice a panel that came too
    // early.
    plat::Clock::advance(0.34);
    EXPECT_FALSE(state.translating());
    plat::Clock::advance(0.01);
    EXPECT_EQ(state.translating(), GetParam().translates);
    EXPECT_EQ(view->translationPanel() != nullptr, GetParam().translates);
    // The panel exists for the translating tool alone, so the check must stay behind this
    // condition; for the other rows the pointer is null.
    if (GetParam().translates)
        EXPECT_EQ(view->translationPanel()->findChild<QLabel*>(plat::TranslationPanel::messageName)->text(),
                  "No translation service is available on this Mac.");
}

// Recognised lines are joined by one line break, but codes by an empty line, since a code may
// itself contain line breaks. The codes are listed from left to right as they lie on the screen.
INSTANTIATE_TEST_SUITE_P(Tools, CaptureRegionTool,
                         ::testing::Values(ToolCase{"text", "capture.text", textRegion, "Captured text",
                                                    "Invoice number 4821\nPayment due on Friday", false},
                                           ToolCase{"translate", "capture.translate", textRegion, "Captured text",
                                                    "Invoice number 4821\nPayment due on Friday", true},
                                           ToolCase{"codes", "capture.codes", codesRegion, "Scanned codes",
                                                    "first code\n\nsecond code", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureRegion, TheFolderIsTheOwnersAloneWhileTheSelectionRuns)
{
    module.run(CaptureKeys::text);
    // The selection is left unanswered on purpose, because the folder is there to inspect only
    // while the capture runs. The fixture's destructor ends it.
    ASSERT_TRUE(sim.tools().isSelecting());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    // The mask keeps the set-id and sticky bits as well as the permissions, so 0700 means full
    // access for the owner, none for others and no special bits.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(QFileInfo(folder()).path(), plat::Paths::temp());
    EXPECT_TRUE(module.busy());
}

struct UnreadableCase {
    const char* name;
    const char* id;
    QRectF region;
    QString message;
};

void PrintTo(const UnreadableCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptureRegionUnreadable : public CaptureRegion, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(CaptureRegionUnreadable, SaysWhatWasMissing)
{
    capture(GetParam().id, Selection::dragged(GetParam().region));
    EXPECT_TRUE(visibleResults().isEmpty());
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    EXPECT_EQ(sim.dialogs().shown()[0].alert.messageText, "Selection unreadable");
    EXPECT_EQ(sim.dialogs().shown()[0].alert.informativeText, GetParam().message);
    EXPECT_FALSE(module.busy());
    // A capture that finds nothing has to clean up just as a successful one does.
    EXPECT_TRUE(temporaryItems().isEmpty());
}

// The second row drags over the text lines, so the image does have content and the message must
// come from the search for codes, not from an empty picture.
INSTANTIATE_TEST_SUITE_P(Regions, CaptureRegionUnreadable,
                         ::testing::Values(UnreadableCase{"noText", "capture.text", blankRegion,
                                                          "No text found. Try selecting a larger area."},
                                           UnreadableCase{
                                               "noCodes", "capture.codes", textRegion,
                                               "No readable codes found. Include the border around each code."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureRegion, EscapeShowsNothingAndLeavesNoFolder)
{
    capture(CaptureKeys::text, Selection::cancelled());
    EXPECT_TRUE(visibleResults().isEmpty());
    EXPECT_TRUE(sim.dialogs().shown().empty());
    EXPECT_FALSE(module.busy());
    EXPECT_TRUE(temporaryItems().isEmpty());
    // Goes well past the 0.35 s delay of the translate window, so anything a cancelled capture had
    // scheduled would show by now.
    plat::Clock::advance(5);
    testsupport::settle();
    EXPECT_TRUE(visibleResults().isEmpty());
}

TEST_F(CaptureRegion, AToolThatCannotLaunchSaysSoAndLeavesNoFolder)
{
    sim.tools().failLaunch(screencapture, QStringLiteral("The tool could not be opened."));
    module.run(CaptureKeys::codes);
    // Checked before settling: the failure is reported within run() itself.
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    EXPECT_EQ(sim.dialogs().shown()[0].alert.messageText, "Could not start capture");
    EXPECT_EQ(sim.dialogs().shown()[0].alert.informativeText, "The tool could not be opened.");
    EXPECT_TRUE(sim.dialogs().shown()[0].alert.bringAppForward);
    EXPECT_FALSE(module.busy());
    // No selection ever ends in this case, so the clean-up cannot wait for one.
    EXPECT_TRUE(temporaryItems().isEmpty());
    testsupport::settle();
    EXPECT_TRUE(visibleResults().isEmpty());
}

TEST_F(CaptureRegion, AFolderThatCannotBeMadeLaunchesNothing)
{
    // Called for its effect, with the result dropped. Had the temporary folder itself still to be
    // made, the failure injected next could be spent on that instead of on the capture's own
    // folder.
    plat::Paths::temp();
    sim.files().inject({plat::FileStep::createFolder, ENOSPC});
    module.run(CaptureKeys::text);
    EXPECT_TRUE(sim.tools().journal().empty());
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    EXPECT_EQ(sim.dialogs().shown()[0].alert.messageText, "Could not start capture");
    // The reason comes from the failed folder creation; the test asks that there is one without
    // fixing its wording.
    EXPECT_FALSE(sim.dialogs().shown()[0].alert.informativeText.isEmpty());
    EXPECT_FALSE(module.busy());
}

TEST_F(CaptureRegion, StoppingTheModuleEndsTheSelectionAndShowsNothingLate)
{
    module.run(CaptureKeys::text);
    // Kept before stopping, so that the check below is about the folder of this very capture.
    const QString started = folder();
    module.stop();
    EXPECT_FALSE(sim.tools().isSelecting()) << "the tool was terminated";
    // The end of the terminated tool still has to come back to the module. Settling lets that
    // happen, so a window or alert raised by it would be seen.
    testsupport::settle();
    EXPECT_FALSE(module.busy());
    EXPECT_FALSE(QFileInfo::exists(started));
    EXPECT_TRUE(visibleResults().isEmpty());
    EXPECT_TRUE(sim.dialogs().shown().empty());
}

TEST_F(CaptureRegion, AResultOnItsWayWhenTheModuleStopsShowsNothing)
{
    module.run(CaptureKeys::text);
    sim.tools().answerSelection(Selection::dragged(textRegion)); // the image is read off the main thread
    // Falls between the person's answer and the arrival of the result. Settling before this line
    // would let the window appear and the test would no longer cover that gap.
    module.stop();
    testsupport::settle();
    EXPECT_TRUE(visibleResults().isEmpty());
    EXPECT_TRUE(sim.dialogs().shown().empty());
    EXPECT_FALSE(module.busy());
    EXPECT_TRUE(temporaryItems().isEmpty());
}

TEST_F(CaptureRegion, WhileOneRunsBothCaptureToolsAreIgnored)
{
    // Puts a readable code on the pasteboard, so clipCodes would have something to show. Zero
    // reads below then prove that it was turned away before it looked.
    sim.pasteboard().copyFromAnotherApp({{{plat::Pasteboard::pngType, img::encoded(img::qrCode("x"), "png")}}});
    module.run(CaptureKeys::translate);
    ASSERT_TRUE(module.busy());
    for (const QString& id : {CaptureKeys::text, CaptureKeys::codes, CaptureKeys::clipCodes})
        module.run(id);
    // The one launch is that of the translate tool started first.
    EXPECT_EQ(sim.tools().journal().size(), 1u);
    EXPECT_EQ(sim.pasteboard().reads(), 0);
    EXPECT_TRUE(sim.dialogs().shown().empty());

    // Cancelling has to release the guard too; if it did not, one press of Esc would block the
    // capture tools from then on.
    sim.tools().answerSelection(Selection::cancelled());
    testsupport::settle();
    EXPECT_FALSE(module.busy());
    module.run(CaptureKeys::text);
    EXPECT_EQ(sim.tools().journal().size(), 2u) << "free again once it ended";
}

TEST_F(CaptureRegion, ASecondResultReplacesTheFirstWindowAndClosingLeavesNoObserver)
{
    capture(CaptureKeys::text, Selection::dragged(textRegion));
    // A QPointer turns null when its object is deleted, which is what the test waits for; a plain
    // pointer would be left dangling.
    QPointer<CaptureResultView> first = shownView();
    ASSERT_TRUE(first);
    capture(CaptureKeys::codes, Selection::dragged(codesRegion));
    // The first window is already out of sight here, before its deletion is delivered on the next
    // line.
    EXPECT_EQ(visibleResults(), QStringList{"Scanned codes"});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first) << "the first window is gone";
    ASSERT_TRUE(module.resultWindow());
    EXPECT_EQ(module.resultWindow()->title(), "Scanned codes");
    EXPECT_TRUE(module.observesResultWindow());

    shownView()->close(); // the person closes it
    // Checked without delivering deferred deletions: the module must let go of the window and its
    // observer on closing, not when the view is finally destroyed.
    EXPECT_EQ(module.resultWindow(), nullptr);
    EXPECT_FALSE(module.observesResultWindow());
    EXPECT_TRUE(visibleResults().isEmpty());
}

// Kept apart from the fixture, which grants the very permission that has to be missing here.
TEST(CaptureRegionAccess, WithoutScreenRecordingItAsksAndRunsNothing)
{
    auto& sim = plat::Sim::instance();
    CaptureModule module;
    module.run(CaptureKeys::translate);
    EXPECT_EQ(sim.privacy().prompts(), QStringList{"screen"});
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    EXPECT_EQ(sim.dialogs().shown()[0].alert.messageText, "Allow Screen Recording");
    EXPECT_EQ(sim.dialogs().shown()[0].alert.informativeText,
              "Enable Quorvantelis under Privacy & Security → Screen & System Audio Recording, then reopen the app.");
    EXPECT_TRUE(sim.tools().journal().empty());
    // A refused capture must not count as running, or the tools would stay blocked after
    // permission was given.
    EXPECT_FALSE(module.busy());
    EXPECT_TRUE(temporaryItems().isEmpty());
}

} // namespace
