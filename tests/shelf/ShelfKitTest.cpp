/*
 * Drives the ShelfKit model through its public calls and reads the results back as shelves, items,
 * selection, pins and notice. Ingesting, moving and pinning act at once and leave any refusal in
 * the notice, while a copy runs as a job whose result arrives later. Tests that copy therefore
 * call settle() before looking at the outcome. Dialog answers are queued ahead of the call that
 * shows the dialog, and sheets need a panel. Two tests at the end hold the job inside its first
 * file to stop or destroy the model at an exact point.
 */
#include "shelf/ShelfKit.h"
#include "platform/Defaults.h"
#include "platform/FileMeta.h"
#include "platform/Plist.h"
#include "platform/Sim.h"
#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimFiles.h"
#include "platform/sim/SimWorkspace.h"
#include "support/FileFixtures.h"
#include "support/Mutator.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include <memory>
#include <semaphore>

namespace {

namespace fx = testsupport::files;

QUrl local(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

QStringList names(const QList<ShelfItem>& items)
{
    QStringList result;
    for (const ShelfItem& item : items)
        result << item.name();
    return result;
}

QStringList shelfNames(const ShelfKit& kit)
{
    QStringList result;
    for (const ShelfGroup& group : kit.groups())
        result << group.name;
    return result;
}

// The kit starts without a panel, so tests that expect a sheet have to set one first.
class ShelfKitTest : public testing::Test {
protected:
    void SetUp() override { root = fx::root(); }
    // Writes the file before returning its URL; a second call with the same name writes to that
    // path again.
    QUrl file(const QString& name, const QByteArray& bytes = "data")
    {
        fx::write(root + "/" + name, bytes);
        return local(root + "/" + name);
    }
    QString root;
    ShelfKit kit;
};

// --- Start ----------------------------------------------------------------------------------------

TEST_F(ShelfKitTest, StartsWithOneEmptyShelf)
{
    ASSERT_EQ(kit.groups().size(), 1);
    EXPECT_EQ(kit.groups()[0].name, "Shelf 1");
    EXPECT_EQ(kit.active(), 0);
    EXPECT_TRUE(kit.items().isEmpty() && kit.selection().isEmpty() && kit.pins().isEmpty());
    EXPECT_TRUE(kit.notice().isEmpty());
    EXPECT_FALSE(kit.copying() || kit.dragActive() || kit.prepare || kit.actions || kit.textActions);
    EXPECT_EQ(kit.serial(), 1);
    // Pins are saved in the user's defaults under this key. With another key, pins that were
    // already stored would no longer be found.
    EXPECT_EQ(ShelfKit::pinKey, "studio.shelf.destinations");
}

// --- Ingest -------------------------------------------------------------------------------------

TEST_F(ShelfKitTest, IngestAddsFilesBeforeTextsAndSaysWhenNothingIsNew)
{
    QSignalSpy groups(&kit, &ShelfKit::groupsChanged);
    EXPECT_TRUE(kit.ingest({file("a.txt")}, {"note"}));
    EXPECT_EQ(names(kit.items()), QStringList({"a.txt", "note"}));
    // One signal for the whole ingest, not one for each item.
    EXPECT_EQ(groups.count(), 1);
    EXPECT_TRUE(kit.notice().isEmpty());

    EXPECT_FALSE(kit.ingest({local(root + "/a.txt")}, {}));
    EXPECT_EQ(kit.notice(), "Already on this shelf.");
    // An empty ingest adds nothing and gives the same notice. Other tests use this as a short way
    // to set one.
    EXPECT_FALSE(kit.ingest({}, {}));
    EXPECT_EQ(kit.notice(), "Already on this shelf.");
    EXPECT_EQ(groups.count(), 1);
}

TEST_F(ShelfKitTest, RefusedItemsAreCountedNotExplained)
{
    // One admitted item is enough for true, so a caller cannot tell from the result whether
    // something was skipped; the notice says that.
    EXPECT_TRUE(kit.ingest({local(root + "/gone"), file("b.txt")}, {}));
    EXPECT_EQ(kit.notice(), "Skipped 1 unsupported or unavailable items.");
    EXPECT_EQ(names(kit.items()), QStringList({"b.txt"}));
}

TEST_F(ShelfKitTest, TextsMustHoldOneByteToOneMebibyte)
{
    // 1,048,576 one-byte characters are exactly the limit and are accepted. The empty text and the
    // one that is a byte longer are the two skipped.
    const QString largest(1'048'576, 'x');
    EXPECT_TRUE(kit.ingest({}, {"", largest + "y", largest}));
    EXPECT_EQ(kit.notice(), "Skipped 2 unsupported or unavailable items.");
    ASSERT_EQ(kit.items().size(), 1);
    EXPECT_EQ(kit.items()[0].textValue().size(), largest.size());
}

TEST_F(ShelfKitTest, AReplacedFileLeavesTheSelection)
{
    const QUrl a = file("a.txt");
    kit.ingest({a, file("b.txt")}, {});
    kit.setSelection({kit.items()[0].id, kit.items()[1].id});
    // Renaming keeps the old inode in use, so the file written next is sure to have another
    // identity.
    QFile::rename(root + "/a.txt", root + "/a.old");
    file("a.txt", "new");
    EXPECT_TRUE(kit.ingest({a}, {}));
    // The selection holds ids. The replacement brings its own id, so the old one is dropped while
    // "b.txt" stays selected.
    EXPECT_EQ(kit.selection(), QSet<QUuid>({kit.items()[1].id}));
}

// --- Shelves ------------------------------------------------------------------------------------

TEST_F(ShelfKitTest, NewShelvesAreNumberedOnAndStopStartsAgain)
{
    kit.newShelf();
    kit.newShelf();
    kit.newShelf();
    EXPECT_EQ(shelfNames(kit), QStringList({"Shelf 1", "Shelf 2", "Shelf 3", "Shelf 4"}));
    EXPECT_EQ(kit.active(), 3);

    kit.select(1);
    kit.discarded(kit.groups()[1].id);
    // Four numbers have been used, so the next shelf is 5: the count goes on and does not fill the
    // gap left by Shelf 2.
    kit.newShelf();
    EXPECT_EQ(shelfNames(kit), QStringList({"Shelf 1", "Shelf 3", "Shelf 4", "Shelf 5"}));

    // stop() also sets the numbering back, so the following new shelf is 2 again.
    kit.stop();
    EXPECT_EQ(shelfNames(kit), QStringList({"Shelf 1"}));
    kit.newShelf();
    EXPECT_EQ(shelfNames(kit), QStringList({"Shelf 1", "Shelf 2"}));
}

TEST_F(ShelfKitTest, SelectingAShelfClearsSelectionAndNotice)
{
    kit.ingest({}, {"x"});
    kit.setSelection({kit.items()[0].id});
    kit.newShelf();
    kit.ingest({}, {}); // sets a notice
    kit.select(0);
    EXPECT_EQ(kit.active(), 0);
    EXPECT_TRUE(kit.selection().isEmpty() && kit.notice().isEmpty());
    // An index outside the list is ignored, so the active shelf stays 0.
    kit.select(5);
    kit.select(-1);
    EXPECT_EQ(kit.active(), 0);
}

TEST_F(ShelfKitTest, DiscardingRemovesTheShelfOrClearsTheOnlyOne)
{
    kit.newShelf();
    kit.newShelf();
    // The newest shelf is active and last. With it gone, index 2 would point past the end, so the
    // active index falls back to 1.
    kit.discarded(kit.groups()[2].id);
    EXPECT_EQ(shelfNames(kit), QStringList({"Shelf 1", "Shelf 2"}));
    EXPECT_EQ(kit.active(), 1);

    kit.discarded(kit.groups()[0].id); // no longer the active one: nothing happens
    EXPECT_EQ(kit.groups().size(), 2);

    kit.select(0);
    kit.discarded(kit.groups()[0].id);
    kit.ingest({}, {"x"});
    // A copy, taken so that id and name can be compared after the call has changed the shelf.
    const ShelfGroup only = kit.groups()[0];
    kit.discarded(only.id);
    ASSERT_EQ(kit.groups().size(), 1);
    // The last shelf is emptied instead of removed, so there is still one to be active, with the
    // same id and name.
    EXPECT_EQ(kit.groups()[0].id, only.id);
    EXPECT_EQ(kit.groups()[0].name, only.name);
    EXPECT_TRUE(kit.items().isEmpty());
}

TEST_F(ShelfKitTest, RenamingTrimsAndKeepsAtMost48Characters)
{
    const QUuid id = kit.groups()[0].id;
    // Only white space is left of nothing after trimming, so the old name is kept.
    kit.renamed(id, "   \n ");
    EXPECT_EQ(kit.groups()[0].name, "Shelf 1");
    kit.renamed(id, QString(60, 'n'));
    EXPECT_EQ(kit.groups()[0].name, QString(48, 'n'));
    kit.renamed(id, "  Trip \n");
    EXPECT_EQ(kit.groups()[0].name, "Trip");
    // An unknown id renames nothing, which matters when a shelf goes while its rename sheet is
    // open.
    kit.renamed(QUuid::createUuid(), "Other");
    EXPECT_EQ(kit.groups()[0].name, "Trip");
}

TEST_F(ShelfKitTest, TheSheetsNeedThePanelAndReturnCancelsDiscarding)
{
    auto& dialogs = plat::Sim::instance().dialogs();
    dialogs.typeNext("Ideas");
    dialogs.answerNext(0);
    kit.renameShelf(); // no panel: nothing is asked
    // The queued answer is still there, which proves that no dialog used it. The next
    // renameShelf() takes both the typed name and the answer.
    EXPECT_EQ(dialogs.pendingAnswers(), 1);

    QObject panel;
    kit.setPanel(&panel);
    kit.renameShelf();
    EXPECT_EQ(kit.groups()[0].name, "Ideas");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].alert.sheetOn, &panel);
    EXPECT_FALSE(dialogs.shown()[0].alert.bringAppForward);

