/*
 * Checks the clipboard model apart from pasting into other applications: loading and transforming
 * text, filling the queue, copying, and keeping snippets. A test typically sets the model's state,
 * calls one operation and then reads the status together with the state, because a refusal must
 * leave the data as it was. Saved snippets travel from the name and text through save() or
 * persist() into the preferences, and the tests read the settings file itself to prove that they
 * arrived. A model loads its snippets when it is constructed, so stored values have to be in place
 * before that, and a second model stands for a restart. The preferences and the general clipboard
 * are shared between models.
 */
#include "clipboard/PasteKit.h"
#include "app/Pref.h"
#include "platform/Pasteboard.h"
#include "platform/Plist.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using plat::Pasteboard;

// What the settings file holds under a key: what a restart would read.
QVariant onDisk(const QString& key)
{
    // The file is opened anew and not asked for through Pref, so a value that is merely held in
    // memory does not count. A missing file, unreadable content and an absent key all give an
    // invalid QVariant, whose toByteArray() is empty.
    QFile file(Pref::defaults().filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto root = plat::Plist::fromData(file.readAll());
    return root ? root->toMap().value(key) : QVariant();
}

// The items are numbered from 0, so items(98) ends with "item 97" and no two are equal.
QStringList items(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("item %1").arg(i));
    return list;
}

class PasteKitTest : public ::testing::Test {
protected:
    // Constructed before the test body runs, so it does not load preferences that the body sets.
    // Tests about loading make another PasteKit afterwards.
    PasteKit kit;
};

TEST_F(PasteKitTest, StartsOnTheTransformTabWithTheBuiltInSnippets)
{
    EXPECT_EQ(kit.tab(), PasteKit::transformTab);
    EXPECT_EQ(kit.status(), PasteKit::startStatus);
    EXPECT_EQ(kit.transform(), PasteTransform::clean);
    EXPECT_FALSE(kit.journal());
    EXPECT_TRUE(kit.saved().empty());
    QStringList titles;
    for (const PasteSnippet& snippet : kit.standard())
        titles.append(snippet.title);
    // The order counts as well as the titles: the reference number is last, and another test
    // reaches it through back().
    EXPECT_EQ(titles, (QStringList{"Sign-off", "Meeting notes", "Work log", "Reference number"}));
    EXPECT_NE(PasteKit().standard().front().id, kit.standard().front().id); // new ids at every start
}

TEST_F(PasteKitTest, ASelectionIsLoadedUpTo512000Bytes)
{
    // Starting on another tab makes the switch to the transform tab visible.
    kit.setTab(PasteKit::queueTab);
    kit.receive(QString(512000, 'a'), false);
    EXPECT_EQ(kit.text().size(), 512000);
    EXPECT_EQ(kit.tab(), PasteKit::transformTab);
    EXPECT_EQ(kit.status(), PasteKit::selectionLoaded);

    // The limit counts UTF-8 bytes, not characters: 170,667 euro signs of three bytes make 512,001
    // and are refused although the string is short. An empty selection is refused with the same
    // message, and the text loaded before stays.
    for (const QString& refused : {QString(512001, 'b'), QString(170667, QChar(0x20AC)), QString()}) {
        kit.setStatus({});
        kit.receive(refused, false);
        EXPECT_EQ(kit.status(), PasteKit::selectionRefused);
        EXPECT_EQ(kit.text().size(), 512000);
    }
}

TEST_F(PasteKitTest, QueueAdmitsAllItemsOrNone)
{
    kit.setQueue(items(98));
    // Three more items would make 101, so none is taken, not even the two that would fit. Two
    // items then bring the queue to exactly 100.
    kit.enqueue(true, "x\ny\nz");
    EXPECT_EQ(kit.queue().size(), 98);
    EXPECT_EQ(kit.status(), PasteKit::queueRefused);

    kit.enqueue(true, "x\ny");
    EXPECT_EQ(kit.queue().size(), 100);
    EXPECT_EQ(kit.queue().last(), "y");
    EXPECT_EQ(kit.status(), "Queued 2 items.");

    kit.setQueue({});
    kit.enqueue(false, "one");
    EXPECT_EQ(kit.status(), "Queued 1 item.");
}

