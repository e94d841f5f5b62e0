// The "Workflows" page driven through its widgets and menus: the workflow card and its menus, the
// step editors, the selection card's drop, the paged preview, the folder rules and the results.

#include "platform/Sim.h"
#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimWorkspace.h"
#include "shell/kit/ContentButton.h"
#include "shell/kit/DisclosureGroupView.h"
#include "shell/kit/ElidedText.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "support/FileFixtures.h"
#include "workflows/FolderJob.h"
#include "workflows/Receipt.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioModule.h"
#include "workflows/WholeNumberFieldView.h"
#include "workflows/Workshop.h"
#include "workflows/WorkshopPage.h"
#include "workflows/WorkshopPreviewView.h"
#include "workflows/WorkshopRecipeView.h"
#include "workflows/WorkshopResultsView.h"
#include "workflows/WorkshopRulesView.h"
#include "workflows/WorkshopSelectionView.h"
#include "workflows/WorkshopStepsView.h"
#include "workflows/WorkshopView.h"

#include "ShellFixture.h"

#include <QLineEdit>
#include <QMimeData>
#include <QTest>

namespace {

namespace files = testsupport::files;
using Op = Recipe::Operation;

// Callers compare the whole vector, so the order counts and an extra item fails the test as much
// as a missing one.
std::vector<QString> titles(const plat::MenuModel& menu)
{
    return menu.titles();
}

// A disabled item counts as listed too. Tests that care about that read "enabled" from the found
// item.
bool lists(const plat::MenuModel& menu, const QString& title)
{
    return menu.find(title) != nullptr;
}

// Tests bring workshop() into the state they need, call open() and then act through the widgets.
// Menus and panels are simulated: their answers are queued in dialogs() before the click that
// opens them.
class WorkflowsPage : public shelltest::ShellFixture {
protected:
    void SetUp() override { startCenter(); }

    Workshop& workshop() { return center->studio().workshop; }

    // Stores the view in "page", which drop() reads, so open() has to come before any drop.
    WorkshopView* open()
    {
        page = new WorkshopView(workshop(), center.get());
        show(page, 900);
        flush();
        return page;
    }

    // Waits for running work and then lets the page catch up. processEvents() by itself does not
    // carry out deleteLater(), so replaced widgets would still be found as children; the deferred
    // deletes are sent explicitly. The last call handles what the deletions have posted in turn.
    static void flush()
    {
        testsupport::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Returns the first visible widget with that object name, or null. Hidden ones of the same
    // name are passed over, so null also means "exists but is not shown". Visibility is asked
    // relative to the window, which leaves the state of the window itself out of it.
    template <class T> T* shown(const QString& name) const
    {
        for (T* found : window->findChildren<T*>(name))
            if (found->isVisibleTo(window.get()))
                return found;
        return nullptr;
    }

    // Ends with flush(), so a task started by the click is over when this returns. Tests that look
    // at the busy state start the task by other means. A failed assertion leaves this helper, not
    // the test that called it.
    void click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisibleTo(window.get()));
        QTest::mouseClick(button, Qt::LeftButton);
        flush();
    }

    // Puts a workflow into the library and the editor.
    void saved(const Recipe& recipe)
    {
        // select() puts the workflow into the editor and save() stores what the editor holds, so
        // the order matters. The last check makes sure that editor and library agree, which tests
        // of later edits take as their starting point.
        ASSERT_TRUE(workshop().select(recipe));
        workshop().save();
        flush();
        ASSERT_TRUE(WorkshopPage::storedUnchanged(workshop()));
    }

    // Drops these URLs onto the selection card; whether it was taken.
    bool drop(const QList<QUrl>& urls)
    {
        // The events hold a pointer to this data, so it has to outlive both of them.
        QMimeData data;
        data.setUrls(urls);
        QWidget* card = page->selection();
        const QPoint at = card->rect().center();
        // A drop is preceded by an enter event, as in a real drag. Both go straight to the card,
        // without the window system.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(card, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(card, &dropped);
        // A drop event starts out ignored, so this is true only if it was accepted on the way.
        // There is no flush() here: callers can still see the preview running right after the
        // drop.
        return dropped.isAccepted();
    }

    plat::SimDialogs& dialogs() { return plat::Sim::instance().dialogs(); }

    WorkshopView* page = nullptr;
};

