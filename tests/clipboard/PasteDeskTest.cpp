// The frame of the "Clipboard Studio" page, driven through its widgets: the paste buttons and what
// they name, the header, the tabs and the status line.

#include "clipboard/PasteButtonView.h"
#include "clipboard/PasteEditorView.h"
#include "clipboard/PasteHistoryView.h"
#include "clipboard/PasteQueueView.h"
#include "clipboard/PasteSnippetsView.h"
#include "platform/Pasteboard.h"
#include "shell/kit/SegmentedControl.h"

#include "DeskFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace desktest;
using plat::Pasteboard;

// Opens the page on a started Center and checks its widgets against three inputs: the permission
// state, the application a paste would go to, and the paste model behind kit(). A press goes
// either to the Center's permission gate or to the model, whose queue, text and status then come
// back through the buttons, the tab labels and the status line. Inputs set before open() test what
// the page first shows; inputs changed afterwards test that the same widgets follow without being
// reopened. The table of button cases covers the paste buttons, and the tests after it take single
// behaviours of the page.
class PasteDeskTest : public DeskFixture {};

// ---- The paste buttons: what they say, whether they act, and why ----

struct ButtonCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    bool granted;
    // True when Notes was in front before this application, so there is somewhere to paste.
    bool destination;
    bool queued;
    const char* nextTitle;
    bool nextEnabled;
    // The help explains what stands in the way: missing access comes first, then a missing
    // destination. An empty queue disables the button but leaves its help alone.
    const char* nextHelp;
    const char* plainTitle;
    bool plainEnabled;
    const char* plainHelp;
};

// Prints the case by name in failure messages; GoogleTest would otherwise dump the bytes of the
// struct, pointers included.
void PrintTo(const ButtonCase& row, std::ostream* os)
{
    *os << row.name;
}

class PasteButtons : public DeskFixture, public ::testing::WithParamInterface<ButtonCase> {};

// Plain paste acts when access is missing or a destination is known; paste-next needs a queued
// item as well. Missing access does not disable a button, because the press is what leads to the
// permission gate. So with no access, no destination and one item queued, both act under the bare
// titles, while with access granted and no destination neither does.
TEST_P(PasteButtons, FollowAccessTheDestinationAndTheQueue)
{
    const ButtonCase& row = GetParam();
    setState(PermissionKey::accessibility(), row.granted ? PermissionState::granted : PermissionState::missing);
    // Without this call no other application has been in front, which is the case without a
    // destination.
    if (row.destination)
        behind("com.apple.Notes", "Notes");
    if (row.queued)
        kit().setQueue({"first"});
    // The tab is set on the model before the page exists, so the page is built with the queue tab
    // already chosen.
    kit().setTab(PasteKit::queueTab);
    open();

    auto* next = shown<PasteButtonView>("pasteNext");
    auto* plain = shown<PasteButtonView>("pastePlain");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(next->text(), row.nextTitle);
    EXPECT_EQ(next->isEnabled(), row.nextEnabled);
    EXPECT_EQ(next->toolTip(), row.nextHelp);
    EXPECT_EQ(next->isProminent(), row.nextEnabled) << "paste-next is the queue's primary action while it acts";
    EXPECT_EQ(plain->text(), row.plainTitle);
    EXPECT_EQ(plain->isEnabled(), row.plainEnabled);
    EXPECT_EQ(plain->toolTip(), row.plainHelp);
    EXPECT_FALSE(plain->isProminent());
    for (PasteButtonView* button : {next, plain}) {
        EXPECT_EQ(button->symbol(), row.granted ? "" : "lock.fill");
        // Only an enabled paste-next is prominent and so has the accent fill, where the lock must
        // be white. With access missing and an item queued, paste-next has a white lock and plain
        // paste one in the locked colour; with the queue empty both use the locked colour.
        if (!row.granted)
            EXPECT_EQ(button->symbolColor(), button->isProminent() ? QColor(Qt::white) : Color::locked().resolved())
                << "the lock stays visible on the accent fill";
    }
}

