// The access prompt over a waiting tool: what it says will happen, which permission it walks
// through and at which step, that it cancels, and that a grant resumes the waiting tool once.

#include "SetupFixture.h"

#include "setup/AccessInstructionsView.h"
#include "setup/AccessPrompt.h"
#include "setup/AccessPromptView.h"
#include "setup/SetupButtonView.h"
#include "shell/BackdropView.h"
#include "shell/DashboardView.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QPointer>
#include <QScrollBar>

using namespace setuptest;

namespace {

using Kind = Feature::Kind;

// One row for the sentence that tells what happens after the grant: the tool's id, kind and
// selection go in, and the text must come out exactly. The first three decide together, so rows
// with the same kind can expect different sentences.
struct Resume {
    const char* name;
    QString id;
    Kind kind;
    // Empty means that no choice was made, which is a case of its own and differs from a selected
    // value.
    std::optional<QString> selection;
    QString text;
};

void PrintTo(const Resume& r, std::ostream* os)
{
    *os << r.name;
}

// Needs no window and no Center, because `resumeText` works from the intent alone.
class ResumeRules : public ::testing::TestWithParam<Resume> {};

TEST_P(ResumeRules, FirstMatchingRuleWins)
{
    AccessIntent intent;
    // Only the id and the kind vary between rows; the other fields are the same throughout, so
    // they cannot explain a difference in the text.
    intent.feature = Feature{GetParam().id, Group::utilities, "Tool", "", GetParam().kind, "", true, ""};
    intent.keys = {PermissionKey::accessibility()};
    intent.selection = GetParam().selection;
    EXPECT_EQ(AccessPrompt::resumeText(intent), GetParam().text);
}

// The lock tools promise a question and not an immediate start, because they block the person's
// input.
const QString lockText = "After access is verified, you’ll be asked to confirm before any mouse or keyboard input is "
                         "paused.";
// Pasting is not resumed by itself: by the time access is there, another app may be in front.
const QString pasteText = "Once access is verified, select your text field and use Paste again. This protects you "
                          "from pasting into a different app.";
const QString enableText = "Quorvantelis will enable this tool once macOS verifies access.";
const QString runText = "Quorvantelis will run this tool once macOS verifies access. Any usual confirmation still "
                        "applies.";
const QString finishText = "Once macOS verifies access, you can finish configuring this tool.";

// The order of the rules shows where two could match. "tools.lock.cat" is a choice with "On"
// selected, which alone would read "will apply", yet the lock text wins. "studio.plain" is an
// action but gets the paste text and not the run text. "finder.ext" has the selection "md", but as
// a field and not a choice it falls through to the last sentence. Quotes, "&" and "<more>" in a
// selection must come out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Intents, ResumeRules,
    ::testing::Values(Resume{"LockAction", "tools.lock.clean", Kind::action(), std::nullopt, lockText},
                      Resume{"LockWhateverItsKind", "tools.lock.cat", Kind::choice({"Off", "On"}), "On", lockText},
                      Resume{"PlainPasteAction", "studio.plain", Kind::action(), std::nullopt, pasteText},
                      Resume{"PasteNext", "studio.next", Kind::toggle(), std::nullopt, pasteText},
                      Resume{"ChoiceWithSelection", "pointer.middle", Kind::choice({"Off", "3 fingers"}),
                             "3 \"fingers\" & <more>",
                             "Quorvantelis will apply “3 \"fingers\" & <more>” once macOS verifies access."},
                      Resume{"Toggle", "window.drag", Kind::toggle(), std::nullopt, enableText},
                      Resume{"Action", "window.fill", Kind::action(), std::nullopt, runText},
                      Resume{"Config", "studio.recipes", Kind::config(), std::nullopt, runText},
                      Resume{"ChoiceWithoutSelection", "pointer.middle", Kind::choice({"Off", "3 fingers"}),
                             std::nullopt, finishText},
                      Resume{"Field", "finder.ext", Kind::field("txt"), "md", finishText}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromptSteps, CountOnlyAmongSeveralKeysTheIntentNeeds)
{
    AccessIntent intent;
    intent.keys = {PermissionKey::accessibility(), PermissionKey::input()};
    EXPECT_EQ(AccessPrompt::stepText(intent, PermissionKey::accessibility()), "Step 1 of 2");
    EXPECT_EQ(AccessPrompt::stepText(intent, PermissionKey::input()), "Step 2 of 2");
    // A key the intent does not need has no place in the count, so the text is empty and not "Step
    // 0 of 2".
    EXPECT_EQ(AccessPrompt::stepText(intent, PermissionKey::screen()), "");
    intent.keys = {PermissionKey::input()};
    // With a single key, "Step 1 of 1" would tell nothing, so there is no text.
    EXPECT_EQ(AccessPrompt::stepText(intent, PermissionKey::input()), "");
}

// Counts the enabled-state changes of what it watches.
struct EnabledChanges : QObject {
    int count = 0;
    // Returning false passes each event on, so the watched widget behaves as it would without the
    // filter.
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::EnabledChange ? 1 : 0;
        return false;
    }
};

