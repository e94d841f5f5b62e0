/*
 * Builds the shelf's item menu from a prepared ShelfKit and compares whole title lists, so a
 * missing, extra or misplaced entry or separator fails a test. Later tests choose entries by title
 * and check what reaches the callbacks, the workspace or the model. Each menu is built from the
 * items passed in plus the kit's pins, shelves, callbacks and copy state at that moment. A change
 * made between building and choosing therefore shows which parts are read early and which late.
 */
#include "shelf/ShelfItemMenu.h"
#include "platform/Sim.h"
#include "platform/sim/SimWorkspace.h"
#include "shelf/ShelfKit.h"
#include "support/FileFixtures.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

namespace fx = testsupport::files;

using Titles = std::vector<QString>;

// A shelf with a file, a text and a folder on the first of two shelves, two pinned folders and
// every callback installed, recording what they receive.
class ShelfItemMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = fx::root();
        fx::write(root + "/report.pdf", "pdf");
        fx::folder(root + "/Photos");
        fx::folder(root + "/Out");
        fx::folder(root + "/Archive");
        // Without these four items the lookups by name would throw, so a failed ingest ends the
        // set-up here.
        ASSERT_TRUE(kit.ingest({url("report.pdf"), url("Photos")}, {"a note", "another note"}));
        kit.pin(url("Out"));
        kit.pin(url("Archive"));
        // A new shelf becomes the active one. Going back to index 0 is needed because item()
        // searches the active shelf, and the new one is empty.
        kit.newShelf();
        kit.select(0);
        kit.actions = [this](const QList<QUrl>& urls) { acted = urls; };
        kit.prepare = [this](const QList<QUrl>& urls) { prepared = urls; };
        kit.textActions = [this](const QString& text) { texts << text; };
    }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(root + "/" + name); }
    // Throws for an unknown name, which gtest reports as a failure of the test that asked.
    const ShelfItem& item(const QString& name) const
    {
        for (const ShelfItem& shelved : kit.items())
            if (shelved.name() == name)
                return shelved;
        throw std::runtime_error("no such item");
    }
    // Builds a fresh menu on each call, so two calls around a change to the kit show its effect.
    Titles titles(const QList<ShelfItem>& items) { return ShelfItemMenu::build(kit, items).titles(); }

    QString root;
    ShelfKit kit;
    QList<QUrl> acted;
    QList<QUrl> prepared;
    QStringList texts;
};

TEST_F(ShelfItemMenuTest, OneFileWithEveryCallbackTwoPinsAndTwoShelves)
{
    EXPECT_EQ(titles({item("report.pdf")}), (Titles{"File actions…", "Prepare 1 file…", "Show in Finder", "-",
                                                    "[Copy 1 selected item]", "Copy to folder…", "Copy to Out",
                                                    "Copy to Archive", "-", "Move to Shelf 2", "Remove from shelf"}));
}

TEST_F(ShelfItemMenuTest, AFileAndATextSkipTheTextInTheHandOver)
{
    // The hand-over entries count the file and name the text as skipped, while the copy section
    // counts both items, since a text can be copied as a .txt file.
    EXPECT_EQ(titles({item("report.pdf"), item("a note")}),
              (Titles{"File actions (1 text skipped)…", "Prepare 1 file (1 text skipped)…", "Show in Finder", "-",
                      "[Copy 2 selected items (text becomes .txt)]", "Copy to folder…", "Copy to Out",
                      "Copy to Archive", "-", "Move to Shelf 2", "Remove from shelf"}));
}

TEST_F(ShelfItemMenuTest, APinnedFolderOffersUnpinAndNoCopy)
{
    // Photos is both a folder and a pin here. Being a folder removes the copy section and turns "1
    // file" into "1 item"; being pinned turns the pin entry into its opposite.
    kit.pin(url("Photos"));
    EXPECT_EQ(titles({item("Photos")}), (Titles{"File actions…", "Prepare 1 item…", "Show in Finder",
                                                "Unpin destination", "-", "Move to Shelf 2", "Remove from shelf"}));
    kit.unpin(url("Photos"));
    // Index 3 is the slot that held "Unpin destination" above.
    EXPECT_EQ(titles({item("Photos")})[3], "Pin as destination");
}

TEST_F(ShelfItemMenuTest, TwoTextsStartWithTheCopySection)
{
    // No file means no file section, and "Text actions…" is absent although its callback is
    // installed: it is offered for a single text.
    EXPECT_EQ(titles({item("a note"), item("another note")}),
              (Titles{"[Copy 2 selected items (text becomes .txt)]", "Copy to folder…", "Copy to Out",
                      "Copy to Archive", "-", "Move to Shelf 2", "Remove from shelf"}));
}

