// What the Services entry reads from the pasteboard it is handed: files, one image or text, each
// within its limits, and one message for every selection it refuses.

#include "workflows/SelectionPayload.h"

#include "app/FileActionError.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/Plist.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Pasteboard = plat::Pasteboard;
using Item = Pasteboard::Item;

// Only builds the path and creates nothing; the files these tests select need not exist for the
// read to accept them.
QString desktop(const QString& name)
{
    return plat::Paths::desktop() + u'/' + name;
}

// Takes the raw URL bytes, so a test can choose the host and scheme itself, which
// `Pasteboard::fileItem` with its plain path does not allow.
Item fileURL(const QByteArray& url)
{
    return Item{{Pasteboard::fileURLType, url}};
}

// If the list cannot be encoded the result is empty bytes, which the reader sees as a damaged
// list.
QByteArray plist(const QStringList& paths)
{
    return plat::Plist::toBinary(QVariant(paths)).value_or(QByteArray());
}

Item legacyList(const QStringList& paths)
{
    return Item{{SelectionPayload::filenamesType, plist(paths)}};
}

// Gives one item per file, named f0.txt, f1.txt and so on, so the count of items equals the count
// of URLs that the file limit is tested against.
std::vector<Item> files(int count)
{
    std::vector<Item> items;
    for (int i = 0; i < count; ++i)
        items.push_back(Pasteboard::fileItem(desktop(QStringLiteral("f%1.txt").arg(i))));
    return items;
}

Item text(const QByteArray& bytes)
{
    return Item{{Pasteboard::textType, bytes}};
}

// The message `read` throws for these items, or "" when it reads them.
std::string outcome(const std::vector<Item>& items, SelectionPayload* read = nullptr)
{
    // A fresh pasteboard per call keeps the cases apart; the items arrive the way a copy made in
    // another application does.
    Pasteboard pasteboard;
    pasteboard.copyFromAnotherApp(items);
    try {
        const SelectionPayload payload = SelectionPayload::read(pasteboard);
        // Filled only when the read succeeds. After a refusal the caller's payload keeps its old
        // value, so tests first assert that the outcome is "".
        if (read)
            *read = payload;
        return "";
    } catch (const FileActionError& error) {
        return error.localizedDescription().toStdString();
    }
}

