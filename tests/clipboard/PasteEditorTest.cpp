// The editor card of the "Clipboard Studio" page and its Transform controls, driven through the
// widgets: typing, the character count, the placeholder, the text actions, the live preview and
// its limits, replacing and undoing.

#include "clipboard/PasteEditing.h"
#include "clipboard/PasteEditorView.h"
#include "clipboard/PasteTransformView.h"
#include "platform/Pasteboard.h"
#include "platform/Text.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SoftButton.h"

#include "DeskFixture.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {

using namespace desktest;
using plat::Pasteboard;

// The lookups go by object name and run anew on each call, so a test sees the widgets as they are
// after its last step. A widget that is not shown comes back as null, and several tests use that
// to prove that a control has gone.
class PasteEditorTest : public DeskFixture {
protected:
    PasteEditorView* editor() { return shown<PasteEditorView>(QStringLiteral("editorCard")); }
    QPlainTextEdit* area() { return shown<QPlainTextEdit>(PasteEditorView::areaName); }
    SoftButton* button(const QString& name) { return shown<SoftButton>(name); }

    // Returns void because the ASSERT macros need it. A failed assertion leaves this helper but
    // not the calling test, which runs on with the old operation.
    void choose(PasteTransform transform)
    {
        auto* picker = shown<PopUpButton>(PasteTransformView::operationName);
        ASSERT_NE(picker, nullptr);
        const int index = picker->findText(PasteTransforms::title(transform));
        ASSERT_GE(index, 0);
        picker->setCurrentIndex(index);
        // Setting the index from code is not a user's choice, so the signal that reports one is
        // emitted by hand.
        Q_EMIT picker->activated(index);
        flush();
    }

    // Types at the end of the editor, as the user would.
    void type(const QString& text)
    {
        // Line breaks have to go in as Return keys, so "first\nsecond" becomes five key clicks,
        // Return and six more. A trailing line break leaves an empty last piece, which presses
        // Return and types nothing after it. An empty text still takes the focus and moves the
        // cursor to the end.
        QPlainTextEdit* edit = area();
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, lines[i]);
        }
        flush();
    }

    // A missing box and an empty box both give an empty string, so tests about a hidden preview
    // look for the box itself.
    QString previewShown() const
    {
        auto* box = shown<QTextEdit>(PasteTransformView::boxName);
        return box ? box->toPlainText() : QString();
    }
    QString note() const { return textOf(PasteTransformView::noteName); }

    // The text actions as the menu button shows them.
    plat::MenuModel menuButtonOptions(const std::vector<QString>& path = {})
    {
        // The answer must be queued before the click that opens the menu. An empty path closes the
        // menu without choosing, for tests that only read it; otherwise the path names the titles
        // from the outer menu inwards. The menu just opened is the last one recorded, and it is
        // returned by value so that a later menu cannot disturb it.
        if (path.empty())
            sim.dialogs().closeNextMenu();
        else
            sim.dialogs().chooseNextMenuItem(path);
        click(shown<PlainButton>(PasteEditorView::optionsName));
        return sim.dialogs().menus().back().menu;
    }
};

// ---- Typing and what the card says about the text ----

TEST_F(PasteEditorTest, TypingWritesTheModelAndNeverResetsTheTextUnderTheCursor)
{
    kit().setText("hello world");
    open();
    QPlainTextEdit* edit = area();
    EXPECT_EQ(edit->toPlainText(), "hello world");
    edit->setFocus();
    QTextCursor cursor = edit->textCursor();
    // Position 5 is right after "hello". The comma moves the cursor to 6 and the five characters
    // of " dear" to 11. Resetting the text after a key would move the cursor and put later
    // characters in the wrong place.
    cursor.setPosition(5);
    edit->setTextCursor(cursor);
    QTest::keyClicks(edit, ",");
    QTest::keyClicks(edit, " dear");
    flush();
    EXPECT_EQ(kit().text(), "hello, dear world");
    EXPECT_EQ(edit->textCursor().position(), 11) << "the cursor stays where the typing left it";
    // Setting the text anew would have emptied the editor's undo history.
    EXPECT_TRUE(edit->document()->isUndoAvailable());
    // A change from elsewhere replaces the text.
    kit().setText("replaced");
    // There is no flush before this check, so a change of the model has to reach the editor at
    // once.
    EXPECT_EQ(edit->toPlainText(), "replaced");
}