TEST_F(PasteKitTest, QueueItemsAreAtMost65536Bytes)
{
    kit.enqueue(false, QString(65536, 'a'));
    EXPECT_EQ(kit.queue().size(), 1);
    // 21,845 three-byte characters and one more byte.
    kit.enqueue(false, QString(21845, QChar(0x20AC)) + "a");
    EXPECT_EQ(kit.queue().size(), 2);

    // One line over the limit refuses the whole request, including the short line before it.
    kit.enqueue(true, "short\n" + QString(65537, 'b'));
    EXPECT_EQ(kit.queue().size(), 2);
    EXPECT_EQ(kit.status(), PasteKit::queueRefused);
}

TEST_F(PasteKitTest, QueueLinesSplitAtEveryLineBreakAndDropEmptyPieces)
{
    kit.enqueue(true, QStringLiteral("a\u2028b\u0085c\r\nd\u000be\u000cf\u2029  \n\n"));
    EXPECT_EQ(kit.queue(), (QStringList{"a", "b", "c", "d", "e", "f", "  "}));

    kit.setQueue({});
    // Text made of nothing but line breaks leaves no pieces, and that is a refusal, not a success
    // with 0 items.
    kit.enqueue(true, "\n\r\n\r");
    EXPECT_TRUE(kit.queue().isEmpty());
    EXPECT_EQ(kit.status(), PasteKit::queueRefused);
    kit.enqueue(false, "");
    EXPECT_EQ(kit.status(), PasteKit::queueRefused);
}

TEST_F(PasteKitTest, QueueWithoutASourceTakesTheDraftOnTheQueueTabAndTheEditorElsewhere)
{
    kit.setText("editor");
    kit.setQueueDraft("draft");
    // Without a text argument the current tab chooses the source: the editor's text on the
    // transform and snippets tabs, the draft on the queue tab. Queuing copies the source and does
    // not clear it.
    kit.enqueue(false);
    kit.setTab(PasteKit::queueTab);
    kit.enqueue(false);
    kit.setTab(PasteKit::snippetsTab);
    kit.enqueue(false);
    EXPECT_EQ(kit.queue(), (QStringList{"editor", "draft", "editor"}));
    EXPECT_EQ(kit.text(), "editor");
    EXPECT_EQ(kit.queueDraft(), "draft");
}

TEST_F(PasteKitTest, ReceivingForTheQueueSwitchesToIt)
{
    // The second argument sends the text to the queue, so the status comes from queuing and not
    // from loading a selection.
    kit.receive("picked", true);
    EXPECT_EQ(kit.tab(), PasteKit::queueTab);
    EXPECT_EQ(kit.queue(), QStringList{"picked"});
    EXPECT_EQ(kit.status(), "Queued 1 item.");
}

TEST_F(PasteKitTest, OnlyTheHeadIsMarkedSentAndTheLastOneCanComeBack)
{
    kit.setQueue({"first", "second"});
    // Text that is not at the head is ignored, so a late confirmation cannot remove the wrong item
    // or replace lastSent.
    kit.markSent("second");
    EXPECT_EQ(kit.queue().size(), 2);
    EXPECT_FALSE(kit.lastSent());

    kit.markSent("first");
    EXPECT_EQ(kit.queue(), QStringList{"second"});
    EXPECT_EQ(kit.lastSent(), "first");

    kit.setQueue(items(100));
    // With 100 items there is no room. lastSent must survive the refusal, otherwise the item would
    // be lost.
    kit.restoreLast();
    EXPECT_EQ(kit.status(), PasteKit::queueFull);
    EXPECT_EQ(kit.lastSent(), "first");

    kit.setQueue(items(99));
    // With 99 items it fits. It returns to the front, where it was sent from, and lastSent is
    // cleared so that it cannot be restored twice.
    kit.restoreLast();
    EXPECT_EQ(kit.queue().size(), 100);
    EXPECT_EQ(kit.queue().front(), "first");
    EXPECT_FALSE(kit.lastSent());
    EXPECT_EQ(kit.status(), PasteKit::lastRestored);
}