TEST_F(ShelfItemMenuTest, OneTextWithTextActionsOneShelfNoCallbacksNoPins)
{
    EXPECT_EQ(titles({item("a note")}).front(), "Text actions…");
    kit.textActions = nullptr;
    kit.actions = nullptr;
    kit.prepare = nullptr;
    kit.unpin(url("Out"));
    kit.unpin(url("Archive"));
    // discarded() acts on the active shelf alone, so shelf 1 has to be selected before it can go.
    kit.select(1);
    kit.discarded(kit.groups()[1].id); // back to one shelf
    EXPECT_EQ(titles({item("a note")}),
              (Titles{"[Copy 1 selected item (text becomes .txt)]", "Copy to folder…", "-", "Remove from shelf"}));
    // A folder among the items removes the copy section; the file section's separator stays.
    EXPECT_EQ(titles({item("report.pdf"), item("Photos")}), (Titles{"Show in Finder", "-", "Remove from shelf"}));
}

TEST_F(ShelfItemMenuTest, NoItemsOffersAddingPinningAndANewShelf)
{
    const plat::MenuModel menu = ShelfItemMenu::build(kit, {});
    EXPECT_EQ(menu.titles(), (Titles{"Add files and folders…", "Pin a destination…", "New shelf"}));
    ASSERT_TRUE(menu.choose({"New shelf"}));
    EXPECT_EQ(kit.groups().size(), 3);
}

TEST_F(ShelfItemMenuTest, EntriesHandOverCheckedFilesAndCapturedTexts)
{
    const plat::MenuModel files = ShelfItemMenu::build(kit, {item("report.pdf"), item("a note")});
    // The callback receives the one checked file; the text in the same menu is left out.
    ASSERT_TRUE(files.choose({"File actions (1 text skipped)…"}));
    EXPECT_EQ(acted, QList<QUrl>{url("report.pdf")});
    ASSERT_TRUE(files.choose({"Show in Finder"}));
    EXPECT_EQ(plat::Sim::instance().workspace().revealed().back(), QStringList{root + "/report.pdf"});
    // A callback removed after the menu was built: nothing happens.
    kit.prepare = nullptr;
    ASSERT_TRUE(files.choose({"Prepare 1 file (1 text skipped)…"}));
    EXPECT_TRUE(prepared.isEmpty());

    // The text actions keep the callback the menu was built with.
    const plat::MenuModel text = ShelfItemMenu::build(kit, {item("a note")});
    kit.textActions = nullptr;
    ASSERT_TRUE(text.choose({"Text actions…"}));
    EXPECT_EQ(texts, QStringList{"a note"});

    // The fixture pinned Out and Archive, so the new pin lands last.
    ASSERT_TRUE(ShelfItemMenu::build(kit, {item("Photos")}).choose({"Pin as destination"}));
    EXPECT_EQ(kit.pins().back(), url("Photos"));
    // Moving follows the item: shelf 1 becomes active, and as it was empty the note is its first
    // item.
    ASSERT_TRUE(ShelfItemMenu::build(kit, {item("a note")}).choose({"Move to Shelf 2"}));
    EXPECT_EQ(kit.active(), 1);
    EXPECT_EQ(kit.items().front().name(), "a note");
}

TEST_F(ShelfItemMenuTest, AChangedFileIsReportedAndNotHandedOver)
{
    const plat::MenuModel menu = ShelfItemMenu::build(kit, {item("report.pdf")});
    // The file goes after the menu was built, so the refusal below can come only from a check made
    // when the entry is chosen.
    QFile::remove(root + "/report.pdf");
    ASSERT_TRUE(menu.choose({"File actions…"}));
    EXPECT_TRUE(acted.isEmpty());
    EXPECT_EQ(kit.notice(), ShelfItem::changedMessage(url("report.pdf")));
}

TEST_F(ShelfItemMenuTest, WhileACopyRunsThereIsNoCopySection)
{
    // The copy is still under way when this call returns; settle() below lets it end before the
    // test does.
    kit.copy({item("report.pdf")}, url("Out"));
    ASSERT_TRUE(kit.copying());
    EXPECT_EQ(titles({item("a note")}), (Titles{"Text actions…", "-", "Move to Shelf 2", "Remove from shelf"}));
    testsupport::settle();
    EXPECT_FALSE(kit.copying());
}

} // namespace
