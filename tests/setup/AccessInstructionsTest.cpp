// The instructions for one permission: what they say and offer for each state, whether a request
// was made before and whether one runs, and what their buttons ask of Center.

#include "SetupFixture.h"

#include "platform/Process.h"
#include "setup/AccessInstructions.h"
#include "setup/AccessInstructionsView.h"
#include "setup/SetupButtonView.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

using namespace setuptest;

namespace {

using Content = AccessInstructions::Content;

// Sets the permission states the simulated system reports, brings Center into the wanted
// situation, and then compares the model `AccessInstructions` and its view with the texts and
// controls that situation calls for. `attempt` and `ask` make the two kinds of history a state can
// have: a request that has ended and one that still runs. Clicks on the view are judged by what
// reaches the fixture's records, `requested` for prompts and `opened` for settings panes.
class Instructions : public SetupFixture {
protected:
    // A request for the key was made and ended without a grant.
    void attempt(const PermissionKey& key)
    {
        // Opens setup, asks, lets the request be answered and closes setup again. The state is
        // left as it was, so Center remembers the attempt without having seen a grant. The return
        // type is void because the ASSERT macros need that.
        center->beginSetup(key);
        center->requestPermission(key, false);
        answerRequests();
        center->closeSetup();
        ASSERT_TRUE(center->attempted().contains(key));
    }

    // A system request for the key runs (until `answerRequests`).
    void ask(const PermissionKey& key)
    {
        // Unlike `attempt`, this stops before the answer and leaves setup open, so `requesting()`
        // stays set while the model and view are read.
        center->beginSetup(key);
        center->requestPermission(key, false);
        testsupport::settle();
        ASSERT_EQ(center->requesting(), key);
    }

    // The view reads the live Center, so states changed after this call still show up in it.
    AccessInstructionsView* build(const PermissionKey& key)
    {
        auto* view = new AccessInstructionsView(*center, key);
        show(view);
        return view;
    }

