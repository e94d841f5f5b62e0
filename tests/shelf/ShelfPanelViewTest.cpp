/*
 * Drives one panel view over a real shelf kit and reads the result back from its child widgets,
 * found by object name. Each test changes the kit (items, selection, shelves, drag state) or
 * clicks a button, then checks labels, enabled states and colours. The hand-over callbacks only
 * record the URLs they get, so a click can be compared with the files it should pass on. The
 * switcher's menu is built straight from the kit and chosen from by title, without opening it on
 * screen.
 */
#include "shelf/ShelfPanelView.h"
#include "shelf/ShelfKit.h"
#include "shelf/ShelfTableView.h"
#include "shell/kit/Color.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "support/FileFixtures.h"
#include "support/LayoutCheck.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

namespace fx = testsupport::files;

using Titles = std::vector<QString>;

class ShelfPanelViewTest : public testing::Test {
protected:
    // The file is written to disk because tests add it by URL and one deletes it again. Both
    // callbacks are set before any item arrives; a test that needs them absent sets them to null
    // itself.
    void SetUp() override
    {
        root = fx::root();
        fx::write(root + "/report.pdf", "pdf");
        kit.actions = [this](const QList<QUrl>& urls) { acted = urls; };
        kit.prepare = [this](const QList<QUrl>& urls) { prepared = urls; };
        view.resize(380, 430);
        view.show();
    }
    template <class T> T* child(const QString& name) const
    {
        // An EXPECT and not an ASSERT: gtest's ASSERT macros return without a value, which a
        // function returning a pointer can't do.
        T* found = view.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& name) const { return child<QLabel>(name)->text(); }
    // Asks whether the widget would show whenever the view does, so the answer depends on what the
    // view hides and not on the state of the window.
    bool shown(const QString& name) const { return child<QWidget>(name)->isVisibleTo(&view); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(root + "/" + name); }

    QString root;
    ShelfKit kit;
    // Built from the kit, so it must stay declared after it: members are constructed in this order
    // and destroyed in reverse, which ends the view while the kit is still alive.
    ShelfPanelView view{kit};
    QList<QUrl> acted;
    QList<QUrl> prepared;
};

TEST_F(ShelfPanelViewTest, AnEmptyShelfShowsTheDropAreaAndDisablesTheHandOver)
{
    EXPECT_TRUE(shown(ShelfPanelView::emptyName));
    EXPECT_TRUE(view.table()->isVisibleTo(&view)); // drops and keys work on an empty shelf too
    EXPECT_EQ(text(ShelfPanelView::statusName), "0 items · This session");
    EXPECT_EQ(text(ShelfPanelView::noticeName), "Add or select a file or folder to prepare it.");
    EXPECT_FALSE(shown(ShelfPanelView::removeName));
    EXPECT_FALSE(shown(ShelfPanelView::progressName));
    EXPECT_FALSE(child<PlainButton>(ShelfPanelView::fileActionsName)->isEnabled());
    auto* prepare = child<SoftButton>(ShelfPanelView::prepareName);
    // With no file to prepare the title carries no number; with one file it becomes "Prepare 1
    // file".
    EXPECT_EQ(prepare->text(), "Prepare files");
    EXPECT_FALSE(prepare->isProminent());
    EXPECT_FALSE(prepare->isEnabled());
    EXPECT_EQ(child<PlainButton>(ShelfPanelView::destinationsName)->text(), "Destinations");
    EXPECT_EQ(child<PlainButton>(ShelfPanelView::switcherName)->text(), "Shelf 1");
    EXPECT_EQ(testsupport::layoutFaults(&view), QStringList());
    // The title in ink, the hint under it soft.
    QColor title;
    QColor hint;
    // The label with the title's text gives the title colour and any other label the hint colour.
    // If a label is missing, its colour stays invalid and the comparison below fails.
    for (const QLabel* text : child<QWidget>(ShelfPanelView::emptyName)->findChildren<QLabel*>())
        (text->text() == "Drop files or text" ? title : hint) = text->palette().color(QPalette::WindowText);
    EXPECT_EQ(title, Color::ink().resolved());
    EXPECT_EQ(hint, Color::soft().resolved());
}