    kit.newShelf();
    const plat::Alert alert = kit.discardAlert();
    EXPECT_EQ(alert.messageText, "Remove this shelf?");
    ASSERT_EQ(alert.buttons.size(), 2u);
    EXPECT_EQ(alert.buttons[0].title, "Remove");
    EXPECT_EQ(alert.buttons[1].keyEquivalent, "\r");
    // Return belongs to the second button, not to "Remove", so pressing it by reflex leaves both
    // shelves in place.
    dialogs.pressNextReturn();
    kit.discard();
    EXPECT_EQ(kit.groups().size(), 2);
    dialogs.answerNext(QStringLiteral("Remove"));
    kit.discard();
    EXPECT_EQ(shelfNames(kit), QStringList({"Ideas"}));
    for (const auto& shown : dialogs.shown())
        EXPECT_EQ(shown.alert.sheetOn, &panel) << shown.alert.messageText.toStdString();
    // With one shelf left, discarding would only empty it, and the question says so.
    EXPECT_EQ(kit.discardAlert().messageText, "Clear this shelf?");
}

// --- Items --------------------------------------------------------------------------------------

TEST_F(ShelfKitTest, RemovingItemsKeepsTheOrderOfTheRest)
{
    kit.ingest({file("a"), file("b"), file("c")}, {});
    // A copy of the list, so the indexes below still mean the same items after one has been
    // removed.
    const QList<ShelfItem> items = kit.items();
    kit.setSelection({items[1].id, items[2].id});
    // The selected items are the targets, in shelf order; with nothing selected, as at the end of
    // this test, all items are.
    EXPECT_EQ(names(kit.targets()), QStringList({"b", "c"}));
    kit.remove({items[1]});
    EXPECT_EQ(names(kit.items()), QStringList({"a", "c"}));
    // Removing an item also takes its id out of the selection, so no id is left there without an
    // item.
    EXPECT_EQ(kit.selection(), QSet<QUuid>({items[2].id}));
    kit.setSelection({});
    EXPECT_EQ(names(kit.targets()), QStringList({"a", "c"}));
}

