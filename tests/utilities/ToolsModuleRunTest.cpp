// The utilities' actions by id on the simulated Mac: applications, shortcuts, the default browser
// and Universal Clipboard.

#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using plat::Sim;
using Kind = plat::SimWorkspace::Request::Kind;

// Every helper goes through Sim::instance(), so an action run by the module and the assertions
// after it look at the same simulated workspace and dialogs.
class ToolsRun : public ::testing::Test {
protected:
    static plat::SimWorkspace& workspace() { return Sim::instance().workspace(); }
    static plat::SimDialogs& dialogs() { return Sim::instance().dialogs(); }
    // Looks at the newest dialog. With none shown it returns a null string instead of reading
    // back() of an empty list, so a comparison with a title fails cleanly.
    static QString lastAlert()
    {
        return dialogs().shown().empty() ? QString() : dialogs().shown().back().alert.messageText;
    }
    // Empty here can mean no dialog or a dialog without informative text, so tests check
    // lastAlert() first.
    static QString lastText()
    {
        return dialogs().shown().empty() ? QString() : dialogs().shown().back().alert.informativeText;
    }
    // setItems replaces the whole list, so the current items are read and extended. A second call
    // in one test keeps the item added by the first.
    void addItem(const CustomItem& item)
    {
        std::vector<CustomItem> list = tools.items();
        list.push_back(item);
        tools.setItems(list);
    }

    // GoogleTest builds a new fixture object for each test, so the module starts again with every
    // test.
    ToolsModule tools;
};

TEST_F(ToolsRun, TerminalIsHiddenWhenInFrontAndOpenedOtherwise)
{
    // Installed but not running, so the first run has to launch it.
    workspace().install(QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"));
    tools.run(ToolsKeys::terminal);
    // Gives the launch simulated time to finish before the front application is read.
    plat::Clock::advance(1);
    const auto front = plat::Workspace::shared().frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), QStringLiteral("com.apple.Terminal"));

    // Drops the launch from the journal, so the entry checked below can only come from the second
    // run.
    workspace().clearJournal();
    tools.run(ToolsKeys::terminal);
    plat::Clock::advance(1);
    ASSERT_FALSE(workspace().journal().empty());
    EXPECT_EQ(workspace().journal().back().kind, Kind::hide);
    // The same pid shows that the running process was hidden, not a second copy started.
    EXPECT_EQ(workspace().journal().back().pid, front->pid());
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(ToolsRun, AMissingOrFailingApplicationIsReported)
{
    // The bundle identifier was never installed. The lookup fails inside run(), so the alert is
    // there without moving the clock, and its text is the identifier itself.
    addItem({QStringLiteral("custom.A"), QStringLiteral("Gone"), QStringLiteral("com.example.gone"), QString()});
    tools.run(QStringLiteral("custom.A"));
    EXPECT_EQ(lastAlert(), QStringLiteral("App unavailable"));
    EXPECT_EQ(lastText(), QStringLiteral("com.example.gone"));

    // This one is installed, so it gets past the lookup and fails at launch. That result arrives
    // later, hence the clock step, and the system's own message becomes the alert's text.
    workspace().install(QStringLiteral("com.example.broken"), QStringLiteral("Broken"));
    workspace().setLaunchFails(QStringLiteral("com.example.broken"), QStringLiteral("The app is damaged."));
    addItem({QStringLiteral("custom.B"), QStringLiteral("Broken"), QStringLiteral("com.example.broken"), QString()});
    tools.run(QStringLiteral("custom.B"));
    plat::Clock::advance(1);
    EXPECT_EQ(lastAlert(), QStringLiteral("Couldn’t open app"));
    EXPECT_EQ(lastText(), QStringLiteral("The app is damaged."));
    EXPECT_TRUE(dialogs().shown().back().alert.bringAppForward);
}

TEST_F(ToolsRun, AShortcutOpensItsRunAddressWithTheNameEncoded)
{
    // An item without a bundle identifier runs as a shortcut. The address carries the title, and
    // the last field, "Notes", does not appear in it.
    addItem({QStringLiteral("custom.S"), QStringLiteral("Daily note 100%"), std::nullopt, QStringLiteral("Notes")});
    tools.run(QStringLiteral("custom.S"));
    ASSERT_EQ(workspace().openedURLs().size(), 1);
    const QUrl opened(workspace().openedURLs().front());
    // Compared in encoded form: each space becomes %20 and the percent sign %25, so "100%" ends as
    // "100%25".
    EXPECT_EQ(opened.toEncoded(), QByteArray("shortcuts://run-shortcut?name=Daily%20note%20100%25"));
    // Decoding once must give the name back. A name encoded twice would come out as "100%25" here.
    EXPECT_EQ(QUrlQuery(opened).queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded),
              QStringLiteral("Daily note 100%"));
    EXPECT_EQ(opened.scheme(), QStringLiteral("shortcuts"));
    EXPECT_EQ(opened.host(), QStringLiteral("run-shortcut"));
}

