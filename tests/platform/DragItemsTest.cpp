/*
 * Checks the conversion between Qt's drag data and a list of pasteboard items, in both directions.
 * On the way in, URLs give an item each and text that belongs to them gives none, while text alone
 * becomes an item. On the way out, file items are gathered into one URL list and the text is
 * stored beside it. Because of that split the items survive a round trip but their order may not.
 */
#include "platform/DragItems.h"
#include "support/Mutator.h"

#include <gtest/gtest.h>

#include <QMimeData>

namespace {

using Item = plat::Pasteboard::Item;

TEST(DragItems, EachListedURLIsAnItemAndTheirTextBelongsToThem)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a b.txt"), QUrl::fromLocalFile("/tmp/c.png")});
    files.setText("/tmp/a b.txt\n/tmp/c.png");
    const auto items = plat::DragItems::itemsOf(files);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (Item{{plat::Pasteboard::fileURLType, "file:///tmp/a%20b.txt"}}));
    EXPECT_EQ(items[1], (Item{{plat::Pasteboard::fileURLType, "file:///tmp/c.png"}}));

    QMimeData decoded; // another program's text of the same files, as decoded addresses
    decoded.setUrls({QUrl::fromLocalFile("/tmp/a b.txt")});
    // The text spells the space as it is, where the URL has %20, and ends in CR LF. It still has
    // to be recognised as the same file, or the drag would yield a second item.
    decoded.setText("file:///tmp/a b.txt\r\n");
    EXPECT_EQ(plat::DragItems::itemsOf(decoded).size(), 1u);

    QMimeData link;
    link.setUrls({QUrl("https://example.com/")});
    link.setText("Example");
    ASSERT_EQ(plat::DragItems::itemsOf(link).size(), 1u); // the link alone; its text goes with it

    QMimeData text;
    text.setText("words");
    const std::vector<Item> words{Item{{plat::Pasteboard::textType, "words"}}};
    EXPECT_EQ(plat::DragItems::itemsOf(text), words);
    EXPECT_TRUE(plat::DragItems::itemsOf(QMimeData()).empty());
}

TEST(DragItems, FilesAndTextsGoOutAndComeBackAsTheSameItems)
{
    const std::vector<Item> items{{{plat::Pasteboard::fileURLType, "file:///tmp/a.txt"}},
                                  {{plat::Pasteboard::textType, "first"}},
                                  {{plat::Pasteboard::fileURLType, "file:///tmp/b.txt"}}};
    // mimeOf hands over a raw pointer that the caller owns.
    std::unique_ptr<QMimeData> mime(plat::DragItems::mimeOf(items));
    EXPECT_EQ(mime->urls(), (QList<QUrl>{QUrl("file:///tmp/a.txt"), QUrl("file:///tmp/b.txt")}));
    EXPECT_EQ(mime->text(), "first");
    const auto back = plat::DragItems::itemsOf(*mime);
    ASSERT_EQ(back.size(), 3u);
    // The text went out as the second of three items and comes back last, since the URL list is
    // read before the text and does not record what stood between its entries.
    EXPECT_EQ(back[2], items[1]);
}

TEST(DragItems, DamagedURIListsAreReadWithoutCrashing)
{
    testsupport::Mutator mutator({"file:///tmp/a.txt\r\nhttps://example.com/\r\n", "# note\r\nfile:///x%20y\r\n"}, 5);
    testsupport::fuzz(mutator, 500, [](const QByteArray& bytes) {
        QMimeData data;
        data.setData(plat::DragItems::uriListMime, bytes);
        // Up to 40 bytes of the same damaged input also serve as the text, so the matching of text
        // against URLs meets damaged and cut-off addresses too.
        data.setText(QString::fromUtf8(bytes.left(40)));
        const auto items = plat::DragItems::itemsOf(data);
        // Every item carries exactly one of the two types.
        for (const Item& item : items)
            if (item.size() != 1)
                return false;
        return true;
    });
}

} // namespace
