// The guarded paste into the previous application, driven against the simulated editor: the
// focused-field test, the alerts before anything is scheduled, the checks 0.19 s later, and what a
// sent paste leaves behind.

#include "app/CenterFixture.h"
#include "clipboard/PasteKit.h"
#include "platform/KeyCodes.h"
#include "support/Settle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace centertest;
using Field = plat::SimEditor::Field;
using Service = plat::SimPrivacy::Service;
using plat::Pasteboard;

// Builds a center with the simulated editor as the application to paste into. The members are
// public because the change functions further down are plain lambdas that work on the fixture from
// outside.
class PastePrevious : public CenterFixture {
public:
    plat::Sim& sim = plat::Sim::instance();
    plat::SimEditor& editor = sim.editor();

    void SetUp() override
    {
        // Accessibility trust is granted before the center is built and started, so a test begins
        // with it in place. Tests about missing trust take it back themselves with grant(...,
        // false).
        sim.privacy().grant(Service::accessibility);
        build([](Fakes& f) {
            f.studioModule->entries = {entry("studio.next", Group::clipboard, Kind::action(), "Paste Next", true)};
        });
        center->start();
        testsupport::settle();
    }

    // This is the center's own model, the one its start and its request gate work with, and not a
    // separate instance.
    PasteKit& kit() { return center->studio().creative.clipboard; }

    // The editor was in front with `field` focused, then the user came to this application.
    void editorBehind(std::optional<Field> field = Field::textField)
    {
        // The order makes the editor the previous application: it has to be in front once before
        // this application comes forward again. Passing std::nullopt leaves the editor with no
        // focused element.
        editor.start();
        editor.focus(field);
        sim.workspace().bringToFront(editor.app());
        sim.workspace().bringToFront(plat::Workspace::shared().current());
        plat::Clock::advance(0);
    }

    std::vector<std::pair<QString, QString>> alertTexts() const
    {
        // Title and text are kept as pairs in the order shown, so one ElementsAre checks the
        // wording, the number and the sequence of the alerts.
        std::vector<std::pair<QString, QString>> texts;
        for (const plat::Alert& alert : alerts())
            texts.emplace_back(alert.messageText, alert.informativeText);
        return texts;
    }

    // The ⌘V presses the program posted.
    int pastesPosted() const
    {
        // Counting key-down events alone keeps the release of the same press from being counted
        // again. The flags are compared for equality, so Command together with another modifier is
        // not taken for a paste.
        int count = 0;
        for (const auto& posted : sim.events().posted())
            if (posted.event.type == plat::EventType::keyDown && posted.event.keyCode == plat::KeyCodes::Code::v &&
                posted.event.flags == plat::EventFlag::command)
                ++count;
        return count;
    }
};

// The focused-field test, one row per shape the focused element may have.
struct FieldCase {
    const char* name;
    // An empty value means that the editor is in front but nothing in it has the focus.
    std::optional<Field> field;
    bool accepted;
};

class FocusedField : public PastePrevious, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FocusedField, AcceptsOnlyOrdinaryEditableTextFields)
{
    editorBehind(GetParam().field);
    const auto found = PasteKit::focusedField(editor.app());
    EXPECT_EQ(found.has_value(), GetParam().accepted);
    // For an accepted shape the result must be the very element that is focused. Finding some
    // other editable field of the editor would not do.
    if (found)
        EXPECT_EQ(*found, sim.ax().element(editor.node(*GetParam().field)));
}

