// The sending tasks: the share chooser and its hidden services, AirDrop with the recipient focus,
// a new e-mail, and Shortcuts run through the simulated "shortcuts" tool.

#include "FinderFixture.h"

#include "app/Pref.h"
#include "capture/CaptureAX.h"
#include "capture/CaptureKeys.h"
#include "platform/Clock.h"

namespace {

using namespace findertest;

const QString shortcutMessage = QStringLiteral("The shortcut didn't finish. Check its name and file input settings.");

// Returns a reference into the simulator's single instance, so what a test arranges here is what
// the task under test meets, and the journal read afterwards is the one that task wrote.
plat::SimSharing& sharing()
{
    return plat::Sim::instance().sharing();
}

plat::SimTools& tools()
{
    return plat::Sim::instance().tools();
}

// Each test starts with a folder of three small files. The name with a space in it is there for
// the shortcut test, where a path split at its space would show up as two arguments.
class FinderSharingTasks : public FinderTaskScene {
protected:
    QStringList twoFiles() { return paths(folder, {"a.txt", "b.txt"}); }
    // Keeps the order of the names given. The journal checks compare whole lists, so the same
    // files in another order would fail.
    static QStringList paths(const QString& folder, const QStringList& names)
    {
        QStringList list;
        for (const QString& name : names)
            list.append(folder + QLatin1Char('/') + name);
        return list;
    }
    // The base scene is set up first. The folder path is empty until this has run, so twoFiles()
    // gives usable paths only from the test body on.
    void SetUp() override
    {
        FinderTaskScene::SetUp();
        folder = folderWith(QStringLiteral("Send"), {"a.txt", "b.txt", "c d.txt"});
    }
    QString folder;
};

TEST_F(FinderSharingTasks, EveryServiceHiddenAndNoOtherGivesTheNoServicesMessage)
{
    // These three switches cover every service the chooser could offer here. With nothing left,
    // the task fails before it shows a dialog, which is why both the dialog list and the journal
    // must stay empty.
    for (const QString& key : {CaptureKeys::hideAirdrop, CaptureKeys::hideMail, CaptureKeys::hideMessages})
        Pref::defaults().set(key, true);

    const Outcome outcome = onItems(FinderTask::share, twoFiles());

    EXPECT_EQ(outcome.failure, "No sharing services are available for this selection.");
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_TRUE(sharing().journal().empty());
}

TEST_F(FinderSharingTasks, TheChosenServiceSharesTheItemsWithoutFocusingARecipient)
{
    // Of AirDrop, Mail and Messages only Mail is hidden, so the pop-up must list the other two, in
    // that order. The preferred recipient is set and also present, so an empty focus at the end
    // means sharing never looked for it, not that no name matched.
    Pref::defaults().set(CaptureKeys::hideMail, true);
    Pref::defaults().set(CaptureKeys::recipient, QStringLiteral("Kitchen Laptop"));
    sharing().setRecipients({QStringLiteral("Kitchen Laptop")});
    // The answer is queued before the task starts, because the dialog is shown and answered while
    // the task runs.
    dialogs().answerNext(QStringLiteral("Share"), QStringLiteral("AirDrop"));

    const Outcome outcome = onItems(FinderTask::share, twoFiles());
    // Moves the simulated clock on, so a recipient search started by mistake would have time to
    // act before the last check.
    plat::Clock::advance(10);

    EXPECT_EQ(outcome.failure, QString());
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].alert.messageText, "Choose a service");
    EXPECT_EQ(dialogs().shown()[0].alert.popUp->items, (QStringList{"AirDrop", "Messages"}));
    EXPECT_EQ(sharing().journal(), (std::vector<plat::SimSharing::Shared>{{plat::Sharing::airDrop, twoFiles()}}));
    // The module still holds the chosen service after the task has ended and the clock has moved
    // on.
    EXPECT_EQ(module.families().sharing.shareService()->name, plat::Sharing::airDrop);
    EXPECT_EQ(sharing().focusedRecipient(), QString());
}

TEST_F(FinderSharingTasks, AirDropFocusesThePreferredRecipientOnceTheSheetShowsIt)
{
    // The stored name has spaces before it and a line break after it, yet "Kitchen Laptop" is what
    // gets focused, so the ends are trimmed before comparing. "Phone" comes first in the sheet to
    // show that the match is by name and not by position.
    Pref::defaults().set(CaptureKeys::recipient, QStringLiteral("  Kitchen Laptop\n"));
    sharing().setRecipients({QStringLiteral("Phone"), QStringLiteral("Kitchen Laptop")});

    const Outcome outcome = onItems(FinderTask::airDrop, twoFiles());
    EXPECT_EQ(outcome.failure, QString());
    EXPECT_EQ(sharing().focusedRecipient(), QString()) << "the sheet is looked at after a pause";
    // One pause is enough: the first look at the sheet already finds the name.
    plat::Clock::advance(CaptureAX::recipientPause);

    EXPECT_EQ(sharing().focusedRecipient(), "Kitchen Laptop");
}

TEST_F(FinderSharingTasks, ARecipientNameInAnotherCaseIsNeverFocused)
{
    Pref::defaults().set(CaptureKeys::recipient, QStringLiteral("kitchen laptop"));
    sharing().setRecipients({QStringLiteral("Kitchen Laptop")});

    EXPECT_EQ(onItems(FinderTask::airDrop, twoFiles()).failure, QString());
    // Goes two pauses past the last allowed attempt, so a search that never gave up would still
    // have a timer waiting and the pending count would not be zero.
    plat::Clock::advance(CaptureAX::recipientPause * (CaptureAX::recipientAttempts + 2));

    EXPECT_EQ(sharing().focusedRecipient(), QString());
    EXPECT_EQ(plat::Clock::pendingCount(), 0) << "the search gives up after its attempts";
}