TEST_F(ShelfKitTest, RelocatingMovesCheckedItemsAndFollowsThem)
{
    kit.ingest({file("a"), file("b")}, {"t"});
    const QList<ShelfItem> moving = {kit.items()[0], kit.items()[2]};
    kit.newShelf();
    const QUuid second = kit.groups()[1].id;
    // Puts the same file on both shelves, so the move below has to merge it.
    kit.ingest({local(root + "/a")}, {}); // already there: stays once
    kit.select(0);

    kit.relocate(moving, kit.groups()[0].id); // into itself: nothing
    EXPECT_EQ(kit.items().size(), 3);
    kit.relocate(moving, second);
    EXPECT_EQ(kit.active(), 1);
    // The "a" already there absorbs the moved one and "t" is appended. The source shelf loses both
    // and keeps "b".
    EXPECT_EQ(names(kit.items()), QStringList({"a", "t"}));
    EXPECT_EQ(names(kit.groups()[0].items), QStringList({"b"}));
}

TEST_F(ShelfKitTest, RelocatingAChangedFileChangesNoShelf)
{
    kit.ingest({file("a")}, {});
    const QList<ShelfItem> moving = kit.items();
    kit.newShelf();
    kit.select(0);
    const QList<ShelfGroup> before = kit.groups();
    QFile::remove(root + "/a");
    kit.relocate(moving, before[1].id);
    // The file is checked before either shelf is touched. Taking items from the source first would
    // lose them when the check fails.
    EXPECT_EQ(kit.groups(), before);
    EXPECT_EQ(kit.notice(), "“a” changed or moved. Add it to the shelf again.");
}