TEST_F(PasteKitTest, ReplacingTheOriginalKeepsAnUndoDraftUntilTheTextChanges)
{
    kit.setText("tidy");
    // A replacement that would change nothing, or an email transform that finds no address, leaves
    // the text alone and makes no undo draft.
    kit.replaceOriginal();
    EXPECT_EQ(kit.status(), PasteKit::alreadyMatches);
    kit.setTransform(PasteTransform::email);
    kit.replaceOriginal();
    EXPECT_EQ(kit.status(), PasteKit::noMatches);
    EXPECT_FALSE(kit.undoDraft());

    kit.setText("  padded  ");
    kit.setTransform(PasteTransform::clean);
    kit.replaceOriginal();
    EXPECT_EQ(kit.text(), "padded");
    // The transform changes to plain along with the text. The undo draft therefore holds the old
    // text and the old transform, since both are needed to get back.
    EXPECT_EQ(kit.transform(), PasteTransform::plain);
    EXPECT_EQ(kit.status(), PasteKit::replaced);
    ASSERT_TRUE(kit.undoDraft());
    EXPECT_EQ(*kit.undoDraft(), (PasteKit::UndoDraft{"  padded  ", PasteTransform::clean}));

    kit.setText(QStringLiteral("padded")); // the same text keeps it
    EXPECT_TRUE(kit.undoDraft());
    kit.setText("padded!");
    EXPECT_FALSE(kit.undoDraft());
}

TEST_F(PasteKitTest, ACanonicallyEqualTextKeepsTheUndoDraft)
{
    kit.setText(QStringLiteral("  caf\u00e9"));
    kit.replaceOriginal();
    ASSERT_TRUE(kit.undoDraft());
    // The accented letter is now written as a plain e and a combining accent. The two strings
    // differ in their code units but are canonically equivalent, so this counts as the same text
    // and must not discard the draft.
    kit.setText(QStringLiteral("cafe\u0301"));
    EXPECT_TRUE(kit.undoDraft());
}

TEST_F(PasteKitTest, CopyWritesPlainTextOnly)
{
    Pasteboard& board = Pasteboard::general();
    // An image from another application is on the clipboard first, so the types checked below show
    // that copying replaces the content and does not add to it.
    board.copyFromAnotherApp(std::vector<Pasteboard::Item>{{{Pasteboard::pngType, "png"}}});
    kit.copy("hello");
    EXPECT_EQ(board.types(), QStringList{Pasteboard::textType});
    EXPECT_EQ(board.string(), "hello");
    EXPECT_EQ(kit.status(), PasteKit::copied);

    // An empty text is refused before the clipboard is touched, so the earlier copy is still
    // there.
    kit.copy("");
    EXPECT_EQ(kit.status(), PasteKit::nothingToCopy);
    EXPECT_EQ(board.string(), "hello");

    board.setWritesFail(true);
    kit.copy("again");
    EXPECT_EQ(kit.status(), PasteKit::copyFailed);
    EXPECT_TRUE(board.items().empty()); // cleared before the write failed
}

TEST_F(PasteKitTest, SavingStoresTheSnippetFirstAndCutsTheTitleTo72Characters)
{
    // Builds 80 letters that each consist of an e and a combining accent, with white space around
    // them. Cutting by characters as the user sees them keeps 72 letters, which are 144 UTF-16
    // units; cutting at 72 units would leave 36. The white space is removed and does not use up
    // the limit.
    kit.setName(QStringLiteral("  ") + QString(80, QChar(0x00E9)).replace(QChar(0x00E9), QStringLiteral("e\u0301")) +
                "\n");
    kit.setText("Body {name}");
    kit.save();
    ASSERT_EQ(kit.saved().size(), 1u);
    QString expected;
    for (int i = 0; i < 72; ++i)
        expected += QStringLiteral("e\u0301");
    EXPECT_EQ(kit.saved().front().title, expected);
    EXPECT_EQ(kit.status(), PasteKit::savedOnThisMac(expected));
    EXPECT_EQ(kit.name(), "");

    kit.setName("Second");
    kit.save();
    // New snippets go to the front, and the comparison with the file below covers that order too.
    EXPECT_EQ(kit.saved().front().title, "Second");
    const auto stored = PasteSnippet::decode(onDisk(PasteKit::snippetsKey).toByteArray());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, kit.saved());
    EXPECT_EQ(PasteKit().saved(), kit.saved()); // read back at the next start
}