// Runs the prompt inside the real dashboard, so that a tool or setting that lacks access brings it
// up by way of Center, as in the app.
class Prompt : public SetupFixture {
protected:
    DashboardView* build()
    {
        auto* view = new DashboardView(*center);
        show(view, 1030);
        window->resize(1030, 776);
        QApplication::processEvents();
        return view;
    }

    // The middle-click gesture on three fingers: Accessibility, then Input Monitoring.
    void chooseMiddleClick()
    {
        // The change is not made yet: with access missing, Center holds it as the pending intent,
        // which the assertion below confirms.
        center->change(entry("pointer.middle"), QStringLiteral("3 fingers"));
        testsupport::settle();
        ASSERT_TRUE(center->pendingAccess().has_value());
    }

    // Gives a marker for a missing block, so a check can tell it from a block with empty text and
    // a failure says which it was.
    QString text(const QString& name) const
    {
        auto* block = find<TextBlock>(name);
        return block ? block->text() : QStringLiteral("<none>");
    }

    // How often the setting "pointer.middle" was reported as changed; it stays at zero until a
    // test connects the signal.
    int applied = 0;
};

TEST_F(Prompt, NamesTheRequestAndWalksItsKeysInOrder)
{
    start();
    grantAllBut({{PermissionKey::accessibility(), PermissionState::missing},
                 {PermissionKey::input(), PermissionState::missing}});
    build();
    chooseMiddleClick();
    EXPECT_EQ(text(AccessPromptView::eyebrowName), "SET UP ACCESS");
    EXPECT_EQ(text(AccessPromptView::titleName), "Middle-click gesture");
    EXPECT_EQ(text(AccessPromptView::resumeName), "Quorvantelis will apply “3 fingers” once macOS verifies access.");
    EXPECT_EQ(text(AccessPromptView::keyTitleName), "Accessibility");
    EXPECT_EQ(text(AccessPromptView::stepName), "Step 1 of 2");
    EXPECT_EQ(child<AccessInstructionsView>(QStringLiteral("accessInstructions"))->key(),
              PermissionKey::accessibility());
    EXPECT_NE(find<QWidget>(AccessPromptView::expiryName), nullptr);

    // Accessibility granted: the box moves on to the second key.
    setStates({{PermissionKey::accessibility(), PermissionState::granted}});
    ASSERT_TRUE(center->pendingAccess().has_value());
    EXPECT_EQ(text(AccessPromptView::keyTitleName), "Input Monitoring");
    EXPECT_EQ(text(AccessPromptView::stepName), "Step 2 of 2");
}

TEST_F(Prompt, AnIntentOfOneKeyShowsNoStep)
{
    start();
    grantAllBut({{PermissionKey::automation("com.apple.Notes"), PermissionState::missing}});
    build();
    // This tool needs only the Notes automation, so no step is counted, and the block is left out
    // instead of being shown empty.
    center->perform(QStringLiteral("apple.notes"));
    testsupport::settle();
    ASSERT_TRUE(center->pendingAccess().has_value());
    EXPECT_EQ(text(AccessPromptView::keyTitleName), "Notes automation");
    EXPECT_EQ(find<QWidget>(AccessPromptView::stepName), nullptr);
}

