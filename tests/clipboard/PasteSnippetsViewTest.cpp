// The snippets tab's card of the "Clipboard Studio" page, driven through its widgets and row
// menus: saving the editor text, the user's snippets before the built-in ones, copying, loading,
// queueing and deleting, and what a failed write says.

#include "clipboard/PasteSnippetsView.h"
#include "clipboard/PasteEditing.h"
#include "platform/Clock.h"
#include "platform/Pasteboard.h"
#include "platform/Text.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "support/TestEnvironment.h"

#include "DeskFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

using namespace desktest;
using plat::Pasteboard;

// Opens on the snippets tab at a fixed time. Rows are looked up again at each call, as saving and
// deleting change the list, and the buttons that repeat in every row are found through their row's
// index.
class PasteSnippetsViewTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        kit().setTab(PasteKit::snippetsTab);
        // Fixes what the placeholders expand to: {date} becomes "Mar 18, 2026" and {time} becomes
        // "9:41 AM", without the five seconds.
        plat::Clock::setWall(QDateTime(QDate(2026, 3, 18), QTime(9, 41, 5)));
    }

    QList<QWidget*> rows() const { return allShown<QWidget>(PasteSnippetsView::rowName); }
    QStringList listedTitles() const { return textsOf(PasteSnippetsView::titleName); }
    QLineEdit* nameField() const { return shown<QLineEdit>(PasteSnippetsView::nameFieldName); }
    SoftButton* save() const { return shown<SoftButton>(PasteSnippetsView::saveName); }
    // The row's button of that name.
    template <class T> T* inRow(int row, const QString& name) const { return rows().at(row)->findChild<T*>(name); }

    // Fills name and text through the model but saves with the real button. The new snippet goes
    // to the front of the list, so it is row 0 right afterwards.
    void addSnippet(const QString& title, const QString& text)
    {
        kit().setName(title);
        kit().setText(text);
        click(save());
    }

    // Reads the bytes in the settings instead of asking the model, so a test can tell what was
    // written from what is only held in memory.
    static QString stored() { return QString::fromUtf8(Pref::defaults().data(PasteKit::snippetsKey)); }
};

TEST_F(PasteSnippetsViewTest, SaveNeedsANameAndATextAndTheModelTrimsTheName)
{
    open();
    EXPECT_FALSE(save()->isEnabled());
    nameField()->setFocus();
    // Typed key by key and not set on the model, to prove that the field passes its text on.
    QTest::keyClicks(nameField(), "Greeting");
    flush();
    EXPECT_EQ(kit().name(), "Greeting");
    EXPECT_FALSE(save()->isEnabled()) << "no editor text yet";
    kit().setText("Hello {name}");
    EXPECT_TRUE(save()->isEnabled());

    // The button only asks whether the name is empty, so three spaces enable it. The trimming
    // happens in the save itself, which then finds no name left and stores nothing.
    kit().setName("   ");
    EXPECT_EQ(nameField()->text(), "   ");
    EXPECT_TRUE(save()->isEnabled());
    click(save());
    EXPECT_TRUE(kit().saved().empty()) << "a blank name saves nothing";

    // The refused save left the three spaces in the field, and typing without clearing would add
    // to them.
    nameField()->clear();
    QTest::keyClicks(nameField(), "Greeting");
    click(save());
    ASSERT_EQ(kit().saved().size(), 1u);
    EXPECT_EQ(textOf(PasteDesk::statusName), "Saved “Greeting” on this Mac.");
    EXPECT_EQ(nameField()->text(), "") << "the model empties the name after saving";
}

TEST_F(PasteSnippetsViewTest, TheUsersSnippetsComeFirstAndOnlyTheyCanBeDeleted)
{
    open();
    addSnippet("Older", "older text");
    addSnippet("Newer", "newer text");
    // The user's snippets are listed newest first, so the one saved second leads, and the built-in
    // ones follow in the model's order.
    QStringList expected{"Newer", "Older"};
    for (const PasteSnippet& builtIn : kit().standard())
        expected << builtIn.title;
    EXPECT_EQ(listedTitles(), expected);
    EXPECT_EQ(allShown<PlainButton>(PasteSnippetsView::deleteName).size(), 2);
    // Rows 0 and 1 are the two saved above; everything from row 2 on is built in and must have no
    // delete button.
    for (int row = 2; row < rows().size(); ++row)
        EXPECT_EQ(inRow<PlainButton>(row, PasteSnippetsView::deleteName), nullptr) << row;

    auto* trash = inRow<PlainButton>(1, PasteSnippetsView::deleteName);
    EXPECT_EQ(trash->toolTip(), "Delete snippet");
    kit().setStatus("before");
    click(trash);
    // With "Older" gone from row 1, the first built-in snippet moves up into its place.
    EXPECT_EQ(listedTitles().mid(0, 2), (QStringList{"Newer", kit().standard().front().title}));
    EXPECT_FALSE(stored().contains("Older")) << "gone from the stored snippets at once";
    EXPECT_TRUE(stored().contains("Newer"));
    EXPECT_EQ(textOf(PasteDesk::statusName), "before");
}