TEST_F(PasteKitTest, SavingNeedsATitleAndAText)
{
    // An incomplete snippet is ignored in silence, so the spy must count no status change. The
    // white space title counts as missing, and the name that was typed is kept.
    QSignalSpy statusChanges(&kit, &PasteKit::statusChanged);
    kit.setText("body");
    kit.setName("   ");
    kit.save();
    kit.setName("Title");
    kit.setText("");
    kit.save();
    EXPECT_TRUE(kit.saved().empty());
    EXPECT_EQ(statusChanges.count(), 0);
    EXPECT_EQ(kit.name(), "Title");
}

TEST_F(PasteKitTest, SnippetsAreAtMost100AndAtMost32768Bytes)
{
    kit.setName("Big");
    kit.setText(QString(32769, 'x'));
    kit.save();
    EXPECT_TRUE(kit.saved().empty());
    EXPECT_EQ(kit.status(), PasteKit::snippetRefused);

    // The name is not set again: the refused save left "Big" in place, and the same snippet with
    // one byte less is stored.
    kit.setText(QString(32768, 'x'));
    kit.save();
    EXPECT_EQ(kit.saved().size(), 1u);

    std::vector<PasteSnippet> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back(PasteSnippet::make(QString::number(i), "t"));
    // Fills the list to its limit directly, without 100 saves. The next save would make 101 and
    // must leave the list at 100.
    kit.setSaved(hundred);
    kit.setName("One more");
    kit.setText("t");
    kit.save();
    EXPECT_EQ(kit.saved().size(), 100u);
    EXPECT_EQ(kit.status(), PasteKit::snippetRefused);
}

TEST_F(PasteKitTest, AStoredArrayWithAnIncompleteSnippetLeavesTheListEmptyAndTheValueAsItIs)
{
    const QByteArray stored = R"([{"id":"6C0E2F5A-6C2B-4D86-9A4C-3B1F2E7A9D10","title":"A","text":"a"},)"
                              R"({"id":"0F9B5E7C-2D3A-4B1C-8E6F-7A8B9C0D1E2F","text":"no title"}])";
    Pref::defaults().set(PasteKit::snippetsKey, stored);
    PasteKit fresh;
    // One incomplete entry makes the whole array unreadable. The valid first snippet is not loaded
    // alone, because saving such a partial list would lose the rest for good.
    EXPECT_TRUE(fresh.saved().empty());
    // Flushes the preferences so that the file shows whether starting the model changed the stored
    // value.
    Pref::defaults().synchronize();
    EXPECT_EQ(onDisk(PasteKit::snippetsKey), stored);
}

TEST_F(PasteKitTest, UnreadableSnippetsAreKeptAsideBeforeTheFirstSaveAndTheUserIsTold)
{
    const QByteArray stored = R"([{"id":"6C0E2F5A-6C2B-4D86-9A4C-3B1F2E7A9D10","title":"A","text":"a","v":2}, 7])";
    Pref::defaults().set(PasteKit::snippetsKey, stored);
    PasteKit fresh;
    fresh.setName("New");
    fresh.setText("new text");
    fresh.save();
    const QString aside = PasteKit::snippetsKey + ".unreadable";
    // The old bytes are copied to a second key before the new list takes their place under the
    // first, down to the entry that is not an object.
    EXPECT_EQ(onDisk(aside), stored);
    EXPECT_EQ(fresh.status(), PasteKit::savedOnThisMac("New") + " " + PasteKit::unreadableKeptAside);
    ASSERT_EQ(PasteSnippet::decode(onDisk(PasteKit::snippetsKey).toByteArray())->size(), 1u);

    fresh.setName("Newer");
    fresh.setText("newer text");
    fresh.save();
    // The stored value is readable by now, so the second save neither repeats the notice nor
    // overwrites what was kept aside.
    EXPECT_EQ(fresh.status(), PasteKit::savedOnThisMac("Newer"));
    EXPECT_EQ(onDisk(aside), stored);
}

