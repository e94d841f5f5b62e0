// The desktop's clipboard as the general pasteboard: another program's copies arrive as one change
// each, this program's writes are offered to the others, and a password manager's copy is only
// known to be there.

#include "platform/ClipboardBridge.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using plat::ClipboardBridge;
using plat::Pasteboard;

// One clipboard serves the whole process, so what a test leaves on it would be seen by the next
// one.
QClipboard& clipboard()
{
    return *QApplication::clipboard();
}

// Another program copies: the desktop's clipboard gets new data of its own.
void copyElsewhere(const std::function<void(QMimeData&)>& fill)
{
    // The clipboard takes ownership of the data in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    fill(*data);
    clipboard().setMimeData(data);
}

QByteArray png()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Clearing the clipboard first lets the tests expect exact change counts. The pasteboard belongs
// to the fixture and so outlives the bridge, which is a local of each test and is gone before
// TearDown clears the clipboard.
class ClipboardBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { clipboard().clear(); }
    void TearDown() override { clipboard().clear(); }
    Pasteboard pasteboard;
};

TEST_F(ClipboardBridgeTest, AnotherProgramsTextArrivesAsOneChange)
{
    ClipboardBridge bridge(pasteboard, clipboard());
    const qint64 before = pasteboard.changeCount();
    copyElsewhere([](QMimeData& data) { data.setText(QStringLiteral("from elsewhere")); });
    EXPECT_EQ(pasteboard.changeCount(), before + 1);
    EXPECT_EQ(pasteboard.string(), "from elsewhere");
}

// The copy has to come before the bridge is made: no change is announced afterwards, so the text
// can only arrive because the bridge reads the clipboard when it starts. That counts as one
// change.
TEST_F(ClipboardBridgeTest, WhatWasCopiedBeforeTheStartIsThere)
{
    copyElsewhere([](QMimeData& data) { data.setText(QStringLiteral("earlier")); });
    ClipboardBridge bridge(pasteboard, clipboard());
    EXPECT_EQ(pasteboard.string(), "earlier");
    EXPECT_EQ(pasteboard.changeCount(), 1);
}

TEST_F(ClipboardBridgeTest, WhatThisProgramWritesIsOfferedOnceAndNotTakenBack)
{
    ClipboardBridge bridge(pasteboard, clipboard());
    ASSERT_TRUE(pasteboard.setString(QStringLiteral("sha256 of a file")));
    EXPECT_EQ(pasteboard.changeCount(), 1) << "the desktop announcing it back is no new change";
    EXPECT_EQ(clipboard().text(), "sha256 of a file");

    // Two pasteboard items become a single list of URLs, in the same order; the space in the first
    // name checks that the path survives the conversion.
    pasteboard.writeItems({Pasteboard::fileItem(QStringLiteral("/tmp/a b.txt")), Pasteboard::fileItem("/tmp/c")});
    ASSERT_NE(clipboard().mimeData(), nullptr);
    EXPECT_EQ(clipboard().mimeData()->urls(),
              (QList<QUrl>{QUrl::fromLocalFile("/tmp/a b.txt"), QUrl::fromLocalFile("/tmp/c")}));

    pasteboard.clearContents();
    EXPECT_FALSE(clipboard().mimeData()->hasText());
    // One change each for setString, writeItems and clearContents. Taking any of them back from
    // the desktop would make the count higher than 3.
    EXPECT_EQ(pasteboard.changeCount(), 3);
}

TEST_F(ClipboardBridgeTest, APasswordManagersCopyIsKnownOnlyByItsTypes)
{
    ClipboardBridge bridge(pasteboard, clipboard());
    copyElsewhere([](QMimeData& data) {
        data.setText(QStringLiteral("hunter2"));
        // The hint travels beside the text in the same copy. It makes the bridge list the types
        // but leave their data empty.
        data.setData(ClipboardBridge::passwordHint, "secret");
    });
    EXPECT_TRUE(pasteboard.types().contains(Pasteboard::concealedType));
    EXPECT_TRUE(pasteboard.types().contains(Pasteboard::textType));
    EXPECT_EQ(pasteboard.string(), "") << "the secret never enters the pasteboard";

    // The other direction: an item with the concealed type, even with empty data, must carry the
    // hint to other programs so that they can hold back as well.
    pasteboard.writeItems({{{Pasteboard::concealedType, {}}, {Pasteboard::textType, "token"}}});
    EXPECT_EQ(clipboard().mimeData()->data(ClipboardBridge::passwordHint), "secret");
}

TEST_F(ClipboardBridgeTest, ImagesAndLinksKeepTheirKinds)
{
    ClipboardBridge bridge(pasteboard, clipboard());
    const QByteArray picture = png();
    copyElsewhere([&](QMimeData& data) { data.setData(QStringLiteral("image/png"), picture); });
    EXPECT_EQ(pasteboard.data(Pasteboard::pngType), picture);
    EXPECT_FALSE(pasteboard.image().isNull());

    // Sets an image object without encoded bytes, unlike the copy above, whose PNG bytes must
    // arrive unchanged.
    copyElsewhere([](QMimeData& data) { data.setImageData(QImage(5, 5, QImage::Format_RGB32)); });
    EXPECT_EQ(pasteboard.image().size(), QSize(5, 5)) << "an image object arrives as PNG";

    copyElsewhere([](QMimeData& data) {
        data.setUrls({QUrl::fromLocalFile("/tmp/one"), QUrl(QStringLiteral("https://example.com/x"))});
    });
    // Only the local file counts as a file URL. The web link is not lost: it is the second item,
    // under the URL type.
    EXPECT_EQ(pasteboard.fileURLs(), QList<QUrl>{QUrl::fromLocalFile("/tmp/one")});
    ASSERT_EQ(pasteboard.items().size(), 2u);
    EXPECT_EQ(pasteboard.items()[1].value(Pasteboard::urlType), "https://example.com/x");

    pasteboard.writeItems({{{Pasteboard::pngType, picture}}});
    EXPECT_EQ(clipboard().mimeData()->data(QStringLiteral("image/png")), picture);
}

TEST_F(ClipboardBridgeTest, AnOversizedCopyKeepsItsTypesButNotItsBytes)
{
    ClipboardBridge bridge(pasteboard, clipboard());
    copyElsewhere([](QMimeData& data) {
        // One byte over the limit is enough to drop the data. The type stays listed, so a reader
        // must expect a listed type with empty data.
        data.setData(QStringLiteral("image/tiff"), QByteArray(ClipboardBridge::dataLimit + 1, 'x'));
    });
    EXPECT_TRUE(pasteboard.types().contains(Pasteboard::tiffType));
    EXPECT_TRUE(pasteboard.data(Pasteboard::tiffType).isEmpty());
}

TEST_F(ClipboardBridgeTest, AnEmptiedClipboardEmptiesThePasteboard)
{
    ClipboardBridge bridge(pasteboard, clipboard());
    copyElsewhere([](QMimeData& data) { data.setText(QStringLiteral("x")); });
    // Data without any format stands for an emptied clipboard. It is a change of its own, so the
    // count goes from 1 for the text to 2.
    copyElsewhere([](QMimeData&) {});
    EXPECT_TRUE(pasteboard.items().empty());
    EXPECT_EQ(pasteboard.changeCount(), 2);
}

} // namespace