// Follows one workflow through three states: saved, edited by one character and saved again. The
// menus are asked for anew in each state, because their items depend on whether the editor matches
// the library.
TEST_F(WorkflowsPage, OneTypedCharacterShowsSaveAndTakesThePinAndShortcutItemsAway)
{
    Recipe recipe;
    recipe.name = "Photos";
    saved(recipe);
    open();
    auto* card = page->recipe();
    EXPECT_FALSE(card->saveButton()->isVisibleTo(window.get()));
    EXPECT_FALSE(card->nameField()->isVisibleTo(window.get()));
    EXPECT_EQ(titles(WorkshopPage::recipeActions(workshop(), center.get())),
              (std::vector<QString>{"Rename…", "Duplicate", "Pin to menu bar", "Assign shortcut…"}));
    EXPECT_TRUE(page->manageMenu().find("Remove workflow…")->enabled);

    // One character in the rename step's pattern field.
    page->stepsGroup()->setExpanded(true);
    // Lets the group open first; shown() would not find the field while it is hidden.
    flush();
    auto* pattern = shown<QLineEdit>(WorkshopStepsView::patternName);
    ASSERT_NE(pattern, nullptr);
    pattern->setFocus();
    QTest::keyClicks(pattern, "x");
    flush();
    // A new recipe has the pattern "{name}-{n}", and the character is added at its end.
    EXPECT_EQ(workshop().edit().pattern, "{name}-{n}x");
    EXPECT_TRUE(card->saveButton()->isVisibleTo(window.get()));
    EXPECT_TRUE(card->nameField()->isVisibleTo(window.get()));
    EXPECT_EQ(titles(WorkshopPage::recipeActions(workshop(), center.get())),
              (std::vector<QString>{"Rename…", "Duplicate"}));
    const plat::MenuModel manage = page->manageMenu();
    EXPECT_FALSE(lists(manage, "Pin to menu bar"));
    EXPECT_FALSE(lists(manage, "Assign shortcut…"));
    // Unlike the pin and shortcut items, this one stays in the menu and is just turned off.
    EXPECT_FALSE(manage.find("Remove workflow…")->enabled);
    // Compares pointers: the edit must not rebuild the row. A new field would take focus and
    // cursor from the user after the first character.
    EXPECT_EQ(pattern, shown<QLineEdit>(WorkshopStepsView::patternName)) << "the field being typed in stays";
    EXPECT_TRUE(pattern->hasFocus());

    // Saving brings them back and hides the name field.
    click(card->saveButton());
    EXPECT_FALSE(card->nameField()->isVisibleTo(window.get()));
    EXPECT_TRUE(lists(page->manageMenu(), "Pin to menu bar"));
}

TEST_F(WorkflowsPage, TheNameFieldRenamesTheEditorsWorkflowOnly)
{
    open();
    // Queued before the click, since the menu opens and is answered while the click is handled.
    dialogs().chooseNextMenuItem({"Duplicate"});
    click(shown<SoftButton>(WorkshopView::manageName));
    auto* card = page->recipe();
    ASSERT_TRUE(card->nameField()->isVisibleTo(window.get()));
    const QString copy = workshop().edit().name;
    EXPECT_TRUE(copy.endsWith(" copy"));
    EXPECT_EQ(card->nameField()->text(), copy);
    card->nameField()->setFocus();
    card->nameField()->selectAll();
    QTest::keyClick(card->nameField(), Qt::Key_Backspace);
    flush();
    EXPECT_EQ(card->chooserText(), "Untitled");
    // The library keeps its saved names; no control checks the workflow before it is saved.
    dialogs().closeNextMenu();
    click(card->chooser());
    const plat::MenuModel& chooser = dialogs().menus().back().menu;
    // The duplicate is in the editor but not yet stored, so the chooser has exactly as many items
    // as the library and no entry for it.
    EXPECT_EQ(chooser.items().size(), workshop().recipes().size());
    EXPECT_FALSE(lists(chooser, "Untitled"));
    click(card->saveButton());
    // Saving with an empty name is refused: the message appears in the notice, and the name field
    // stays so that the name can be corrected.
    EXPECT_EQ(workshop().error(), Recipe::invalidMessage);
    EXPECT_TRUE(card->nameField()->isVisibleTo(window.get()));
    EXPECT_TRUE(shown<QWidget>(WorkshopView::noticeName));
}

// Both workflows carry the same name, so a check mark set by name would appear twice. Saving the
// second one last leaves it in the editor.
TEST_F(WorkflowsPage, TheChooserChecksTheEditedWorkflowByItsId)
{
    Recipe first;
    first.name = "Same";
    saved(first);
    Recipe second;
    second.name = "Same";
    saved(second);
    open();
    dialogs().closeNextMenu();
    click(page->recipe()->chooser());
    int checked = 0;
    for (const plat::MenuItem& item : dialogs().menus().back().menu.items())
        if (item.symbol == "checkmark") {
            ++checked;
            // The item carries the id of its workflow, which tells the two apart where the title
            // cannot.
            EXPECT_EQ(item.representedObject.toString(), second.id.toString());
        }
    EXPECT_EQ(checked, 1);
}

TEST_F(WorkflowsPage, ChoosingAnItemOfTheChooserPutsThatWorkflowIntoTheEditor)
{
    open();
    const Recipe other = workshop().recipes().back();
    // Without this the test could pass with the choice doing nothing, if the last workflow were
    // already in the editor.
    ASSERT_NE(workshop().edit().id, other.id);
    dialogs().chooseNextMenuItem({other.name});
    click(page->recipe()->chooser());
    flush();
    // Compares the whole workflow and not just its name; the two checks after it make sure that
    // the card follows the editor.
    EXPECT_EQ(workshop().edit(), other);
    EXPECT_EQ(page->recipe()->chooserText(), other.name);
    EXPECT_EQ(page->recipe()->summary()->text(), WorkshopPage::summary(other));
}

// Starts a preview of twenty files by a drop and cancels it. The worker runs alongside the test,
// so the checks hold for both outcomes: cancelled in time or already finished.
TEST_F(WorkflowsPage, CancelEndsTheRunningTaskAndTheMenuComesBack)
{
    const QString folder = files::root() + "/Cancel";
    for (int i = 0; i < 20; ++i)
        files::write(folder + QStringLiteral("/%1.txt").arg(i), "x");
    Recipe copies;
    copies.steps = {Op::rename};
    ASSERT_TRUE(workshop().select(copies));
    open();
    ASSERT_TRUE(drop({QUrl::fromLocalFile(folder)}));
    // Has to be asked before events are processed, as the task could end while they are.
    ASSERT_TRUE(workshop().busy());
    // Gives the page a chance to show the progress row without waiting for the task to end.
    QApplication::processEvents();
    EXPECT_EQ(shown<TextBlock>(WorkshopView::progressName)->text(), "Preparing preview…");
    click(shown<SoftButton>(WorkshopView::cancelName));
    flush();
    // The worker may have finished before the click; either way the task is over and says nothing.
    EXPECT_FALSE(workshop().busy());
    EXPECT_EQ(workshop().error(), "");
    // Either both exist or neither does: a plan that made it before the click is shown, a
    // cancelled one leaves no preview.
    EXPECT_EQ(page->preview() != nullptr, workshop().plan().has_value());
    EXPECT_NE(shown<SoftButton>(WorkshopView::manageName), nullptr);
    EXPECT_EQ(shown<SoftButton>(WorkshopView::cancelName), nullptr);
    // The recipe card is turned off while a task runs, so it has to come back along with the menu.
    EXPECT_TRUE(page->recipe()->isEnabledTo(window.get()));
}