TEST_F(ShelfKitTest, CheckedFilesPassesTextsOverAndStopsAtTheFirstChange)
{
    kit.ingest({file("a"), file("b")}, {"t"});
    const QList<ShelfItem> items = kit.items();
    kit.ingest({}, {}); // "Already on this shelf."
    // An empty list is a success: there were only texts to pass over. No value at all means that a
    // file failed its check.
    EXPECT_EQ(kit.checkedFiles({items[2]}), std::optional(QList<QUrl>()));
    // A successful check leaves the earlier notice alone.
    EXPECT_EQ(kit.notice(), "Already on this shelf.");
    EXPECT_EQ(kit.checkedFiles(items), std::optional(QList<QUrl>({local(root + "/a"), local(root + "/b")})));
    QFile::remove(root + "/b");
    // "a" is still fine, yet it is not returned either: the caller gets all the files or none.
    EXPECT_EQ(kit.checkedFiles(items), std::nullopt);
    EXPECT_EQ(kit.notice(), "“b” changed or moved. Add it to the shelf again.");
}

// --- Pins ---------------------------------------------------------------------------------------

TEST_F(ShelfKitTest, PinsAreKeptOnceInOrderAndStored)
{
    fx::folder(root + "/A");
    fx::folder(root + "/B");
    QSignalSpy pins(&kit, &ShelfKit::pinsChanged);
    kit.pin(local(root + "/A"));
    // The trailing "/." is removed, so the folder is stored under its plain path and would match a
    // later pin of it.
    kit.pin(local(root + "/B/."));
    kit.pin(local(root + "/A"));
    EXPECT_EQ(kit.notice(), "Pinned A.");
    // The third call repeats A. It still confirms with a notice, but the list does not change and
    // there is no signal.
    EXPECT_EQ(pins.count(), 2);
    EXPECT_EQ(plat::Defaults::standard().stringList(ShelfKit::pinKey), QStringList({root + "/A", root + "/B"}));

    ShelfKit relaunched;
    relaunched.loadPins();
    EXPECT_EQ(relaunched.pins(), QList<QUrl>({local(root + "/A"), local(root + "/B")}));

    kit.unpin(local(root + "/A"));
    kit.unpin(local(root + "/B"));
    EXPECT_TRUE(kit.pins().isEmpty());
    // Unpinning the last folder stores an empty list, in contrast to a kit that has never pinned
    // anything, where the key is absent.
    const QVariant stored = plat::Defaults::standard().object(ShelfKit::pinKey);
    EXPECT_TRUE(stored.isValid() && stored.toList().isEmpty()); // an empty array, not nothing
}

TEST_F(ShelfKitTest, FoldersThatCannotBePinnedStoreNothing)
{
    fx::folder(root + "/Downloads/In");
    fx::folder(root + "/Tool.app");
    kit.pin(local(root + "/Downloads/In"));
    EXPECT_EQ(kit.notice(), "This location is outside Quorvantelis’s file access scope.");
    kit.pin(local(root + "/Tool.app"));
    EXPECT_EQ(kit.notice(), "Choose a regular folder.");
    EXPECT_TRUE(kit.pins().isEmpty());
    // The refusal comes before anything is saved, so the key is not even created.
    EXPECT_FALSE(plat::Defaults::standard().contains(ShelfKit::pinKey));
}