// One selection and what reading it must give. The items are made by a function, so the thousands
// of items in the largest rows exist only while their test runs.
struct ReadCase {
    const char* name;
    std::function<std::vector<Item>()> items;
    const char* message; // "" when read
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

// The messages are spelled out here rather than taken from the SelectionPayload constants, so a
// change of wording shows up as a failure.
const char* const local = "Select only local file items.";
const char* const count = "Select up to 5,000 local items.";
const char* const unreadable = "Select local files, one image up to 128 MB or ordinary text up to 500 KB.";
const char* const scope = "This location is outside Quorvantelis’s file access scope.";

// The rows sit on both sides of each limit. For text it is 512,000 UTF-8 bytes: 170,667 euro signs
// of three bytes each make 512,001, one too many, although the character count is far below the
// limit.
const ReadCase readCases[] = {
    {"AConcealedTypeBesideTextIsPrivate",
     [] {
         Item item = text("secret");
         // The marker carries no data; its mere presence makes the selection private.
         item.insert(Pasteboard::concealedType, {});
         return std::vector<Item>{item};
     },
     "Private selections are skipped."},
    {"APrivateSecondItemIsPrivate",
     [] {
         // The first item is ordinary text, yet a private type on any item refuses the whole
         // selection.
         return std::vector<Item>{text("a"), Item{{QStringLiteral("com.agilebits.onepassword"), "x"}}};
     },
     "Private selections are skipped."},
    {"LocalhostIsThisMac", [] { return std::vector<Item>{fileURL("file://localhost" + desktop("a.txt").toUtf8())}; },
     ""},
    {"AnotherHostIsRefused", [] { return std::vector<Item>{fileURL("file://server" + desktop("a.txt").toUtf8())}; },
     local},
    {"AWebLinkIsNoFile", [] { return std::vector<Item>{fileURL("https://example.com/a.txt")}; }, local},
    {"AFileItemWithoutItsURLFailsTheWholeRead",
     [] {
         // The text item has no file URL. The selection is refused as a whole instead of returning
         // the one file that could be read.
         return std::vector<Item>{Pasteboard::fileItem(desktop("a.txt")), text("also text")};
     },
     local},
    {"FiveThousandFiles", [] { return files(5000); }, ""},
    {"FiveThousandAndOneFiles", [] { return files(5001); }, count},
    {"ALegacyListOfAbsolutePaths",
     [] {
         return std::vector<Item>{legacyList({desktop("a"), desktop("b")})};
     },
     ""},
    {"ALegacyListWithOneRelativePathHasNoURLs",
     [] {
         // One relative path voids the entire list. No URL is left, and a count of zero gets the
         // same message as a count above 5,000.
         return std::vector<Item>{legacyList({desktop("a"), QStringLiteral("b.txt")})};
     },
     count},
    {"ALegacyListThatIsNoPropertyList",
     [] {
         // Bytes that do not parse end like a list without usable paths: zero files, hence the
         // count message.
         return std::vector<Item>{Item{{SelectionPayload::filenamesType, "not a list"}}};
     },
     count},
    {"AFileInDownloadsInAnyCase",
     [] {
         std::vector<Item> items = files(2);
         // The folder name is compared without regard to case, and one file there refuses the
         // selection although the other two are allowed.
         items.push_back(Pasteboard::fileItem(plat::Paths::home() + QStringLiteral("/dOWNLOADS/x.zip")));
         return items;
     },
     scope},
    {"AnEmptyImageFallsToTheText",
     [] {
         Item item = text("caption");
         // An image type with no bytes does not count as an image, so the text beside it is read.
         item.insert(Pasteboard::pngType, {});
         return std::vector<Item>{item};
     },
     ""},
    {"TextOfExactly512000Bytes", [] { return std::vector<Item>{text(QByteArray(512'000, 'a'))}; }, ""},
    {"TextOf512001Bytes", [] { return std::vector<Item>{text(QByteArray(512'001, 'a'))}; }, unreadable},
    {"TextCountedInUtf8Bytes", [] { return std::vector<Item>{text(QString(170'667, QChar(0x20AC)).toUtf8())}; },
     unreadable},
    {"EmptyText", [] { return std::vector<Item>{text({})}; }, unreadable},
    {"NothingAtAll", [] { return std::vector<Item>{}; }, unreadable},
    {"TextBesideAWebLink",
     [] {
         Item item = text("https://example.com");
         // The URL type makes this a link and not ordinary text, so it is refused although its
         // text would fit the limit.
         item.insert(Pasteboard::urlType, "https://example.com");
         return std::vector<Item>{item};
     },
     unreadable},
};

class SelectionRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SelectionRead, ReadsOrRefusesWithItsMessage)
{
    // An accepted row expects the empty string, so one comparison covers both reading and
    // refusing.
    EXPECT_EQ(outcome(GetParam().items()), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Rows, SelectionRead, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SelectionPayload, FilesKeepTheirOrderAndLocalhostBecomesALocalPath)
{
    SelectionPayload payload;
    // Three spellings of a local file in one selection: a plain file item, a localhost host and
    // the same host in capitals. The paths are out of alphabetical order, so sorting would be
    // noticed.
    ASSERT_EQ(outcome({Pasteboard::fileItem(desktop("b.txt")), fileURL("file://localhost" + desktop("a.txt").toUtf8()),
                       fileURL("file://LOCALHOST" + desktop("c.txt").toUtf8())},
                      &payload),
              "");
    ASSERT_EQ(payload.kind, SelectionPayload::Kind::files);
    // An assertion that stops the test, because the indexing below needs three entries.
    ASSERT_EQ(payload.files.size(), 3);
    EXPECT_EQ(payload.files[0].toLocalFile(), desktop("b.txt"));
    EXPECT_EQ(payload.files[1].toLocalFile(), desktop("a.txt"));
    EXPECT_EQ(payload.files[2].toLocalFile(), desktop("c.txt"));
}

TEST(SelectionPayload, FilesBesideTextAreFilesAndTheLegacyListIsUsedOnlyWithoutURLs)
{
    SelectionPayload payload;
    Item item = Pasteboard::fileItem(desktop("a.txt"));
    item.insert(Pasteboard::textType, "a.txt");
    // The legacy list names a different file, so the payload shows which of the two sources was
    // used.
    item.insert(SelectionPayload::filenamesType, plist({desktop("z")}));
    ASSERT_EQ(outcome({item}, &payload), "");
    ASSERT_EQ(payload.kind, SelectionPayload::Kind::files);
    ASSERT_EQ(payload.files.size(), 1);
    EXPECT_EQ(payload.files.front().toLocalFile(), desktop("a.txt"));
}

TEST(SelectionPayload, AnImageUpToTheLimitIsTakenALargerOneGivesWayToTheText)
{
    SelectionPayload payload;
    Item exact = text("caption");
    // The bytes are no real TIFF: the read goes by size and does not decode the image.
    exact.insert(Pasteboard::tiffType, QByteArray(SelectionPayload::imageLimit, '\1'));
    ASSERT_EQ(outcome({exact}, &payload), "");
    EXPECT_EQ(payload.kind, SelectionPayload::Kind::image);
    EXPECT_EQ(payload.image.size(), SelectionPayload::imageLimit);

    Item larger = text("caption");
    larger.insert(Pasteboard::pngType, QByteArray(SelectionPayload::imageLimit + 1, '\1'));
    // The TIFF would fit, but it is not tried once the PNG is too large; the read goes straight on
    // to the text.
    larger.insert(Pasteboard::tiffType, "small but second");
    ASSERT_EQ(outcome({larger}, &payload), "");
    EXPECT_EQ(payload.kind, SelectionPayload::Kind::text);
    EXPECT_EQ(payload.text, "caption");
}

TEST(SelectionPayload, PNGComesBeforeTIFF)
{
    SelectionPayload payload;
    // TIFF is written first here, so the result shows that the type sets the priority and not the
    // order in the selection.
    ASSERT_EQ(outcome({Item{{Pasteboard::tiffType, "tiff"}, {Pasteboard::pngType, "png"}}}, &payload), "");
    EXPECT_EQ(payload.image, "png");
}

// Another copy lands while the selection is read: whatever was read is dropped.
TEST(SelectionPayload, AChangeCountBumpedMidReadGivesTryAgain)
{
    // Text, files and an image each take their own path through the read, and each must notice the
    // change.
    for (const std::vector<Item>& items :
         {std::vector<Item>{text("hello")}, files(3), std::vector<Item>{Item{{Pasteboard::pngType, "png"}}}}) {
        Pasteboard pasteboard;
        pasteboard.copyFromAnotherApp(items);
        // The hook replaces the contents right after the first read of data, so the read has its
        // bytes in hand when the change count moves.
        pasteboard.afterNextRead([&pasteboard] { pasteboard.copyFromAnotherApp(QStringLiteral("other")); });
        try {
            SelectionPayload::read(pasteboard);
            // Reached only when nothing was thrown; without it a read that misses the change would
            // pass silently.
            ADD_FAILURE() << "read a changed selection";
        } catch (const FileActionError& error) {
            EXPECT_EQ(error.localizedDescription(), "The selection changed. Try again.");
        }
    }
}

TEST(SelectionPayload, APrivateSelectionIsRefusedBeforeAnyContentIsRead)
{
    Pasteboard pasteboard;
    Item item = text("secret");
    // Again a marker without data, beside text that would otherwise be readable.
    item.insert(QStringLiteral("org.nspasteboard.TransientType"), {});
    pasteboard.copyFromAnotherApp({item});
    EXPECT_THROW(SelectionPayload::read(pasteboard), FileActionError);
    // The refusal must come from the types alone: no data may have been fetched, not even the
    // marker's.
    EXPECT_EQ(pasteboard.reads(), 0);
}

} // namespace