TEST_F(PasteSnippetsViewTest, CopyAndCopyExpandedGiveTheSameTextAndTheTemplateStaysUnexpanded)
{
    open();
    addSnippet("Note", "{name} on {date} at {time}");
    // The name is read from the system, so the expectation holds under whichever account the tests
    // run.
    const QString expanded = plat::Text::fullUserName() + " on Mar 18, 2026 at 9:41 AM";
    click(inRow<SoftButton>(0, PasteSnippetsView::copyName));
    EXPECT_EQ(Pasteboard::general().string(), expanded);
    // Without this the next check would pass on the text left by the button's copy, even if the
    // menu entry did nothing.
    Pasteboard::general().clearContents();
    rightClick(rows().at(0), {"Copy expanded text"});
    EXPECT_EQ(Pasteboard::general().string(), expanded);
    rightClick(rows().at(0), {"Copy template"});
    EXPECT_EQ(Pasteboard::general().string(), "{name} on {date} at {time}");
}

TEST_F(PasteSnippetsViewTest, TheRowMenuOffersItsActionsInOrder)
{
    open();
    // Nothing has been saved yet, so row 0 is a built-in snippet.
    EXPECT_EQ(titles(rightClick(rows().at(0))), (QStringList{"Copy expanded text", "Copy template",
                                                             "Add expanded text to queue", "Duplicate in editor"}));
}

TEST_F(PasteSnippetsViewTest, EditCopyLoadsTheTitleAndDuplicateAddsCopy)
{
    open();
    addSnippet("Plan", "The plan for {date}");
    // Replaces the text left from saving, so the check below can only pass if the template is
    // really loaded again.
    kit().setText("something else");
    click(inRow<SoftButton>(0, PasteSnippetsView::editName));
    EXPECT_EQ(kit().text(), "The plan for {date}");
    EXPECT_EQ(kit().name(), "Plan");
    EXPECT_EQ(nameField()->text(), "Plan");
    EXPECT_EQ(textOf(PasteDesk::statusName), "Loaded the template in the text editor.");

    rightClick(rows().at(0), {"Duplicate in editor"});
    EXPECT_EQ(kit().name(), "Plan copy");
    EXPECT_EQ(kit().text(), "The plan for {date}");
}

TEST_F(PasteSnippetsViewTest, AddExpandedTextToQueueEndsOnTheQueueTab)
{
    kit().setQueue({"already queued"});
    open();
    const int reference = int(rows().size()) - 1; // the built-in "{id}"
    rightClick(rows().at(reference), {"Add expanded text to queue"});
    EXPECT_EQ(kit().tab(), PasteKit::queueTab);
    // Stops the test if the item is missing, since back() would otherwise be the old entry.
    ASSERT_EQ(kit().queue().size(), 2);
    EXPECT_EQ(kit().queue().front(), "already queued");
    EXPECT_FALSE(kit().queue().back().contains("{id}"));
    // 32 hex digits and 4 hyphens make 36, so the queued text is the UUID and nothing more.
    EXPECT_EQ(kit().queue().back().size(), 36) << "a UUID in its place";
}

TEST_F(PasteSnippetsViewTest, ALongTitleStaysOnOneLine)
{
    open(560);
    addSnippet(QStringLiteral("A snippet title that is long enough to run past the end of its row"), "text");
    auto* title = shown<TextBlock>(PasteSnippetsView::titleName);
    const TextBlock::Fit fit = title->fit(title->width());
    EXPECT_EQ(fit.lines, 1);
    EXPECT_TRUE(fit.cut);
}

// A settings folder that takes no files: a regular file stands where it should be.
void blockPreferences()
{
    QFile blocker(testsupport::FreshWorld::home() + QStringLiteral("/Preferences"));
    // Opening for writing creates the file, and it stays on disk when the object closes it on
    // return. A failure here ends only this helper; the calling test runs on.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

TEST_F(PasteSnippetsViewTest, AWriteThatFailsShowsTheModelsFailure)
{
    // The settings file and its folder have to go first, because a regular file can't be created
    // where a folder of the same name stands.
    QFile::remove(Pref::defaults().filePath());
    QDir(testsupport::FreshWorld::home() + QStringLiteral("/Preferences")).removeRecursively();
    blockPreferences();
    open();
    addSnippet("Kept in memory", "body");
    EXPECT_EQ(textOf(PasteDesk::statusName), PasteKit::snippetNotSaved);
    // The failed write does not undo the save: the snippet stays in the list for this run.
    EXPECT_EQ(listedTitles().front(), "Kept in memory");

    // Clears away the first failure message. Deleting reports the same text, so without the marker
    // an old message would look like a new one.
    kit().setStatus("before");
    // Only the user's snippets have this button and just one was saved, so the lookup can't hit
    // another row.
    click(shown<PlainButton>(PasteSnippetsView::deleteName));
    EXPECT_EQ(textOf(PasteDesk::statusName), PasteKit::snippetNotSaved);
    EXPECT_NE(listedTitles().front(), "Kept in memory");
}

} // namespace