TEST_F(ShelfPanelViewTest, AFileAndATextAreTheTargetsUntilSomethingIsSelected)
{
    // Nothing is selected, so both items count as targets. The file can be prepared, the text is
    // skipped and counted in the notice, and each button hands over the file's URL alone.
    ASSERT_TRUE(kit.ingest({url("report.pdf")}, {"a note"}));
    EXPECT_FALSE(shown(ShelfPanelView::emptyName));
    EXPECT_EQ(text(ShelfPanelView::statusName), "2 items · This session");
    EXPECT_EQ(text(ShelfPanelView::noticeName), "Prepare skips 1 text item.");
    auto* prepare = child<SoftButton>(ShelfPanelView::prepareName);
    EXPECT_EQ(prepare->text(), "Prepare 1 file");
    EXPECT_TRUE(prepare->isProminent() && prepare->isEnabled());
    EXPECT_EQ(prepare->toolTip(), "Rename, convert or package 1 file items with a workflow");
    auto* actions = child<PlainButton>(ShelfPanelView::fileActionsName);
    EXPECT_EQ(actions->toolTip(), "Actions for 1 selected file items");
    // Copying takes texts as well as files, hence 2 here where the prepare button says 1.
    EXPECT_EQ(child<PlainButton>(ShelfPanelView::destinationsName)->text(), "Copy all 2 to");
    QTest::mouseClick(prepare, Qt::LeftButton);
    EXPECT_EQ(prepared, QList<QUrl>{url("report.pdf")});
    QTest::mouseClick(actions, Qt::LeftButton);
    EXPECT_EQ(acted, QList<QUrl>{url("report.pdf")});

    // A selection replaces the whole shelf as the target. With no file in it, both hand-over
    // buttons go off although the shelf still holds one, while copying stays possible for the
    // text.
    kit.setSelection({kit.items()[1].id}); // the text alone
    EXPECT_EQ(text(ShelfPanelView::statusName), "1 selected");
    EXPECT_TRUE(shown(ShelfPanelView::removeName));
    EXPECT_EQ(text(ShelfPanelView::noticeName), "Add or select a file or folder to prepare it.");
    EXPECT_FALSE(actions->isEnabled());
    EXPECT_FALSE(prepare->isEnabled());
    EXPECT_EQ(child<PlainButton>(ShelfPanelView::destinationsName)->text(), "Copy 1 to");
    // Removes the selected text and leaves the file: 2 items less 1.
    QTest::mouseClick(child<PlainButton>(ShelfPanelView::removeName), Qt::LeftButton);
    EXPECT_EQ(kit.items().size(), 1);
}

TEST_F(ShelfPanelViewTest, TheNoticeComesFirstAndAMovedFileIsNotHandedOver)
{
    ASSERT_TRUE(kit.ingest({url("report.pdf")}, {}));
    // Deleted after it was added, so the shelf still lists it and the button can be clicked. The
    // click must find the file gone, leave the callback uncalled and put the message in the notice
    // line.
    QFile::remove(root + "/report.pdf");
    QTest::mouseClick(child<SoftButton>(ShelfPanelView::prepareName), Qt::LeftButton);
    EXPECT_TRUE(prepared.isEmpty());
    EXPECT_EQ(text(ShelfPanelView::noticeName), ShelfItem::changedMessage(url("report.pdf")));
    ASSERT_TRUE(kit.ingest({}, {"note"}));
    kit.setSelection({kit.items()[1].id});
    // Once a text is added and selected, the message about the moved file has given way to the
    // ordinary hint.
    EXPECT_EQ(text(ShelfPanelView::noticeName), "Add or select a file or folder to prepare it.");
}

TEST_F(ShelfPanelViewTest, WithoutCallbacksTheHandOverStaysDisabled)
{
    // The file added below would enable both buttons if the callbacks were set, so their absence
    // is what this test isolates.
    kit.actions = nullptr;
    kit.prepare = nullptr;
    ASSERT_TRUE(kit.ingest({url("report.pdf")}, {}));
    EXPECT_FALSE(child<PlainButton>(ShelfPanelView::fileActionsName)->isEnabled());
    EXPECT_FALSE(child<SoftButton>(ShelfPanelView::prepareName)->isEnabled());
}

