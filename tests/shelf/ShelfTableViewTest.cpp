/*
 * Tests the shelf's list widget together with a real ShelfKit, on a fresh folder. Data comes in by
 * accepts, validate and receive, first called directly and later through Qt's drag events, and
 * goes out by writer and dragData. The kit holds the items and the selection, by id, so the tests
 * change one side, kit or table, and look at the other. Menus are asked for at a point, which may
 * itself change the selection, and their entries act on the kit.
 */
#include "shelf/ShelfTableView.h"
#include "platform/DragItems.h"
#include "platform/Sim.h"
#include "platform/sim/SimDialogs.h"
#include "shelf/ShelfKit.h"
#include "support/FileFixtures.h"
#include "support/Mutator.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

namespace fx = testsupport::files;

QStringList names(const QList<ShelfItem>& items)
{
    QStringList result;
    for (const ShelfItem& item : items)
        result << item.name();
    return result;
}

std::vector<QString> titles(const plat::MenuModel& menu)
{
    return menu.titles();
}

class ShelfTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = fx::root();
        table.resize(360, 300);
    }
    QUrl file(const QString& name)
    {
        fx::write(root + "/" + name, "data");
        return QUrl::fromLocalFile(root + "/" + name);
    }
    // Sorted because selectedIndexes() promises no order, while the tests compare with a fixed
    // list.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : table.selectionModel()->selectedIndexes())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Rows are turned into ids at the moment of the call, so a row number means the kit's order at
    // that time. Each row must exist, as the list is indexed without a check.
    QSet<QUuid> ids(std::initializer_list<int> rows) const
    {
        QSet<QUuid> result;
        for (const int row : rows)
            result.insert(kit.items()[row].id);
        return result;
    }
    // In the viewport's coordinates, which is why mouse events built from it go to
    // table.viewport() and not to the table.
    QPoint rowPoint(int row) const { return table.visualRect(table.model()->index(row, 0)).center(); }

    QString root;
    // Must stay above the table: members are built in this order and destroyed in reverse, so the
    // table is made from a finished kit and is gone before the kit is.
    ShelfKit kit;
    ShelfTableView table{kit};
};

// --- Dropping in -----------------------------------------------------------------------------------

struct Drop {
    const char* name;
    // Builds the drag's data from the test's folder.
    std::function<void(QMimeData&, const QString& root)> fill;
    // What the drag is told while it hovers, kept apart from what the drop yields: a web link is
    // accepted, yet nothing of it is shelved.
    bool accepted;
    bool received;
    // Names in shelf order, files before the text.
    QStringList shelved;
};

// Takes WithParamInterface rather than TestWithParam, since the latter would bring in a second
// testing::Test base beside the fixture's.
class ShelfDrop : public ShelfTableTest, public testing::WithParamInterface<Drop> {};

TEST_P(ShelfDrop, KeepsFileURLsAndTextsOfTheDragAndHandsThemOverInOneCall)
{
    const Drop& d = GetParam();
    fx::write(root + "/a.txt", "a");
    fx::write(root + "/b.png", "b");
    QMimeData data;
    d.fill(data, root);
    // Made before the drop, so it counts what receive sets off: one signal for two files and a
    // text, none when nothing is kept.
    QSignalSpy changed(&kit, &ShelfKit::groupsChanged);

    EXPECT_EQ(table.accepts(data, nullptr), d.accepted);
    EXPECT_EQ(table.validate(data, nullptr), d.accepted ? Qt::CopyAction : Qt::IgnoreAction);
    // The highlight follows the answer given to the drag: lit for an accepted one, dark for a
    // refused one.
    EXPECT_EQ(kit.dragActive(), d.accepted);
    EXPECT_EQ(table.receive(data, nullptr), d.received);
    // Receiving puts the highlight out whatever came of it, also for an accepted drag that yields
    // no item.
    EXPECT_FALSE(kit.dragActive());
    EXPECT_EQ(names(kit.items()), d.shelved);
    EXPECT_EQ(changed.count(), d.received ? 1 : 0); // one ingest for the whole drop
}