    // The texts come in the order in which `findChildren` meets the blocks, and the tables compare
    // that order too: a step out of place fails like a wrong one.
    QStringList stepTexts() const
    {
        QStringList texts;
        for (TextBlock* step : window->findChildren<TextBlock*>(AccessInstructionsView::stepName))
            texts << step->text();
        return texts;
    }
};

// `other` is played by a request for screen access, so a row that uses it must be about a
// different key.
enum class Asking { none, self, other };

// One row of the table: the situation first, then what the model and the view must make of it. The
// columns after `settings` are read only when `content` is `steps`.
struct Case {
    // Becomes the end of the test's name, so it must be unique in the table and use only letters
    // and digits.
    const char* name;
    PermissionKey key;
    PermissionState state;
    bool attempted;
    Asking asking;
    // What follows.
    Content content;
    // Whether the request button leads to System Settings instead of asking macOS.
    bool settings;
    QString requestTitle;
    QStringList steps;
    bool requestEnabled;
    // Whether the view also says that an earlier request has not brought the access yet.
    bool stillWaiting;
};

// GoogleTest finds this by the argument's type and prints the row's name; otherwise a failure
// would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// These constants are built from top to bottom, so the keys and `requestStep` must stay above the
// lists and tables that use them.
const PermissionKey ax = PermissionKey::accessibility();
const PermissionKey screen = PermissionKey::screen();
const PermissionKey input = PermissionKey::input();
const PermissionKey finder = PermissionKey::finder();
const PermissionKey music = PermissionKey::automation("com.apple.Music");

// Shared by Accessibility and Screen Recording: as long as macOS can still be asked, both begin
// with the same step.
const QString requestStep = "Request access. Follow the macOS prompt to allow access or open System Settings.";
const QStringList axSteps{requestStep, "In Accessibility, turn on Quorvantelis.", "Return here to verify the change."};
// Only the first step differs from `axSteps`: the person is sent to the pane instead of to a
// prompt, and the rest stays the same.
const QStringList axSettingsSteps{"Open Privacy & Security → Accessibility.", "In Accessibility, turn on Quorvantelis.",
                                  "Return here to verify the change."};
const QStringList screenSteps{requestStep, "In Screen & System Audio Recording, turn on Quorvantelis.",
                              "Choose Quit & Reopen if asked. Otherwise, return here."};
// Like the screen steps, this ends with Quit & Reopen, while the Accessibility steps end with a
// plain return to the app.
const QStringList inputSettingsSteps{"Open Privacy & Security → Input Monitoring.",
                                     "In Input Monitoring, turn on Quorvantelis.",
                                     "Choose Quit & Reopen if asked. Otherwise, return here."};
const QStringList finderSteps{"Request permission to control Finder.",
                              "Choose Allow if macOS asks. We’ll check the result."};
// Apps are listed under Automation below the app that controls them, hence "expand" where the
// other panes have a switch to turn on.
const QStringList finderSettingsSteps{"Open Privacy & Security → Automation.",
                                      "Expand Quorvantelis and turn on Finder.", "Return here to check access."};
const QStringList musicClosedSteps{"Open Music using the button below.",
                                   "Choose Allow if macOS asks. We’ll check the result."};

class InstructionTable : public Instructions, public ::testing::WithParamInterface<Case> {};

TEST_P(InstructionTable, TitlesStepsAndTheSettingsRoute)
{
    const Case& c = GetParam();
    start();
    // All other permissions are granted, so the row's key is the only one that can shape the
    // result.
    grantAllBut({{c.key, c.state}});
    // The attempt comes first because it opens and closes setup itself; a running request started
    // earlier would be answered by it.
    if (c.attempted)
        attempt(c.key);
    if (c.asking == Asking::self)
        ask(c.key);
    if (c.asking == Asking::other) {
        // `grantAllBut` has just granted screen access, so it is taken away again to leave
        // something to ask for.
        setStates({{screen, PermissionState::missing}});
        ask(screen);
    }
    const AccessInstructions model(*center, c.key);
    EXPECT_EQ(model.content(), c.content);
    EXPECT_EQ(model.settings(), c.settings);
    EXPECT_EQ(model.asking(), c.asking == Asking::self);
    // Verified and not installed have no steps and no request button, so the remaining columns do
    // not apply to them.
    if (c.content != Content::steps)
        return;
    EXPECT_EQ(model.requestTitle(), c.requestTitle);
    EXPECT_EQ(model.steps(), c.steps);
    EXPECT_EQ(model.requestEnabled(), c.requestEnabled);
    EXPECT_EQ(model.stillWaiting(), c.stillWaiting);

    // The view shows the same.
    build(c.key);
    EXPECT_EQ(stepTexts(), c.steps);
    auto* request = child<SetupButtonView>(AccessInstructionsView::requestName);
    EXPECT_EQ(request->text(), c.requestTitle);
    EXPECT_EQ(request->isEnabled(), c.requestEnabled);
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::waitingName) != nullptr, c.stillWaiting);
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::deniedName) != nullptr, c.state == PermissionState::denied);
    // While this permission is asked for, a spinner stands where "Recheck" was and help waits.
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::spinnerName) != nullptr, c.asking == Asking::self);
    // Looked up with `find`, which gives null for a missing button: while this key is asked for,
    // there is none.
    auto* recheck = find<SoftButton>(AccessInstructionsView::recheckName);
    EXPECT_EQ(recheck != nullptr, c.asking != Asking::self);
    // Holds for a request for another key too: that one disables the request button but leaves
    // Recheck usable.
    if (recheck)
        EXPECT_TRUE(recheck->isEnabled());
    EXPECT_EQ(child<PlainButton>(AccessInstructionsView::helpName)->isEnabled(), c.asking != Asking::self);
}

