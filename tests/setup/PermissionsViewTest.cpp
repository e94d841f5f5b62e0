// The Permissions page: the hub's summary, rows and footers, the app connections list, the guided
// setup with its steps and ways out, the first-run welcome around it, and the main window's
// scroll back to the page's top.

#include "SetupFixture.h"

#include "setup/AccessInstructionsView.h"
#include "setup/Permissions.h"
#include "setup/PermissionsView.h"
#include "setup/SetupButtonView.h"
#include "setup/SetupWelcomeView.h"
#include "shell/DashboardView.h"
#include "shell/kit/DisclosureGroupView.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/TileButton.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

using namespace setuptest;

namespace {

using Screen = Permissions::Screen;
using Progress = Permissions::Progress;

// Drives the Permissions page against a started Center and checks both what is drawn and what the
// Center then holds. Each test calls start() first, puts permission answers in place, and shows
// either the page alone or the whole dashboard, which adds the welcome, the access prompt and
// scrolling. Widgets are found by object name and clicked, so a click goes through the page to the
// Center and comes back as a redrawn page. Answers changed later with setStates() must reach a
// page already on screen without building it again.
const PermissionKey ax = PermissionKey::accessibility();
const PermissionKey screen = PermissionKey::screen();
const PermissionKey input = PermissionKey::input();
const PermissionKey finder = PermissionKey::finder();
const PermissionKey events = PermissionKey::automation("com.apple.systemevents");

class Page : public SetupFixture {
protected:
    // Shows the page without the dashboard around it, enough for tests that need neither
    // navigation nor the welcome. It dereferences center, so start() must have run.
    PermissionsView* build()
    {
        auto* view = new PermissionsView(*center);
        show(view);
        return view;
    }

    DashboardView* dashboard()
    {
        auto* view = new DashboardView(*center);
        show(view, 1030);
        window->resize(1030, 776);
        // Lets the resize and layout take effect, since tests read visibility and scroll positions
        // right after this returns.
        QApplication::processEvents();
        return view;
    }

    QString text(const QString& name) const
    {
        auto* block = find<TextBlock>(name);
        return block ? block->text() : QStringLiteral("<none>");
    }

    // The status badge of a row: its label, and whether it is drawn as verified.
    std::pair<QString, bool> badge(const QString& rowName) const
    {
        auto* row = find<QWidget>(rowName);
        if (!row)
            return {QStringLiteral("<no row>"), false};
        auto* label = row->findChild<TextBlock*>(PermissionsView::statusTextName);
        const bool mark = row->findChild<QWidget*>(PermissionsView::verifiedMarkName) != nullptr;
        const bool chevron = row->findChild<QWidget*>(PermissionsView::chevronName) != nullptr;
        // Both flags true or both false is a failure, so a badge without either sign is caught as
        // well as one with two.
        EXPECT_NE(mark, chevron) << "a badge has the check mark or the chevron";
        return {label ? label->text() : QString(), mark};
    }