// A settings folder that takes no files: a regular file stands where it should be.
void blockPreferences()
{
    // Opening for writing creates the empty file. The ASSERT requires a function returning void,
    // and on failure it leaves this helper but not the calling test.
    QFile blocker(testsupport::FreshWorld::home() + QStringLiteral("/Preferences"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

TEST(PasteKitStore, AFailedWriteIsNeverReportedAsSavedAndTheSnippetStaysInMemory)
{
    // The obstacle has to stand before the model exists, which is why this test makes its own
    // model and does not use the fixture.
    blockPreferences();
    PasteKit kit;
    kit.setName("Draft");
    kit.setText("body");
    kit.save();
    EXPECT_EQ(kit.status(), PasteKit::snippetNotSaved);
    // The snippet stays in the list after the failed write, so the user's text is not lost and a
    // later persist() can still store it.
    ASSERT_EQ(kit.saved().size(), 1u);
    EXPECT_EQ(kit.saved().front().title, "Draft");

    kit.setStatus({});
    EXPECT_FALSE(kit.persist());
    EXPECT_EQ(kit.status(), PasteKit::snippetNotSaved);

    ASSERT_TRUE(QFile::remove(testsupport::FreshWorld::home() + QStringLiteral("/Preferences")));
    kit.setStatus({});
    // Once the obstacle is gone the same list is written. Success is reported by the return value
    // alone; the status stays empty.
    EXPECT_TRUE(kit.persist());
    EXPECT_EQ(kit.status(), "");
    EXPECT_EQ(PasteSnippet::decode(onDisk(PasteKit::snippetsKey).toByteArray()), kit.saved());
}

TEST_F(PasteKitTest, PersistingAfterARemovalStoresTheListAtOnce)
{
    kit.setSaved({PasteSnippet::make("A", "a"), PasteSnippet::make("B", "b")});
    ASSERT_TRUE(kit.persist());
    // setSaved() changes the list in memory. persist() then writes the whole list over the old
    // one, so the removed snippet is gone from the file as well.
    kit.setSaved({kit.saved().back()});
    ASSERT_TRUE(kit.persist());
    EXPECT_EQ(PasteSnippet::decode(onDisk(PasteKit::snippetsKey).toByteArray()), kit.saved());
}

TEST(PasteSnippet, ExpandFillsThePlaceholdersInOrder)
{
    const QDateTime moment(QDate(2026, 3, 18), QTime(9, 41, 5));
    const PasteSnippet snippet = PasteSnippet::make("T", "{date} {time} {name}: {id}/{id} {DATE}");
    // The name itself contains {id}, and it is filled in because {name} is replaced before {id}.
    // All three ids come from one UUID, hence the equal captures. {DATE} stays as it is, since
    // placeholders are matched by exact letter case.
    const QString expanded = snippet.expand(moment, "Ann {id}");
    const QRegularExpression shape(
        "^Mar 18, 2026 9:41 AM Ann ([0-9A-F-]{36}): ([0-9A-F-]{36})/([0-9A-F-]{36}) \\{DATE\\}$");
    const auto match = shape.match(expanded);
    ASSERT_TRUE(match.hasMatch()) << expanded.toStdString();
    EXPECT_EQ(match.captured(1), match.captured(2));
    EXPECT_EQ(match.captured(2), match.captured(3));
    // The last 44 characters are the slash, the 36 characters of the UUID and the 7 of " {DATE}".
    // They do not contain the name, so only a different UUID can make them differ.
    EXPECT_NE(snippet.expand(moment, "Ann").right(44), expanded.right(44)); // a new UUID per expansion
}

TEST_F(PasteKitTest, TheReferenceNumberIsAnUpperCaseUuid)
{
    const QString reference = kit.standard().back().expand(QDateTime::currentDateTime(), "Ann");
    // 36 characters are the UUID with hyphens and without braces, so the snippet's text is the
    // placeholder and nothing else.
    EXPECT_EQ(reference.size(), 36);
    EXPECT_EQ(reference, reference.toUpper());
    EXPECT_FALSE(QUuid::fromString(reference).isNull());
}

TEST(PasteSnippet, DecodingNeedsEveryKeyAndACanonicalId)
{
    const PasteSnippet one = PasteSnippet::make("Ünïcode “title”", "line\n{name}");
    EXPECT_EQ(PasteSnippet::decode(PasteSnippet::encode({one})), std::vector<PasteSnippet>{one});
    // An empty array is a valid list without snippets and must be distinct from the empty optional
    // that stands for unreadable data.
    EXPECT_EQ(PasteSnippet::decode("[]"), std::vector<PasteSnippet>{});
    // Keys in any order, the id in lower case, a key beyond the three.
    const auto reordered =
        PasteSnippet::decode(R"([{"text":"t","extra":1,"title":"T","id":"6c0e2f5a-6c2b-4d86-9a4c-3b1f2e7a9d10"}])");
    ASSERT_TRUE(reordered);
    EXPECT_EQ(reordered->front().title, "T");
    // The rows are an object without its array, an id in braces, a shortened id, a title that is
    // not a string, a missing text, an element that is not an object, and no data. QUuid itself
    // would accept the braces, so the form of the id needs its own check.
    for (const QByteArray bad :
         {QByteArray(R"({"id":"6C0E2F5A-6C2B-4D86-9A4C-3B1F2E7A9D10","title":"T","text":"t"})"),
          QByteArray(R"([{"id":"{6C0E2F5A-6C2B-4D86-9A4C-3B1F2E7A9D10}","title":"T","text":"t"}])"),
          QByteArray(R"([{"id":"6C0E2F5A","title":"T","text":"t"}])"),
          QByteArray(R"([{"id":"6C0E2F5A-6C2B-4D86-9A4C-3B1F2E7A9D10","title":7,"text":"t"}])"),
          QByteArray(R"([{"id":"6C0E2F5A-6C2B-4D86-9A4C-3B1F2E7A9D10","title":"T"}])"), QByteArray("[1]"),
          QByteArray("")})
        EXPECT_FALSE(PasteSnippet::decode(bad)) << bad.toStdString();
}

TEST_F(PasteKitTest, ResettingTheSessionKeepsTheSnippetsAndEndsTheRest)
{
    kit.setSaved({PasteSnippet::make("Keep", "me")});
    kit.setJournal(true);
    kit.setQueue({"a"});
    kit.setLastSent("b");
    kit.setQueueDraft("draft");
    kit.setText("  text");
    // On padded text this leaves an undo draft for the reset to remove, and it changes the
    // transform to plain. The last check therefore shows that the reset does not return to the
    // starting transform.
    kit.replaceOriginal();
    kit.setName("name");
    kit.setTab(PasteKit::snippetsTab);
    kit.setDestination(plat::Workspace::shared().current());
    kit.resetSession();
    EXPECT_FALSE(kit.journal());
    EXPECT_TRUE(kit.queue().isEmpty());
    EXPECT_FALSE(kit.lastSent());
    EXPECT_EQ(kit.queueDraft(), "");
    EXPECT_FALSE(kit.undoDraft());
    EXPECT_EQ(kit.text(), "");
    EXPECT_FALSE(kit.destination());
    // What stays is the saved snippets, the typed name and the chosen tab. The queue, the drafts,
    // the text and the destination belong to the session.
    EXPECT_EQ(kit.saved().size(), 1u);
    EXPECT_EQ(kit.name(), "name");
    EXPECT_EQ(kit.tab(), PasteKit::snippetsTab);
    EXPECT_EQ(kit.transform(), PasteTransform::plain);
}

TEST_F(PasteKitTest, ChangesAreAnnouncedOnlyWhenTheyHappen)
{
    QSignalSpy text(&kit, &PasteKit::textChanged);
    QSignalSpy queue(&kit, &PasteKit::queueChanged);
    kit.setText("a");
    kit.setText("a");
    kit.enqueue(false, "x");
    // A refused request must not announce a queue change. Together with the repeated setText("a"),
    // that leaves one signal of each kind from four calls.
    kit.enqueue(true, "\n");
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(queue.count(), 1);
}

} // namespace