// The rows show what picks the route. A missing key is requested at first and goes to Settings
// after an attempt, but an unknown one is requested again even then. A denied key goes to Settings
// without any attempt. A closed app keeps "Open Music & check" before and after an attempt,
// because it has to run before macOS can be asked. A running request for the key itself already
// shows the settings steps but not the waiting line.
INSTANTIATE_TEST_SUITE_P(
    States, InstructionTable,
    ::testing::Values(Case{"UnknownNotAttempted", ax, PermissionState::unknown, false, Asking::none, Content::steps,
                           false, "Request access", axSteps, true, false},
                      Case{"UnknownAfterAnAttempt", ax, PermissionState::unknown, true, Asking::none, Content::steps,
                           false, "Request access", axSteps, true, true},
                      Case{"MissingNotAttempted", ax, PermissionState::missing, false, Asking::none, Content::steps,
                           false, "Request access", axSteps, true, false},
                      Case{"MissingAfterAnAttempt", ax, PermissionState::missing, true, Asking::none, Content::steps,
                           true, "Open System Settings", axSettingsSteps, true, true},
                      Case{"Denied", input, PermissionState::denied, false, Asking::none, Content::steps, true,
                           "Open System Settings", inputSettingsSteps, true, false},
                      Case{"ScreenMissing", screen, PermissionState::missing, false, Asking::none, Content::steps,
                           false, "Request access", screenSteps, true, false},
                      Case{"AskingForThisOne", ax, PermissionState::missing, false, Asking::self, Content::steps, true,
                           "Waiting for macOS…", axSettingsSteps, false, false},
                      Case{"AskingForAnother", ax, PermissionState::missing, false, Asking::other, Content::steps,
                           false, "Request access", axSteps, false, false},
                      Case{"AppMissing", finder, PermissionState::missing, false, Asking::none, Content::steps, false,
                           "Request access", finderSteps, true, false},
                      Case{"AppMissingAfterAnAttempt", finder, PermissionState::missing, true, Asking::none,
                           Content::steps, true, "Open System Settings", finderSettingsSteps, true, true},
                      Case{"AppDenied", finder, PermissionState::denied, false, Asking::none, Content::steps, true,
                           "Open System Settings", finderSettingsSteps, true, false},
                      Case{"AppClosed", music, PermissionState::notRunning, false, Asking::none, Content::steps, false,
                           "Open Music & check", musicClosedSteps, true, false},
                      Case{"AppClosedAfterAnAttempt", music, PermissionState::notRunning, true, Asking::none,
                           Content::steps, false, "Open Music & check", musicClosedSteps, true, true},
                      Case{"Granted",
                           ax,
                           PermissionState::granted,
                           false,
                           Asking::none,
                           Content::verified,
                           false,
                           {},
                           {},
                           true,
                           false},
                      Case{"AppNotInstalled",
                           music,
                           PermissionState::notInstalled,
                           false,
                           Asking::none,
                           Content::notInstalled,
                           false,
                           {},
                           {},
                           true,
                           false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Instructions, RequestAsksMacOSOrOpensSettingsAsDecidedWhenPressed)
{
    start();
    grantAllBut({{ax, PermissionState::missing}});
    center->beginSetup(ax);
    build(ax);
    click(child<SetupButtonView>(AccessInstructionsView::requestName));
    EXPECT_EQ(requested, std::vector<PermissionKey>{ax});
    EXPECT_TRUE(opened.empty());
    // The request ends while the state is still missing, and this is what changes the route for
    // the next click.
    answerRequests();
    // Asked once and still missing: the same button now opens the settings pane.
    click(child<SetupButtonView>(AccessInstructionsView::requestName));
    // Still one request: the second click asked macOS nothing.
    EXPECT_EQ(requested.size(), 1u);
    EXPECT_EQ(opened, std::vector<PermissionKey>{ax});
}

TEST_F(Instructions, AVerifiedPermissionOffersItsSettingsPane)
{
    start();
    // With no exceptions listed, every permission is granted, the one in view among them.
    grantAllBut({});
    center->beginSetup(ax);
    build(ax);
    EXPECT_NE(find<QWidget>(AccessInstructionsView::verifiedName), nullptr);
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::requestName), nullptr);
    click(child<SoftButton>(AccessInstructionsView::manageName));
    // The manage button only opens the pane; an access that is already there is not requested
    // again.
    EXPECT_EQ(opened, std::vector<PermissionKey>{ax});
    EXPECT_TRUE(requested.empty());
}

TEST_F(Instructions, AMissingApplicationCanOnlyBeRechecked)
{
    const PermissionKey mail = PermissionKey::automation("com.apple.mail");
    start();
    grantAllBut({{mail, PermissionState::notInstalled}});
    center->beginSetup(mail);
    build(mail);
    EXPECT_EQ(child<TextBlock>(AccessInstructionsView::notInstalledName)->text(),
              "Mail isn’t installed. You can skip this permission.");
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::requestName), nullptr);
    // Earlier steps have read the states too, so only reads after this point count as the work of
    // the click.
    const int before = statusReads;
    click(child<SoftButton>(AccessInstructionsView::recheckName));
    // Compared with "greater than", because one survey may read the state of many permissions.
    EXPECT_GT(statusReads, before);
    EXPECT_TRUE(requested.empty());
}

TEST_F(Instructions, RecheckSurveysWithoutAsking)
{
    start();
    grantAllBut({{screen, PermissionState::missing}});
    center->beginSetup(screen);
    build(screen);
    auto* recheck = child<SoftButton>(AccessInstructionsView::recheckName);
    EXPECT_EQ(recheck->toolTip(), "Check access without asking for a new permission");
    // Changes what the system would report without telling Center, so the grant can only come to
    // light through the click on Recheck.
    states.insert(screen, PermissionState::granted);
    click(recheck);
    EXPECT_EQ(center->state(screen), PermissionState::granted);
    EXPECT_TRUE(requested.empty());
    EXPECT_NE(find<QWidget>(AccessInstructionsView::verifiedName), nullptr);
}

// One row for the help panel, which has its own title and steps and, for some keys, the means to
// reopen the app.
struct Recovery {
    const char* name;
    PermissionKey key;
    QString title;
    QStringList steps;
    // Decides four parts together: the reopen and reveal buttons, the app's path and the note are
    // all there or all absent.
    bool relaunch;
};

void PrintTo(const Recovery& r, std::ostream* os)
{
    *os << r.name;
}

