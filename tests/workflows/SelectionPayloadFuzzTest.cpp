// Damaged selections from other applications: whatever the pasteboard holds, reading it ends in
// a payload within its limits or in one of the entry's messages, never in a crash or a hang.

#include "workflows/SelectionPayload.h"

#include "app/FileActionError.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "support/Mutator.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using Pasteboard = plat::Pasteboard;
using Item = Pasteboard::Item;

// The pasteboards one damaged input makes: file URLs one per line, a legacy path list, image
// bytes beside text, and text alone.
std::vector<std::vector<Item>> pasteboards(const QByteArray& input)
{
    // Splitting never gives an empty list: an input without a line break makes one item, and an
    // empty input makes one item with an empty URL.
    std::vector<Item> urls;
    for (const QByteArray& line : input.split('\n'))
        urls.push_back(Item{{Pasteboard::fileURLType, line}});
    // The third pasteboard holds the same bytes as PNG and as text, so an input that is not taken
    // as an image can still be read as text.
    return {urls,
            {Item{{SelectionPayload::filenamesType, input}}},
            {Item{{Pasteboard::pngType, input}, {Pasteboard::textType, input}}},
            {Item{{Pasteboard::textType, input}}}};
}

// Checks the lower bound as well as the upper one: a payload that was read but holds nothing
// counts as a failure, just as one over its limit does.
bool sound(const SelectionPayload& payload)
{
    switch (payload.kind) {
    case SelectionPayload::Kind::files:
        return !payload.files.isEmpty() && payload.files.size() <= SelectionPayload::fileLimit;
    case SelectionPayload::Kind::image:
        return !payload.image.isEmpty() && payload.image.size() <= SelectionPayload::imageLimit;
    case SelectionPayload::Kind::text: {
        // The text limit counts UTF-8 bytes, not characters, so the length is taken after
        // encoding.
        const qsizetype length = payload.text.toUtf8().size();
        return length >= 1 && length <= SelectionPayload::textLimit;
    }
    }
    // Reached when the kind is none of the three above, which makes the payload unsound.
    return false;
}

TEST(SelectionPayloadFuzz, EverySelectionReadsWithinItsLimitsOrFailsWithAMessage)
{
    const QString desktop = plat::Paths::desktop();
    const QByteArray file = QUrl::fromLocalFile(desktop + QStringLiteral("/a b.txt")).toEncoded();
    // One well-formed start for each form a selection takes: two URLs, a localhost URL, a binary
    // property list, table text and bytes that open with the PNG signature. Damage to these gets
    // further into the reader than random bytes would.
    std::vector<QByteArray> seeds{
        file + '\n' + QUrl::fromLocalFile(desktop + QStringLiteral("/é.png")).toEncoded(),
        "file://localhost" + desktop.toUtf8() + "/c.mov",
        plat::Plist::toBinary(QVariant(QStringList{desktop + QStringLiteral("/x"), QStringLiteral("/y")})).value(),
        QByteArray("Name\tMail\nAnn\tann@example.com\n"),
        QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\0'),
    };
    // The complete set of accepted refusals. An error of the right type with some other wording
    // still fails the run.
    const QSet<QString> messages{
        SelectionPayload::privateMessage, SelectionPayload::localMessage,
        SelectionPayload::countMessage,   SelectionPayload::unreadableMessage,
        SelectionPayload::changedMessage, QStringLiteral("This location is outside Quorvantelis’s file access scope.")};
    testsupport::Mutator mutator(seeds, 7413);
    int read = 0;
    testsupport::fuzz(mutator, 3000, [&](const QByteArray& input) {
        for (const std::vector<Item>& items : pasteboards(input)) {
            // A new pasteboard for each read, so nothing carries over from the previous selection.
            Pasteboard pasteboard;
            pasteboard.copyFromAnotherApp(items);
            try {
                if (!sound(SelectionPayload::read(pasteboard)))
                    return false;
                ++read;
            } catch (const FileActionError& error) {
                // Only this error type is caught, so another exception leaves the callback instead
                // of passing for a refusal.
                if (!messages.contains(error.localizedDescription()))
                    return false;
            }
        }
        return true;
    });
    // Without this floor the test would also pass if each damaged input were refused and `sound`
    // never saw a payload.
    EXPECT_GT(read, 500);
}

} // namespace