TEST_F(ToolsRun, AnUnknownIdDoesNothing)
{
    tools.run(QStringLiteral("custom.nothing"));
    EXPECT_TRUE(workspace().openedURLs().isEmpty());
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(ToolsRun, EqualBrowserNamesStaySeparateAndTheChosenOneBecomesDefault)
{
    // Both paths end in Firefox.app, so the names shown are equal and only the position in the
    // list tells the browsers apart.
    workspace().addBrowser(QStringLiteral("/Applications/Firefox.app"));
    workspace().addBrowser(QStringLiteral("/Applications/Nightly/Firefox.app"));
    // Queued before run(), because the dialog is answered while run() is still working. Index 1 is
    // the second row, the Nightly copy.
    dialogs().answerNextAt(QStringLiteral("Continue"), 1);
    tools.run(ToolsKeys::browser);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const auto& alert = dialogs().shown()[0].alert;
    EXPECT_EQ(alert.messageText, QStringLiteral("Choose a default browser"));
    EXPECT_FALSE(alert.bringAppForward);
    ASSERT_TRUE(alert.popUp);
    EXPECT_EQ(alert.popUp->items, (QStringList{QStringLiteral("Firefox"), QStringLiteral("Firefox")}));
    // The change of default completes on simulated time, and both web schemes must follow the
    // choice.
    plat::Clock::advance(1);
    EXPECT_EQ(workspace().defaultHandler(QStringLiteral("https")), QStringLiteral("/Applications/Nightly/Firefox.app"));
    EXPECT_EQ(workspace().defaultHandler(QStringLiteral("http")), QStringLiteral("/Applications/Nightly/Firefox.app"));
}

TEST_F(ToolsRun, BrowserChoiceCancelledOrDeclined)
{
    // No browser has been added yet, so the choice is replaced by a notice.
    tools.run(ToolsKeys::browser);
    EXPECT_EQ(lastAlert(), QStringLiteral("No browsers available"));

    workspace().addBrowser(QStringLiteral("/Applications/Firefox.app"));
    dialogs().answerNext(QStringLiteral("Cancel"));
    tools.run(ToolsKeys::browser);
    plat::Clock::advance(1);
    // Checked after the clock step, so a change requested late would be caught too.
    EXPECT_TRUE(workspace().defaultChanges().empty());

    // Only http is declined. The https change goes through and is kept, so one refused scheme is
    // enough for the alert but does not undo the other.
    workspace().declineDefaultChange(QStringLiteral("http"), QStringLiteral("The user declined."));
    dialogs().answerNext(QStringLiteral("Continue"));
    tools.run(ToolsKeys::browser);
    plat::Clock::advance(1);
    EXPECT_EQ(lastAlert(), QStringLiteral("Browser change was not completed"));
    EXPECT_EQ(lastText(), QStringLiteral("The user declined."));
    EXPECT_EQ(workspace().defaultHandler(QStringLiteral("https")), QStringLiteral("/Applications/Firefox.app"));
    EXPECT_TRUE(workspace().defaultHandler(QStringLiteral("http")).isEmpty());
}

struct HandoffCase {
    // The value in place before the action; an invalid QVariant means that the key is absent.
    QVariant stored;
    QString title;
    bool written;
};

// ToolsRun is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class UniversalClipboard : public ToolsRun, public ::testing::WithParamInterface<HandoffCase> {};

const QString sharingDomain = QStringLiteral("com.apple.coreservices.useractivityd");
const QString sharingKey = QStringLiteral("ClipboardSharingEnabled");

TEST_P(UniversalClipboard, OffersTheOppositeOfWhatIsStored)
{
    if (GetParam().stored.isValid())
        Sim::instance().prefDomains().setDomain(sharingDomain, {{sharingKey, GetParam().stored}});
    dialogs().answerNext(QStringLiteral("Apply"));
    tools.run(ToolsKeys::clipHandoff);
    EXPECT_EQ(lastAlert(), GetParam().title);
    EXPECT_EQ(lastText(),
              QStringLiteral("This changes the clipboard sharing preference. Log out and back in to apply."));
    EXPECT_EQ(Sim::instance().prefDomains().value(sharingDomain, sharingKey), QVariant(GetParam().written));
    // One confirmed change means exactly one synchronize.
    EXPECT_EQ(Sim::instance().prefDomains().synchronizations(), 1);
}

// Only a stored boolean false counts as off and leads to "Enable" with true written. A missing key
// counts as on, and so does the integer 0 in the last row, which is not taken for false.
INSTANTIATE_TEST_SUITE_P(
    Table, UniversalClipboard,
    ::testing::Values(HandoffCase{QVariant(), QStringLiteral("Disable Universal Clipboard?"), false},
                      HandoffCase{QVariant(false), QStringLiteral("Enable Universal Clipboard?"), true},
                      HandoffCase{QVariant(true), QStringLiteral("Disable Universal Clipboard?"), false},
                      HandoffCase{QVariant(qint64(0)), QStringLiteral("Disable Universal Clipboard?"), false}));

TEST_F(ToolsRun, UniversalClipboardCancelledOrNotSaved)
{
    dialogs().answerNext(QStringLiteral("Cancel"));
    tools.run(ToolsKeys::clipHandoff);
    EXPECT_TRUE(Sim::instance().prefDomains().writes().empty());

    // The write is now confirmed but cannot be saved, so a second alert follows the question and
    // is the one lastAlert() sees.
    Sim::instance().prefDomains().failSynchronize(sharingDomain);
    dialogs().answerNext(QStringLiteral("Apply"));
    tools.run(ToolsKeys::clipHandoff);
    EXPECT_EQ(lastAlert(), QStringLiteral("Couldn’t save sharing preference"));
    EXPECT_TRUE(lastText().isEmpty());
}

} // namespace