// Stored values are outside data: whatever the key holds, reading it neither fails nor hides the
// good paths among bad entries.
TEST_F(ShelfKitTest, AnyStoredPinsReadSafely)
{
    auto& defaults = plat::Defaults::standard();
    defaults.set(ShelfKit::pinKey, QVariantList{QStringLiteral("/a"), 7, QStringLiteral("relative"), QVariantMap{},
                                                QStringLiteral("/b")});
    kit.loadPins();
    // The number, the relative path and the map are skipped one by one; the good entry behind them
    // is still read.
    EXPECT_EQ(kit.pins(), QList<QUrl>({local("/a"), local("/b")}));

    const QByteArray seed =
        *plat::Plist::toBinary(QVariantList{QStringLiteral("/Users/me/Out"), QStringLiteral("/tmp/B ✓")});
    testsupport::Mutator mutator({seed}, 66);
    testsupport::fuzz(mutator, 2000, [&](const QByteArray& input) {
        const std::optional<QVariant> value = plat::Plist::fromData(input);
        // Bytes that no longer parse as a property list are not a failure, as no value can be
        // stored from them.
        if (!value)
            return true;
        defaults.set(ShelfKit::pinKey, *value);
        kit.loadPins();
        // Works out the expected count separately: strings that begin with a slash and hold no NUL
        // character.
        qsizetype absolute = 0;
        for (const QVariant& entry : value->toList())
            absolute += entry.typeId() == QMetaType::QString && entry.toString().startsWith('/') &&
                        !entry.toString().contains(QChar(0));
        // If the mutated value is no longer a list, there is no count to compare and reading it
        // without a crash is enough.
        return value->typeId() != QMetaType::QVariantList || kit.pins().size() == absolute;
    });
}

TEST_F(ShelfKitTest, TheChooserPinsCopiesOrAddsByMode)
{
    auto& dialogs = plat::Sim::instance().dialogs();
    fx::folder(root + "/Out");
    // Queued before the call that asks nothing, so it is still waiting for the real one below.
    dialogs.chooseNext({root + "/Out"});
    kit.choose(true, std::nullopt); // no panel: nothing is asked
    ASSERT_TRUE(dialogs.openPanels().empty());

    QObject panel;
    kit.setPanel(&panel);
    kit.choose(true, std::nullopt);
    EXPECT_EQ(kit.pins(), QList<QUrl>({local(root + "/Out")}));
    ASSERT_EQ(dialogs.openPanels().size(), 1u);
    EXPECT_EQ(dialogs.openPanels()[0].prompt, "Pin folder");
    EXPECT_EQ(dialogs.openPanels()[0].message, "Remember a destination on this Mac.");
    EXPECT_FALSE(dialogs.openPanels()[0].files);
    // A sheet on the panel: the application is not brought forward.
    EXPECT_EQ(dialogs.openPanels()[0].sheetOn, &panel);
    EXPECT_FALSE(dialogs.openPanels()[0].bringAppForward);
    for (const auto& request : plat::Sim::instance().workspace().journal())
        EXPECT_NE(request.kind, plat::SimWorkspace::Request::Kind::activateSelf);

    // The paths are just queued here; the files have to exist by the time choose() adds them.
    dialogs.chooseNext({root + "/a", root + "/b"});
    file("a");
    file("b");
    kit.choose(false, std::nullopt);
    EXPECT_EQ(names(kit.items()), QStringList({"a", "b"}));
    EXPECT_TRUE(dialogs.openPanels()[1].files && dialogs.openPanels()[1].multiple);
    EXPECT_EQ(dialogs.openPanels()[1].prompt, "Add to shelf");

    kit.ingest({}, {"t"});
    dialogs.cancelNextPanel();
    // With items passed in, the chooser picks a copy destination. Cancelling it must not start a
    // copy.
    kit.choose(false, kit.items());
    EXPECT_EQ(dialogs.openPanels()[2].prompt, "Copy here");
    EXPECT_EQ(dialogs.openPanels()[2].message,
              "Copy 3 selected items (text becomes .txt). Duplicate names receive a number.");
    EXPECT_FALSE(kit.copying());

    dialogs.chooseNext({root + "/Out"});
    kit.choose(false, kit.items());
    EXPECT_TRUE(kit.copying());
    testsupport::settle();
    EXPECT_EQ(kit.notice(), "Copied 3 to Out.");
}

// --- The copy job -------------------------------------------------------------------------------

TEST_F(ShelfKitTest, ACopyReportsItsStartAndItsCount)
{
    fx::folder(root + "/Out");
    fx::write(root + "/Out/Shelf text.txt", "taken");
    kit.ingest({file("a.txt"), file("b.txt")}, {"note"});
    QSignalSpy copying(&kit, &ShelfKit::copyingChanged);
    kit.copy(kit.items(), local(root + "/Out"));
    EXPECT_TRUE(kit.copying());
    EXPECT_EQ(kit.notice(), "Copying to Out…");
    // If this ran as well, Out would hold more than the four files listed below and the signal
    // would come more than twice.
    kit.copy(kit.items(), local(root + "/Out")); // while one runs: ignored

    testsupport::settle();
    EXPECT_FALSE(kit.copying());
    EXPECT_FALSE(kit.hasCopyJob());
    // Once when the copy starts and once when it ends.
    EXPECT_EQ(copying.count(), 2);
    EXPECT_EQ(kit.notice(), "Copied 3 to Out.");
    EXPECT_EQ(fx::names(root + "/Out"), QStringList({"Shelf text 2.txt", "Shelf text.txt", "a.txt", "b.txt"}));
    EXPECT_EQ(fx::read(root + "/Out/Shelf text.txt"), "taken");
}