TEST_F(PasteEditorTest, ATextTheEditorWouldNormaliseStaysAsItIsUntilTyping)
{
    // The editor keeps lines as blocks and would hand "\r\n" back as "\n". Opening the card must
    // therefore not write the editor's form into the model, or a text would change just by being
    // looked at.
    kit().setText("one\r\ntwo\u00a0three");
    open();
    EXPECT_EQ(kit().text(), "one\r\ntwo\u00a0three");
    type("!");
    // The first key does write the editor's text back, so the line ending is now "\n". Qt's
    // toPlainText turns a no-break space into an ordinary one, so the model's text cannot be that
    // call's result as it stands.
    EXPECT_EQ(kit().text(), "one\ntwo\u00a0three!") << "the no-break space survives the round trip";
}

TEST_F(PasteEditorTest, TheCounterCountsCharactersAsTheUserSeesThem)
{
    open();
    EXPECT_EQ(textOf(PasteEditorView::countName), "0 characters");
    // These are nine UTF-16 units but four graphemes: the e with its combining accent, the space,
    // the two emoji joined by a zero-width joiner, and the exclamation mark.
    kit().setText(QStringLiteral("e\u0301 \U0001F469\u200D\U0001F4BB!"));
    EXPECT_EQ(textOf(PasteEditorView::countName), "4 characters");
    // The editor text still has its four characters here, so a count of zero shows that the number
    // comes from the empty draft.
    kit().setTab(PasteKit::queueTab);
    EXPECT_EQ(textOf(PasteEditorView::countName), "0 characters") << "the queue tab counts the draft";
}

TEST_F(PasteEditorTest, TitleAndPlaceholderFollowTheTabAndThePlaceholderLetsClicksThrough)
{
    open();
    // Neither the text nor the draft is set before the loop, so the placeholder is due on each of
    // these tabs.
    const std::vector<std::tuple<QString, QString, QString>> tabs{
        {PasteKit::transformTab, "Original", "Paste a list, table or message here. Pick an operation below."},
        {PasteKit::queueTab, "Prepare a paste sequence", "Enter one item per line, then choose Add lines."},
        {PasteKit::snippetsTab, "Write a reusable snippet", "Hi {name}, here are my notes from {date}…"},
    };
    for (const auto& [tab, title, placeholder] : tabs) {
        SCOPED_TRACE(tab.toStdString());
        kit().setTab(tab);
        flush();
        EXPECT_EQ(textOf(PasteEditorView::titleName), title);
        EXPECT_EQ(textOf(PasteEditorView::placeholderName), placeholder);
    }
    auto* placeholder = shown<TextBlock>(PasteEditorView::placeholderName);
    // The placeholder lies over the text area. Without this attribute a click on the hint would
    // stop there and not put the cursor into the editor.
    EXPECT_TRUE(placeholder->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(placeholder->pos(), QPoint(PasteEditorView::placeholderSide, PasteEditorView::placeholderTop));
    kit().setText("typed");
    EXPECT_EQ(shown<TextBlock>(PasteEditorView::placeholderName), nullptr);
}

TEST_F(PasteEditorTest, TheTextAreaIsExactlyItsHeightInTheMonospacedFont)
{
    open();
    // The fixed height belongs to the widget around the text area, not to the area itself.
    EXPECT_EQ(area()->parentWidget()->height(), PasteEditorView::areaHeight);
    const QFontMetricsF metrics(area()->font());
    // Narrow and wide letters take the same width only in a fixed-pitch font, so this also catches
    // a fallback to a proportional one.
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("WWWW")) << "monospaced";
}

// ---- The text actions ----

TEST_F(PasteEditorTest, TextActionsButImportAreDisabledWhileTheTextIsEmptyInBothMenus)
{
    open();
    // The dash stands for the separator. Comparing the whole list pins the order as well as the
    // titles.
    const QStringList expected{"Import clipboard text", "Copy as",         "-",
                               "Add to queue",          "Queue each line", "Create snippet…"};
    for (const plat::MenuModel& menu : {menuButtonOptions(), rightClick(editor())}) {
        EXPECT_EQ(titles(menu), expected);
        EXPECT_TRUE(enabled(menu, "Import clipboard text"));
        for (const QString& title : {"Copy as", "Add to queue", "Queue each line", "Create snippet…"})
            EXPECT_FALSE(enabled(menu, title)) << title.toStdString();
    }
    // Upper case turns "words" into "WORDS", a result that differs from the text, so there is a
    // preview box to right-click below.
    kit().setTransform(PasteTransform::upper);
    kit().setText("words");
    flush();
    // The right clicks below go to the viewports because a Qt scroll area receives its mouse
    // events there.
    auto* preview = shown<QTextEdit>(PasteTransformView::boxName);
    ASSERT_NE(preview, nullptr);
    // The preview's text belongs to the card too: its own copy menu is not offered.
    for (const plat::MenuModel& menu :
         {menuButtonOptions(), rightClick(area()->viewport()), rightClick(preview->viewport())})
        for (const QString& title : {"Copy as", "Add to queue", "Queue each line", "Create snippet…"})
            EXPECT_TRUE(enabled(menu, title)) << title.toStdString();
}

