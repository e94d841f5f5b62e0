// The queue tab's card of the "Clipboard Studio" page, driven through its widgets and row menus:
// adding from the draft, the listed rows and their menus, showing all, clearing, restoring and the
// paste-next shortcut.

#include "clipboard/PasteQueueView.h"
#include "clipboard/PasteButtonView.h"
#include "input/BindingCenter.h"
#include "platform/KeyCodes.h"
#include "platform/Pasteboard.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"

#include "DeskFixture.h"

namespace {

using namespace desktest;

// Puts every test on the queue tab before its page is opened. The lookups search the widgets again
// at each call instead of holding pointers, because the rows change whenever the queue does; a
// test that kept an old row could be looking at one that is gone.
class PasteQueueViewTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // Chosen on the model before any test calls open(), so the page comes up with the queue's
        // card already showing.
        kit().setTab(PasteKit::queueTab);
    }

    QList<QWidget*> rows() const { return allShown<QWidget>(PasteQueueView::rowName); }
    QStringList items() const { return textsOf(PasteQueueView::itemName); }
    QStringList positions() const { return textsOf(PasteQueueView::positionName); }
    SoftButton* button(const QString& name) const { return shown<SoftButton>(name); }

    // Counts from one, so numbered(2) gives "item 1" and "item 2". A shorter list is therefore the
    // beginning of a longer one, which lets a test expect numbered(4) as the visible part of
    // numbered(5).
    static QStringList numbered(int count)
    {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << QStringLiteral("item %1").arg(i);
        return list;
    }
};

TEST_F(PasteQueueViewTest, TheHeadCountsTheQueue)
{
    open();
    EXPECT_EQ(textOf(PasteQueueView::countName), "Paste queue · 0");
    kit().setQueue({"a", "b"});
    EXPECT_EQ(textOf(PasteQueueView::countName), "Paste queue · 2");
}

TEST_F(PasteQueueViewTest, AnEmptyQueueShowsNoRowsAndADisabledPasteNext)
{
    open();
    EXPECT_TRUE(rows().isEmpty());
    // A null result here means that no such button is shown, which is stricter than a button that
    // is merely disabled.
    EXPECT_EQ(button(PasteQueueView::clearName), nullptr);
    EXPECT_EQ(button(PasteQueueView::restoreName), nullptr);
    EXPECT_EQ(button(PasteQueueView::showAllName), nullptr);
    // Has to stop the test on failure, since the next line dereferences the same lookup. Unlike
    // the buttons above, paste-next stays visible with an empty queue and is only disabled.
    ASSERT_NE(shown<PasteButtonView>("pasteNext"), nullptr);
    EXPECT_FALSE(shown<PasteButtonView>("pasteNext")->isEnabled());
    EXPECT_NE(shown<SoftButton>(PasteQueueView::shortcutName), nullptr);
}

TEST_F(PasteQueueViewTest, AddTextAndAddLinesTakeTheDraftUntrimmed)
{
    open();
    EXPECT_FALSE(button(PasteQueueView::addTextName)->isEnabled());
    EXPECT_FALSE(button(PasteQueueView::addLinesName)->isEnabled());
    // Three spaces are enough to enable the buttons: only an empty draft counts as nothing to add,
    // not a blank one.
    kit().setQueueDraft("   ");
    EXPECT_TRUE(button(PasteQueueView::addTextName)->isEnabled());
    click(PasteQueueView::addTextName);
    EXPECT_EQ(kit().queue(), QStringList{"   "});
    EXPECT_EQ(textOf(PasteDesk::statusName), "Queued 1 item.");

    // The draft has four lines, one of them empty. The empty one is dropped while the blank item
    // queued earlier stays, so three new items follow it and the queue holds four.
    kit().setQueueDraft("north\nsouth\n\neast");
    click(PasteQueueView::addLinesName);
    EXPECT_EQ(kit().queue(), (QStringList{"   ", "north", "south", "east"}));
    EXPECT_EQ(items(), (QStringList{"   ", "north", "south", "east"}));
    EXPECT_EQ(kit().text(), "") << "the editor text is not touched";
}