// One way for a sending task to be turned down. The name becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct Refusal {
    const char* name;
    FinderTask task;
    std::function<void()> arrange;
};

class FinderSharingRefused : public FinderSharingTasks, public ::testing::WithParamInterface<Refusal> {};

TEST_P(FinderSharingRefused, SaysSharingIsUnavailable)
{
    // Runs after SetUp, inside the test. The table itself is built when the tests are registered,
    // before any scene exists, so it can hold only the function and not its effect.
    GetParam().arrange();
    EXPECT_EQ(onItems(GetParam().task, twoFiles()).failure, "Sharing is unavailable for this selection.");
    EXPECT_TRUE(sharing().journal().empty());
}

// Each task is tried in two ways: its service is absent from the list, or it is listed but refuses
// the items. Both must end in the same message with nothing shared.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinderSharingRefused,
    ::testing::Values(
        Refusal{"airDropMissing", FinderTask::airDrop,
                [] {
                    sharing().setServices({{plat::Sharing::mail, QStringLiteral("Mail")}});
                }},
        Refusal{"airDropRefuses", FinderTask::airDrop, [] { sharing().setRefuses(plat::Sharing::airDrop, true); }},
        Refusal{"mailMissing", FinderTask::mail,
                [] {
                    sharing().setServices({{plat::Sharing::airDrop, QStringLiteral("AirDrop")}});
                }},
        Refusal{"mailRefuses", FinderTask::mail, [] { sharing().setRefuses(plat::Sharing::mail, true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinderSharingTasks, MailAttachesTheItems)
{
    EXPECT_EQ(onItems(FinderTask::mail, twoFiles()).failure, QString());
    EXPECT_EQ(sharing().journal(), (std::vector<plat::SimSharing::Shared>{{plat::Sharing::mail, twoFiles()}}));
}

TEST_F(FinderSharingTasks, RunShortcutPassesTheTrimmedNameAndEveryPathAsItsOwnArgument)
{
    // The registered name has an inner space. The typed one adds spaces and a line break around
    // it, so the run succeeds only if the ends are trimmed and the middle is kept.
    tools().addShortcut(QStringLiteral("Resize Images"));
    dialogs().typeNext(QStringLiteral("  Resize Images \n"));
    dialogs().answerNext(QStringLiteral("Run"));
    // The order is deliberately not alphabetical, so sorting the selection on the way to the tool
    // would fail the test.
    const QStringList items = paths(folder, {"a.txt", "c d.txt", "b.txt"});

    const Outcome outcome = onItems(FinderTask::shortcut, items);

    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.failure, QString());
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].alert.messageText, "Run Shortcut");
    EXPECT_EQ(dialogs().shown()[0].alert.informativeText, "Pass 3 files to a shortcut by name.");
    ASSERT_EQ(tools().journal().size(), 1u);
    // Seven entries are expected: the tool, three fixed or typed words, then the three paths, each
    // whole, including the one with a space.
    EXPECT_EQ(tools().journal()[0],
              (QStringList{"/usr/bin/shortcuts", "run", "Resize Images", "--input-path"} + items));
}

TEST_F(FinderSharingTasks, AShortcutEndingWithAnErrorStatusGivesTheShortcutMessage)
{
    // No shortcut of this name was added, so the simulated tool starts and then ends with an
    // error. The journal therefore still counts one run, and the user sees the general message.
    dialogs().typeNext(QStringLiteral("No Such Shortcut"));
    dialogs().answerNext(QStringLiteral("Run"));
    EXPECT_EQ(onItems(FinderTask::shortcut, twoFiles()).failure, shortcutMessage);
    EXPECT_EQ(tools().journal().size(), 1u);
}

TEST_F(FinderSharingTasks, AShortcutToolThatCannotStartGivesTheSystemsError)
{
    // The leading colons are needed: inside this test the plain name means the fixture class,
    // while the tool's path belongs to the class of the same name in the global namespace. The
    // text given here must reach the user unchanged, in place of the general shortcut message.
    tools().failLaunch(::FinderSharingTasks::shortcutsTool, QStringLiteral("The file “shortcuts” doesn’t exist."));
    dialogs().typeNext(QStringLiteral("Resize"));
    dialogs().answerNext(QStringLiteral("Run"));
    EXPECT_EQ(onItems(FinderTask::shortcut, twoFiles()).failure, "The file “shortcuts” doesn’t exist.");
}

// A dialog that ends with nothing to run: what is typed into it and which button closes it.
struct Silent {
    const char* name;
    QString typed;
    QString button;
};

class FinderShortcutSilent : public FinderSharingTasks, public ::testing::WithParamInterface<Silent> {};

TEST_P(FinderShortcutSilent, EndsWithoutRunningAnything)
{
    dialogs().typeNext(GetParam().typed);
    dialogs().answerNext(GetParam().button);
    // Ending early still counts as finished and without a failure, so the caller is told that the
    // task is over and has no error to show.
    const Outcome outcome = onItems(FinderTask::shortcut, twoFiles());
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.failure, QString());
    EXPECT_TRUE(tools().journal().empty());
}

// Each row has a single reason to stop. The cancelled one has a usable name, so only the button
// prevents the run; the blank one presses Run, so only the name, empty once trimmed, does.
INSTANTIATE_TEST_SUITE_P(Cases, FinderShortcutSilent,
                         ::testing::Values(Silent{"cancelled", QStringLiteral("Resize"), QStringLiteral("Cancel")},
                                           Silent{"blankName", QStringLiteral(" \t "), QStringLiteral("Run")}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