TEST_F(PasteEditorTest, CopyAsListsEveryOperationAndCopiesItsResult)
{
    // The repeated "b" shows that sorting keeps duplicates: the result is "a\nb\nb". The editor
    // text must stay unsorted, since this action writes to the clipboard alone.
    kit().setText("b\na\nb");
    open();
    const plat::MenuModel menu = menuButtonOptions({"Copy as", "Sort lines"});
    const plat::MenuItem* copyAs = menu.find(QStringLiteral("Copy as"));
    // The submenu is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(copyAs && copyAs->submenu);
    QStringList operations;
    for (PasteTransform transform : PasteTransforms::allCases)
        operations << PasteTransforms::title(transform);
    // The submenu follows the order of allCases, so a new operation appears in it without a change
    // to this test.
    EXPECT_EQ(titles(*copyAs->submenu), operations);
    EXPECT_EQ(Pasteboard::general().string(), "a\nb\nb");
    EXPECT_EQ(kit().text(), "b\na\nb");
}

TEST_F(PasteEditorTest, AddToQueueAndQueueEachLineTakeTheEditorTextAndShowTheQueue)
{
    kit().setText("one\ntwo");
    open();
    menuButtonOptions({"Queue each line"});
    EXPECT_EQ(kit().queue(), (QStringList{"one", "two"}));
    EXPECT_EQ(kit().tab(), PasteKit::queueTab);
    // Queueing has switched to the queue tab, where the actions would read the empty draft. Going
    // back makes the next action take the editor text again.
    kit().setTab(PasteKit::transformTab);
    rightClick(editor(), {"Add to queue"});
    // The whole text goes in as one entry with its line break, behind the two entries already
    // there.
    EXPECT_EQ(kit().queue(), (QStringList{"one", "two", "one\ntwo"}));
    EXPECT_EQ(kit().tab(), PasteKit::queueTab);
}

TEST_F(PasteEditorTest, OnTheQueueTabTheActionsWorkOnTheDraftNeverTheEditorText)
{
    // The editor text and the queue draft are separate values shown in the same text area, and the
    // tab decides which one is edited. Giving the editor text a value first makes any mix-up
    // visible.
    kit().setText("editor text");
    kit().setTab(PasteKit::queueTab);
    open();
    EXPECT_EQ(area()->toPlainText(), "");
    type("first\nsecond");
    EXPECT_EQ(kit().queueDraft(), "first\nsecond");
    EXPECT_EQ(kit().text(), "editor text");

    rightClick(editor(), {"Queue each line"});
    EXPECT_EQ(kit().queue(), (QStringList{"first", "second"}));
    // Queueing leaves the draft in place, so the same two lines serve this action and the two
    // after it.
    menuButtonOptions({"Add to queue"});
    EXPECT_EQ(kit().queue(), (QStringList{"first", "second", "first\nsecond"}));
    menuButtonOptions({"Copy as", "UPPERCASE"});
    EXPECT_EQ(Pasteboard::general().string(), "FIRST\nSECOND");
    EXPECT_EQ(kit().text(), "editor text");

    // Snippets are made from the editor text, so this is the one action here that overwrites it
    // with the draft.
    menuButtonOptions({"Create snippet…"});
    EXPECT_EQ(kit().text(), "first\nsecond") << "the draft goes into the editor text";
    EXPECT_EQ(kit().tab(), PasteKit::snippetsTab);
    EXPECT_EQ(area()->toPlainText(), "first\nsecond");

    kit().setTab(PasteKit::queueTab);
    // Clearing follows the tab too: it empties the draft and leaves the copy that went into the
    // editor text.
    click(PasteEditorView::clearName);
    EXPECT_EQ(kit().queueDraft(), "");
    EXPECT_EQ(kit().text(), "first\nsecond");
}