TEST_F(ShelfPanelViewTest, TheSwitcherListsEveryShelfAndClearsOrRemovesIt)
{
    // The menu is a value built from the kit's present state, so it is built again after each
    // change below. Shelf titles carry the item count, and the active shelf has the checkmark.
    plat::MenuModel menu = ShelfPanelView::switcherMenu(kit);
    EXPECT_EQ(menu.titles(), (Titles{"Shelf 1  ·  0", "-", "New shelf", "Rename this shelf…", "Clear this shelf…"}));
    EXPECT_EQ(menu.items()[0].symbol, "checkmark");
    EXPECT_FALSE(menu.find("Clear this shelf…")->enabled);
    ASSERT_TRUE(kit.ingest({}, {"note"}));
    EXPECT_TRUE(ShelfPanelView::switcherMenu(kit).find("Clear this shelf…")->enabled);

    ASSERT_TRUE(ShelfPanelView::switcherMenu(kit).choose({"New shelf"}));
    menu = ShelfPanelView::switcherMenu(kit);
    // With a second shelf the last entry changes from clearing to removing. The new shelf is the
    // active one, so the checkmark moves to index 1 and the first shelf gets the tray.
    EXPECT_EQ(menu.titles(),
              (Titles{"Shelf 1  ·  1", "Shelf 2  ·  0", "-", "New shelf", "Rename this shelf…", "Remove this shelf…"}));
    EXPECT_EQ(menu.items()[0].symbol, "tray");
    EXPECT_EQ(menu.items()[1].symbol, "checkmark");
    // Shelf 2 is empty, yet it can be removed; clearing an empty shelf was disabled above.
    EXPECT_TRUE(menu.find("Remove this shelf…")->enabled);
    EXPECT_EQ(child<PlainButton>(ShelfPanelView::switcherName)->text(), "Shelf 2");
    // The title must match with its count, which is 1 since the note was added.
    ASSERT_TRUE(menu.choose({"Shelf 1  ·  1"}));
    EXPECT_EQ(kit.active(), 0);
}

TEST_F(ShelfPanelViewTest, AnAcceptableDragLightsTheListAreaInEmber)
{
    QWidget* area = child<QWidget>(ShelfPanelView::listAreaName);
    const QColor ember = Color::ember();
    // Sum of the differences in red, green and blue: 0 for the same colour, 765 between black and
    // white.
    const auto distance = [&](const QColor& c) {
        return std::abs(c.red() - ember.red()) + std::abs(c.green() - ember.green()) +
               std::abs(c.blue() - ember.blue());
    };
    // The left edge's pixel nearest to ember (the border may be dashed), and a pixel of the fill.
    const auto sample = [&] {
        // Grabs the area afresh on each call, so a sample shows the drag state of that moment.
        // Column 1 is searched for the border, leaving out 20 rows at each end to keep clear of
        // the corners.
        const QImage image = area->grab().toImage();
        QColor edge = image.pixelColor(1, 20);
        for (int y = 20; y < image.height() - 20; ++y)
            if (distance(image.pixelColor(1, y)) < distance(edge))
                edge = image.pixelColor(1, y);
        return std::pair{edge, image.pixelColor(20, image.height() - 20)};
    };
    const auto [quietEdge, quietFill] = sample();
    kit.setDragActive(true);
    const auto [litEdge, litFill] = sample();
    // Lit, the edge must come close to ember; quiet, it must be clearly far from it. The gap
    // between 60 and 120 leaves room for blending at the border.
    EXPECT_LT(distance(litEdge), 60);
    EXPECT_GT(distance(quietEdge), 120);
    EXPECT_NE(litFill, quietFill);
    // Red minus blue measures warmth, whatever the brightness. If the quiet fill were a pure grey,
    // at 0, the lit fill would need at least 6.
    EXPECT_GT(litFill.red() - litFill.blue(), quietFill.red() - quietFill.blue() + 5);
    kit.setDragActive(false);
    EXPECT_EQ(sample().second, quietFill);
}

TEST_F(ShelfPanelViewTest, ALongShelfNameIsCutToOneLineOfTheSwitcher)
{
    // 48 wide letters can't fit in the switcher, so the text must end in an ellipsis (U+2026). The
    // accessible name keeps the whole name for screen readers.
    const QString name(48, QChar('W'));
    kit.renamed(kit.groups()[0].id, name);
    auto* switcher = child<PlainButton>(ShelfPanelView::switcherName);
    EXPECT_TRUE(switcher->text().endsWith(QChar(0x2026)));
    EXPECT_LE(switcher->sizeHint().width(), 175);
    EXPECT_EQ(switcher->accessibleName(), name);
    testsupport::settle(); // the header lays itself out again
    EXPECT_EQ(testsupport::layoutFaults(&view).join("\n").toStdString(), "");
}

} // namespace