class RecoveryPanel : public Instructions, public ::testing::WithParamInterface<Recovery> {};

TEST_P(RecoveryPanel, ReplacesTheStepsUntilBackToSteps)
{
    const Recovery& r = GetParam();
    start();
    grantAllBut({{r.key, PermissionState::missing}});
    center->beginSetup(r.key);
    build(r.key);
    auto* help = child<PlainButton>(AccessInstructionsView::helpName);
    // An automation key is a link between two apps, so it gets its own question instead of the one
    // about a switch already on in Settings.
    EXPECT_EQ(help->text(), r.key.isAutomation() ? "Need help with Automation?" : "Already on in Settings?");
    click(help);
    EXPECT_TRUE(center->accessHelp());
    EXPECT_EQ(child<TextBlock>(AccessInstructionsView::recoveryTitleName)->text(), r.title);
    EXPECT_EQ(stepTexts(), r.steps);
    // The request button is gone while help is open, so the panel replaces the steps and does not
    // stand below them.
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::requestName), nullptr);
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::reopenName) != nullptr, r.relaunch);
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::revealName) != nullptr, r.relaunch);
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::pathName) != nullptr, r.relaunch);
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::recoveryNoteName) != nullptr, r.relaunch);

    // Opening the pane does not close the help; that takes the back button, which brings the
    // request button back.
    click(child<SoftButton>(AccessInstructionsView::openSettingsName));
    EXPECT_EQ(opened, std::vector<PermissionKey>{r.key});
    click(child<PlainButton>(AccessInstructionsView::backName));
    EXPECT_FALSE(center->accessHelp());
    EXPECT_NE(find<QWidget>(AccessInstructionsView::requestName), nullptr);
}

// One key of each kind: Screen needs the app to be reopened and so shows the relaunch parts, while
// Finder depends on the other app running and shows none.
INSTANTIATE_TEST_SUITE_P(
    Keys, RecoveryPanel,
    ::testing::Values(
        Recovery{"Screen",
                 screen,
                 "Check the current copy",
                 {"Quit and reopen Quorvantelis first. Then recheck access.",
                  "If it’s still unavailable, open Screen & System Audio Recording. Remove only the old Quorvantelis "
                  "entry if macOS offers a minus button.",
                  "Use + to add the app shown in Finder. Turn it on and return here."},
                 true},
        Recovery{"Finder",
                 finder,
                 "Check the app connection",
                 {"Open Finder and request access from Quorvantelis.",
                  "In Privacy & Security → Automation, expand Quorvantelis and turn on Finder.",
                  "Leave Finder open while you recheck."},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Instructions, RecoveryShowsThisCopyAndReopensIt)
{
    start();
    grantAllBut({{screen, PermissionState::missing}});
    center->beginSetup(screen);
    // Help is already on when the view is built, so it must start with the recovery panel without
    // a click.
    center->setAccessHelp(true);
    build(screen);
    click(child<SoftButton>(AccessInstructionsView::revealName));
    const auto& revealed = plat::Sim::instance().workspace().revealed();
    ASSERT_EQ(revealed.size(), 1u);
    // The file shown in Finder and the path in the tooltip must both be the running executable, so
    // that the person adds this copy in Settings and not an older one.
    EXPECT_EQ(revealed[0], QStringList{plat::Process::executablePath()});
    EXPECT_EQ(child<QWidget>(AccessInstructionsView::pathName)->toolTip(), plat::Process::executablePath());

    // The answer is set before the click because the click opens the question.
    plat::Sim::instance().dialogs().answerNext("Quit & Reopen");
    click(child<SoftButton>(AccessInstructionsView::reopenName));
    // The start is only recorded by the simulation; no second process runs.
    ASSERT_EQ(plat::Process::simulatedStarts().size(), 1);
    EXPECT_EQ(plat::Process::simulatedStarts()[0].front(), "--reopen-after-setup");
}

TEST_F(Instructions, AGrantEndsTheHelpOfTheKeyInView)
{
    start();
    grantAllBut({{ax, PermissionState::missing}});
    center->beginSetup(ax);
    center->setAccessHelp(true);
    build(ax);
    // Makes sure the panel is really there first, as its absence after the grant would otherwise
    // prove nothing.
    ASSERT_NE(find<QWidget>(AccessInstructionsView::recoveryName), nullptr);
    setStates({{ax, PermissionState::granted}});
    // The grant must clear Center's help flag as well as the panel, or a later view would open
    // with help for something already solved.
    EXPECT_FALSE(center->accessHelp());
    EXPECT_NE(find<QWidget>(AccessInstructionsView::verifiedName), nullptr);
    EXPECT_EQ(find<QWidget>(AccessInstructionsView::recoveryName), nullptr);
}

} // namespace