TEST_F(PasteEditorTest, ImportClipboardTextFillsTheDraftOnTheQueueTab)
{
    kit().setTab(PasteKit::queueTab);
    open();
    // The outer braces are the list of items, the next pair is one item, and the innermost pair is
    // a type with its data.
    Pasteboard::general().copyFromAnotherApp({{{Pasteboard::textType, "imported"}}});
    menuButtonOptions({"Import clipboard text"});
    EXPECT_EQ(kit().queueDraft(), "imported");
    EXPECT_EQ(area()->toPlainText(), "imported");
    EXPECT_EQ(kit().text(), "");
}

// ---- The preview and its limits ----

struct PreviewCase {
    const char* name;
    QString text;
    // False means that the text is too large and a note takes the place of the box. The two fields
    // below are then not read.
    bool previewed;
    bool truncated;
    // Counted in graphemes, not in UTF-16 units or bytes.
    qsizetype shownCharacters;
};

// GoogleTest finds this function through the argument's namespace and prints the row's name in
// place of the raw bytes of the struct.
void PrintTo(const PreviewCase& row, std::ostream* os)
{
    *os << row.name;
}

class PreviewLimits : public PasteEditorTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewLimits, HideLargeInputAndShowTheFirst240Characters)
{
    const PreviewCase& row = GetParam();
    kit().setTransform(PasteTransform::upper);
    kit().setText(row.text);
    open();
    if (!row.previewed) {
        EXPECT_EQ(note(), TransformPreview::hiddenNote);
        EXPECT_EQ(shown<QTextEdit>(PasteTransformView::boxName), nullptr);
    } else {
        // A preview that shows the whole result has no note, so the expected text is empty in that
        // case.
        EXPECT_EQ(note(), row.truncated ? TransformPreview::truncatedNote : QString());
        const QString shownText = previewShown();
        EXPECT_EQ(plat::Text::graphemeCount(shownText), row.shownCharacters);
        // A prefix check alone would pass for an empty box, which is why the count is checked
        // first. Together they demand the start of the result with nothing added, such as an
        // ellipsis.
        EXPECT_TRUE(plat::Text::uppercased(row.text).startsWith(shownText));
    }
    // Copying and replacing always work on the whole text.
    EXPECT_TRUE(button(PasteTransformView::replaceName)->isEnabled());
    EXPECT_TRUE(button(PasteTransformView::copyResultName)->isEnabled());
    EXPECT_TRUE(button(PasteTransformView::copyResultName)->isProminent());
    click(PasteTransformView::copyResultName);
    // Even when the box is cut or hidden, the clipboard gets the complete result.
    EXPECT_EQ(Pasteboard::general().string(), plat::Text::uppercased(row.text));
}

// Two limits meet here. Texts below 8192 UTF-8 bytes are previewed: 4095 two-byte letters and one
// "a" make 8191 and pass, while 4096 such letters make 8192 and are hidden, though they are far
// fewer characters. The second limit cuts the box after 240 graphemes: 241 pairs of a letter and
// its accent are 482 UTF-16 units, and 240 whole pairs remain. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PreviewLimits,
    ::testing::Values(PreviewCase{"Bytes8191", QString(8191, 'a'), true, true, 240},
                      PreviewCase{"Bytes8192", QString(8192, 'a'), false, false, 0},
                      // Two bytes each: the limit is in bytes, not characters.
                      PreviewCase{"TwoByteCharacters8191Bytes", QString(4095, QChar(0xE9)) + "a", true, true, 240},
                      PreviewCase{"TwoByteCharacters8192Bytes", QString(4096, QChar(0xE9)), false, false, 0},
                      PreviewCase{"Characters240", QString(240, 'a'), true, false, 240},
                      PreviewCase{"Characters241", QString(241, 'a'), true, true, 240},
                      PreviewCase{"CombiningMarks241", QStringLiteral("e\u0301").repeated(241), true, true, 240}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasteEditorTest, AnEmptyTextAsksForTextAndDisablesEveryAction)
{
    open();
    EXPECT_EQ(note(), TransformPreview::emptyNote);
    for (const QString& name :
         {PasteTransformView::copyOriginalName, PasteTransformView::replaceName, PasteTransformView::copyResultName})
        EXPECT_FALSE(button(name)->isEnabled()) << name.toStdString();
    // The copy button stands out only while there is a result to copy.
    EXPECT_FALSE(button(PasteTransformView::copyResultName)->isProminent());
}