// Removing asks for two things: a workflow that is stored unchanged and a second one in the
// library. The test takes the second away and keeps the first.
TEST_F(WorkflowsPage, RemoveNeedsASavedWorkflowAndAnotherInTheLibrary)
{
    open();
    ASSERT_GE(workshop().recipes().size(), 2u);
    EXPECT_TRUE(page->manageMenu().find("Remove workflow…")->enabled);
    const Recipe only = workshop().recipes().front();
    // Each round selects the last workflow and removes it, because remove() works on the one in
    // the editor. Every removal asks for confirmation, so one answer is queued per round: a
    // library of three takes two rounds.
    while (workshop().recipes().size() > 1) {
        dialogs().answerNext("Remove");
        workshop().select(workshop().recipes().back());
        workshop().remove();
    }
    flush();
    // The remaining workflow is stored unchanged. So the item is off because of the count and not
    // because of an unsaved edit.
    EXPECT_TRUE(WorkshopPage::storedUnchanged(workshop()));
    EXPECT_FALSE(page->manageMenu().find("Remove workflow…")->enabled);
}

// Goes through the menu both ways. The stored list of pinned ids and the item offered next have to
// change together: "Unpin" takes the place of "Pin to menu bar" and the other way round.
TEST_F(WorkflowsPage, PinningFollowsThePinnedList)
{
    open();
    // The pinned list holds tool ids, so this is taken from the workflow in the editor before the
    // menu is used.
    const QString id = workshop().edit().toolId();
    dialogs().chooseNextMenuItem({"Pin to menu bar"});
    click(shown<SoftButton>(WorkshopView::manageName));
    flush();
    EXPECT_TRUE(Center::pinnedIds().contains(id));
    EXPECT_TRUE(lists(page->manageMenu(), "Unpin"));
    dialogs().chooseNextMenuItem({"Unpin"});
    click(shown<SoftButton>(WorkshopView::manageName));
    flush();
    EXPECT_FALSE(Center::pinnedIds().contains(id));
    EXPECT_TRUE(lists(page->manageMenu(), "Pin to menu bar"));
}

TEST_F(WorkflowsPage, ATemplateIsACopyWithItsOwnIdAndNewWorkflowIsUnsaved)
{
    open();
    const Recipe& example = Recipe::examples().back();
    // The two titles are a path: the submenu first, then the item in it.
    dialogs().chooseNextMenuItem({"Use a template", example.name});
    click(shown<SoftButton>(WorkshopView::manageName));
    flush();
    // Settings are equal while the ids differ. Sharing the id would tie the copy to the example it
    // came from.
    EXPECT_TRUE(workshop().edit().sameSettings(example));
    EXPECT_NE(workshop().edit().id, example.id);
    dialogs().answerNext("Switch workflow"); // the template in the editor is not saved
    dialogs().chooseNextMenuItem({"New workflow"});
    click(shown<SoftButton>(WorkshopView::manageName));
    flush();
    EXPECT_EQ(workshop().edit().name, "New workflow");
    // A new workflow starts with one step and not with none, in line with the step editor, which
    // does not let the last step go.
    EXPECT_EQ(workshop().edit().steps, Recipe::Steps{Op::rename});
    EXPECT_TRUE(page->recipe()->saveButton()->isVisibleTo(window.get()));
}

// Summaries: what a workflow's steps say on its card.
struct SummaryCase {
    // "example" is the value expected from showsExample(); "name" becomes part of the test name.
    const char* name;
    Recipe::Steps steps;
    Recipe::Format format;
    QString summary;
    bool example;
};

void PrintTo(const SummaryCase& c, std::ostream* os)
{
    *os << c.name;
}

class WorkflowSummary : public ::testing::TestWithParam<SummaryCase> {};

// The steps are a set, so the order they are written in has no effect. "resizeHeicProof" lists
// proof, convert, resize, and its summary reads resize, convert, contact sheets.
TEST_P(WorkflowSummary, DescribesTheStepsInOrder)
{
    Recipe recipe;
    recipe.steps = GetParam().steps;
    recipe.format = GetParam().format;
    EXPECT_EQ(WorkshopPage::summary(recipe), GetParam().summary);
    EXPECT_EQ(WorkshopPage::showsExample(recipe), GetParam().example);
}