TEST_F(Prompt, WithEveryKeyGrantedItOnlyVerifies)
{
    start();
    grantAllBut({});
    // No permission left to show: what the prompt shows while Center verifies and runs the intent.
    AccessIntent intent;
    // The intent is made by hand and given straight to a prompt in a host of its own, so Center
    // has nothing pending that it could finish and remove during the checks.
    intent.id = QUuid::createUuid();
    intent.feature = entry("window.fill");
    intent.keys = {PermissionKey::accessibility()};
    intent.title = intent.feature.title;
    auto* host = new QWidget();
    host->resize(800, 700);
    auto* prompt = new AccessPromptView(*center, intent, host);
    show(host, 800);
    EXPECT_NE(prompt->findChild<QWidget*>(AccessPromptView::verifyingName), nullptr);
    EXPECT_EQ(prompt->findChild<QWidget*>(AccessPromptView::boxName), nullptr);
    EXPECT_EQ(prompt->findChild<AccessInstructionsView*>(), nullptr);
}

TEST_F(Prompt, CancelAndEscapeDismissTheIntent)
{
    start();
    grantAllBut({{PermissionKey::accessibility(), PermissionState::missing}});
    build();
    // The key presses below need an active window to reach the prompt.
    QApplication::setActiveWindow(window.get());
    center->perform(QStringLiteral("window.fill"));
    testsupport::settle();
    ASSERT_TRUE(center->pendingAccess().has_value());
    click(child<SoftButton>(AccessPromptView::cancelName));
    EXPECT_FALSE(center->pendingAccess().has_value());
    EXPECT_EQ(find<QWidget>(AccessPromptView::viewName), nullptr);

    center->perform(QStringLiteral("window.fill"));
    testsupport::settle();
    ASSERT_TRUE(center->pendingAccess().has_value());
    // While a shortcut is recorded over it, Escape belongs to the recorder.
    center->listen(QStringLiteral("tools.awake"));
    QApplication::processEvents();
    // The first Escape ends only the recording and the second one dismisses the intent. Were both
    // handled at once, giving up a shortcut would also lose the waiting tool.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    testsupport::settle();
    EXPECT_FALSE(center->recording().has_value());
    EXPECT_TRUE(center->pendingAccess().has_value());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    testsupport::settle();
    EXPECT_FALSE(center->pendingAccess().has_value());
}

TEST_F(Prompt, AClickBesideTheCardDismissesAndOnTheCardDoesNot)
{
    start();
    grantAllBut({{PermissionKey::accessibility(), PermissionState::missing}});
    build();
    center->perform(QStringLiteral("window.fill"));
    testsupport::settle();
    auto* prompt = child<AccessPromptView>(AccessPromptView::viewName);
    click(prompt->findChild<TextBlock*>(AccessPromptView::resumeName));
    EXPECT_TRUE(center->pendingAccess().has_value()) << "a click on the card";
    // The room around the card for its shadow belongs to the backdrop.
    QTest::mouseClick(prompt->card(), Qt::LeftButton, {}, QPoint(4, 4));
    testsupport::settle();
    EXPECT_FALSE(center->pendingAccess().has_value());
}