// A settable value does not suffice without a known role: the web text area is accepted and the
// unknown role is refused, although both have one. A secure, protected, disabled or read-only
// field is refused too.
INSTANTIATE_TEST_SUITE_P(Shapes, FocusedField,
                         ::testing::Values(FieldCase{"TextField", Field::textField, true},
                                           FieldCase{"TextArea", Field::textArea, true},
                                           FieldCase{"ComboBox", Field::comboBox, true},
                                           FieldCase{"WebTextAreaWithSettableValue", Field::webTextArea, true},
                                           FieldCase{"Secure", Field::secure, false},
                                           FieldCase{"ProtectedContent", Field::protectedContent, false},
                                           FieldCase{"Disabled", Field::disabled, false},
                                           FieldCase{"UnknownRoleWithSettableValue", Field::unknownRole, false},
                                           FieldCase{"NotEditable", Field::readOnly, false},
                                           FieldCase{"NothingFocused", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PastePrevious, FocusedFieldAsksWithAShortTimeOutAndRefusesASlowApplication)
{
    editorBehind();
    // The editor answers with a latency of 0.2, and the longest block must equal fieldTimeout. The
    // question is therefore given up at the time-out, and a slow application cannot hold this one
    // for its full delay.
    sim.ax().setLatency(editor.app().pid(), 0.2);
    EXPECT_FALSE(PasteKit::focusedField(editor.app()));
    EXPECT_DOUBLE_EQ(sim.ax().longestBlock(), PasteKit::fieldTimeout);
}

TEST_F(PastePrevious, ASentItemLandsInTheFieldAndBecomesTheLastSent)
{
    editorBehind();
    kit().setQueue({"first", "second"});
    kit().paste(true);
    // paste() only schedules. Until the clock reaches pasteDelay the request is pending and no key
    // has been posted, which gives the checks in the delayed step their chance to cancel.
    EXPECT_TRUE(kit().pending());
    EXPECT_EQ(pastesPosted(), 0);
    plat::Clock::advance(PasteKit::pasteDelay);

    EXPECT_EQ(editor.text(Field::textField), "first");
    EXPECT_EQ(pastesPosted(), 1);
    // The head leaves the queue in the delayed step and becomes lastSent, from where it can be put
    // back if the paste did not arrive.
    EXPECT_EQ(kit().queue(), QStringList{"second"});
    EXPECT_EQ(kit().lastSent(), "first");
    // The wording claims no more than that Paste was sent, because posting a key does not tell
    // whether the destination inserted anything.
    EXPECT_EQ(kit().status(), "Sent Paste to Editor. Check the destination to confirm insertion.");
    EXPECT_FALSE(kit().pending());
    EXPECT_EQ(Pasteboard::general().string(), "first"); // the pasted text stays
    EXPECT_EQ(Pasteboard::general().types(), QStringList{Pasteboard::textType});
    EXPECT_TRUE(alerts().empty());
    EXPECT_FALSE(plat::Workspace::shared().isActive());
}

TEST_F(PastePrevious, PlainPasteSendsTheClipboardsTextAndLeavesTheQueue)
{
    editorBehind(Field::webTextArea);
    kit().setQueue({"queued"});
    // The clipboard offers HTML beside the text. Afterwards the text type must be the only one
    // left, so the destination has no styled version to choose.
    Pasteboard::general().writeItems({{{Pasteboard::textType, "plain words"}, {"public.html", "<b>plain</b>"}}});
    kit().paste(false);
    plat::Clock::advance(PasteKit::pasteDelay);
    EXPECT_EQ(editor.text(Field::webTextArea), "plain words");
    EXPECT_EQ(Pasteboard::general().types(), QStringList{Pasteboard::textType});
    EXPECT_EQ(kit().queue(), QStringList{"queued"});
    // lastSent belongs to the queue. A plain paste takes its text from the clipboard and so leaves
    // nothing to restore.
    EXPECT_FALSE(kit().lastSent());
}

TEST_F(PastePrevious, ASecondRequestWhilePendingDoesNothing)
{
    editorBehind();
    kit().setQueue({"a", "b"});
    kit().paste(true);
    // Both kinds of request are tried while the first is pending, and both are dropped without an
    // alert. Advancing by 1 is far beyond the delay, so a second scheduled step would show up as
    // another key press and a shorter queue.
    kit().paste(true);
    kit().paste(false);
    plat::Clock::advance(1);
    EXPECT_EQ(editor.text(Field::textField), "a");
    EXPECT_EQ(pastesPosted(), 1);
    EXPECT_EQ(kit().queue(), QStringList{"b"});
    EXPECT_TRUE(alerts().empty());
}

// Each change during the delay cancels the paste: no key, nothing sent, the queue as it was.
struct ChangeCase {
    const char* name;
    // Runs between the request and the delayed checks, with the fixture as its handle on the
    // editor, the clipboard, the queue and the privacy settings.
    std::function<void(PastePrevious&)> change;
};

class ChangeDuringDelay : public PastePrevious, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeDuringDelay, CancelsThePaste)
{
    editorBehind();
    kit().setQueue({"head", "tail"});
    kit().paste(true);
    // The two steps of 0.1 s add up to 0.2 s, just past the 0.19 s delay. The change in between
    // therefore comes after the request and before the checks.
    plat::Clock::advance(0.1); // the editor is in front by now
    // Without this the paste might be cancelled simply because the editor had not come forward,
    // and the test would succeed for the wrong reason.
    ASSERT_TRUE(editor.app().isActive());
    GetParam().change(*this);
    plat::Clock::advance(0.1);

    EXPECT_EQ(kit().status(), PasteKit::pasteCancelled);
    EXPECT_EQ(pastesPosted(), 0);
    EXPECT_EQ(editor.text(Field::textField), "");
    EXPECT_FALSE(kit().lastSent());
    EXPECT_FALSE(kit().pending());
}

// Several cases stay valid on their own, so that only the comparison with the moment of the
// request can catch them. The text area would be an acceptable field but is not the one that had
// the focus, and the shortened queue still has a head, though not the requested one.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeDuringDelay,
    ::testing::Values(
        ChangeCase{"AnotherCopy", [](PastePrevious&) { Pasteboard::general().copyFromAnotherApp("other"); }},
        ChangeCase{"FocusMoved", [](PastePrevious& t) { t.editor.focus(Field::textArea); }},
        ChangeCase{"HeadRemoved", [](PastePrevious& t) { t.kit().setQueue({"tail"}); }},
        ChangeCase{"TrustLost",
                   [](PastePrevious& t) { t.sim.privacy().grant(plat::SimPrivacy::Service::accessibility, false); }},
        ChangeCase{"TargetLeftTheFront",
                   [](PastePrevious& t) {
                       t.sim.workspace().bringToFront(t.sim.workspace().launch("com.apple.Safari", "Safari"));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PastePrevious, AFailedWriteCancelsWithoutAKey)
{
    editorBehind();
    kit().setQueue({"head"});
    kit().paste(true);
    // Writes start to fail after paste() has returned, so the clipboard must be written in the
    // delayed step. It comes before the key, since a key after a failed write would paste whatever
    // the clipboard then held.
    Pasteboard::general().setWritesFail(true);
    plat::Clock::advance(PasteKit::pasteDelay);
    EXPECT_EQ(kit().status(), PasteKit::pasteCancelled);
    EXPECT_EQ(pastesPosted(), 0);
    EXPECT_EQ(kit().queue(), QStringList{"head"});
}

TEST_F(PastePrevious, TheModelGoneBeforeTheStepIsNotTouched)
{
    editorBehind();
    // The center owns its own model, so a separate one is made here that can be destroyed while
    // its paste is pending. The local name hides the fixture's kit().
    auto kit = std::make_unique<PasteKit>();
    kit->center = center.get();
    kit->setQueue({"head"});
    kit->paste(true);
    // The scheduled step outlives the model. When the clock reaches it, it must notice that the
    // model is gone and neither use it nor post a key.
    kit.reset();
    plat::Clock::advance(PasteKit::pasteDelay);
    EXPECT_EQ(pastesPosted(), 0);
    EXPECT_EQ(editor.text(Field::textField), "");
}

TEST_F(PastePrevious, AnEmptyQueueIsToldBeforeAMissingTarget)
{
    // No application was in front before this one, so both problems exist at the first call and
    // just the empty queue is reported. With an item queued, the second call gets as far as the
    // missing target.
    kit().paste(true);
    kit().setQueue({"item"});
    kit().paste(true);
    EXPECT_THAT(alertTexts(), ::testing::ElementsAre(std::pair{PasteKit::emptyQueueTitle, PasteKit::emptyQueueText},
                                                     std::pair{PasteKit::noTargetTitle, PasteKit::noTargetText}));
    EXPECT_EQ(pastesPosted(), 0);
    EXPECT_FALSE(kit().pending());
}

TEST_F(PastePrevious, NoTargetWithoutTrustOrForSystemSettings)
{
    kit().setQueue({"item"});
    // System Settings goes through the same steps that make the editor a destination, yet it must
    // not become one, neither for a paste nor for updateDestination().
    const auto settings = sim.workspace().launch(PasteKit::systemSettings, "System Settings");
    sim.workspace().bringToFront(settings);
    sim.workspace().bringToFront(plat::Workspace::shared().current());
    plat::Clock::advance(0);
    kit().paste(true);
    kit().updateDestination();
    EXPECT_FALSE(kit().destination());

    editorBehind();
    // The editor is a proper target this time, so the second alert is due to the missing trust
    // alone. It has the same wording as the first.
    sim.privacy().grant(Service::accessibility, false);
    kit().paste(true);
    EXPECT_THAT(alertTexts(), ::testing::ElementsAre(std::pair{PasteKit::noTargetTitle, PasteKit::noTargetText},
                                                     std::pair{PasteKit::noTargetTitle, PasteKit::noTargetText}));
    for (const auto& shown : sim.dialogs().shown())
        EXPECT_TRUE(shown.alert.bringAppForward);
}

TEST_F(PastePrevious, APasswordFieldAsksForAnEditableField)
{
    editorBehind(Field::secure);
    kit().setQueue({"secret"});
    kit().paste(true);
    // The target is found but its focused field is not acceptable. The user learns this at once
    // from the alert, and nothing is scheduled, so the text does not reach the clipboard later.
    EXPECT_THAT(alertTexts(), ::testing::ElementsAre(std::pair{PasteKit::noFieldTitle, PasteKit::noFieldText}));
    EXPECT_FALSE(kit().pending());
}

// Plain paste refuses what the import refuses.
struct RefusedClipboard {
    const char* name;
    std::vector<Pasteboard::Item> items;
};

class PlainPasteRefuses : public PastePrevious, public ::testing::WithParamInterface<RefusedClipboard> {};

TEST_P(PlainPasteRefuses, TheClipboard)
{
    editorBehind();
    Pasteboard::general().copyFromAnotherApp(GetParam().items);
    kit().paste(false);
    EXPECT_THAT(alertTexts(), ::testing::ElementsAre(std::pair{PasteKit::pasteFailedTitle, PasteKit::importRefused}));
    EXPECT_FALSE(kit().pending());
    // Moving the clock well past the delay shows that the refusal left no step behind that would
    // still post a key.
    plat::Clock::advance(1);
    EXPECT_EQ(pastesPosted(), 0);
}

// Three of the clipboards are refused for what they hold, not for lack of a way to read them: an
// empty concealed marker is enough to make text private, and a link is refused although text comes
// with it. The empty clipboard ends in the same alert.
INSTANTIATE_TEST_SUITE_P(
    Clipboards, PlainPasteRefuses,
    ::testing::Values(
        RefusedClipboard{"Private", {{{Pasteboard::textType, "hunter2"}, {Pasteboard::concealedType, QByteArray()}}}},
        RefusedClipboard{"File", {Pasteboard::fileItem("/Users/user/Documents/a.txt")}},
        RefusedClipboard{"Link", {{{Pasteboard::urlType, "https://example.com"}, {Pasteboard::textType, "x"}}}},
        RefusedClipboard{"Empty", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PastePrevious, RequestGoesThroughTheGateWhileTheDestinationHolds)
{
    editorBehind();
    kit().updateDestination();
    ASSERT_EQ(kit().destination(), editor.app());
    // Entries logged while the center was set up are dropped, so the list below holds what the
    // request caused and nothing else.
    log.clear();
    kit().requestPaste("studio.next");
    plat::Clock::advance(1);
    // requestPaste() does not paste directly. While the recorded destination is still the previous
    // application, it hands the entry's id to the center, which runs it once.
    EXPECT_THAT(log, ::testing::ElementsAre("studio.run:studio.next"));
}

TEST_F(PastePrevious, RequestForAnotherDestinationOnlyRefreshesIt)
{
    editorBehind();
    kit().updateDestination();
    // The destination was recorded as the editor, then another application takes the place of the
    // previous one. This is the state of a button that still names the old destination when it is
    // pressed.
    const auto safari = sim.workspace().launch("com.apple.Safari", "Safari");
    sim.workspace().bringToFront(safari);
    sim.workspace().bringToFront(plat::Workspace::shared().current());
    plat::Clock::advance(0);
    log.clear();
    kit().requestPaste("studio.next");
    plat::Clock::advance(1);
    EXPECT_TRUE(log.empty());
    // The press is not redirected to the new application. The user sees the new destination and a
    // message first, and a further request is needed to paste there.
    EXPECT_EQ(kit().status(), PasteKit::destinationMoved);
    EXPECT_EQ(kit().destination(), safari);
}

} // namespace
