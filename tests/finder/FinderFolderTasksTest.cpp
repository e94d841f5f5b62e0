// The folder tasks: new text files and folders, templates, moving or copying chosen items here,
// the clipboard as a file, a new Finder window, a terminal, and pasting the files held by "Cut files".

#include "FinderFixture.h"

#include "app/Pref.h"
#include "finder/FinderKeys.h"
#include "platform/AppleScript.h"
#include "platform/Dialogs.h"
#include "platform/ImageFile.h"
#include "platform/Pasteboard.h"
#include "support/ImageFixtures.h"

#include <QDate>

namespace {

using namespace findertest;
namespace img = testsupport::images;
using Item = plat::Pasteboard::Item;

// Shared base for the tests below. The module is already started by the inherited SetUp, and
// inFolder settles the event loop before it returns, so the checks after a call see the finished
// result. For the same reason, dialog answers, typed names and panel choices have to be queued
// before the task is run.
class FinderFolderTasks : public FinderTaskScene {
protected:
    static plat::Pasteboard& pasteboard() { return plat::Pasteboard::general(); }
};

// New text files.

struct ExtensionCase {
    // Becomes the suffix of the generated test name, so it has to be unique within the suite and
    // made only of characters GoogleTest accepts there.
    const char* name;
    // Written to the preference even when it is a null string, as in the "absent" row, unlike
    // TextCase::format, where null skips the write.
    QString setting;
    // Does double duty: it is the value the name field starts with and, because the test accepts
    // it unchanged, the name expected on disk.
    QString proposed; // empty: refused
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one inherited through the fixture.
class FinderNewFileExtension : public FinderFolderTasks, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(FinderNewFileExtension, ProposesTheTrimmedExtensionOrRefusesIt)
{
    const QString folder = folderWith(QStringLiteral("Notes"), {});
    Pref::set(FinderKeys::ext, GetParam().setting);
    // Queued for the refused rows too, where it stays unused because no dialog is expected to
    // appear.
    dialogs().answerNext(QStringLiteral("Create"));
    const Outcome outcome = inFolder(FinderTask::newFile, folder);
    if (GetParam().proposed.isEmpty()) {
        EXPECT_EQ(outcome.failure, QStringLiteral("Use a single file extension, such as txt or md."));
        EXPECT_TRUE(dialogs().shown().empty()) << "refused before asking for a name";
        EXPECT_TRUE(fx::names(folder).isEmpty());
        return;
    }
    EXPECT_EQ(outcome.failure, QString());
    // The count is asserted, not just expected, because the next line indexes the first dialog and
    // would read out of range if none was shown.
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const auto& asked = dialogs().shown()[0];
    EXPECT_EQ(asked.alert.messageText, QStringLiteral("New text file"));
    EXPECT_EQ(asked.alert.informativeText, folder);
    ASSERT_TRUE(asked.alert.field);
    EXPECT_EQ(asked.alert.field->value, GetParam().proposed);
    EXPECT_EQ(asked.alert.buttons[0].title, QStringLiteral("Create"));
    EXPECT_EQ(fx::names(folder), QStringList{GetParam().proposed});
    // The listing just above has shown that the file exists, so empty contents here mean it was
    // created empty.
    EXPECT_EQ(fx::read(folder + "/" + GetParam().proposed), QByteArray());
}

// Only the ends are trimmed: " .md " becomes "md", while "tar.gz" and "m d" keep their inner dot
// or space and are refused. "..." has nothing left after trimming and falls back to "txt", like an
// absent setting. Letters outside ASCII, digits and a hyphen are accepted, but a slash or a plus
// is not.
INSTANTIATE_TEST_SUITE_P(Cases, FinderNewFileExtension,
                         ::testing::Values(ExtensionCase{"absent", QString(), "Untitled.txt"},
                                           ExtensionCase{"dotsAndSpaces", " .md ", "Untitled.md"},
                                           ExtensionCase{"onlyDots", "...", "Untitled.txt"},
                                           ExtensionCase{"hyphenAndDigits", "mp3-v2", "Untitled.mp3-v2"},
                                           ExtensionCase{"unicodeLetters", "日本", "Untitled.日本"},
                                           ExtensionCase{"innerDot", "tar.gz", {}},
                                           ExtensionCase{"innerSpace", "m d", {}}, ExtensionCase{"slash", "a/b", {}},
                                           ExtensionCase{"plus", "c++", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog still proposes "Untitled.txt" although that name is taken; the number appears only in
// the file that is written. The first run gives "Untitled 2.txt" and the second "Untitled 3.txt",
// and the existing file keeps its contents.
TEST_F(FinderFolderTasks, ANewTextFileNeverReplacesOneAndIsRevealedOrOpened)
{
    const QString folder = folderWith(QStringLiteral("Notes"), {});
    fx::write(folder + "/Untitled.txt", "keep me");
    dialogs().answerNext(QStringLiteral("Create"));
    EXPECT_EQ(inFolder(FinderTask::newFile, folder).failure, QString());
    EXPECT_EQ(dialogs().shown().back().alert.field->value, QStringLiteral("Untitled.txt"));
    // The numbered name comes first in the expected list because a space sorts before a dot.
    EXPECT_EQ(fx::names(folder), (QStringList{"Untitled 2.txt", "Untitled.txt"}));
    EXPECT_EQ(fx::read(folder + "/Untitled.txt"), QByteArray("keep me"));
    ASSERT_FALSE(workspace().revealed().empty());
    EXPECT_EQ(workspace().revealed().back(), QStringList{folder + "/Untitled 2.txt"});

    Pref::set(FinderKeys::autoOpen, true);
    dialogs().answerNext(QStringLiteral("Create"));
    inFolder(FinderTask::newFile, folder);
    // A count of exactly one also shows that the first run, made before autoOpen was set, opened
    // nothing.
    ASSERT_EQ(workspace().openedFiles().size(), 1u);
    EXPECT_EQ(workspace().openedFiles()[0].paths, QStringList{folder + "/Untitled 3.txt"});
}

// A name of three spaces is empty once trimmed and gives the same message as a name with a slash.
// Cancel ends the task with an empty failure, so only the directory listing at the end can show
// that nothing was made; it covers both tasks.
TEST_F(FinderFolderTasks, ANameOfOnlySpacesIsRefusedAndCancelWritesNothing)
{
    const QString folder = folderWith(QStringLiteral("Notes"), {});
    dialogs().typeNext(QStringLiteral("   "));
    dialogs().answerNext(QStringLiteral("Create"));
    EXPECT_EQ(inFolder(FinderTask::newFile, folder).failure, QStringLiteral("Choose a filename without slashes."));
    dialogs().answerNext(QStringLiteral("Cancel"));
    EXPECT_EQ(inFolder(FinderTask::newFolder, folder).failure, QString());
    EXPECT_TRUE(fx::names(folder).isEmpty());
}

TEST_F(FinderFolderTasks, ANewFolderTakesTheEnteredNameAndIsRevealedNeverOpened)
{
    // The trailing slash makes folderWith create "Drafts" as a folder, so the name entered below
    // is already taken.
    const QString folder = folderWith(QStringLiteral("Work"), {"Drafts/"});
    // Turned on so that the empty openedFiles check further down means something: folders ignore
    // this preference, while new text files follow it.
    Pref::set(FinderKeys::autoOpen, true);
    dialogs().typeNext(QStringLiteral("  Drafts "));
    dialogs().answerNext(QStringLiteral("Create"));
    EXPECT_EQ(inFolder(FinderTask::newFolder, folder).failure, QString());
    EXPECT_EQ(dialogs().shown()[0].alert.field->value, QStringLiteral("Untitled Folder"));
    // "  Drafts " is trimmed to "Drafts", which exists, so the new folder becomes "Drafts 2" and
    // is not merged into the old one.
    EXPECT_EQ(fx::kind(folder + "/Drafts 2"), QStringLiteral("folder"));
    EXPECT_TRUE(workspace().openedFiles().empty());
    EXPECT_EQ(workspace().revealed().back(), QStringList{folder + "/Drafts 2"});
}

// The clipboard as a file.

QByteArray pngOf(const QColor& color, QSize size = {12, 8})
{
    // QImage leaves its pixels uninitialised on construction, so the fill that follows is needed
    // for a predictable picture.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return img::encoded(image, "png");
}

// One clipboard item carries both a TIFF and a caption. The image is chosen, converted to PNG and
// saved under a numbered name because "Pasted image.png" is already there; the caption is not
// saved.
TEST_F(FinderFolderTasks, AnImageWinsOverTextAndIsWrittenAsPNGUnderANewName)
{
    const QString folder = folderWith(QStringLiteral("Shots"), {});
    fx::write(folder + "/Pasted image.png", "older");
    QImage tiff(10, 7, QImage::Format_RGB32);
    tiff.fill(img::green);
    pasteboard().copyFromAnotherApp(std::vector<Item>{
        Item{{plat::Pasteboard::tiffType, img::encoded(tiff, "tiff")}, {plat::Pasteboard::textType, "a caption"}}});
    EXPECT_EQ(inFolder(FinderTask::pasteFile, folder).failure, QString());

    EXPECT_EQ(fx::names(folder), (QStringList{"Pasted image 2.png", "Pasted image.png"}));
    EXPECT_EQ(fx::read(folder + "/Pasted image.png"), QByteArray("older"));
    const QByteArray written = fx::read(folder + "/Pasted image 2.png");
    // Looks at the bytes rather than the file name, since TIFF data saved with a .png extension
    // would pass the listing check above.
    EXPECT_EQ(plat::ImageFile::typeOf(written), plat::ImageFile::Type::png);
    const QImage image = plat::ImageFile::decode(written);
    EXPECT_EQ(image.size(), QSize(10, 7));
    // Compared with a tolerance instead of exact equality, as the colour has been through two
    // encodings and a decode.
    EXPECT_TRUE(img::near(image.pixelColor(3, 3), img::green));
    EXPECT_EQ(workspace().revealed().back(), QStringList{folder + "/Pasted image 2.png"});
    EXPECT_TRUE(workspace().openedFiles().empty()) << "a pasted file is never opened";
}

struct TextCase {
    const char* name;
    QString format; // null: not set
    // The whole expected file name; only its extension varies with the format.
    QString file;
};

class FinderPastedText : public FinderFolderTasks, public ::testing::WithParamInterface<TextCase> {};

TEST_P(FinderPastedText, IsSavedAsUTF8UnderTheFormatsExtension)
{
    const QString folder = folderWith(QStringLiteral("Notes"), {});
    // Null, not merely empty, is what leaves the preference unset, so the "unset" row exercises
    // the default format.
    if (!GetParam().format.isNull())
        Pref::set(FinderKeys::pasteFormat, GetParam().format);
    pasteboard().copyFromAnotherApp(QStringLiteral("Grüße\nline two"));
    EXPECT_EQ(inFolder(FinderTask::pasteFile, folder).failure, QString());
    EXPECT_EQ(fx::names(folder), QStringList{GetParam().file});
    // Compares whole contents, so a byte order mark or an added final newline would fail. The text
    // is 16 bytes in UTF-8: seven for the first word, whose ü and ß take two each, one for the
    // line break and eight for the rest.
    EXPECT_EQ(fx::read(folder + "/" + GetParam().file), QStringLiteral("Grüße\nline two").toUtf8());
}

// The format is matched with its exact case: "Markdown" gives .md, but "markdown" is not
// recognised and falls back to .txt.
INSTANTIATE_TEST_SUITE_P(Cases, FinderPastedText,
                         ::testing::Values(TextCase{"unset", QString(), "Pasted text.txt"},
                                           TextCase{"plain", "Plain text", "Pasted text.txt"},
                                           TextCase{"markdown", "Markdown", "Pasted text.md"},
                                           TextCase{"lowerCaseMarkdown", "markdown", "Pasted text.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedClipboardCase {
    const char* name;
    // Each Item holds several representations of one thing, while separate Items are separate
    // things on the clipboard; the rows below use both forms.
    std::vector<Item> items;
    QString message;
    bool read; // whether the contents may be looked at before the refusal
};

class FinderRefusedClipboard : public FinderFolderTasks, public ::testing::WithParamInterface<RefusedClipboardCase> {};

TEST_P(FinderRefusedClipboard, WritesNothing)
{
    const QString folder = folderWith(QStringLiteral("Notes"), {});
    pasteboard().copyFromAnotherApp(GetParam().items);
    EXPECT_EQ(inFolder(FinderTask::pasteFile, folder).failure, GetParam().message);
    EXPECT_TRUE(fx::names(folder).isEmpty());
    // The flag is one-sided: false demands that no read took place, while true makes no claim
    // about the number of reads.
    if (!GetParam().read)
        EXPECT_EQ(pasteboard().reads(), 0) << "a private or link clipboard is never read";
}

const QString skipped = QStringLiteral("Private, transient and link items are skipped.");
const QString copyFirst = QStringLiteral("Copy text or an image first.");

// In the skipped rows the types alone decide, as the read count must stay zero. One such type is
// enough: the "fileURL" row is refused although a second item holds plain text. In the other rows
// nothing usable is found; data labelled PNG that cannot be decoded counts as no image, and with
// no text beside it the result is the same as for an empty clipboard. The list is built outside
// any fixture, so its values cannot rely on SetUp.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinderRefusedClipboard,
    ::testing::Values(
        RefusedClipboardCase{"concealed",
                             {Item{{"org.nspasteboard.ConcealedType", ""}, {plat::Pasteboard::textType, "hunter2"}}},
                             skipped,
                             false},
        RefusedClipboardCase{"passwordManager",
                             {Item{{"com.agilebits.onepassword", "x"}, {plat::Pasteboard::pngType, pngOf(Qt::red)}}},
                             skipped,
                             false},
        RefusedClipboardCase{
            "fileURL",
            {plat::Pasteboard::fileItem("/Users/me/a.txt"), Item{{plat::Pasteboard::textType, "a.txt"}}},
            skipped,
            false},
        RefusedClipboardCase{"webLink", {Item{{"public.url", "https://example.com"}}}, skipped, false},
        RefusedClipboardCase{"empty", {}, copyFirst, true},
        RefusedClipboardCase{"emptyText", {Item{{plat::Pasteboard::textType, ""}}}, copyFirst, true},
        RefusedClipboardCase{"brokenImageOnly", {Item{{plat::Pasteboard::pngType, "\x89PNG no"}}}, copyFirst, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinderFolderTasks, AClipboardThatChangesWhileTheFileIsNamedWritesNothing)
{
    const QString folder = folderWith(QStringLiteral("Notes"), {});
    pasteboard().copyFromAnotherApp(std::vector<Item>{Item{{plat::Pasteboard::pngType, pngOf(Qt::blue)}}});
    // Swaps the contents right after the module's next read, so the picture it holds no longer
    // matches the clipboard. The task must then write neither the old picture nor the new text.
    pasteboard().afterNextRead([] { plat::Pasteboard::general().copyFromAnotherApp(QStringLiteral("new text")); });
    EXPECT_EQ(inFolder(FinderTask::pasteFile, folder).failure, QStringLiteral("The clipboard changed. Try again."));
    EXPECT_TRUE(fx::names(folder).isEmpty());
    EXPECT_TRUE(workspace().revealed().empty());
}

// Finder windows and terminals.

TEST_F(FinderFolderTasks, AFolderPathWithQuotesAndBackslashesOpensTheRightWindow)
{
    // The real folder name contains two double quotes and one backslash, the characters that need
    // escaping inside an AppleScript string.
    const QString folder = folderWith(QStringLiteral("Say \"hi\" \\ there"), {});
    EXPECT_EQ(inFolder(FinderTask::newWindow, folder).failure, QString());
    ASSERT_TRUE(finder->front());
    // Shows that the escaping is undone correctly: the window points at the original path, not at
    // one with extra backslashes.
    EXPECT_EQ(finder->front()->target, folder);
    const auto front = plat::Workspace::shared().frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), plat::SimFinder::bundleId);
    const QStringList sent = plat::Sim::instance().appleScript().sent();
    ASSERT_FALSE(sent.isEmpty());
    // After C++ unescaping, the script holds a backslash before each quote and a doubled
    // backslash. The "activate" line that follows is what brings Finder to the front, as checked
    // above.
    EXPECT_TRUE(sent.back().contains(QStringLiteral("make new Finder window to (POSIX file \"") + fx::root() +
                                     QStringLiteral("/Say \\\"hi\\\" \\\\ there\" as alias)\nactivate")));
}

TEST_F(FinderFolderTasks, ANewWindowWithoutAutomationReportsTheScriptsRefusal)
{
    const QString folder = folderWith(QStringLiteral("Work"), {});
    // Overrides the grant made in SetUp. The script's refusal must come back as the task's
    // failure, with no window opened.
    allow(plat::SimPrivacy::Automation::denied);
    EXPECT_EQ(inFolder(FinderTask::newWindow, folder).failure, automationMessage);
    EXPECT_TRUE(finder->windows().empty());
}

// Three stages build on one another: with no Terminal installed and no app chosen, the task asks
// for a choice; once Terminal is installed, it is used without any setting; a chosen app then
// takes precedence over it.
TEST_F(FinderFolderTasks, OpenInTerminalUsesTerminalByItsBundleIdOrTheChosenApp)
{
    const QString folder = folderWith(QStringLiteral("Project"), {});
    EXPECT_EQ(inFolder(FinderTask::terminal, folder).failure,
              QStringLiteral("Choose a terminal app in the Finder settings."));
    EXPECT_TRUE(workspace().openedFiles().empty());

    plat::Sim::instance().terminal().install();
    EXPECT_EQ(inFolder(FinderTask::terminal, folder).failure, QString());
    EXPECT_EQ(plat::Sim::instance().terminal().windows(), QStringList{folder});
    EXPECT_EQ(plat::Workspace::shared().frontmostApplication()->bundleIdentifier(), plat::SimTerminal::bundleId);

    Pref::set(FinderKeys::terminal, QStringLiteral("/Applications/iTerm.app"));
    inFolder(FinderTask::terminal, folder);
    EXPECT_EQ(workspace().openedFiles().back(),
              (plat::SimWorkspace::Opened{{folder}, QStringLiteral("/Applications/iTerm.app")}));
    // Still the one window from the stage before, so the chosen app replaces Terminal rather than
    // opening alongside it.
    EXPECT_EQ(plat::Sim::instance().terminal().windows().size(), 1);
}

// Bringing items in.

TEST_F(FinderFolderTasks, CopyHereAndMoveHereBringTheChosenItemsIntoTheFolder)
{
    // Both folders hold an "a.txt", so copying yields "a 2.txt" next to the untouched original.
    // Moving "b.txt" afterwards meets the copy made by the first step and lands as "b 2.txt", and
    // this time the source loses its file.
    const QString folder = folderWith(QStringLiteral("Here"), {"a.txt"});
    const QString other = folderWith(QStringLiteral("Other"), {"a.txt", "b.txt"});
    dialogs().chooseNext({other + "/a.txt", other + "/b.txt"});
    EXPECT_EQ(inFolder(FinderTask::copyHere, folder).failure, QString());
    // A reference to the latest panel, to be used before the next task opens another one, which
    // may invalidate it.
    const plat::OpenPanel& panel = dialogs().openPanels().back();
    EXPECT_EQ(panel.message, QStringLiteral("Copy files here → ") + folder);
    EXPECT_TRUE(panel.files && panel.folders && panel.multiple);
    // An empty list means the panel does not filter by file type.
    EXPECT_TRUE(panel.contentTypes.isEmpty());
    EXPECT_EQ(fx::names(folder), (QStringList{"a 2.txt", "a.txt", "b.txt"}));
    EXPECT_EQ(fx::names(other), (QStringList{"a.txt", "b.txt"}));

    dialogs().chooseNext({other + "/b.txt"});
    // Moving asks for confirmation, so it needs a queued answer in addition to the panel choice.
    dialogs().answerNext(QStringLiteral("Move"));
    EXPECT_EQ(inFolder(FinderTask::moveHere, folder).failure, QString());
    EXPECT_EQ(fx::names(other), QStringList{"a.txt"});
    EXPECT_EQ(fx::names(folder), (QStringList{"a 2.txt", "a.txt", "b 2.txt", "b.txt"}));
}

TEST_F(FinderFolderTasks, AChosenItemOutsideTheScopeIsRefused)
{
    const QString folder = folderWith(QStringLiteral("Here"), {});
    // A folder named Downloads counts as outside the scope even under the test root. Picking the
    // item in the panel does not lift that limit, although the destination itself is allowed.
    const QString downloads = folderWith(QStringLiteral("Downloads"), {"x.txt"});
    dialogs().chooseNext({downloads + "/x.txt"});
    EXPECT_EQ(inFolder(FinderTask::copyHere, folder).failure, scopeMessage);
    EXPECT_TRUE(fx::names(folder).isEmpty());
}

TEST_F(FinderFolderTasks, ATemplateStartsInTheTemplateFolderAndGetsItsDateExpanded)
{
    const QString folder = folderWith(QStringLiteral("Here"), {});
    const QString templates = folderWith(QStringLiteral("Templates"), {"Notes {date}.txt"});
    Pref::set(FinderKeys::templates, templates);
    dialogs().chooseNext({templates + "/Notes {date}.txt"});
    EXPECT_EQ(inFolder(FinderTask::fromTemplate, folder).failure, QString());
    EXPECT_EQ(dialogs().openPanels().back().startFolder, templates);
    EXPECT_EQ(dialogs().openPanels().back().message, QStringLiteral("New from template → ") + folder);
    const QStringList made = fx::names(folder);
    // Asserted because the checks below index the first name. They test only that the placeholder
    // is gone and the prefix kept, so the outcome does not depend on the day the test runs.
    ASSERT_EQ(made.size(), 1);
    EXPECT_FALSE(made[0].contains(QStringLiteral("{date}")));
    EXPECT_TRUE(made[0].startsWith(QStringLiteral("Notes "))) << made[0].toStdString();
    EXPECT_EQ(workspace().revealed().back(), QStringList{folder + "/" + made[0]}) << "a new file is revealed";
}

TEST_F(FinderFolderTasks, ATemplateFolderInDownloadsIsRefusedBeforeThePanelAndCancelIsSilent)
{
    const QString folder = folderWith(QStringLiteral("Here"), {});
    // The template folder is checked before the panel opens, so the user is not asked to choose
    // from a place that will be refused.
    Pref::set(FinderKeys::templates, folderWith(QStringLiteral("Downloads"), {}));
    EXPECT_EQ(inFolder(FinderTask::fromTemplate, folder).failure, scopeMessage);
    EXPECT_TRUE(dialogs().openPanels().empty());

    // A relative path is not an error: the panel still opens, just without a start folder.
    Pref::set(FinderKeys::templates, QStringLiteral("relative/path"));
    dialogs().cancelNextPanel();
    const Outcome cancelled = inFolder(FinderTask::fromTemplate, folder);
    // Needed alongside the empty failure, because a task that never called back would also leave
    // the failure empty.
    EXPECT_TRUE(cancelled.finished);
    EXPECT_EQ(cancelled.failure, QString());
    EXPECT_EQ(dialogs().openPanels().back().startFolder, QString()) << "only an absolute path is a start folder";
    EXPECT_TRUE(fx::names(folder).isEmpty());
    EXPECT_TRUE(dialogs().shown().empty());
}

// Pasting cut files.

TEST_F(FinderFolderTasks, PasteCutFilesWithNothingHeldSaysSo)
{
    const QString folder = folderWith(QStringLiteral("Here"), {});
    EXPECT_EQ(inFolder(FinderTask::paste, folder).failure, QStringLiteral("Use Cut files from Quorvantelis first."));
}

TEST_F(FinderFolderTasks, ADeclinedPasteKeepsTheHeldFilesForALaterPaste)
{
    const QString from = folderWith(QStringLiteral("From"), {"a.txt", "b.txt"});
    const QString to = folderWith(QStringLiteral("To"), {"b.txt"});
    onItems(FinderTask::cut, {from + "/a.txt"});
    // A second cut replaces the held files instead of adding to them, which is why only "b.txt" is
    // held from here on and "a.txt" stays where it is.
    onItems(FinderTask::cut, {from + "/b.txt"});

    dialogs().answerNext(QStringLiteral("Cancel"));
    EXPECT_EQ(inFolder(FinderTask::paste, to).failure, QString());
    EXPECT_EQ(paths(module.families().organize.heldFiles()), QStringList{from + "/b.txt"});
    EXPECT_EQ(fx::names(to), QStringList{"b.txt"});

    dialogs().answerNext(QStringLiteral("Move"));
    EXPECT_EQ(inFolder(FinderTask::paste, to).failure, QString());
    EXPECT_EQ(fx::names(to), (QStringList{"b 2.txt", "b.txt"})) << "only the latest cut moves, under a new name";
    EXPECT_EQ(fx::names(from), QStringList{"a.txt"});
    // The held files are released only after the move has gone through; the cancelled attempt
    // above left them in place.
    EXPECT_TRUE(module.families().organize.heldFiles().isEmpty());
}

TEST_F(FinderFolderTasks, ACutMadeWhileThePasteIsAskingIsKept)
{
    const QString from = folderWith(QStringLiteral("From"), {"a.txt", "b.txt"});
    const QString to = folderWith(QStringLiteral("To"), {});
    onItems(FinderTask::cut, {from + "/a.txt"});
    // Runs while the confirmation is open and makes a new cut. The paste must move "a.txt", the
    // file it asked about, and its clean-up afterwards must not discard the newer "b.txt".
    dialogs().setWhileOpen(
        [&](const plat::Alert&) { module.families().organize.hold({QUrl::fromLocalFile(from + "/b.txt")}); });
    dialogs().answerNext(QStringLiteral("Move"));
    EXPECT_EQ(inFolder(FinderTask::paste, to).failure, QString());
    EXPECT_EQ(fx::names(to), QStringList{"a.txt"});
    EXPECT_EQ(paths(module.families().organize.heldFiles()), QStringList{from + "/b.txt"});
}

TEST_F(FinderFolderTasks, ANewFolderFromTheStatusMenuLandsInTheFrontWindowsFolder)
{
    const QString folder = folderWith(QStringLiteral("Front"), {"a.txt"});
    finder->openWindow(folder);
    plat::Sim::instance().workspace().bringToFront(finder->app());
    // Replaces the module's own authorization check, so that the test does not depend on its
    // result.
    module.finderAuthorized = [] { return true; };
    dialogs().answerNext(QStringLiteral("Create"));
    // No folder is passed, so the module has to take it from the front Finder window. Unlike
    // inFolder, this call neither records an outcome nor settles, hence the explicit settle before
    // the listing.
    module.invoke(FinderTask::newFolder, {}, false);
    testsupport::settle();
    EXPECT_EQ(fx::names(folder), (QStringList{"Untitled Folder", "a.txt"}));
}

} // namespace