TEST_F(PasteEditorTest, NoMatchesLeavesOnlyCopyOriginal)
{
    // Nothing here looks like an email address, so the operation has no result at all. Replacing
    // would wipe the text and copying would copy nothing, so both are off.
    kit().setText("no address in here");
    open();
    choose(PasteTransform::email);
    EXPECT_EQ(kit().transform(), PasteTransform::email);
    EXPECT_EQ(note(), TransformPreview::noMatchNote);
    EXPECT_TRUE(button(PasteTransformView::copyOriginalName)->isEnabled());
    EXPECT_FALSE(button(PasteTransformView::replaceName)->isEnabled());
    EXPECT_FALSE(button(PasteTransformView::copyResultName)->isEnabled());
    click(PasteTransformView::copyOriginalName);
    EXPECT_EQ(Pasteboard::general().string(), "no address in here");
}

TEST_F(PasteEditorTest, AnUnchangedResultDisablesOnlyReplace)
{
    // The default operation is to trim lines, and these lines have no outer spaces. The result
    // exists but equals the text, so it can be copied while replacing would change nothing.
    kit().setText("already\ntrimmed");
    open();
    EXPECT_EQ(shown<PopUpButton>(PasteTransformView::operationName)->currentText(), "Trim lines");
    EXPECT_EQ(note(), TransformPreview::sameNote);
    EXPECT_TRUE(button(PasteTransformView::copyOriginalName)->isEnabled());
    EXPECT_FALSE(button(PasteTransformView::replaceName)->isEnabled());
    EXPECT_TRUE(button(PasteTransformView::copyResultName)->isEnabled());
}

TEST_F(PasteEditorTest, ThePreviewFollowsTypingAndTheOperation)
{
    open();
    type("Beta");
    EXPECT_EQ(note(), TransformPreview::sameNote);
    choose(PasteTransform::upper);
    EXPECT_EQ(previewShown(), "BETA");
    // The letter goes in at the end, so the text is now "Betax". The chosen operation has to be
    // applied again without being picked again.
    type("x");
    EXPECT_EQ(previewShown(), "BETAX");
}

TEST_F(PasteEditorTest, ReplaceShowsUndoTypingDropsItAndUndoRestores)
{
    kit().setText("  padded  \n  lines  ");
    open();
    click(PasteTransformView::replaceName);
    EXPECT_EQ(kit().text(), "padded\nlines");
    EXPECT_EQ(area()->toPlainText(), "padded\nlines");
    // Replacing also resets the operation to plain text, whose result equals the new text. That is
    // why the note says so and Replace is off.
    EXPECT_EQ(shown<PopUpButton>(PasteTransformView::operationName)->currentText(), "Plain text");
    EXPECT_EQ(note(), TransformPreview::sameNote);
    EXPECT_FALSE(button(PasteTransformView::replaceName)->isEnabled());
    ASSERT_NE(button(PasteTransformView::undoName), nullptr);

    click(PasteTransformView::undoName);
    EXPECT_EQ(kit().text(), "  padded  \n  lines  ");
    EXPECT_EQ(area()->toPlainText(), "  padded  \n  lines  ");
    // Undo brings back the operation together with the text, and the second replacement below
    // relies on it.
    EXPECT_EQ(shown<PopUpButton>(PasteTransformView::operationName)->currentText(), "Trim lines");
    EXPECT_EQ(textOf(PasteDesk::statusName), "Restored the original text.");
    EXPECT_EQ(button(PasteTransformView::undoName), nullptr);

    click(PasteTransformView::replaceName);
    ASSERT_NE(button(PasteTransformView::undoName), nullptr);
    type("!");
    EXPECT_EQ(button(PasteTransformView::undoName), nullptr) << "any edit drops the saved text";
    // The saved text itself must go, not just the button. An undo after further typing would throw
    // that typing away.
    EXPECT_FALSE(kit().undoDraft());
}

TEST_F(PasteEditorTest, TheControlsShowOnlyOnTheTransformTab)
{
    open();
    EXPECT_NE(shown<PasteTransformView>(QStringLiteral("transformControls")), nullptr);
    for (const QString& tab : {PasteKit::queueTab, PasteKit::snippetsTab}) {
        kit().setTab(tab);
        // The controls have to go as soon as the tab changes, as no flush comes between.
        EXPECT_EQ(shown<PasteTransformView>(QStringLiteral("transformControls")), nullptr) << tab.toStdString();
    }
}

} // namespace