TEST_F(Prompt, GrantingTheLastKeyResumesTheWaitingChangeOnce)
{
    start();
    grantAllBut({{PermissionKey::accessibility(), PermissionState::missing},
                 {PermissionKey::input(), PermissionState::missing}});
    build();
    // Connected before the change is asked for, so a change applied too early would be counted as
    // well.
    QObject::connect(center.get(), &Center::settingChanged, center.get(),
                     [this](const QString& key) { applied += key == QLatin1String("pointer.middle") ? 1 : 0; });
    chooseMiddleClick();

    // The person asks macOS for each key in turn and allows it.
    click(child<SetupButtonView>(AccessInstructionsView::requestName));
    EXPECT_EQ(requested, std::vector<PermissionKey>{PermissionKey::accessibility()});
    // The state is set before the request is answered, because the answer makes Center look at it
    // again.
    states.insert(PermissionKey::accessibility(), PermissionState::granted);
    answerRequests();
    ASSERT_TRUE(center->pendingAccess().has_value());
    // One of two keys is not enough: nothing is applied until the last one is there.
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(text(AccessPromptView::keyTitleName), "Input Monitoring");

    click(child<SetupButtonView>(AccessInstructionsView::requestName));
    states.insert(PermissionKey::input(), PermissionState::granted);
    answerRequests();
    EXPECT_FALSE(center->pendingAccess().has_value());
    EXPECT_EQ(find<QWidget>(AccessPromptView::viewName), nullptr);
    // The waiting value has reached the stored preferences, so the change was really made and not
    // only announced.
    EXPECT_EQ(Pref::defaults().string("pointer.middle"), "3 fingers");
    EXPECT_EQ(applied, 1);

    // Later surveys find nothing waiting.
    center->recheckPermissions();
    center->checkAccess(Center::Survey::forced);
    // Moves the clock by the whole lifetime of an intent, so an expiry or a late resume left over
    // would show itself now.
    plat::Clock::advance(AccessIntent::lifetime);
    testsupport::settle();
    EXPECT_EQ(applied, 1);
}

TEST_F(Prompt, ANewIntentGetsAFreshPrompt)
{
    start();
    grantAllBut({{PermissionKey::accessibility(), PermissionState::missing}});
    build();
    center->perform(QStringLiteral("window.fill"));
    testsupport::settle();
    // The `QPointer` becomes null when the prompt is destroyed, which makes the replacement
    // visible without touching a dead object.
    QPointer<AccessPromptView> first = child<AccessPromptView>(AccessPromptView::viewName);
    center->setAccessHelp(true);
    center->perform(QStringLiteral("window.isolate"));
    testsupport::settle();
    // Deletions put off with `deleteLater` wait for the event loop, so they are delivered here by
    // hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    auto* second = child<AccessPromptView>(AccessPromptView::viewName);
    // The new prompt must carry the id of the intent that is pending now, not of the one it
    // replaced.
    EXPECT_EQ(second->intent().id, center->pendingAccess()->id);
    EXPECT_FALSE(center->accessHelp()) << "the recovery of the last request is not carried over";
}

// A script running the same tool again while it waits: the prompt reads the same, so the card
// stays and takes the new intent; the window below it stays disabled throughout.
TEST_F(Prompt, TheSameAttemptAgainKeepsItsCard)
{
    start();
    grantAllBut({{PermissionKey::accessibility(), PermissionState::missing}});
    build();
    center->perform(QStringLiteral("window.fill"));
    testsupport::settle();
    QPointer<AccessPromptView> first = child<AccessPromptView>(AccessPromptView::viewName);
    ASSERT_NE(first, nullptr);
    center->setAccessHelp(true);
    QWidget* content = find<QWidget>(DashboardView::contentName);
    ASSERT_NE(content, nullptr);
    EnabledChanges enabledChanges;
    // Installed once the content is already disabled, so only changes caused by the second attempt
    // are counted. Qt removes the filter by itself when it is destroyed.
    content->installEventFilter(&enabledChanges);

    center->perform(QStringLiteral("window.fill"));
    testsupport::settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(child<AccessPromptView>(AccessPromptView::viewName), first.data());
    // The card is the same, but the intent in it is new: it must match the pending one, or the
    // card would act for a request that no longer waits.
    EXPECT_EQ(first->intent().id, center->pendingAccess()->id);
    EXPECT_FALSE(center->accessHelp()) << "the recovery of the last request is not carried over";
    EXPECT_EQ(text(AccessPromptView::titleName), center->pendingAccess()->title);
    // The final state alone would not do: enabling and disabling again would end the same way but
    // count 2.
    EXPECT_EQ(enabledChanges.count, 0);
    EXPECT_FALSE(content->isEnabled());
}