QUrl at(const QString& root, const char* name)
{
    return QUrl::fromLocalFile(root + "/" + name);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, ShelfDrop,
    testing::Values(
        Drop{"TwoFilesAndOneText",
             [](QMimeData& m, const QString& r) {
                 // Two URLs and an unrelated text make three items, as the text repeats neither
                 // file.
                 m.setUrls({at(r, "a.txt"), at(r, "b.png")});
                 m.setText("a note");
             },
             true,
             true,
             {"a.txt", "b.png", "a note"}},
        Drop{"WebURLWithTextYieldsNothing",
             [](QMimeData& m, const QString&) {
                 // The text beside a web link is taken as belonging to the link, so "Example page"
                 // does not become a note, although the same kind of text without a URL would.
                 m.setUrls({QUrl("https://example.com/page")});
                 m.setText("Example page");
             },
             true,
             false,
             {}},
        Drop{"WebURLWithItsAddressAsText",
             [](QMimeData& m, const QString&) {
                 m.setUrls({QUrl("https://example.com/page")});
                 m.setText("https://example.com/page");
             },
             true,
             false,
             {}},
        Drop{"WebURLBesideAFileKeepsOnlyTheFile",
             [](QMimeData& m, const QString& r) {
                 // The web link and the text that repeats it both fall away, which leaves one item
                 // out of three candidates.
                 m.setUrls({QUrl("https://example.com/"), at(r, "a.txt")});
                 m.setText("https://example.com/");
             },
             true,
             true,
             {"a.txt"}},
        Drop{"TextRestatingTheFilesIsNoItem",
             [](QMimeData& m, const QString& r) {
                 m.setUrls({at(r, "a.txt"), at(r, "b.png")});
                 // The same two paths as the URLs, one to a line and with a line break at the end.
                 // Taken as a note, this would add a third item to the two files.
                 m.setText(r + "/a.txt\n" + r + "/b.png\n");
             },
             true,
             true,
             {"a.txt", "b.png"}},
        Drop{"TextAlone", [](QMimeData& m, const QString&) { m.setText("just words"); }, true, true, {"just words"}},
        Drop{"NeitherFileNorText", [](QMimeData& m, const QString&) { m.setHtml("<b>bold</b>"); }, false, false, {}},
        Drop{"MalformedURIList",
             [](QMimeData& m, const QString&) { m.setData("text/uri-list", "file://%zz\r\n"); },
             true,
             false,
             {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShelfTableTest, ADragFromAShelfListIsRefusedAndLightsNothing)
{
    const QUrl a = file("a.txt");
    ShelfKit other;
    ShelfTableView source(other);
    QMimeData data;
    data.setUrls({a});
    // The data holds a file that would be taken from an unknown source, so the refusal can come
    // from the source alone. It must hold for another shelf's list, for that list's viewport and
    // for this table itself.
    for (const QObject* from : {static_cast<const QObject*>(&source), static_cast<const QObject*>(source.viewport()),
                                static_cast<const QObject*>(&table)}) {
        EXPECT_FALSE(table.accepts(data, from));
        EXPECT_EQ(table.validate(data, from), Qt::IgnoreAction);
        EXPECT_FALSE(kit.dragActive());
        EXPECT_FALSE(table.receive(data, from));
    }
    EXPECT_TRUE(kit.items().isEmpty());
}

TEST_F(ShelfTableTest, DropsOfDamagedURIListsNeitherCrashNorLoseWhatIsShelved)
{
    const QUrl a = file("a.txt");
    ASSERT_TRUE(kit.ingest({a}, {"kept text"}));
    // A copy of the list at the start, to compare with after each mutated drop. Drops may add
    // items, so the test asks whether these are still there and not whether the list is unchanged.
    const QList<ShelfItem> before = kit.items();
    testsupport::Mutator mutator(
        {("file://" + root + "/a.txt\r\nhttps://example.com/\r\n").toUtf8(), "# comment\r\nfile:///nowhere/x\r\n"}, 67);
    testsupport::fuzz(mutator, 400, [&](const QByteArray& bytes) {
        QMimeData data;
        data.setData("text/uri-list", bytes);
        // Inputs of odd length carry the same bytes as text too, so the runs cover URI lists alone
        // as well as URI lists beside a text.
        if (bytes.size() % 2)
            data.setText(QString::fromUtf8(bytes));
        table.receive(data, nullptr);
        for (const ShelfItem& item : before)
            if (!kit.items().contains(item))
                return false;
        return true;
    });
}

// --- Dragging out ----------------------------------------------------------------------------------

TEST_F(ShelfTableTest, RowsDragOutAsFileURLsAndTextsOfTheirOwn)
{
    const QUrl a = file("a.txt");
    ASSERT_TRUE(kit.ingest({a}, {"note"}));
    // A row is written in a single form: a file as its encoded URL without a text of its name, a
    // text as plain text without a URL.
    EXPECT_EQ(table.writer(0), (plat::Pasteboard::Item{{plat::Pasteboard::fileURLType, a.toEncoded()}}));
    EXPECT_EQ(table.writer(1), (plat::Pasteboard::Item{{plat::Pasteboard::textType, "note"}}));
    // Row 2 is one past the end and row -1 is what an invalid index gives; both yield no item.
    EXPECT_FALSE(table.writer(2));
    EXPECT_FALSE(table.writer(-1));

    // dragData takes its rows from the selection, so without this there would be nothing to put
    // into the drag.
    kit.setSelection(ids({0, 1}));
    std::unique_ptr<QMimeData> data(table.dragData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), QList<QUrl>{a});
    EXPECT_EQ(data->text(), "note");
    // Another application reading the drag finds both items again.
    const auto items = plat::DragItems::itemsOf(*data);
    // One QMimeData carries the URL and the text side by side; reading it back must still give two
    // items, not one item in two forms.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].contains(plat::Pasteboard::fileURLType));
    EXPECT_EQ(items[1].value(plat::Pasteboard::textType), "note");
}

TEST_F(ShelfTableTest, AFileReplacedSinceItWasShelvedIsNotDragged)
{
    const QUrl a = file("a.txt");
    ASSERT_TRUE(kit.ingest({a}, {}));
    // The order matters: b.txt is written between the removal and the rewriting of a.txt. Without
    // it the new a.txt could be given the old inode number, and a comparison by inode would see no
    // replacement.
    QFile::remove(a.toLocalFile());
    fx::write(root + "/b.txt", "b"); // takes the freed inode at once on ext4
    fx::write(a.toLocalFile(), "another file");
    EXPECT_FALSE(table.writer(0));
    // Asking for the row's data is enough to raise the notice; no drag has to start.
    EXPECT_EQ(kit.notice(), ShelfItem::changedMessage(a));
    kit.setSelection(ids({0}));
    // The only selected row is refused, so there is no data at all rather than an empty QMimeData.
    EXPECT_EQ(table.dragData(), nullptr);
}

// --- Selection -------------------------------------------------------------------------------------

TEST_F(ShelfTableTest, ASelectionOnlyChangeNeitherReloadsNorWritesBack)
{
    ASSERT_TRUE(kit.ingest({}, {"one", "two", "three"}));
    // Both spies are made after the ingest, so the signals of filling the shelf are not counted.
    QSignalSpy reloads(table.model(), &QAbstractItemModel::modelReset);
    QSignalSpy selections(&kit, &ShelfKit::selectionChanged);
    // An id no row shows: writing the table's selection back would drop it.
    const QSet<QUuid> wanted = ids({0, 2}) + QSet<QUuid>{QUuid::createUuid()};
    kit.setSelection(wanted);
    EXPECT_EQ(reloads.count(), 0);
    EXPECT_EQ(selectedRows(), (QList<int>{0, 2}));
    EXPECT_EQ(kit.selection(), wanted);
    EXPECT_EQ(selections.count(), 1);
}

TEST_F(ShelfTableTest, ClickingRowsSelectsThemInTheModel)
{
    ASSERT_TRUE(kit.ingest({}, {"one", "two", "three"}));
    table.show();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rowPoint(1));
    EXPECT_EQ(kit.selection(), ids({1}));
    // With Control held the click adds to the selection, {1} becoming {1, 2}, where a plain click
    // would replace it.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(2));
    EXPECT_EQ(kit.selection(), ids({1, 2}));
    EXPECT_EQ(kit.targets(), (QList<ShelfItem>{kit.items()[1], kit.items()[2]}));
}

TEST_F(ShelfTableTest, ChangedItemsReloadAndKeepTheSelectionOfTheSameIds)
{
    ASSERT_TRUE(kit.ingest({}, {"one", "two"}));
    // A model reset clears a Qt view's own selection, so row 1 is still selected after the ingest
    // only if the table restores it from the kit's ids.
    kit.setSelection(ids({1}));
    QSignalSpy reloads(table.model(), &QAbstractItemModel::modelReset);
    ASSERT_TRUE(kit.ingest({}, {"three"}));
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(table.items(), kit.items());
    EXPECT_EQ(selectedRows(), QList<int>{1});
}

// --- Keys and menus --------------------------------------------------------------------------------

class ShelfDeleteKey : public ShelfTableTest, public testing::WithParamInterface<Qt::Key> {};

TEST_P(ShelfDeleteKey, RemovesTheSelectionAndNothingWithoutOne)
{
    ASSERT_TRUE(kit.ingest({}, {"one", "two", "three"}));
    // Nothing is selected yet, so the key must leave all three items and not fall back to the
    // whole shelf.
    QTest::keyClick(&table, GetParam());
    EXPECT_EQ(kit.items().size(), 3);
    kit.setSelection(ids({0, 2}));
    QTest::keyClick(&table, GetParam());
    // Rows 0 and 2 go together, leaving the middle one. Removing them one by one by row number
    // would be wrong after the first, as later rows move up.
    EXPECT_EQ(names(kit.items()), QStringList{"two"});
    EXPECT_TRUE(kit.selection().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ShelfDeleteKey, testing::Values(Qt::Key_Backspace, Qt::Key_Delete));

TEST_F(ShelfTableTest, RightClickingAnUnselectedRowSelectsItAlone)
{
    ASSERT_TRUE(kit.ingest({}, {"one", "two", "three"}));
    table.show();
    kit.setSelection(ids({0, 1}));
    // Asking for the menu has a side effect on the selection. Row 1 is already part of {0, 1}, so
    // both stay selected and the menu speaks of 2 items.
    const plat::MenuModel kept = table.menuAt(rowPoint(1));
    EXPECT_EQ(kit.selection(), ids({0, 1}));
    EXPECT_EQ(titles(kept).front(), "[Copy 2 selected items (text becomes .txt)]");

    // Row 2 lies outside the selection, so it replaces {0, 1} and the menu speaks of 1 item;
    // removing then takes "three" and spares the other two.
    const plat::MenuModel alone = table.menuAt(rowPoint(2));
    EXPECT_EQ(kit.selection(), ids({2}));
    EXPECT_EQ(titles(alone).front(), "[Copy 1 selected item (text becomes .txt)]");
    ASSERT_TRUE(alone.choose({"Remove from shelf"}));
    EXPECT_EQ(names(kit.items()), (QStringList{"one", "two"}));
}

TEST_F(ShelfTableTest, RightClickingBesideTheRowsGivesTheMenuForNoItems)
{
    table.show();
    const std::vector<QString> none{"Add files and folders…", "Pin a destination…", "New shelf"};
    // The first point is over an empty list, the second is below the single row of a list 300
    // high. Both give the menu without copy or remove entries.
    EXPECT_EQ(titles(table.menuAt({20, 20})), none);
    ASSERT_TRUE(kit.ingest({}, {"one"}));
    EXPECT_EQ(titles(table.menuAt({20, 250})), none);
}

} // namespace

namespace {

// --- The list's own event handlers ----------------------------------------------------------------

TEST_F(ShelfTableTest, DragEventsLightTheAreaAndADropAddsWhatItCarries)
{
    const QUrl a = file("a.txt");
    table.show();
    QMimeData data;
    data.setUrls({a});
    data.setText("note");
    const QPoint point(40, 40);

    // Offers copy and move, so the copy action checked below is the table's own choice.
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(table.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(kit.dragActive());
    QDragLeaveEvent leave;
    QApplication::sendEvent(table.viewport(), &leave);
    EXPECT_FALSE(kit.dragActive());

    // Enters again because the leave has put the highlight out; otherwise the check after the drop
    // would prove nothing.
    QApplication::sendEvent(table.viewport(), &enter);
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(table.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction); // never a move
    EXPECT_FALSE(kit.dragActive());
    EXPECT_EQ(names(kit.items()), (QStringList{"a.txt", "note"}));
    // The shelf refers to the file, and taking the drop leaves the original in place.
    EXPECT_TRUE(QFile::exists(a.toLocalFile()));

    QMimeData html;
    html.setHtml("<i>x</i>");
    // HTML alone is neither a file nor a text, so the event must stay unaccepted and the area
    // dark.
    QDragEnterEvent refused(point, Qt::CopyAction, &html, Qt::LeftButton, {});
    QApplication::sendEvent(table.viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_FALSE(kit.dragActive());
}

TEST_F(ShelfTableTest, ARightClickPresentsTheMenuOfTheClickedRows)
{
    ASSERT_TRUE(kit.ingest({}, {"one", "two"}));
    table.show();
    auto& dialogs = plat::Sim::instance().dialogs();
    // Queued before the click, because sendEvent returns only when the handler has run and the
    // menu has already been answered.
    dialogs.chooseNextMenuItem({"Remove from shelf"});
    QContextMenuEvent click(QContextMenuEvent::Mouse, rowPoint(1), table.viewport()->mapToGlobal(rowPoint(1)));
    QApplication::sendEvent(table.viewport(), &click);
    ASSERT_EQ(dialogs.menus().size(), 1u);
    EXPECT_EQ(dialogs.menus()[0].menu.titles().back(), "Remove from shelf");
    EXPECT_EQ(kit.items().size(), 2); // the entry runs after the menu has closed
    // Lets the postponed entry run; before this both items are still on the shelf.
    testsupport::settle();
    EXPECT_EQ(names(kit.items()), QStringList{"one"});
}

TEST_F(ShelfTableTest, AddingRowsScrollsTheLastIntoView)
{
    // Room for three rows, so that the last of twenty can be seen only after scrolling.
    table.resize(300, 3 * ShelfTableView::rowHeight);
    table.show();
    QStringList texts;
    for (int i = 0; i < 20; ++i)
        texts << QStringLiteral("text %1").arg(i);
    ASSERT_TRUE(kit.ingest({}, texts));
    const auto lastVisible = [&] {
        // Looks up the last row at each call, and asks for its whole height to lie inside the
        // viewport, not just a part of it.
        const QRect row = table.visualRect(table.model()->index(int(kit.items().size()) - 1, 0));
        return row.top() >= 0 && row.bottom() < table.viewport()->height();
    };
    EXPECT_TRUE(lastVisible());
    // Starts from the top, so a scroll caused by the removal would show as a value other than 0.
    table.scrollToTop();
    kit.remove({kit.items()[19]});
    EXPECT_EQ(table.verticalScrollBar()->value(), 0); // removing does not scroll
}

} // namespace