// The format named in a summary is the one that gets written, not always the one that is set.
// "compressAndPng" has PNG set but says JPEG, because Compress JPEG decides. "cleanAlone" has HEIC
// set but no convert step, so it says PNG. The cases without an image step expect no example, even
// with contact sheets among the steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkflowSummary,
    ::testing::Values(
        SummaryCase{"zipOnly",
                    {Op::zip},
                    Recipe::Format::jpg,
                    "Package as ZIP\nFull original files, including audio and metadata. Playback mute and trim marks "
                    "have no effect.",
                    false},
        SummaryCase{"compressAndPng",
                    {Op::convert, Op::limit},
                    Recipe::Format::png,
                    "Convert images  →  Compress JPEG\nStill images only. Exports JPEG without source metadata.",
                    true},
        SummaryCase{"resizeHeicProof",
                    {Op::proof, Op::convert, Op::resize},
                    Recipe::Format::heic,
                    "Resize images  →  Convert images  →  Create contact sheets\nStill images only. Exports HEIC "
                    "without source metadata. One contact sheet per 20 images.",
                    true},
        SummaryCase{"cleanAlone",
                    {Op::clean},
                    Recipe::Format::heic,
                    "Remove metadata\nStill images only. Exports PNG without source metadata.",
                    true},
        SummaryCase{"noImageStep",
                    {Op::select, Op::unique, Op::sort, Op::proof, Op::zip},
                    Recipe::Format::jpg,
                    "Filter files  →  Skip duplicates  →  Group into folders  →  Create contact sheets  →  Package as "
                    "ZIP One contact sheet per 20 images.",
                    false},
        SummaryCase{"none", {}, Recipe::Format::jpg, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole-number fields: what a commit with Return stores and shows.
struct NumberCase {
    const char* name;
    QString typed;
    // What the workflow holds after Return. For rejected text this is the 12000 the test starts
    // with.
    qint64 stored;
    QString shown;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.name;
}

class WorkflowsNumberField : public WorkflowsPage, public ::testing::WithParamInterface<NumberCase> {};

// Starts from 12000, a value long enough to show a grouping separator if there were one. Text that
// is not a number brings the old value back in both the workflow and the field.
TEST_P(WorkflowsNumberField, CommitsANumberAndDropsAnythingElse)
{
    Recipe recipe;
    recipe.steps = {Op::select, Op::resize};
    recipe.minimumWidth = 12000;
    ASSERT_TRUE(workshop().select(recipe));
    open();
    page->stepsGroup()->setExpanded(true);
    flush();
    WholeNumberFieldView* field = page->steps()->field(WorkshopStepsView::minimumWidthName);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "12000") << "no grouping separator";
    field->setFocus();
    // Selected text is replaced by the typing; otherwise "640" would be added to the digits
    // already there.
    field->selectAll();
    QTest::keyClicks(field, GetParam().typed);
    QTest::keyClick(field, Qt::Key_Return);
    flush();
    EXPECT_EQ(workshop().edit().minimumWidth, GetParam().stored);
    EXPECT_EQ(field->text(), GetParam().shown);
}

// "12a" is dropped as a whole and not cut down to 12. Zero is a number like any other and is
// stored, not taken for "nothing entered".
INSTANTIATE_TEST_SUITE_P(Typed, WorkflowsNumberField,
                         ::testing::Values(NumberCase{"letters", "abc", 12000, "12000"},
                                           NumberCase{"mixed", "12a", 12000, "12000"},
                                           NumberCase{"number", "640", 640, "640"}, NumberCase{"zero", "0", 0, "0"},
                                           NumberCase{"empty", "", 12000, "12000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes from one step up to all ten and checks what the editors allow and say on the way. Some
// changes are made through the menu, the later ones through setEdit(), which the open page has to
// follow as well.
TEST_F(WorkflowsPage, StepsFollowTheExecutionOrderAndCannotAllGo)
{
    Recipe recipe;
    recipe.steps = {Op::rename};
    ASSERT_TRUE(workshop().select(recipe));
    open();
    page->stepsGroup()->setExpanded(true);
    flush();
    WorkshopStepsView* steps = page->steps();
    // A workflow keeps at least one step, so the last one cannot be removed. As soon as a second
    // is added, both can.
    EXPECT_FALSE(steps->removeButton(Op::rename)->isEnabled());
    EXPECT_EQ(steps->renameHint()->text(), "{name}  {n}  {date}  {kind}  ·  Extension kept");

    dialogs().chooseNextMenuItem({"Filter files"});
    click(steps->addButton());
    // Filter files was added second but runs first. The row positions checked below have to agree
    // with this order.
    EXPECT_EQ(workshop().edit().ordered(), (std::vector<Op>{Op::select, Op::rename}));
    EXPECT_TRUE(steps->removeButton(Op::rename)->isEnabled());
    EXPECT_TRUE(steps->removeButton(Op::select)->isEnabled());
    auto* filter = shown<QWidget>("step:Filter files");
    auto* rename = shown<QWidget>("step:Rename");
    ASSERT_TRUE(filter && rename);
    EXPECT_LT(filter->y(), rename->y()) << "Filter files is the first row";

    // Compress JPEG on: the Convert row says JPEG instead of its picker, and the hint names jpeg.
    Recipe images = workshop().edit();
    images.steps.insert(Op::convert);
    // TIFF stays set in the workflow through all that follows. Compress JPEG hides the picker and
    // changes the hint to .jpeg; taking that step out again brings the picker back with TIFF still
    // chosen.
    images.format = Recipe::Format::tiff;
    workshop().setEdit(images);
    flush();
    EXPECT_NE(shown<SegmentedControl>(WorkshopStepsView::formatName), nullptr);
    EXPECT_EQ(steps->renameHint()->text(), "{name}  {n}  {date}  {kind}  ·  Saved as .tiff");
    images.steps.insert(Op::limit);
    workshop().setEdit(images);
    flush();
    EXPECT_EQ(shown<SegmentedControl>(WorkshopStepsView::formatName), nullptr);
    EXPECT_EQ(steps->renameHint()->text(), "{name}  {n}  {date}  {kind}  ·  Saved as .jpeg");
    images.steps.remove(Op::limit);
    workshop().setEdit(images);
    flush();
    ASSERT_NE(shown<SegmentedControl>(WorkshopStepsView::formatName), nullptr);
    EXPECT_EQ(shown<SegmentedControl>(WorkshopStepsView::formatName)->current(), "TIFF");

    // With nine steps the menu offers exactly the missing one; with ten it is off.
    Recipe all = workshop().edit();
    // The steps are a set, so inserting those already present changes nothing and the result is
    // each step but Package as ZIP.
    for (Op operation : Recipe::allOperations())
        if (operation != Op::zip)
            all.steps.insert(operation);
    workshop().setEdit(all);
    flush();
    EXPECT_EQ(titles(steps->addMenu()), std::vector<QString>{"Package as ZIP"});
    EXPECT_TRUE(steps->addButton()->isEnabled());
    all.steps.insert(Op::zip);
    workshop().setEdit(all);
    flush();
    EXPECT_FALSE(steps->addButton()->isEnabled());
}

// The field belongs to one grouping alone, but its value belongs to the workflow. Hiding the field
// must not reset the 45 days.
TEST_F(WorkflowsPage, TheArchiveDaysShowOnlyForArchiveByAgeAndKeepTheirValue)
{
    Recipe recipe;
    recipe.steps = {Op::sort};
    recipe.archiveDays = 45;
    ASSERT_TRUE(workshop().select(recipe));
    open();
    page->stepsGroup()->setExpanded(true);
    flush();
    EXPECT_EQ(page->steps()->field(WorkshopStepsView::archiveDaysName), nullptr);
    auto* bucket = shown<PopUpButton>(WorkshopStepsView::bucketName);
    ASSERT_NE(bucket, nullptr);
    const int age = bucket->findText(Recipe::title(Recipe::Bucket::age));
    bucket->setCurrentIndex(age);
    // Setting the index in code does not count as a choice by the user, so the signal for one is
    // sent by hand.
    Q_EMIT bucket->activated(age);
    flush();
    ASSERT_NE(page->steps()->field(WorkshopStepsView::archiveDaysName), nullptr);
    EXPECT_EQ(page->steps()->field(WorkshopStepsView::archiveDaysName)->text(), "45");
    // Looked up again because the row may have been rebuilt by the change, which would leave the
    // old pointer dangling.
    bucket = shown<PopUpButton>(WorkshopStepsView::bucketName);
    bucket->setCurrentIndex(0);
    Q_EMIT bucket->activated(0);
    flush();
    EXPECT_EQ(page->steps()->field(WorkshopStepsView::archiveDaysName), nullptr);
    // The field is gone, but the value is still there for the next time Archive by age is chosen.
    EXPECT_EQ(workshop().edit().archiveDays, 45);
}

// Follows the selection card from empty through one file and several items back to empty. Each
// drop is checked before flush(), while the preview it started is still running.
TEST_F(WorkflowsPage, ADroppedWebLinkIsRefusedAndFilesArePreviewed)
{
    const QString folder = files::root() + "/Drop";
    files::write(folder + "/a.txt", "a");
    files::write(folder + "/b.txt", "b");
    open();
    const QUrl file = QUrl::fromLocalFile(folder + "/a.txt");
    EXPECT_FALSE(drop({QUrl("https://example.com/photo.jpg")}));
    // One web link spoils the whole drop; the file next to it is not taken either. The empty input
    // checked below confirms that nothing was kept.
    EXPECT_FALSE(drop({file, QUrl("https://example.com/photo.jpg")}));
    EXPECT_FALSE(drop({}));
    EXPECT_TRUE(workshop().input().isEmpty());
    EXPECT_EQ(page->selection()->title()->text(), "Drop files or folders here");
    EXPECT_EQ(page->selection()->chooseButton()->text(), "Choose & preview…");
    EXPECT_TRUE(page->selection()->chooseButton()->isProminent());

    EXPECT_TRUE(drop({file}));
    EXPECT_TRUE(workshop().busy()) << "a preview starts";
    // A second drop must not replace the input of a running preview. The input checked after
    // flush() is still the first file.
    EXPECT_FALSE(drop({QUrl::fromLocalFile(folder + "/b.txt")})) << "refused while busy";
    EXPECT_TRUE(shown<SoftButton>(WorkshopView::cancelName));
    EXPECT_EQ(shown<SoftButton>(WorkshopView::manageName), nullptr);
    EXPECT_FALSE(page->recipe()->isEnabled() && page->recipe()->isEnabledTo(window.get()));
    // Waits for the preview; from here on the card shows the finished state.
    flush();
    EXPECT_FALSE(workshop().busy());
    EXPECT_EQ(workshop().input(), QList<QUrl>{file});
    EXPECT_EQ(page->selection()->title()->text(), "a.txt");
    EXPECT_EQ(page->selection()->chooseButton()->text(), "Change…");
    EXPECT_EQ(page->selection()->previewButton()->text(), "Refresh");
    ASSERT_NE(page->preview(), nullptr);

    EXPECT_TRUE(drop({QUrl::fromLocalFile(folder), file, QUrl::fromLocalFile(folder + "/b.txt")}));
    // Counts the dropped items and not the files behind them: the folder and two files that lie
    // inside it make three.
    EXPECT_EQ(page->selection()->title()->text(), "3 selected");
    flush();
    // Clearing empties the input and takes the preview away.
    click(page->selection()->clearButton());
    EXPECT_TRUE(workshop().input().isEmpty());
    EXPECT_EQ(page->preview(), nullptr);
}

// Builds a plan by hand, so the preview can be tested without files on disk or a worker. Row
// numbers count from one and are padded to three digits in the new name: the third row is
// "file3-003.txt".
Delivery::Plan planOf(int rows, Recipe::Steps steps = {Op::rename})
{
    Delivery::Plan plan;
    plan.recipe.steps = steps;
    for (int i = 0; i < rows; ++i) {
        Delivery::Entry entry;
        entry.source.url = QUrl::fromLocalFile(QStringLiteral("/Users/user/In/file%1.txt").arg(i + 1));
        entry.relative = QStringLiteral("file%1-%2.txt").arg(i + 1).arg(i + 1, 3, 10, QLatin1Char('0'));
        plan.rows.append(entry);
    }
    // Kept equal to the number of rows, so that the totals of the plan match its list.
    plan.output.files = rows;
    return plan;
}

// The preview's pages: which rows show and how the range reads.
struct PageCase {
    int rows;
    // Counted from zero, unlike "first": page 1 starts with row 7.
    int page;
    QString range; // empty: no paging controls
    int first;     // the first row shown, counted from one
    int shown;
    bool previous;
    bool next;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.rows << " rows, page " << c.page;
}

class WorkflowsPreviewPaging : public WorkflowsPage, public ::testing::WithParamInterface<PageCase> {};

// The page number lives in the workshop and not in the pane, so it is set there before the pane is
// built.
TEST_P(WorkflowsPreviewPaging, ShowsSixRowsAPage)
{
    workshop().setPreviewPage(GetParam().page);
    auto* pane = new WorkshopPreviewView(workshop(), planOf(GetParam().rows));
    show(pane, 700);
    flush();
    const QStringList rows = pane->shownRows();
    // Has to stop the test on a mismatch, because front() below needs at least one row.
    ASSERT_EQ(rows.size(), GetParam().shown);
    // The hyphen closes the number: "file1-" does not match "file13-013.txt".
    EXPECT_TRUE(rows.front().startsWith(QStringLiteral("file%1-").arg(GetParam().first)));
    // Six rows fit on one page, so there is neither a range nor a button, and the checks below
    // would have nothing to ask.
    if (GetParam().range.isEmpty()) {
        EXPECT_EQ(pane->rangeLabel(), nullptr);
        EXPECT_EQ(pane->nextButton(), nullptr);
        return;
    }
    ASSERT_NE(pane->rangeLabel(), nullptr);
    EXPECT_EQ(pane->rangeLabel()->text(), GetParam().range);
    EXPECT_EQ(pane->previousButton()->isEnabled(), GetParam().previous);
    EXPECT_EQ(pane->nextButton()->isEnabled(), GetParam().next);
}

// With six rows a page, the first row is page × 6 + 1: page 1 of 12 rows shows 7 to 12. The last
// case asks for page 9 of 13 rows; the last page is number 2, so it shows row 13, as page 2 does.
INSTANTIATE_TEST_SUITE_P(
    Rows, WorkflowsPreviewPaging,
    ::testing::Values(PageCase{6, 0, "", 1, 6, false, false}, PageCase{7, 0, "1–6", 1, 6, false, true},
                      PageCase{7, 1, "7–7", 7, 1, true, false}, PageCase{12, 1, "7–12", 7, 6, true, false},
                      PageCase{13, 2, "13–13", 13, 1, true, false}, PageCase{13, 9, "13–13", 13, 1, true, false}),
    [](const auto& info) {
        // Rows and page together make each name unique. The range would not do, as its dash is not
        // allowed in a test name.
        return "rows" + std::to_string(info.param.rows) + "page" + std::to_string(info.param.page);
    });

// Thirteen rows make three pages of 6, 6 and 1. The buttons change the page in the workshop, and
// the pane has to follow it in both directions.
TEST_F(WorkflowsPage, ThePagingButtonsMoveThePage)
{
    auto* pane = new WorkshopPreviewView(workshop(), planOf(13));
    show(pane, 700);
    flush();
    click(pane->nextButton());
    EXPECT_EQ(workshop().previewPage(), 1);
    EXPECT_EQ(pane->rangeLabel()->text(), "7–12");
    click(pane->nextButton());
    EXPECT_EQ(pane->rangeLabel()->text(), "13–13");
    EXPECT_FALSE(pane->nextButton()->isEnabled());
    click(pane->previousButton());
    EXPECT_EQ(pane->rangeLabel()->text(), "7–12");
}

// Uses three panes: a ZIP plan with exclusions, a plan for plain copies and an empty one. The
// label of the run button follows from the steps of the plan.
TEST_F(WorkflowsPage, ThePreviewFooterNamesTheRunAndTheDestination)
{
    Delivery::Plan zip = planOf(2, {Op::zip});
    // One file named as omitted and one counted as skipped give the pane something to list under
    // its exclusions, which start closed.
    zip.omitted = {"movie.mov: not a still image"};
    zip.skipped = 1;
    auto* pane = new WorkshopPreviewView(workshop(), zip);
    show(pane, 700);
    flush();
    EXPECT_EQ(pane->runButton()->text(), "Create ZIP…");
    ASSERT_NE(pane->exclusions(), nullptr);
    EXPECT_FALSE(pane->exclusions()->isExpanded());
    EXPECT_EQ(pane->destinationButton()->text(), "Choose destination…");
    EXPECT_EQ(pane->destinationButton()->toolTip(), "Choose a folder");

    const QString out = files::root() + "/Exports";
    files::folder(out);
    // Answers the folder panel opened by the next click. The button then shows the short name of
    // the folder, and its tooltip the full path.
    dialogs().chooseNext({out});
    click(pane->destinationButton());
    EXPECT_EQ(pane->destinationButton()->text(), "Exports");
    EXPECT_EQ(pane->destinationButton()->toolTip(), QUrl::fromLocalFile(out).toLocalFile());
    // Cancelling must not count as choosing nothing: the earlier folder stays.
    dialogs().cancelNextPanel();
    click(pane->destinationButton());
    EXPECT_EQ(pane->destinationButton()->text(), "Exports") << "a cancelled panel keeps the destination";

    auto* copies = new WorkshopPreviewView(workshop(), planOf(2));
    show(copies, 700);
    EXPECT_EQ(copies->runButton()->text(), "Export copies…");
    EXPECT_EQ(copies->exclusions(), nullptr);
    auto* empty = new WorkshopPreviewView(workshop(), planOf(0));
    show(empty, 700);
    // With no rows there is nothing to run, so neither button is built at all, rather than being
    // turned off.
    EXPECT_EQ(empty->runButton(), nullptr);
    EXPECT_EQ(empty->destinationButton(), nullptr);
}

// Folder rules against the library: whether the card says the rule drifted.
struct DriftCase {
    const char* name;
    // Applied to a copy that shares the id of the library workflow, so each case states just the
    // one difference it is about.
    std::function<void(Recipe&)> rule; // how the rule's copy differs from the library's workflow
    QString drift;                     // empty: no drift line
    // Goes with a drift line, but not with every one: a rule whose workflow is gone has the line
    // and nothing to update from.
    bool update;
};

void PrintTo(const DriftCase& c, std::ostream* os)
{
    *os << c.name;
}

class WorkflowsRuleDrift : public WorkflowsPage, public ::testing::WithParamInterface<DriftCase> {};

// Saves a workflow, stores a rule with a changed copy of it and starts the center again, so the
// comparison runs on rules read back from the preferences.
TEST_P(WorkflowsRuleDrift, TellsWhenTheLibraryWorkflowChanged)
{
    Recipe library;
    library.name = "Photos";
    library.steps = {Op::resize, Op::rename};
    saved(library);
    Recipe copy = library;
    GetParam().rule(copy);
    const QString source = files::root() + "/Incoming";
    const QString output = files::root() + "/Finished";
    files::folder(source);
    files::folder(output);
    FolderJob job = FolderJob::make(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), copy);
    // The stored rules as another start reads them.
    window.reset();
    // The window goes first, because its page refers to the workshop inside the center. The rules
    // are written once the old center is gone, so nothing it stores while closing can replace
    // them.
    center->stop();
    center.reset();
    Pref::defaults().set(StudioKeys::jobs, FolderJob::encode({job}));
    startCenter();
    workshop().setPanel(Workshop::rulesPanel);
    open();
    // The card carries the id of its rule in its object name, which finds it without relying on
    // its text.
    QWidget* card = window->findChild<QWidget*>("rule:" + job.id.toString(QUuid::WithoutBraces));
    ASSERT_NE(card, nullptr);
    auto* drift = card->findChild<TextBlock*>("drift");
    // A missing label reads as an empty string here, which is how the cases describe "no drift
    // line".
    EXPECT_EQ(drift ? drift->text() : QString(), GetParam().drift);
    EXPECT_EQ(card->findChild<SoftButton*>("updateRule") != nullptr, GetParam().update);
    auto* route = card->findChild<ElidedText*>("route");
    ASSERT_NE(route, nullptr);
    // The card shows the last part of each path and leaves the full paths to the tooltip.
    EXPECT_EQ(route->text(), "Incoming  →  Finished");
    EXPECT_EQ(route->toolTip(), job.source.toLocalFile() + "\n" + job.output.toLocalFile());
}

// A changed name counts as drift, and so does "edge", which the resize step uses. "targetKB" does
// not count, since neither resize nor rename uses it. "deleted" gives the rule an id the library
// does not know, so it is reported as independent and offers no update.
INSTANTIATE_TEST_SUITE_P(
    Library, WorkflowsRuleDrift,
    ::testing::Values(DriftCase{"inStep", [](Recipe&) {}, "", false},
                      DriftCase{"renamed", [](Recipe& r) { r.name = "Old photos"; },
                                "“Photos” has changed. This rule still uses the saved steps.", true},
                      DriftCase{"otherSteps", [](Recipe& r) { r.edge = 2048; },
                                "“Photos” has changed. This rule still uses the saved steps.", true},
                      DriftCase{"sameStepsOtherUnusedSetting", [](Recipe& r) { r.targetKB = 500; }, "", false},
                      DriftCase{"deleted", [](Recipe& r) { r.id = QUuid::createUuid(); },
                                "This rule runs independently. Its original workflow isn’t in the library.", false}),
    [](const auto& info) { return std::string(info.param.name); });

// First asks for the text of two rules the workshop has not taken in, so it can come only from
// whether the rule is enabled. Then stores the paused one and checks the card after a new start.
TEST_F(WorkflowsPage, ARuleWithoutStatusSaysStartingOrPausedAndItsButtonMatches)
{
    const QString source = files::root() + "/Incoming";
    const QString output = files::root() + "/Finished";
    files::folder(source);
    files::folder(output);
    FolderJob on = FolderJob::make(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), workshop().edit());
    FolderJob off = on;
    // A copied rule needs an id of its own to count as a different rule.
    off.id = QUuid::createUuid();
    off.enabled = false;
    EXPECT_EQ(WorkshopPage::ruleStatus(workshop(), on), "Starting…");
    EXPECT_EQ(WorkshopPage::ruleStatus(workshop(), off), "Paused");
    window.reset();
    center->stop();
    center.reset();
    Pref::defaults().set(StudioKeys::jobs, FolderJob::encode({off}));
    startCenter();
    workshop().setPanel(Workshop::rulesPanel);
    open();
    auto* toggle = shown<SoftButton>("toggleRule");
    ASSERT_NE(toggle, nullptr);
    // The button names what a click would do, the status what is the case now: "Resume" next to
    // "Paused".
    EXPECT_EQ(toggle->text(), "Resume");
    EXPECT_EQ(shown<TextBlock>("status")->text(), "Paused");
}

// Describes an export without making one. Nothing is written at the path, so a test that needs the
// file has to create it.
Delivery::Receipt receiptAt(const QString& path)
{
    Delivery::Receipt receipt;
    receipt.id = QUuid::createUuid();
    receipt.url = QUrl::fromLocalFile(path);
    receipt.output.files = 3;
    receipt.date = QDateTime::currentDateTime();
    return receipt;
}

// Starts with no results and adds one while the page is open, so the empty state has to give way
// to the result without the page being built again.
TEST_F(WorkflowsPage, TheResultsOfferTheLookupUnderTheExportsNameAndRevealIt)
{
    workshop().setPanel(Workshop::resultsPanel);
    open();
    EXPECT_NE(shown<QWidget>(WorkshopResultsView::emptyName), nullptr);
    EXPECT_EQ(shown<QWidget>(WorkshopResultsView::lockName), nullptr);
    const QString zip = files::root() + "/Exports/Photos.zip";
    // This result gets a real file at its path, as it is revealed further down.
    files::write(zip, "zip");
    workshop().record(receiptAt(zip));
    flush();
    EXPECT_EQ(shown<QWidget>(WorkshopResultsView::emptyName), nullptr);
    EXPECT_NE(shown<QWidget>(WorkshopResultsView::lockName), nullptr);

    // The simulated panel is recorded even though it is cancelled, so the proposed name can be
    // read from it afterwards.
    dialogs().cancelNextPanel();
    click(shown<SoftButton>(WorkshopResultsView::lookupName));
    ASSERT_FALSE(dialogs().savePanels().empty());
    EXPECT_EQ(dialogs().savePanels().back().fileName, "Photos – Private lookup.json");
    EXPECT_EQ(workshop().error(), "") << "a cancelled panel is no error";
    // The name comes from the export without its ending: "Photos.zip" and a folder named "Photos"
    // lead to the same one.
    EXPECT_EQ(WorkshopPage::lookupName(QUrl::fromLocalFile("/Users/user/Photos")), "Photos – Private lookup.json");

    click(shown<SoftButton>(WorkshopResultsView::revealName));
    ASSERT_FALSE(plat::Sim::instance().workspace().revealed().empty());
    EXPECT_EQ(plat::Sim::instance().workspace().revealed().back(), QStringList{zip});

    click(shown<SoftButton>(WorkshopResultsView::backName));
    // Going back changes the panel in the workshop, which the tabs use as well.
    EXPECT_EQ(workshop().panel(), Workshop::buildPanel);
}

// Undo is held back while a task runs, whereas revealing an export and making its lookup stay
// possible. The running task here is a preview that has nothing to do with the recorded result.
TEST_F(WorkflowsPage, UndoWaitsForTheRunningTaskButRevealAndTheLookupDoNot)
{
    const QString folder = files::root() + "/Busy";
    files::write(folder + "/a.txt", "a");
    workshop().record(receiptAt(files::root() + "/Exports/Photos.zip"));
    workshop().setPanel(Workshop::resultsPanel);
    open();
    ASSERT_TRUE(workshop().attach({QUrl::fromLocalFile(folder)}));
    // Chosen a second time after attach(), so the results are the section on screen whatever
    // attaching did to the panel.
    workshop().setPanel(Workshop::resultsPanel);
    workshop().preview();
    ASSERT_TRUE(workshop().busy());
    // Lets the page take in the busy state. flush() would wait for the task to end, and the button
    // would be on again.
    QApplication::processEvents();
    EXPECT_FALSE(shown<SoftButton>(WorkshopResultsView::undoName)->isEnabled());
    EXPECT_TRUE(shown<SoftButton>(WorkshopResultsView::revealName)->isEnabledTo(window.get()));
    EXPECT_TRUE(shown<SoftButton>(WorkshopResultsView::lookupName)->isEnabledTo(window.get()));
    EXPECT_TRUE(page->tabs()->isEnabledTo(window.get())) << "the tabs stay usable";
    flush();
    EXPECT_FALSE(workshop().busy());
    EXPECT_TRUE(shown<SoftButton>(WorkshopResultsView::undoName)->isEnabled());
}

// The recipe card is shared by the first two sections and hidden in the results, while the
// selection card belongs to the first one alone.
TEST_F(WorkflowsPage, TheTabsSwitchTheSection)
{
    open();
    EXPECT_TRUE(page->selection()->isVisibleTo(window.get()));
    click(page->tabs()->segment("Folder rules"));
    EXPECT_EQ(workshop().panel(), Workshop::rulesPanel);
    EXPECT_TRUE(page->rules()->isVisibleTo(window.get()));
    EXPECT_TRUE(page->recipe()->isVisibleTo(window.get()));
    EXPECT_FALSE(page->selection()->isVisibleTo(window.get()));
    click(page->tabs()->segment("Results"));
    EXPECT_TRUE(page->results()->isVisibleTo(window.get()));
    EXPECT_FALSE(page->recipe()->isVisibleTo(window.get()));
}

} // namespace
