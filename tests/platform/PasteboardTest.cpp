// What the pasteboard gives the program to read: images in the types other applications put
// there, file URLs, and a journal of reads that shows when it was read at all.

#include "platform/Pasteboard.h"
#include "platform/Sim.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

namespace {

namespace img = testsupport::images;
using Item = plat::Pasteboard::Item;

// Every test here works on this one shared pasteboard, so each starts by copying contents of its
// own and relies on nothing left by another.
plat::Pasteboard& board()
{
    return plat::Pasteboard::general();
}

TEST(PasteboardImage, TheFirstItemWithAnImageGivesIt)
{
    const QImage red(8, 6, QImage::Format_RGB32);
    QImage filled = red;
    filled.fill(img::red);
    QImage other(4, 4, QImage::Format_RGB32);
    other.fill(img::blue);
    // The caption item holds no image and is passed over. The second item then wins although its
    // image is a TIFF and a PNG follows; the differing sizes and colours show which one was taken.
    board().copyFromAnotherApp(std::vector<Item>{
        Item{{plat::Pasteboard::textType, "caption"}},
        Item{{plat::Pasteboard::tiffType, img::encoded(filled, "tiff")}, {plat::Pasteboard::textType, "x"}},
        Item{{plat::Pasteboard::pngType, img::encoded(other, "png")}}});
    const QImage image = board().image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(8, 6));
    EXPECT_TRUE(img::near(image.pixelColor(2, 2), img::red));
}

TEST(PasteboardImage, DamagedOrMissingImageDataGivesNoImage)
{
    // The bytes start like a PNG signature and then break off, so the type promises an image that
    // cannot be decoded.
    board().copyFromAnotherApp(std::vector<Item>{Item{{plat::Pasteboard::pngType, QByteArray("\x89PNG broken")}}});
    EXPECT_TRUE(board().image().isNull());
    board().copyFromAnotherApp(QStringLiteral("only text"));
    EXPECT_TRUE(board().image().isNull());
}

TEST(PasteboardFileURLs, OnlyLocalFileURLsAreGivenInPasteboardOrder)
{
    // Two of the four items count: a web address is refused even under the file URL type, and a
    // file address is ignored when it is only offered as text.
    board().copyFromAnotherApp(std::vector<Item>{
        plat::Pasteboard::fileItem("/Users/me/b.txt"), Item{{plat::Pasteboard::fileURLType, "https://example.com/a"}},
        Item{{plat::Pasteboard::textType, "file:///etc"}}, plat::Pasteboard::fileItem("/Users/me/My Folder")});
    const QList<QUrl> urls = board().fileURLs();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0].toLocalFile(), QStringLiteral("/Users/me/b.txt"));
    // The space has to come back as a plain space, not in the encoded form it has inside a URL.
    EXPECT_EQ(urls[1].toLocalFile(), QStringLiteral("/Users/me/My Folder"));
}

TEST(PasteboardReads, TypesAndTheChangeCountAreNoReadOfTheContents)
{
    board().copyFromAnotherApp(QStringLiteral("secret"));
    (void)board().types();
    (void)board().changeCount();
    EXPECT_EQ(board().reads(), 0);
    (void)board().string();
    (void)board().image();
    // image() counts although the pasteboard holds only text: what is counted is the asking, not
    // the finding.
    EXPECT_EQ(board().reads(), 2);
}

TEST(PasteboardReads, TheHookRunsOnceRightAfterTheNextRead)
{
    board().copyFromAnotherApp(QStringLiteral("first"));
    const qint64 before = board().changeCount();
    int runs = 0;
    // The hook copies new contents, so it shows exactly when it runs. types() does not set it off;
    // the first string() does, yet still returns "first". The second string() returns "second" and
    // leaves `runs` at 1, because the hook is used up.
    board().afterNextRead([&] {
        ++runs;
        board().copyFromAnotherApp(QStringLiteral("second"));
    });
    (void)board().types();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(board().string(), QStringLiteral("first")) << "the read itself sees what was there";
    // The one change is the hook's own copy; reading does not move the count.
    EXPECT_EQ(board().changeCount(), before + 1);
    EXPECT_EQ(board().string(), QStringLiteral("second"));
    EXPECT_EQ(runs, 1);
}

TEST(PasteboardWrite, DataOfOneTypeIsOneItemAndOneChange)
{
    board().copyFromAnotherApp(QStringLiteral("before"));
    const qint64 count = board().changeCount();
    const QByteArray png = img::encoded(img::drawn(), "png");
    EXPECT_TRUE(board().setData(png, plat::Pasteboard::pngType));
    EXPECT_EQ(board().changeCount(), count + 1);
    // Writing replaces rather than adds: the text from before is gone, and the clearing and the
    // writing together count as a single change.
    ASSERT_EQ(board().items().size(), 1u);
    EXPECT_EQ(board().items()[0], (Item{{plat::Pasteboard::pngType, png}}));
    EXPECT_EQ(board().image().size(), img::drawn().size());
}

TEST(PasteboardWrite, ARefusedWriteKeepsTheContents)
{
    board().copyFromAnotherApp(QStringLiteral("before"));
    const qint64 count = board().changeCount();
    // Set only after "before" has been copied, so there is something to lose. A refused write must
    // not clear first and fail afterwards, which would show as a moved count or an empty string.
    board().setWritesFail(true);
    EXPECT_FALSE(board().setData(img::encoded(img::drawn(), "png"), plat::Pasteboard::pngType));
    EXPECT_EQ(board().changeCount(), count);
    EXPECT_EQ(board().string(), "before");
}

} // namespace