    // A part of the welcome (the main window keeps its own page underneath, hidden).
    template <class T> T* welcomed(const QString& name) const
    {
        // The search starts at the welcome because the page underneath has widgets of the same
        // names; a search of the whole window could return the hidden one.
        auto* welcome = find<SetupWelcomeView>(SetupWelcomeView::viewName);
        T* found = welcome ? welcome->findChild<T*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Reads the screen from the widgets present, not from the Center, so a page that failed to
    // follow the Center is noticed. Hub is the answer left when neither of the other two is found.
    Screen shown() const
    {
        if (find<QWidget>(PermissionsView::guidedName))
            return Screen::guided;
        return find<QWidget>(PermissionsView::connectionsName) ? Screen::connections : Screen::hub;
    }
};

// One case of the hub's summary. The states are exceptions to "everything granted", and guide says
// whether the button that starts the guided setup is present.
struct Summary {
    const char* name;
    std::vector<std::pair<PermissionKey, PermissionState>> states;
    QString summary;
    QString detail;
    bool guide;
};

void PrintTo(const Summary& s, std::ostream* os)
{
    *os << s.name;
}

// Page already derives from the GoogleTest fixture class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second copy of that base.
class Summaries : public Page, public ::testing::WithParamInterface<Summary> {};

TEST_P(Summaries, SayHowManyAreOutstanding)
{
    start();
    // Grants every key first, then lets the case overwrite its own: insert replaces the value of a
    // key already there. The order matters, as the reverse would wipe out the exceptions.
    for (const PermissionKey& key : PermissionKey::all())
        states.insert(key, PermissionState::granted);
    for (const auto& [key, state] : GetParam().states)
        states.insert(key, state);
    // The answers have to reach the Center before the page is built, hence the forced check and
    // the wait for it to settle.
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    build();
    EXPECT_EQ(text(PermissionsView::summaryName), GetParam().summary);
    EXPECT_EQ(text(PermissionsView::detailName), GetParam().detail);
    EXPECT_EQ(find<QWidget>(PermissionsView::guideName) != nullptr, GetParam().guide);
}

// The apostrophe is the typographic one; a straight one in the page's text would fail the
// comparison.
const QString allOptional = "All optional. We’ll walk you through one at a time.";
const QString review = "Review any permission below.";

// Missing and denied both count: two missing and one denied make "3 permissions to set up". A
// closed application adds nothing, and an unknown state changes the summary's wording without
// bringing up the guide button.
INSTANTIATE_TEST_SUITE_P(
    States, Summaries,
    ::testing::Values(
        Summary{"One", {{ax, PermissionState::missing}}, "1 permission to set up", allOptional, true},
        Summary{"Three",
                {{ax, PermissionState::missing}, {input, PermissionState::denied}, {finder, PermissionState::missing}},
                "3 permissions to set up",
                allOptional,
                true},
        Summary{"ClosedAppsDoNotCount",
                {{finder, PermissionState::notRunning}},
                "No permissions need attention",
                review,
                false},
        Summary{"Unverified", {{screen, PermissionState::unknown}}, "Some permissions are unverified", review, false},
        Summary{"AllGranted", {}, "No permissions need attention", review, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Page, RowsShowEachStateAndTheBadgeCountsOnlyAppConnections)
{
    start();
    // Three keys are not granted, yet the connections badge reads "1 to set up": Finder is the one
    // application among them, and the other two have rows of their own.
    grantAllBut({{ax, PermissionState::missing}, {input, PermissionState::unknown}, {finder, PermissionState::denied}});
    build();
    EXPECT_EQ(badge(PermissionsView::rowName(ax)), std::make_pair(QString("Set up"), false));
    EXPECT_EQ(badge(PermissionsView::rowName(screen)), std::make_pair(QString("Verified"), true));
    EXPECT_EQ(badge(PermissionsView::rowName(input)), std::make_pair(QString("Check access"), false));
    EXPECT_EQ(badge(PermissionsView::connectionsRowName), std::make_pair(QString("1 to set up"), false));
    EXPECT_EQ(child<QWidget>(PermissionsView::rowName(ax))->accessibleDescription(),
              "Review Accessibility. No tool will run.");

    // The page is not built again, so the new badge shows that it follows the change. With all
    // connections granted the badge says "Review" and keeps its chevron; the check mark is for
    // single permissions.
    setStates({{finder, PermissionState::granted}});
    EXPECT_EQ(badge(PermissionsView::connectionsRowName), std::make_pair(QString("Review"), false));
    EXPECT_EQ(Permissions::connectionsBadge(*center), "Review");
}

TEST_F(Page, ARowOrGuideMeStartsGuidedSetupUnlessAToolWaits)
{
    start();
    grantAllBut({{ax, PermissionState::missing}, {input, PermissionState::denied}, {events, PermissionState::missing}});
    build();
    click(child<TileButton>(PermissionsView::rowName(screen)));
    ASSERT_TRUE(center->setup().has_value());
    // A row's plan holds just the clicked key, even one already granted, as screen is here.
    EXPECT_EQ(center->setup()->keys, std::vector<PermissionKey>{screen});
    EXPECT_EQ(shown(), Screen::guided);
    center->closeSetup();
    testsupport::settle();

    click(child<SetupButtonView>(PermissionsView::guideName));
    ASSERT_TRUE(center->setup().has_value());
    // The guide button plans the outstanding keys, denied as well as missing, and leaves out the
    // granted screen. Three keys give "Step 1 of 3".
    EXPECT_EQ(center->setup()->keys, (std::vector<PermissionKey>{ax, input, events}));
    EXPECT_EQ(text(PermissionsView::stepTextName), "Step 1 of 3");
    center->closeSetup();
    testsupport::settle();

    // A tool waits for access: the page's own setup stays put.
    center->perform(QStringLiteral("window.fill"));
    testsupport::settle();
    // Without a waiting request the clicks below would open a setup, so the test stops here if the
    // tool did not ask for access.
    ASSERT_TRUE(center->pendingAccess().has_value());
    click(child<TileButton>(PermissionsView::rowName(screen)));
    click(child<SetupButtonView>(PermissionsView::guideName));
    // Neither click may start a plan while the request waits; the page stays on the hub.
    EXPECT_FALSE(center->setup().has_value());
    EXPECT_EQ(shown(), Screen::hub);
}

TEST_F(Page, AppConnectionsLeaveOutMissingAppsAndLeadBack)
{
    start();
    grantAllBut({{PermissionKey::automation("com.apple.mail"), PermissionState::notInstalled},
                 {PermissionKey::automation("com.spotify.client"), PermissionState::notInstalled},
                 {PermissionKey::automation("com.apple.Notes"), PermissionState::notRunning}});
    // A target never measured is listed.
    center->checkAccess(Center::Survey::forced);
    build();
    click(child<TileButton>(PermissionsView::connectionsRowName));
    EXPECT_TRUE(center->connections());
    EXPECT_EQ(shown(), Screen::connections);
    QStringList rows;
    // Collects every tile button in the window, so a leftover hub row would show up in the list.
    // The comparison also fixes the order of the rows and the absence of Mail and Spotify, which
    // are not installed.
    for (TileButton* row : window->findChildren<TileButton*>())
        rows << row->objectName();
    EXPECT_EQ(rows, (QStringList{"permissionRow:com.apple.finder", "permissionRow:com.apple.systemevents",
                                 "permissionRow:com.apple.Notes", "permissionRow:com.apple.Music"}));
    EXPECT_EQ(badge("permissionRow:com.apple.Notes"), std::make_pair(QString("App closed"), false));

    // A row opens its guided setup, whose back button leads to the list.
    click(child<TileButton>("permissionRow:com.apple.Notes"));
    EXPECT_EQ(shown(), Screen::guided);
    // The back button is labelled with the place it leads to: "App connections" from here,
    // "Permissions" when the setup was opened from the hub.
    auto* back = child<PlainButton>(PermissionsView::backName);
    EXPECT_EQ(back->text(), "App connections");
    click(back);
    EXPECT_EQ(shown(), Screen::connections);
    // The button is looked up again because the list has its own after the redraw. The first step
    // back keeps the connections flag set; this one clears it and shows the hub.
    click(child<PlainButton>(PermissionsView::backName));
    EXPECT_FALSE(center->connections());
    EXPECT_EQ(shown(), Screen::hub);
}

TEST_F(Page, WithNoAppInstalledTheListSaysSo)
{
    start();
    grantAllBut({});
    for (const PermissionKey& key : PermissionKey::apps())
        states.insert(key, PermissionState::notInstalled);
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    // Opens the list through the Center before the page exists, so the page must read the flag
    // when it is built, not just react to a click.
    center->setConnections(true);
    build();
    EXPECT_EQ(text(PermissionsView::noAppsName), "No supported apps are installed.");
    EXPECT_TRUE(window->findChildren<TileButton*>().isEmpty());
}

TEST_F(Page, APlanOfOneKeyShowsNoStepsAndEndsWithDone)
{
    start();
    grantAllBut({{screen, PermissionState::missing}});
    build();
    center->beginSetup(screen);
    testsupport::settle();
    EXPECT_EQ(text(PermissionsView::headingName), "Screen Recording");
    // With one key there is nothing to count or skip, so step text, progress and skip button are
    // all absent. The next button is absent for another reason: the key is not granted yet.
    EXPECT_EQ(find<QWidget>(PermissionsView::stepTextName), nullptr);
    EXPECT_EQ(find<QWidget>(PermissionsView::progressName), nullptr);
    EXPECT_EQ(find<QWidget>(PermissionsView::skipName), nullptr);
    EXPECT_EQ(find<QWidget>(PermissionsView::nextName), nullptr);
    EXPECT_EQ(child<PlainButton>(PermissionsView::backName)->text(), "Permissions");

    // The grant arrives while the step is on screen and brings up the button, labelled "Done"
    // because no key follows. Clicking it ends the setup.
    setStates({{screen, PermissionState::granted}});
    auto* done = child<SetupButtonView>(PermissionsView::nextName);
    EXPECT_EQ(done->text(), "Done");
    click(done);
    EXPECT_FALSE(center->setup().has_value());
    EXPECT_EQ(shown(), Screen::hub);
}

TEST_F(Page, NextPermissionPassesOverAKeyGrantedMeanwhile)
{
    start();
    grantAllBut({{ax, PermissionState::missing}, {screen, PermissionState::missing}, {input, PermissionState::denied}});
    build();
    click(child<SetupButtonView>(PermissionsView::guideName));
    EXPECT_EQ(Permissions::progress(*center, *center->setup()),
              (std::vector<Progress>{Progress::current, Progress::pending, Progress::pending}));
    EXPECT_EQ(child<SoftButton>(PermissionsView::skipName)->text(), "Skip for now");

    // Grants the current key and the one after it. Progress follows the live states, not the steps
    // visited, so the second key reads as verified although its step was never shown.
    setStates({{ax, PermissionState::granted}, {screen, PermissionState::granted}});
    EXPECT_EQ(Permissions::progress(*center, *center->setup()),
              (std::vector<Progress>{Progress::verified, Progress::verified, Progress::pending}));
    EXPECT_EQ(find<QWidget>(PermissionsView::skipName), nullptr);
    click(child<SetupButtonView>(PermissionsView::nextName));
    ASSERT_TRUE(center->setup().has_value());
    // The index counts from zero: from 0 the move passes over the granted key at 1 and lands on 2,
    // shown as "Step 3 of 3". Granted keys stay in the plan, so the total does not shrink.
    EXPECT_EQ(center->setup()->index, 2u);
    EXPECT_EQ(text(PermissionsView::stepTextName), "Step 3 of 3");
    EXPECT_EQ(text(PermissionsView::headingName), "Input Monitoring");
    // The last key, not verified: it can only be finished for now.
    auto* finish = child<SoftButton>(PermissionsView::skipName);
    EXPECT_EQ(finish->text(), "Finish for now");
    EXPECT_EQ(find<QWidget>(PermissionsView::nextName), nullptr);
    click(finish);
    EXPECT_FALSE(center->setup().has_value());
}

TEST_F(Page, SkippingGoesToTheNextOutstandingKey)
{
    start();
    grantAllBut({{ax, PermissionState::missing}, {finder, PermissionState::missing}});
    build();
    click(child<SetupButtonView>(PermissionsView::guideName));
    // The skipped key stays missing, yet the setup must move on to Finder and not return to it.
    // Heading and instructions are checked separately, as both have to follow the plan's current
    // key.
    click(child<SoftButton>(PermissionsView::skipName));
    ASSERT_TRUE(center->setup().has_value());
    EXPECT_EQ(text(PermissionsView::headingName), "Finder automation");
    EXPECT_EQ(child<AccessInstructionsView>(QStringLiteral("accessInstructions"))->key(), finder);
}

TEST_F(Page, TheHubFooterLeadsToOtherPagesAndKeepsItsDisclosure)
{
    start();
    grantAllBut({{ax, PermissionState::missing}});
    // Navigating before the dashboard is built makes it open on the Permissions page.
    center->navigate(Pages::permissions);
    auto* view = dashboard();
    // The expected time goes through the same default locale, so the test does not depend on the
    // machine's time format.
    EXPECT_EQ(text(PermissionsView::lastCheckName),
              "Last check " + QLocale().toString(center->lastChecked()->time(), QLocale::ShortFormat));
    auto* others = child<DisclosureGroupView>(PermissionsView::othersName);
    EXPECT_FALSE(others->isExpanded());
    EXPECT_FALSE(others->content()->isVisible());
    click(others->toggle());
    EXPECT_TRUE(others->content()->isVisible());

    // A permission changes: the hub is drawn anew, its disclosure as it was.
    setStates({{input, PermissionState::missing}});
    // The group is looked up again because the redraw may have replaced the earlier widget; what
    // has to survive is its expanded state. That state lasts for one visit: after leaving for the
    // mixer and coming back it is collapsed.
    EXPECT_TRUE(child<DisclosureGroupView>(PermissionsView::othersName)->isExpanded());
    click(child<SoftButton>(PermissionsView::mixerName));
    EXPECT_EQ(center->page(), Pages::audioMixer);

    center->navigate(Pages::permissions);
    QApplication::processEvents();
    EXPECT_FALSE(child<DisclosureGroupView>(PermissionsView::othersName)->isExpanded()) << "a new visit";
    click(child<SoftButton>(PermissionsView::affectedName));
    EXPECT_EQ(center->page(), Pages::lockedTools);
    EXPECT_NE(view->page(), nullptr);
}

TEST_F(Page, TheWindowReturnsToThePagesTopForEachNewPermissionInView)
{
    start();
    grantAllBut({{ax, PermissionState::missing}, {screen, PermissionState::missing}});
    center->navigate(Pages::permissions);
    auto* view = dashboard();
    click(child<SetupButtonView>(PermissionsView::guideName));
    // A page taller than the window, as on a small screen.
    view->page()->setMinimumHeight(2000);
    // The scroll bar's range follows the new minimum height only after the layout has run.
    QApplication::processEvents();
    QScrollBar* bar = view->scroll()->verticalScrollBar();
    // Makes sure the page can scroll far, so that the bottom and the top give clearly different
    // values below.
    ASSERT_GT(bar->maximum(), 1000);
    bar->setValue(bar->maximum());
    // The same permission redrawn keeps the place.
    setStates({{input, PermissionState::missing}});
    // Input is not the permission on screen, so its change redraws the page without moving the
    // reader. Only a step to another permission may do that.
    EXPECT_EQ(bar->value(), bar->maximum());
    click(child<SoftButton>(PermissionsView::skipName));
    EXPECT_EQ(text(PermissionsView::headingName), "Screen Recording");
    // The page's top is translated into the scrolled widget's coordinates, which is the unit of
    // the bar's value. The limit of 10 then confirms that this point really lies near the start.
    EXPECT_EQ(bar->value(), view->page()->mapTo(view->scroll()->widget(), QPoint()).y());
    EXPECT_LT(bar->value(), 10);
}

TEST_F(Page, TheWelcomeTakesTheWindowUntilTheUserStarts)
{
    start();
    grantAllBut({{ax, PermissionState::missing}});
    auto* view = dashboard();
    center->showWelcomeIfNeeded();
    testsupport::settle();
    ASSERT_TRUE(center->welcome());
    ASSERT_NE(view->welcome(), nullptr);
    // The dashboard's content is hidden, not removed, which lets it reappear when the welcome
    // closes.
    EXPECT_FALSE(view->findChild<QWidget*>(DashboardView::contentName)->isVisible());
    EXPECT_TRUE(welcomed<QWidget>(SetupWelcomeView::headerName)->isVisible());
    EXPECT_EQ(welcomed<TextBlock>(SetupWelcomeView::titleName)->text(), "Set up Quorvantelis");
    auto* later = welcomed<SoftButton>(PermissionsView::startName);
    EXPECT_EQ(later->text(), "Set up later");
    // With a permission outstanding, starting is the secondary choice, so the button says "Set up
    // later" and is not emphasised. When all are granted it is prominent and its text changes.
    EXPECT_FALSE(later->isProminent());
    EXPECT_NE(view->welcome()->findChild<QWidget*>(PermissionsView::welcomeFooterName), nullptr);
    // The welcome has a footer of its own; the hub's link to the affected tools would lead to a
    // page the user cannot see yet.
    EXPECT_EQ(view->welcome()->findChild<QWidget*>(PermissionsView::affectedName), nullptr);

    click(later);
    EXPECT_FALSE(center->welcome());
    EXPECT_EQ(center->page(), Pages::overview);
    EXPECT_EQ(view->welcome(), nullptr);
    EXPECT_TRUE(view->findChild<QWidget*>(DashboardView::contentName)->isVisible());
}

TEST_F(Page, WithNothingOutstandingTheWelcomeOffersToStart)
{
    start();
    grantAllBut({});
    auto* view = dashboard();
    center->showWelcomeIfNeeded();
    testsupport::settle();
    EXPECT_EQ(welcomed<TextBlock>(PermissionsView::detailName)->text(), "Review any permission below.");
    EXPECT_EQ(view->welcome()->findChild<QWidget*>(PermissionsView::guideName), nullptr);
    auto* startButton = welcomed<SoftButton>(PermissionsView::startName);
    EXPECT_EQ(startButton->text(), "Start using Quorvantelis");
    EXPECT_TRUE(startButton->isProminent());
}

TEST_F(Page, GuidedSetupInTheWelcomeHidesTheHeaderAndEndsOnTheOverview)
{
    start();
    grantAllBut({{ax, PermissionState::missing}, {input, PermissionState::missing}});
    auto* view = dashboard();
    // A lower window makes the welcome taller than its viewport, so it can be scrolled down before
    // the setup starts. Without that, the later check for 0 would prove nothing.
    window->resize(1030, 640);
    center->showWelcomeIfNeeded();
    testsupport::settle();
    QScrollBar* bar = view->welcome()->scroll()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // The identity names what the welcome shows: "start" for its hub, otherwise the heading of the
    // current permission. The scroll position returns to the top when guided setup takes over from
    // the hub.
    EXPECT_EQ(view->welcome()->identity(), "start");

    click(welcomed<SetupButtonView>(PermissionsView::guideName));
    EXPECT_FALSE(welcomed<QWidget>(SetupWelcomeView::headerName)->isVisible());
    EXPECT_EQ(view->welcome()->identity(), "Accessibility");
    EXPECT_EQ(bar->value(), 0);
    // A step not yet verified offers a way out of the welcome.
    EXPECT_EQ(welcomed<SoftButton>(PermissionsView::guidedStartName)->text(), "Start using Quorvantelis");

    click(welcomed<SoftButton>(PermissionsView::skipName));
    EXPECT_EQ(view->welcome()->identity(), "Input Monitoring");
    setStates({{input, PermissionState::granted}});
    // Once the step is verified the extra way out disappears and the next button takes its place.
    EXPECT_EQ(view->welcome()->findChild<QWidget*>(PermissionsView::guidedStartName), nullptr);
    // Finishing the last step of this longer plan closes the welcome too, although Accessibility
    // was skipped and is still missing.
    click(welcomed<SetupButtonView>(PermissionsView::nextName));
    EXPECT_FALSE(center->welcome());
    EXPECT_EQ(center->page(), Pages::overview);
    EXPECT_EQ(view->welcome(), nullptr);
}

TEST_F(Page, AOneKeySetupInTheWelcomeReturnsToItsHub)
{
    start();
    grantAllBut({{ax, PermissionState::missing}});
    auto* view = dashboard();
    center->showWelcomeIfNeeded();
    testsupport::settle();
    click(welcomed<TileButton>(PermissionsView::rowName(ax)));
    EXPECT_FALSE(welcomed<QWidget>(SetupWelcomeView::headerName)->isVisible());
    setStates({{ax, PermissionState::granted}});
    // Ending a plan of one key closes the setup alone: the welcome stays, its header returns and
    // its identity is "start" again. A plan of several keys ends on the overview instead.
    click(welcomed<SetupButtonView>(PermissionsView::nextName));
    EXPECT_TRUE(center->welcome());
    EXPECT_NE(view->welcome(), nullptr);
    EXPECT_TRUE(welcomed<QWidget>(SetupWelcomeView::headerName)->isVisible());
    EXPECT_EQ(view->welcome()->identity(), "start");
}

TEST_F(Page, TheAccessPromptLiesOverTheWelcome)
{
    start();
    grantAllBut({{ax, PermissionState::missing}});
    auto* view = dashboard();
    center->showWelcomeIfNeeded();
    testsupport::settle();
    // The tool needs a permission that is missing, so performing it leaves a request waiting and
    // brings up the prompt.
    center->perform(QStringLiteral("window.fill"));
    testsupport::settle();
    ASSERT_TRUE(center->pendingAccess().has_value());
    // childAt returns the topmost visible child at a point, so finding the access layer near the
    // corner shows that it is stacked above the welcome and reaches the edge. The welcome is also
    // disabled, which keeps input from the controls underneath until the request is dismissed.
    EXPECT_EQ(view->childAt(5, 5), view->findChild<QWidget*>(DashboardView::accessLayerName));
    EXPECT_FALSE(view->welcome()->isEnabled());
    center->dismissAccess();
    QApplication::processEvents();
    EXPECT_TRUE(view->welcome()->isEnabled());
}

} // namespace
