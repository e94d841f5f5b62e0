/*
 * Checks the button label and the menu that ShelfDestinations derives from a ShelfKit and a
 * ShelfScope. The tests fill the kit, build a scope from its current targets, and read the titles
 * or choose an entry, which acts on the same kit. Copies finish later, so a test settles before it
 * looks at the final notice or the file.
 */
#include "shelf/ShelfDestinations.h"
#include "shelf/ShelfKit.h"
#include "support/FileFixtures.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

namespace {

namespace fx = testsupport::files;

using Titles = std::vector<QString>;

class ShelfDestinationsTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = fx::root();
        fx::write(root + "/a.txt", "a");
        fx::folder(root + "/Photos");
        fx::folder(root + "/Out");
    }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(root + "/" + name); }
    // The flag tells whether the targets are a selection; false means the whole shelf. The targets
    // are read anew on each call, whereas the scopes named selected below are fixed when they are
    // made, after setSelection.
    ShelfScope all() const { return {kit.targets(), false}; }

    QString root;
    ShelfKit kit;
};

TEST_F(ShelfDestinationsTest, AnEmptyShelfWithoutPinsOnlyOffersPinning)
{
    EXPECT_EQ(ShelfDestinations::label(kit, all()), "Destinations");
    EXPECT_EQ(ShelfDestinations::menu(kit, all()).titles(), Titles{"Pin a destination…"});
}

TEST_F(ShelfDestinationsTest, TheWholeShelfOrTheSelectionIsCopiedToAChosenOrPinnedFolder)
{
    // One file and one text make the 2 in the titles; the text will be written out as a file.
    ASSERT_TRUE(kit.ingest({url("a.txt")}, {"note"}));
    kit.pin(url("Out"));
    EXPECT_EQ(ShelfDestinations::label(kit, all()), "Copy all 2 to");
    const plat::MenuModel menu = ShelfDestinations::menu(kit, all());
    EXPECT_EQ(menu.titles(), (Titles{"[Copy all 2 items (text becomes .txt)]", "Copy to folder…", "Copy to Out", "-",
                                     "Pin a destination…", "Unpin"}));
    EXPECT_EQ(menu.find("Copy to Out")->toolTip, root + "/Out");
    EXPECT_EQ(menu.find(std::vector<QString>{"Unpin", "Out"})->toolTip, root + "/Out");

    // Item 1 is the text, as the file it produces shows further down.
    kit.setSelection({kit.items()[1].id});
    const ShelfScope selected{kit.targets(), true};
    EXPECT_EQ(ShelfDestinations::label(kit, selected), "Copy 1 to");
    ASSERT_TRUE(ShelfDestinations::menu(kit, selected).choose({"Copy to Out"}));
    EXPECT_EQ(kit.notice(), "Copying to Out…");
    // Read before settling, while the copy is still under way: the count gives way to the plain
    // label.
    EXPECT_EQ(ShelfDestinations::label(kit, selected), "Destinations"); // a copy runs
    testsupport::settle();
    EXPECT_EQ(kit.notice(), "Copied 1 to Out.");
    EXPECT_EQ(fx::read(root + "/Out/Shelf text.txt"), "note");

    // The path goes through the Unpin submenu, where each pinned folder has an entry.
    ASSERT_TRUE(ShelfDestinations::menu(kit, selected).choose({"Unpin", "Out"}));
    EXPECT_TRUE(kit.pins().isEmpty());
    EXPECT_EQ(ShelfDestinations::menu(kit, selected).titles().back(), "Pin a destination…");
}

TEST_F(ShelfDestinationsTest, AFolderInTheScopeAsksForFilesOrText)
{
    ASSERT_TRUE(kit.ingest({url("Photos")}, {}));
    kit.setSelection({kit.items()[0].id});
    const ShelfScope selected{kit.targets(), true};
    // The selection holds one item, yet no count appears: a folder can't be copied, so the menu
    // offers only the hint and pinning.
    EXPECT_EQ(ShelfDestinations::label(kit, selected), "Destinations");
    EXPECT_EQ(ShelfDestinations::menu(kit, selected).titles(),
              (Titles{"[Select files or text to copy]", "Pin a destination…"}));
}

} // namespace