TEST_F(PasteQueueViewTest, FourItemsAreAllListedAndAFifthOffersShowAll)
{
    kit().setQueue(numbered(4));
    open();
    EXPECT_EQ(items(), numbered(4));
    EXPECT_EQ(button(PasteQueueView::showAllName), nullptr);

    // One item over the limit: the list still stops after four rows, while the button names the
    // whole count, 5, and not the one hidden item.
    kit().setQueue(numbered(5));
    flush();
    EXPECT_EQ(items(), numbered(4));
    ASSERT_NE(button(PasteQueueView::showAllName), nullptr);
    EXPECT_EQ(button(PasteQueueView::showAllName)->text(), "Show all 5");
    click(PasteQueueView::showAllName);
    // The choice lives in the model and not in the card, which is why another test can set it
    // before the page is even opened.
    EXPECT_TRUE(kit().fullQueue());
    EXPECT_EQ(items(), numbered(5));
    EXPECT_EQ(positions(), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(button(PasteQueueView::showAllName)->text(), "Show less");
    click(PasteQueueView::showAllName);
    EXPECT_EQ(items(), numbered(4));
    EXPECT_EQ(button(PasteQueueView::showAllName)->text(), "Show all 5");
}

TEST_F(PasteQueueViewTest, AFullQueueListsAHundredRows)
{
    // The hundred items are far past the short list's four, so every row showing proves that the
    // full list has no smaller limit of its own.
    kit().setQueue(numbered(100));
    kit().setFullQueue(true);
    open();
    EXPECT_EQ(rows().size(), 100);
    EXPECT_EQ(button(PasteQueueView::showAllName)->text(), "Show less");
}

TEST_F(PasteQueueViewTest, MoveToFrontIsOffOnTheFirstRowAndRenumbersFromTheThird)
{
    kit().setQueue({"alpha", "beta", "gamma", "delta"});
    open();
    // Called without a title, rightClick only hands back the menu for inspection; with a title, as
    // further down, it also chooses that entry.
    const plat::MenuModel first = rightClick(rows().at(0));
    EXPECT_EQ(titles(first), (QStringList{"Move to front", "Copy item", "Open in editor", "Remove from queue"}));
    // The first item is already at the front. The entry stays in the menu, disabled, so all rows
    // have the same four entries in the same places.
    EXPECT_FALSE(enabled(first, "Move to front"));
    EXPECT_TRUE(first.find(QStringLiteral("Remove from queue"))->destructive);

    // Taking gamma from index 2 to the front pushes alpha and beta down by one and leaves delta
    // where it was. The position labels number places and not items, so they read 1 to 4 again.
    const plat::MenuModel third = rightClick(rows().at(2), {"Move to front"});
    EXPECT_TRUE(enabled(third, "Move to front"));
    EXPECT_EQ(kit().queue(), (QStringList{"gamma", "alpha", "beta", "delta"}));
    EXPECT_EQ(items(), (QStringList{"gamma", "alpha", "beta", "delta"}));
    EXPECT_EQ(positions(), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(PasteQueueViewTest, RemoveAndRemoveFromQueueTakeThatItemOnly)
{
    kit().setQueue({"alpha", "beta", "gamma"});
    open();
    // A marker text: any message from the two removals would replace it, so finding it at the end
    // shows that they were silent.
    kit().setStatus("before");
    // Index 1 is the button in beta's row, so a removal that always took the first or the last
    // item would be caught here.
    click(allShown<PlainButton>(PasteQueueView::removeName).at(1));
    EXPECT_EQ(kit().queue(), (QStringList{"alpha", "gamma"}));
    rightClick(rows().at(0), {"Remove from queue"});
    EXPECT_EQ(kit().queue(), QStringList{"gamma"});
    EXPECT_EQ(textOf(PasteDesk::statusName), "before") << "the card's own actions say nothing";
}

TEST_F(PasteQueueViewTest, AMenuChosenAfterTheQueueShrankDoesNothing)
{
    kit().setQueue({"alpha", "beta", "gamma"});
    open();
    // The menu is kept open in effect: it belongs to the third row, but by the time an entry is
    // chosen the queue has a single item, so index 2 no longer exists. Each entry must cope with
    // that and neither touch alpha nor load anything into the editor.
    const plat::MenuModel menu = rightClick(rows().at(2));
    kit().setQueue({"alpha"});
    for (const QString& title : {"Move to front", "Copy item", "Open in editor", "Remove from queue"}) {
        menu.choose({title});
        flush();
    }
    EXPECT_EQ(kit().queue(), QStringList{"alpha"});
    EXPECT_EQ(kit().text(), "");
}

TEST_F(PasteQueueViewTest, ALongItemShowsOnOneLineAndCopiesInFull)
{
    // The sentence has 50 characters, so twelve of them make 600, too many for a single line at
    // this page size.
    const QString long_ = QStringLiteral("A very long queued paragraph that goes on and on. ").repeated(12);
    kit().setQueue({long_});
    open(560);
    auto* item = shown<TextBlock>(PasteQueueView::itemName);
    // Asked at the width the widget really got from the layout, so the result describes what is on
    // screen.
    const TextBlock::Fit fit = item->fit(item->width());
    EXPECT_EQ(fit.lines, 1);
    EXPECT_TRUE(fit.cut);
    // The copy must come from the queue's item and not from the shortened text in the row.
    rightClick(rows().at(0), {"Copy item"});
    EXPECT_EQ(plat::Pasteboard::general().string(), long_);
    EXPECT_EQ(textOf(PasteDesk::statusName), PasteKit::copied);
}

TEST_F(PasteQueueViewTest, OpenInEditorReplacesTheEditorTextAndShowsTransform)
{
    // Queue, draft and editor start with three different texts, so the checks below can tell which
    // one went where and which stayed untouched.
    kit().setQueue({"queued words"});
    kit().setQueueDraft("the draft");
    kit().setText("old editor text");
    open();
    rightClick(rows().at(0), {"Open in editor"});
    EXPECT_EQ(kit().text(), "queued words");
    EXPECT_EQ(kit().queueDraft(), "the draft");
    EXPECT_EQ(kit().tab(), PasteKit::transformTab);
    EXPECT_EQ(kit().queue(), QStringList{"queued words"}) << "the item stays queued";
}

TEST_F(PasteQueueViewTest, ClearQueueAlsoTakesAwayRestoreLastItem)
{
    kit().setQueue({"b"});
    // Set by hand in place of a real paste, which gives the card something to restore.
    kit().setLastSent(QStringLiteral("a"));
    open();
    ASSERT_NE(button(PasteQueueView::restoreName), nullptr);
    click(PasteQueueView::clearName);
    EXPECT_TRUE(kit().queue().isEmpty());
    // Clearing must forget the last sent item too. If only the queue were emptied, the restore
    // button would stay and bring back an item the user had just cleared away.
    EXPECT_FALSE(kit().lastSent());
    EXPECT_EQ(button(PasteQueueView::restoreName), nullptr);
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(PasteQueueViewTest, RestoreLastItemPutsItBackAtTheFront)
{
    kit().setLastSent(QStringLiteral("sent"));
    open();
    EXPECT_TRUE(rows().isEmpty());
    click(PasteQueueView::restoreName);
    EXPECT_EQ(items(), QStringList{"sent"});
    // Restoring uses up the last sent item, so it can't be put back twice.
    EXPECT_EQ(button(PasteQueueView::restoreName), nullptr);
    EXPECT_EQ(textOf(PasteDesk::statusName), PasteKit::lastRestored);
}

TEST_F(PasteQueueViewTest, TheShortcutButtonFollowsTheRegistryAndRecords)
{
    open();
    // The pointer is held through both changes of the binding, so the card has to update this very
    // button and not replace it with a new one.
    auto* shortcut = button(PasteQueueView::shortcutName);
    EXPECT_EQ(shortcut->text(), "Assign shortcut…");
    EXPECT_EQ(shortcut->toolTip(), PasteQueueView::shortcutHelp);
    const Chord chord{plat::KeyCodes::Code::v, Chord::control | Chord::option};
    // Assigned in the registry, behind the card's back, to show that the label follows changes
    // made elsewhere.
    ASSERT_TRUE(center->bindings().assign(chord, PasteButton::nextTool));
    flush();
    // Compared with the literal symbols and then with pretty(), so a change in how chords are
    // spelled can't slip through by altering both sides alike.
    EXPECT_EQ(shortcut->text(), "⌃⌥V");
    EXPECT_EQ(shortcut->text(), chord.pretty());
    // An assignment without a chord removes the binding, and the label must fall back to its first
    // wording.
    ASSERT_TRUE(center->bindings().assign(std::nullopt, PasteButton::nextTool));
    flush();
    EXPECT_EQ(shortcut->text(), "Assign shortcut…");

    click(shortcut);
    EXPECT_EQ(center->recording(), PasteButton::nextTool);
}

} // namespace