// The eight rows are all the combinations of access, destination and queue, so a new input to the
// buttons' rules would double the table.
INSTANTIATE_TEST_SUITE_P(
    Table, PasteButtons,
    ::testing::Values(
        ButtonCase{"GrantedToNotesQueued", true, true, true, "Paste into Notes", true,
                   "Paste into Notes and replace the clipboard", "Paste plain into Notes", true,
                   "Paste plain into Notes and replace the clipboard"},
        ButtonCase{"GrantedToNotesEmpty", true, true, false, "Paste into Notes", false,
                   "Paste into Notes and replace the clipboard", "Paste plain into Notes", true,
                   "Paste plain into Notes and replace the clipboard"},
        ButtonCase{"GrantedNowhereQueued", true, false, true, "Paste", false,
                   "Select a text field in another app first", "Paste plain", false,
                   "Select a text field in another app first"},
        ButtonCase{"GrantedNowhereEmpty", true, false, false, "Paste", false,
                   "Select a text field in another app first", "Paste plain", false,
                   "Select a text field in another app first"},
        ButtonCase{"MissingToNotesQueued", false, true, true, "Paste into Notes", true,
                   "Set up Accessibility for paste", "Paste plain into Notes", true, "Set up Accessibility for paste"},
        ButtonCase{"MissingToNotesEmpty", false, true, false, "Paste into Notes", false,
                   "Set up Accessibility for paste", "Paste plain into Notes", true, "Set up Accessibility for paste"},
        ButtonCase{"MissingNowhereQueued", false, false, true, "Paste", true, "Set up Accessibility for paste",
                   "Paste plain", true, "Set up Accessibility for paste"},
        ButtonCase{"MissingNowhereEmpty", false, false, false, "Paste", false, "Set up Accessibility for paste",
                   "Paste plain", true, "Set up Accessibility for paste"}),
    [](const auto& info) { return std::string(info.param.name); });

// One button pointer is kept through all the changes, so the page must update the button in place.
// With the queue emptied at the end the button is off even though access is missing too: the lock
// does not override an empty queue.
TEST_F(PasteDeskTest, TheButtonsFollowAccessAndTheQueueWhileShown)
{
    setState(PermissionKey::accessibility(), PermissionState::granted);
    behind("com.apple.Notes", "Notes");
    kit().setTab(PasteKit::queueTab);
    open();
    auto* next = shown<PasteButtonView>("pasteNext");
    EXPECT_FALSE(next->isEnabled());
    kit().setQueue({"one"});
    EXPECT_TRUE(next->isEnabled());
    // The table uses the missing state; a denied permission must lock the button in the same way.
    setState(PermissionKey::accessibility(), PermissionState::denied);
    EXPECT_EQ(next->symbol(), "lock.fill");
    EXPECT_EQ(next->toolTip(), PasteButton::lockedHelp);
    kit().setQueue({});
    EXPECT_FALSE(next->isEnabled());
}

// An application is running and was in front, but a title ending in "into" with nothing after it
// would be useless. The buttons therefore treat it as no destination, in title, state and help
// alike.
TEST_F(PasteDeskTest, ADestinationWithoutANameCountsAsNone)
{
    setState(PermissionKey::accessibility(), PermissionState::granted);
    behind("com.example.Nameless", "");
    open();
    auto* plain = shown<PasteButtonView>("pastePlain");
    EXPECT_EQ(plain->text(), "Paste plain");
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_EQ(plain->toolTip(), PasteButton::noDestinationHelp);
}

TEST_F(PasteDeskTest, ALongApplicationNameIsCutInTheMiddleOnOneLine)
{
    setState(PermissionKey::accessibility(), PermissionState::granted);
    const QString name = QStringLiteral("An Application With A Remarkably Long Name From Its Vendor Incorporated");
    behind("com.example.Long", name);
    // Narrow enough that the full title cannot fit on one line.
    open(620);
    auto* plain = shown<PasteButtonView>("pastePlain");
    EXPECT_EQ(plain->text(), "Paste plain into " + name);
    // text() keeps the whole title while shownTitle() is what is painted, so the shortening loses
    // nothing for code that reads the button.
    const QString drawn = plain->shownTitle();
    EXPECT_NE(drawn, plain->text());
    // Start and end must both survive, since the start tells the action and the end helps to tell
    // similar names apart. U+2026 is the ellipsis that replaces the middle.
    EXPECT_TRUE(drawn.startsWith("Paste plain")) << drawn.toStdString();
    EXPECT_TRUE(drawn.endsWith("Incorporated")) << drawn.toStdString();
    EXPECT_TRUE(drawn.contains(QChar(0x2026)));
    EXPECT_EQ(plain->height(), SoftButton::capsuleHeight);
    // geometry() is in the parent's coordinates, so this compares the button's right edge with the
    // parent's width.
    EXPECT_LE(plain->geometry().right(), plain->parentWidget()->width());
}

// The helper behind() ends by bringing this application to the front again, and that activation is
// what makes the page look up the destination a second time.
TEST_F(PasteDeskTest, TheDestinationIsLookedAtWhenShownAndWhenTheAppBecomesActive)
{
    behind("com.apple.Notes", "Notes");
    open();
    EXPECT_EQ(shown<PasteButtonView>("pastePlain")->text(), "Paste plain into Notes");
    // The user worked in Safari and came back: the buttons name it without any other step.
    behind("com.apple.Safari", "Safari");
    EXPECT_EQ(kit().destination()->localizedName(), "Safari");
    EXPECT_EQ(shown<PasteButtonView>("pastePlain")->text(), "Paste plain into Safari");
}