// The card taken over stands as a new one would: at its top, nothing in it focused; an intent that
// reads otherwise (another selection, title or key) is no card it shows.
TEST_F(Prompt, ACardTakenOverStandsAsANewOne)
{
    start();
    grantAllBut({{PermissionKey::screen(), PermissionState::missing}});
    center->perform(QStringLiteral("capture.text"));
    testsupport::settle();
    ASSERT_TRUE(center->pendingAccess().has_value());
    // A copy, because the test goes on to vary it while Center keeps its own pending intent.
    const AccessIntent intent = *center->pendingAccess();
    auto* host = new QWidget();
    auto* prompt = new AccessPromptView(*center, intent, host);
    show(host, 800);
    // Too low for the card, so there is a scroll position that taking over can reset.
    window->resize(800, 300);
    QApplication::processEvents();
    ASSERT_TRUE(prompt->verticalScrollBar()->isVisible());
    prompt->verticalScrollBar()->setValue(prompt->verticalScrollBar()->maximum());
    // Focus is given only within the active window, so this must come before `setFocus`.
    QApplication::setActiveWindow(window.get());
    auto* cancel = prompt->findChild<SoftButton*>(AccessPromptView::cancelName);
    cancel->setFocusPolicy(Qt::StrongFocus);
    cancel->setFocus();
    ASSERT_TRUE(cancel->hasFocus());

    AccessIntent again = intent;
    // Only the id differs, and it is not part of what the person reads, so the card can still show
    // this intent.
    again.id = QUuid::createUuid();
    ASSERT_TRUE(prompt->shows(again));
    prompt->takeOver(again);
    EXPECT_EQ(prompt->intent().id, again.id);
    EXPECT_EQ(prompt->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(cancel->hasFocus());

    // Each variant starts again from the first intent and changes one thing, so every refusal has
    // a single cause: selection, title, keys or tool.
    AccessIntent other = intent;
    other.selection = QStringLiteral("3 fingers");
    EXPECT_FALSE(prompt->shows(other));
    other = intent;
    other.title = QStringLiteral("Another title");
    EXPECT_FALSE(prompt->shows(other));
    other = intent;
    other.keys.push_back(PermissionKey::accessibility());
    EXPECT_FALSE(prompt->shows(other));
    other = intent;
    other.feature = entry("window.fill");
    EXPECT_FALSE(prompt->shows(other));
}

TEST_F(Prompt, ItScrollsWhenWhatHoldsItIsTooShort)
{
    start();
    grantAllBut({{PermissionKey::screen(), PermissionState::missing}});
    center->perform(QStringLiteral("capture.text"));
    testsupport::settle();
    ASSERT_TRUE(center->pendingAccess().has_value());
    // With help on, the card holds the recovery panel, whose extra parts for screen access make it
    // taller.
    center->setAccessHelp(true);
    auto* host = new QWidget();
    auto* prompt = new AccessPromptView(*center, *center->pendingAccess(), host);
    show(host, 800);
    window->resize(800, 700);
    QApplication::processEvents();
    EXPECT_FALSE(prompt->verticalScrollBar()->isVisible());
    // With enough room the prompt is exactly as high as its card, so there is nothing to scroll.
    EXPECT_EQ(prompt->height(), prompt->card()->height());
    window->resize(800, 300);
    QApplication::processEvents();
    // The prompt keeps its width, stays centred and fills the height: were it 500 wide, it would
    // stand at x = (800 - 500) / 2 = 150.
    EXPECT_EQ(prompt->geometry(), QRect((800 - prompt->width()) / 2, 0, prompt->width(), 300));
    // The card keeps its full height and is not squeezed into the 300 available; the rest is
    // reached by scrolling.
    EXPECT_GT(prompt->card()->height(), 300);
    EXPECT_TRUE(prompt->verticalScrollBar()->isVisible());
}

} // namespace