TEST_F(ShelfKitTest, CopyRequestsWithoutItemsOrWithAFolderAreIgnored)
{
    fx::folder(root + "/Out");
    fx::folder(root + "/Box");
    kit.ingest({local(root + "/Box"), file("a")}, {});
    kit.copy({}, local(root + "/Out"));
    // One folder among the items rejects the whole request, so "a" is not copied either.
    // ShelfItem::copy() by itself would skip the folder and go on.
    kit.copy(kit.items(), local(root + "/Out"));
    EXPECT_FALSE(kit.copying());
    EXPECT_TRUE(kit.notice().isEmpty());
}

TEST_F(ShelfKitTest, ACopyToAFolderThatWentAwayReportsIt)
{
    kit.ingest({}, {"t"});
    kit.copy(kit.items(), local(root + "/gone"));
    testsupport::settle();
    // Nothing was copied and nothing counted, so the message stands without a "Copied" part.
    EXPECT_EQ(kit.notice(), "Choose a regular folder.");
    EXPECT_FALSE(kit.copying());
}

TEST_F(ShelfKitTest, StopDuringACopyCancelsItAndTheEndStillArrives)
{
    fx::folder(root + "/Out");
    QList<QUrl> urls;
    for (int i = 1; i <= 3; ++i)
        urls << file(QStringLiteral("f%1").arg(i));
    kit.ingest(urls, {});
    kit.newShelf();
    QObject panel;
    kit.setPanel(&panel);
    QSignalSpy closed(&kit, &ShelfKit::panelClosed);

    // The first file's copy waits until the model has been stopped.
    std::binary_semaphore reached(0);
    std::binary_semaphore stopped(0);
    plat::Sim::instance().files().before(
        plat::FileStep::open,
        [&](const QString&) {
            // Runs in the copy job's thread. It reports that f1 is about to be opened and then
            // holds the job until the test allows it to go on.
            reached.release();
            stopped.acquire();
        },
        root + "/f1");
    // The items are taken from the first shelf by index because the new, empty one is active.
    kit.copy(kit.groups()[0].items, local(root + "/Out"));
    // Without this wait stop() could come before the job has reached f1, or after the copy is
    // over, and the count would vary.
    reached.acquire();
    kit.stop();
    // The model lets go of the job at once, but still counts as copying until the job's end has
    // been delivered.
    EXPECT_FALSE(kit.hasCopyJob());
    EXPECT_TRUE(kit.copying());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(kit.panel(), nullptr);
    EXPECT_EQ(shelfNames(kit), QStringList({"Shelf 1"}));
    EXPECT_TRUE(kit.items().isEmpty());
    stopped.release();

    testsupport::settle();
    // The end arrives although the job was released, so copying is not stuck at true. f1 was under
    // way and is finished; f2 and f3 are not started.
    EXPECT_FALSE(kit.copying());
    EXPECT_TRUE(kit.notice().startsWith("Copied 1 before stopping. ")) << kit.notice().toStdString();
    EXPECT_EQ(fx::names(root + "/Out"), QStringList({"f1"}));
}

TEST_F(ShelfKitTest, ACopyStopsWhenTheModelGoesAway)
{
    fx::folder(root + "/Out");
    // Held by pointer so that it can be destroyed in the middle of a copy; the fixture's own kit
    // stays idle.
    auto model = std::make_unique<ShelfKit>();
    model->ingest({file("f1"), file("f2"), file("f3")}, {});

    // The first file's copy waits until the model is gone.
    std::binary_semaphore reached(0);
    std::binary_semaphore gone(0);
    plat::Sim::instance().files().before(
        plat::FileStep::open,
        [&](const QString&) {
            reached.release();
            gone.acquire();
        },
        root + "/f1");
    model->copy(model->items(), local(root + "/Out"));
    reached.acquire();
    // The job is still held at this point and is released only afterwards, so a destructor that
    // waited for it would block forever.
    model.reset();
    gone.release();

    // The hook refers to the two local semaphores, so the job has to be finished before this
    // function returns.
    testsupport::settle();
    EXPECT_EQ(fx::names(root + "/Out"), QStringList({"f1"}));
}

} // namespace