// Access is never granted here, so each press must be turned into a request that names its own
// feature instead of pasting.
TEST_F(PasteDeskTest, WithoutAccessAPressGoesToThePermissionGate)
{
    kit().setQueue({"one"});
    kit().setTab(PasteKit::queueTab);
    open();
    EXPECT_FALSE(center->pendingAccess());
    click("pasteNext");
    ASSERT_TRUE(center->pendingAccess());
    EXPECT_EQ(center->pendingAccess()->feature.id, "studio.next");
    // The first request has to be cleared, or the check after the second press could pass on the
    // old one.
    center->dismissAccess();
    click("pastePlain");
    ASSERT_TRUE(center->pendingAccess());
    EXPECT_EQ(center->pendingAccess()->feature.id, "studio.plain");
}

TEST_F(PasteDeskTest, PasteNextSendsTheHeadIntoTheFieldOfTheNamedApplication)
{
    // Two places hold the permission: the simulated system, which lets the paste through, and the
    // state the Center shows and checks. Both must agree for a real paste.
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    setState(PermissionKey::accessibility(), PermissionState::granted);
    plat::SimEditor& editor = sim.editor();
    editor.start();
    editor.focus(plat::SimEditor::Field::textField);
    // The editor has to be in front just before this application returns, because that order makes
    // it the destination. Its text field was focused earlier, so the paste has a place to land.
    sim.workspace().bringToFront(editor.app());
    sim.workspace().bringToFront(plat::Workspace::shared().current());
    kit().setQueue({"first", "second"});
    kit().setTab(PasteKit::queueTab);
    open();
    EXPECT_EQ(shown<PasteButtonView>("pasteNext")->text(), "Paste into Editor");
    click("pasteNext");
    // The paste finishes on the virtual clock after the click has returned, so time must pass
    // before the field is read.
    plat::Clock::advance(1);
    flush();
    EXPECT_EQ(editor.text(plat::SimEditor::Field::textField), "first");
    // Only the head is taken from the queue; the second item waits for the next press.
    EXPECT_EQ(kit().queue(), QStringList{"second"});
    // The wording claims only that the paste was sent, since the page cannot see whether the other
    // application took it.
    EXPECT_EQ(textOf(PasteDesk::statusName), "Sent Paste to Editor. Check the destination to confirm insertion.");
}

// The button still says Notes when it is pressed, but Safari is now the application in front. The
// press must not act on a name the user did not see, so it reports the move and renames the
// button, and a second press would be a deliberate one.
TEST_F(PasteDeskTest, AnotherApplicationInFrontMeanwhileOnlyRefreshesTheDestination)
{
    setState(PermissionKey::accessibility(), PermissionState::granted);
    behind("com.apple.Notes", "Notes");
    open();
    // Safari came forward without this application becoming active again.
    sim.workspace().bringToFront(sim.workspace().launch("com.apple.Safari", "Safari"));
    flush();
    // Gives plain paste some text to send, so the status below is about the destination and not
    // about an empty clipboard.
    Pasteboard::general().writeItems({{{Pasteboard::textType, "words"}}});
    click("pastePlain");
    EXPECT_FALSE(center->pendingAccess());
    EXPECT_EQ(textOf(PasteDesk::statusName), PasteKit::destinationMoved);
    EXPECT_EQ(shown<PasteButtonView>("pastePlain")->text(), "Paste plain into Safari");
}

// ---- The header ----

TEST_F(PasteDeskTest, CaptureTextShowsALockWithoutScreenRecordingAndStillRuns)
{
    // Screen recording has not been granted at this point. The lock is only a sign: the button
    // stays enabled, because pressing it is how the user reaches the permission request.
    open();
    auto* capture = shown<SoftButton>(PasteDesk::captureName);
    EXPECT_EQ(capture->symbol(), "lock.fill");
    EXPECT_TRUE(capture->isEnabled());
    EXPECT_EQ(capture->toolTip(), PasteDesk::captureHelp);
    click(capture);
    ASSERT_TRUE(center->pendingAccess());
    EXPECT_EQ(center->pendingAccess()->feature.id, "capture.text");
    // Granting access removes the lock from the same button, without reopening the page.
    setState(PermissionKey::screen(), PermissionState::granted);
    EXPECT_EQ(capture->symbol(), "");
}

