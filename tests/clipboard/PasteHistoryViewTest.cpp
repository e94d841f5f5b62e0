// The import-history tab's card of the "Clipboard Studio" page, driven through its widgets: the
// switch, the rows newest first with their numbers and times, loading an entry and clearing the
// history under a new key.

#include "clipboard/PasteHistoryView.h"
#include "platform/Clock.h"
#include "platform/Pasteboard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/Switch.h"
#include "support/SealerProbe.h"

#include "DeskFixture.h"

namespace {

using namespace desktest;
using plat::Pasteboard;

class PasteHistoryViewTest : public DeskFixture {
protected:
    // The base fixture is set up first because kit() is used straight after. The wall clock is set
    // to a fixed time so that the rows' times can be compared as text.
    void SetUp() override
    {
        DeskFixture::SetUp();
        kit().setTab(PasteKit::historyTab);
        plat::Clock::setWall(QDateTime(QDate(2026, 3, 18), QTime(9, 41, 5)));
    }

    // Loads straight through the kit, not through a menu. The clock moves on after the load, so
    // the first import bears 9:41:05 and each later one a minute more.
    void import(const QString& text)
    {
        Pasteboard::general().copyFromAnotherApp({{{Pasteboard::textType, text.toUtf8()}}});
        kit().load();
        plat::Clock::advance(60);
        flush();
    }

    Switch* journal() const { return shown<Switch>(PasteHistoryView::switchName); }
    QStringList entries() const { return textsOf(PasteHistoryView::entryName); }
};

TEST_F(PasteHistoryViewTest, OffShowsOnlyTheSwitchAndTheNote)
{
    import("before the switch");
    // An import made while the switch is off leaves no row, and without rows there is no clear
    // button either.
    open();
    ASSERT_NE(journal(), nullptr);
    EXPECT_FALSE(journal()->isChecked());
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(shown<SoftButton>(PasteHistoryView::clearName), nullptr);
}

TEST_F(PasteHistoryViewTest, RowsAreNumberedFromTheOldestAndANewImportComesOnTop)
{
    open();
    click(journal());
    EXPECT_TRUE(kit().journal());
    import("first words");
    import("second words");
    import("third words");
    // A row's number counts from the oldest import, while the order on the card is newest first.
    // The rows already there therefore keep their numbers when a new one arrives on top.
    EXPECT_EQ(entries(), (QStringList{"Import 3 · 9:43:05 AM", "Import 2 · 9:42:05 AM", "Import 1 · 9:41:05 AM"}));
    import("fourth words");
    EXPECT_EQ(entries(), (QStringList{"Import 4 · 9:44:05 AM", "Import 3 · 9:43:05 AM", "Import 2 · 9:42:05 AM",
                                      "Import 1 · 9:41:05 AM"}));
}

TEST_F(PasteHistoryViewTest, LoadInEditorOpensThatEntryOnTheTransformTab)
{
    kit().setJournal(true);
    import("first words");
    import("second words");
    open();
    auto loads = allShown<SoftButton>(PasteHistoryView::loadName);
    ASSERT_EQ(loads.size(), 2);
    // The second button belongs to the older row, so taking the newest entry by mistake would show
    // "second words".
    click(loads.at(1));
    EXPECT_EQ(kit().text(), "first words");
    EXPECT_EQ(kit().tab(), PasteKit::transformTab);
    EXPECT_EQ(textOf(PasteDesk::statusName), PasteKit::importRestored);
}

TEST_F(PasteHistoryViewTest, ClearHistoryReplacesTheKeySoNothingOpensAgain)
{
    kit().setJournal(true);
    import("first words");
    open();
    const QByteArray oldKey = plat::SealerProbe::key(kit().key());
    // A byte array contains the empty array by definition, so an empty key would make the search
    // of the key's memory below meaningless.
    ASSERT_FALSE(oldKey.isEmpty());
    // Copied now because clearing empties the list. The copy then shows that a record kept
    // elsewhere cannot be opened either.
    const PrivatePaste old = kit().history().front();
    kit().setStatus("before");
    click(PasteHistoryView::clearName);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(shown<SoftButton>(PasteHistoryView::clearName), nullptr);
    EXPECT_TRUE(kit().history().empty());
    EXPECT_FALSE(plat::SealerProbe::memory(kit().key()).contains(oldKey)) << "the old key is wiped";
    EXPECT_FALSE(old.open(kit().key()));
    // The status set beforehand is still there, so clearing reports nothing.
    EXPECT_EQ(textOf(PasteDesk::statusName), "before");
    EXPECT_TRUE(kit().journal());

    import("after clearing");
    // Numbering starts again at 1. The time is a minute on because the first import moved the
    // clock.
    EXPECT_EQ(entries(), QStringList{"Import 1 · 9:42:05 AM"});
    EXPECT_NE(plat::SealerProbe::key(kit().key()), oldKey);
}

TEST_F(PasteHistoryViewTest, SwitchingOffDropsTheRows)
{
    kit().setJournal(true);
    import("first words");
    open();
    ASSERT_EQ(entries().size(), 1);
    // Switching off removes the records at once, with no separate clearing.
    click(journal());
    EXPECT_FALSE(kit().journal());
    EXPECT_FALSE(journal()->isChecked());
    EXPECT_TRUE(entries().isEmpty());
}

} // namespace
