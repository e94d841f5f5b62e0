// The copy tasks: one line per item on the pasteboard, and the pasteboard kept when a task fails.

#include "FinderFixture.h"

#include "platform/Dialogs.h"
#include "platform/Pasteboard.h"

#include <QCryptographicHash>

namespace {

using namespace findertest;

class FinderCopyTasks : public FinderTaskScene {
protected:
    static QString pasteboardText() { return plat::Pasteboard::general().string(); }
    // The pasteboard is cleared before the text is set, so no other form of an earlier copy is
    // left beside it.
    static void putOnPasteboard(const QString& text)
    {
        plat::Pasteboard::general().clearContents();
        plat::Pasteboard::general().setString(text);
    }
};

// The expected lines depend on the folder made during the test, so a function builds them. A plain
// function pointer is enough, because the lambdas in the table capture nothing.
struct LineCase {
    const char* name;
    FinderTask task;
    QStringList (*expected)(const QString& folder);
};

class FinderCopyLines : public FinderCopyTasks, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FinderCopyLines, GiveOneLinePerItemInOrderWithoutAFinalLineFeed)
{
    // The names are picked to cause trouble: a space in the folder, brackets, an ampersand, an
    // accented letter and a subfolder. b.txt comes before a[1].txt, so sorted output would fail.
    const QString folder = folderWith(QStringLiteral("My Files"), {"b.txt", "a[1].txt", "Sub/", "x&é.txt"});
    putOnPasteboard(QStringLiteral("earlier"));
    const Outcome outcome =
        onItems(GetParam().task, {folder + "/b.txt", folder + "/a[1].txt", folder + "/Sub", folder + "/x&é.txt"});
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.failure, QString());
    // join puts line feeds between the lines and none at the end. The word put there earlier must
    // be gone as well.
    EXPECT_EQ(pasteboardText(), GetParam().expected(folder).join('\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, FinderCopyLines,
    ::testing::Values(
        LineCase{"path", FinderTask::path,
                 [](const QString& f) {
                     return QStringList{f + "/b.txt", f + "/a[1].txt", f + "/Sub", f + "/x&é.txt"};
                 }},
        LineCase{"fileURL", FinderTask::fileURL,
                 [](const QString& f) {
                     const QString base = "file://" + QString(f).replace(" ", "%20");
                     // Brackets are percent-encoded and é becomes its two UTF-8 bytes, C3 A9,
                     // while the ampersand stays as it is. The subfolder gets no final slash.
                     return QStringList{base + "/b.txt", base + "/a%5B1%5D.txt", base + "/Sub", base + "/x&%C3%A9.txt"};
                 }},
        LineCase{"markdown", FinderTask::markdown,
                 [](const QString& f) {
                     const QString base = "file://" + QString(f).replace(" ", "%20");
                     // The two halves of a link are escaped differently: brackets in the label get
                     // a backslash, as they would otherwise end it, and those in the address are
                     // percent-encoded. Angle brackets enclose the address.
                     return QStringList{"[b.txt](<" + base + "/b.txt>)", "[a\\[1\\].txt](<" + base + "/a%5B1%5D.txt>)",
                                        "[Sub](<" + base + "/Sub>)", "[x&é.txt](<" + base + "/x&%C3%A9.txt>)"};
                 }},
        LineCase{"names", FinderTask::names,
                 [](const QString&) {
                     return QStringList{"b.txt", "a[1].txt", "Sub", "x&é.txt"};
                 }}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// Finder gives folder paths with a final slash. Taking the text after the last slash would give an
// empty name, so the slash must be dropped first.
TEST_F(FinderCopyTasks, AFolderAsFinderNamesItWithATrailingSlashKeepsItsName)
{
    const QString folder = folderWith(QStringLiteral("Work"), {"Sub/"});
    onItems(FinderTask::names, {folder + "/Sub/"});
    EXPECT_EQ(pasteboardText(), "Sub");
}

TEST_F(FinderCopyTasks, ChecksumOfOneFileIsTheBareDigestAndOfSeveralTheDigestTwoSpacesAndTheName)
{
    const QString folder = folderWith(QStringLiteral("Sums"), {});
    fx::write(folder + "/one.txt", "one");
    fx::write(folder + "/two.txt", "two");
    // The expected digests are computed with Qt directly, apart from the code under test, and in
    // the same lower-case hexadecimal form.
    const QString one = QCryptographicHash::hash("one", QCryptographicHash::Sha256).toHex();
    const QString two = QCryptographicHash::hash("two", QCryptographicHash::Sha256).toHex();

    // The chooser is answered from a queue, so the button and the algorithm must be set before the
    // task starts.
    dialogs().answerNext(QStringLiteral("Copy"), QStringLiteral("SHA-256"));
    EXPECT_EQ(onItems(FinderTask::checksum, {folder + "/one.txt"}).failure, QString());
    EXPECT_EQ(pasteboardText(), one);
    // Reading shown()[0] is valid only if a dialog was opened, hence ASSERT in place of EXPECT;
    // the same goes for popUp below.
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const plat::Alert& chooser = dialogs().shown()[0].alert;
    EXPECT_EQ(chooser.messageText, QStringLiteral("Choose a checksum"));
    ASSERT_TRUE(chooser.popUp);
    EXPECT_EQ(chooser.popUp->items, (QStringList{"SHA-256", "SHA-512", "SHA-384", "SHA-1", "MD5", "CRC32"}));
    EXPECT_EQ(chooser.buttons[0].title, QStringLiteral("Copy"));

    dialogs().answerNext(QStringLiteral("Copy"), QStringLiteral("SHA-256"));
    // With several files the name is needed to tell the digests apart. The layout is that of the
    // shasum tool, and the lines follow the order of the selection, two.txt first.
    onItems(FinderTask::checksum, {folder + "/two.txt", folder + "/one.txt"});
    EXPECT_EQ(pasteboardText(), two + "  two.txt\n" + one + "  one.txt");

    dialogs().answerNext(QStringLiteral("Copy"), QStringLiteral("CRC32"));
    onItems(FinderTask::checksum, {folder + "/one.txt"});
    // CRC32 has 32 bits, which makes eight hexadecimal digits; leading zeros must be kept for the
    // length to hold.
    EXPECT_EQ(pasteboardText().size(), 8);
}

struct FailureCase {
    const char* name;
    FinderTask task;
    const char* message;
};

class FinderCopyFailures : public FinderCopyTasks, public ::testing::WithParamInterface<FailureCase> {};

// The bad item comes second for the file tasks, after a.txt could already have been handled. The
// result must therefore reach the pasteboard as a whole or not at all. A failed task still counts
// as finished.
TEST_P(FinderCopyFailures, AFolderAmongTheFilesLeavesThePasteboardAsItWas)
{
    const QString folder = folderWith(QStringLiteral("Mixed"), {"a.txt", "Sub/"});
    putOnPasteboard(QStringLiteral("earlier"));
    // The checksum task asks for an algorithm and needs an answer in the queue; for the other
    // tasks none is queued.
    if (GetParam().task == FinderTask::checksum)
        dialogs().answerNext(QStringLiteral("Copy"), QStringLiteral("MD5"));
    const Outcome outcome = onItems(GetParam().task, {folder + "/a.txt", folder + "/Sub"});
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.failure, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(pasteboardText(), QStringLiteral("earlier"));
}

// The tree task wants the opposite of the others: folders are right for it, and a.txt is the item
// it refuses.
INSTANTIATE_TEST_SUITE_P(
    Tasks, FinderCopyFailures,
    ::testing::Values(FailureCase{"checksum", FinderTask::checksum, "Select regular files for this action."},
                      FailureCase{"text", FinderTask::text, "Select regular files for this action."},
                      FailureCase{"treeOfAFile", FinderTask::tree, "Choose a regular folder."}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Cancelling is the user's choice and not an error, so the task finishes with an empty failure
// message and leaves the earlier text in place.
TEST_F(FinderCopyTasks, CancellingTheChecksumChooserCopiesNothing)
{
    const QString folder = folderWith(QStringLiteral("Sums"), {"a.txt"});
    putOnPasteboard(QStringLiteral("earlier"));
    dialogs().answerNext(QStringLiteral("Cancel"));
    const Outcome outcome = onItems(FinderTask::checksum, {folder + "/a.txt"});
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.failure, QString());
    EXPECT_EQ(pasteboardText(), QStringLiteral("earlier"));
}

TEST_F(FinderCopyTasks, TextContentsAndFolderTreeGoToThePasteboard)
{
    const QString folder = folderWith(QStringLiteral("Notes"), {});
    fx::write(folder + "/a.txt", "first");
    fx::write(folder + "/b.txt", "second");
    onItems(FinderTask::text, {folder + "/a.txt", folder + "/b.txt"});
    // The contents are joined with one line feed between files, with no names or headings and
    // nothing after the last one.
    EXPECT_EQ(pasteboardText(), "first\nsecond");

    onItems(FinderTask::tree, {folder});
    // Compares with the function that builds the tree, so this checks the way to the pasteboard;
    // the next line checks that the text opens with the folder's own name.
    EXPECT_EQ(pasteboardText(), QVFiles::tree({QUrl::fromLocalFile(folder)}, 5000));
    EXPECT_TRUE(pasteboardText().startsWith("Notes\n")) << pasteboardText().toStdString();
}

} // namespace