TEST_F(PasteDeskTest, ImportTextTakesTheClipboardAndReportsInTheStatusLine)
{
    open();
    Pasteboard::general().copyFromAnotherApp({{{Pasteboard::textType, "from the clipboard"}}});
    click(PasteDesk::importName);
    EXPECT_EQ(kit().text(), "from the clipboard");
    EXPECT_EQ(textOf(PasteDesk::statusName), PasteKit::importedOnly);
    // A copied file is not text to import, so the same button must answer with the refusal instead
    // of the earlier success message.
    Pasteboard::general().copyFromAnotherApp({Pasteboard::fileItem("/Users/user/a.txt")});
    click(PasteDesk::importName);
    EXPECT_EQ(textOf(PasteDesk::statusName), PasteKit::importRefused);
}

TEST_F(PasteDeskTest, SaveImageWithoutAnImageSaysSo)
{
    open();
    Pasteboard::general().copyFromAnotherApp({{{Pasteboard::textType, "only text"}}});
    click(PasteDesk::saveImageName);
    EXPECT_EQ(textOf(PasteDesk::statusName), PasteKit::noImage);
    // The missing image is noticed before the user is asked for a place to save it.
    EXPECT_TRUE(sim.dialogs().savePanels().empty());
}

// ---- Tabs, the editor card and the lower part ----

TEST_F(PasteDeskTest, TheQueueSegmentCountsTheQueue)
{
    PasteDesk* desk = open();
    // The segment is fetched once and read after each change, so the count must be updated on the
    // existing tab and not by building a new one. An empty queue shows 0; the number is not
    // dropped.
    auto* queue = desk->tabs()->segment(PasteKit::queueTab);
    EXPECT_EQ(queue->text(), "Queue · 0");
    kit().setQueue({"a", "b", "c"});
    EXPECT_EQ(queue->text(), "Queue · 3");
    kit().setQueue({});
    EXPECT_EQ(queue->text(), "Queue · 0");
}

TEST_F(PasteDeskTest, EachTabShowsItsCardAndHistoryHidesTheEditor)
{
    PasteDesk* desk = open();
    // The rows below fill these fields by position, so their order here must match the order of
    // the values there.
    struct Shown {
        bool editor, queue, snippets, history, note;
    };
    const std::vector<std::pair<QString, Shown>> tabs{
        {PasteKit::transformTab, {true, false, false, false, true}},
        {PasteKit::queueTab, {true, true, false, false, false}},
        {PasteKit::snippetsTab, {true, false, true, false, false}},
        {PasteKit::historyTab, {false, false, false, true, false}},
    };
    // The tabs are clicked one after another on one page, so each row also proves that the card of
    // the tab before it is hidden again.
    for (const auto& [tab, expected] : tabs) {
        SCOPED_TRACE(tab.toStdString());
        click(desk->tabs()->segment(tab));
        EXPECT_EQ(kit().tab(), tab);
        EXPECT_TRUE(desk->tabs()->segment(tab)->isChecked());
        EXPECT_EQ(desk->editor()->isVisible(), expected.editor);
        EXPECT_EQ(desk->pasteQueue()->isVisible(), expected.queue);
        EXPECT_EQ(desk->saved()->isVisible(), expected.snippets);
        EXPECT_EQ(desk->history()->isVisible(), expected.history);
        // The note exists for the transform tab only; shown() gives null for a widget that is
        // hidden as well as for one that is absent.
        EXPECT_EQ(shown<QWidget>(PasteDesk::sessionNoteName) != nullptr, expected.note);
        EXPECT_NE(shown<TextBlock>(PasteDesk::statusName), nullptr) << "the status line shows on every tab";
    }
}

TEST_F(PasteDeskTest, ThePageOpensOnTheTabTheModelHolds)
{
    // Set before open(), so the page has to read the tab from the model instead of starting on a
    // fixed one.
    kit().setTab(PasteKit::historyTab);
    PasteDesk* desk = open();
    EXPECT_TRUE(desk->tabs()->segment(PasteKit::historyTab)->isChecked());
    EXPECT_TRUE(desk->history()->isVisible());
    EXPECT_FALSE(desk->editor()->isVisible());
    // Choosing the tab already chosen keeps it chosen.
    click(desk->tabs()->segment(PasteKit::historyTab));
    EXPECT_TRUE(desk->tabs()->segment(PasteKit::historyTab)->isChecked());
}

TEST_F(PasteDeskTest, TheStatusLineIsCutAfterTwoLines)
{
    open(420);
    // The sentence is 32 characters long, so 20 of them make 640, far more than two lines hold at
    // this width.
    kit().setStatus(QStringLiteral("A long report of what happened. ").repeated(20));
    auto* status = shown<TextBlock>(PasteDesk::statusName);
    // fit() is asked at the width the line really has, so the result describes the layout on
    // screen: two lines, with the rest marked as cut.
    const TextBlock::Fit fit = status->fit(status->width());
    EXPECT_EQ(fit.lines, 2);
    EXPECT_TRUE(fit.cut);
}

} // namespace
