/*
 * Drives a Center with fake modules through its permission gate, on a simulated privacy service,
 * workspace and clock. A tool that lacks a permission becomes the single pending intent; a later
 * checkAccess() finds the grant and resumes it, or drops it once it has lapsed or no longer
 * applies. The tests steer this by granting, advancing the clock and settling, then read the log
 * the fakes write, the alerts shown and the Center's own state. Automation checks of other apps
 * run on a worker, so their answers are looked for only after settle().
 */
#include "app/CenterFixture.h"
#include "support/Settle.h"

#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using namespace centertest;
using Service = plat::SimPrivacy::Service;

namespace {

// Holds references into the one Sim instance, so a grant made before startWith() is already there
// when the Center starts, and one made later is noticed at the next checkAccess().
class CenterAccess : public CenterFixture {
protected:
    plat::SimPrivacy& privacy = plat::Sim::instance().privacy();
    plat::SimWorkspace& workspace = plat::Sim::instance().workspace();
    int reveals = 0;

    // Builds the Center with the entries that `arrange` puts into the fakes, then starts it. The
    // signal is connected between the two, since build() makes the Center and start() could
    // already ask for a reveal. The log is emptied last, so a test sees only the calls it causes
    // itself.
    void startWith(std::function<void(Fakes&)> arrange)
    {
        build(std::move(arrange));
        QObject::connect(center.get(), &Center::revealRequested, [this] { ++reveals; });
        center->start();
        testsupport::settle();
        log.clear();
    }

    // The delegate's 2 s timer.
    void tick()
    {
        // The clock moves before the check, so whatever falls due within these two seconds counts
        // in this survey; settle() then lets the worker's answers land.
        plat::Clock::advance(2);
        center->checkAccess(Center::Survey::whenDue);
        testsupport::settle();
    }
};

TEST_F(CenterAccess, ToolWithAllPermissionsGrantedRunsAtOnce)
{
    privacy.grant(Service::accessibility);
    startWith([](Fakes& f) {
        // The last argument of entry() makes the tool need accessibility; with that granted
        // beforehand, the gate has nothing to wait for.
        f.captureModule->entries = {entry("capture.setup", Group::capture, Kind::config(), "Setup", true)};
    });
    center->perform("capture.setup");
    EXPECT_THAT(log, ElementsAre("capture.run:capture.setup"));
    EXPECT_FALSE(center->pendingAccess().has_value());
    EXPECT_EQ(reveals, 0);
}

TEST_F(CenterAccess, LockedToolWaitsAndRunsResumedAfterTheGrant)
{
    startWith([](Fakes& f) {
        f.studioModule->entries = {entry("studio.plain", Group::clipboard, Kind::action(), "Paste", true)};
    });
    // With accessibility missing, perform() records the intent, unfolds the permission it waits
    // for and asks once for the window to be revealed.
    center->perform("studio.plain");
    ASSERT_TRUE(center->pendingAccess().has_value());
    EXPECT_EQ(center->pendingAccess()->title, "Paste");
    EXPECT_EQ(center->expandedPermission(), PermissionKey::accessibility());
    EXPECT_EQ(reveals, 1);

    // A survey that finds no grant leaves the intent waiting; only the one after the grant takes
    // it up.
    tick();
    EXPECT_TRUE(center->pendingAccess().has_value());
    privacy.grant(Service::accessibility);
    tick();
    EXPECT_FALSE(center->pendingAccess().has_value());
    // Resumed: the paste tool is not repeated, the user is told to use it again.
    ASSERT_EQ(plat::Sim::instance().dialogs().shown().size(), 1u);
    EXPECT_EQ(plat::Sim::instance().dialogs().shown()[0].alert.messageText, "Paste access granted");
    // The module was not called at all: resuming this tool showed the alert instead of running it.
    EXPECT_TRUE(log.empty());
}

TEST_F(CenterAccess, ASecondLockedToolReplacesTheFirst)
{
    startWith([](Fakes& f) {
        f.captureModule->entries = {entry("capture.one", Group::capture, Kind::config(), "One", true),
                                    entry("capture.two", Group::capture, Kind::config(), "Two", true)};
    });
    center->perform("capture.one");
    // There is room for one intent, so "One" is forgotten here and does not run after the grant.
    center->perform("capture.two");
    EXPECT_EQ(center->pendingAccess()->title, "Two");
    privacy.grant(Service::accessibility);
    tick();
    // The second survey shows that a resumed intent is used up: "Two" stands in the log once, not
    // twice.
    tick();
    EXPECT_THAT(log, ElementsAre("capture.run:capture.two"));
}

// The gate drops the waiting intent and puts its successor in place as one change: the same
// attempt made again is told once, with its new intent, and a tool that runs at once finds the
// dropped prompt told gone before it runs.
TEST_F(CenterAccess, TheGateTellsOfTheDroppedIntentAndItsSuccessorOnce)
{
    startWith([](Fakes& f) {
        f.captureModule->entries = {entry("capture.one", Group::capture, Kind::config(), "One", true),
                                    entry("capture.two", Group::capture, Kind::config(), "Two", true),
                                    entry("capture.free", Group::capture, Kind::config(), "Free", false)};
    });
    // Writes the intent changes into the same log as the module calls, so the order of the two can
    // be compared.
    QObject::connect(center.get(), &Center::pendingAccessChanged, center.get(), [this] {
        const auto& intent = center->pendingAccess();
        log.push_back("pending:" + (intent ? intent->title.toStdString() : std::string("none")));
    });
    center->perform("capture.one");
    ASSERT_TRUE(center->pendingAccess().has_value());
    // Copied out now, because the next perform() replaces the intent it is read from.
    const QUuid first = center->pendingAccess()->id;
    center->perform("capture.one");
    ASSERT_TRUE(center->pendingAccess().has_value());
    EXPECT_NE(center->pendingAccess()->id, first) << "every attempt is an intent of its own";
    EXPECT_EQ(center->accessGeneration(), center->pendingAccess()->id);
    // One line per attempt. Telling of the drop separately would put a "pending:none" between
    // them.
    EXPECT_THAT(log, ElementsAre("pending:One", "pending:One"));

    log.clear();
    center->perform("capture.free");
    EXPECT_FALSE(center->pendingAccess().has_value());
    EXPECT_THAT(log, ElementsAre("pending:none", "capture.run:capture.free"));

    // Granted meanwhile: the next attempt drops the waiting one and runs at once, after saying so.
    center->perform("capture.one");
    // Granted without a tick, so the intent for "One" is still waiting when the next tool is
    // performed, and the gate itself has to drop it.
    privacy.grant(Service::accessibility);
    log.clear();
    center->perform("capture.two");
    EXPECT_FALSE(center->pendingAccess().has_value());
    EXPECT_THAT(log, ElementsAre("pending:none", "capture.run:capture.two"));
}

TEST_F(CenterAccess, IntentLapsesAfterFiveMinutesAndNeverRuns)
{
    startWith([](Fakes& f) {
        f.captureModule->entries = {entry("capture.one", Group::capture, Kind::config(), "One", true)};
    });
    center->perform("capture.one");
    // The limit is 300 seconds: at 299 a survey keeps the intent, and one second later the next
    // survey drops it.
    plat::Clock::advance(299);
    center->checkAccess(Center::Survey::whenDue);
    EXPECT_TRUE(center->pendingAccess().has_value());
    plat::Clock::advance(1);
    center->checkAccess(Center::Survey::whenDue);
    EXPECT_FALSE(center->pendingAccess().has_value());
    // The grant comes after the lapse, so a survey that finds it has nothing left to resume.
    privacy.grant(Service::accessibility);
    tick();
    EXPECT_TRUE(log.empty());
}

TEST_F(CenterAccess, FinderToolRunsOnlyOnceTheFinderCheckAnswers)
{
    workspace.launch("com.apple.finder", "Finder");
    privacy.setAutomation("com.apple.finder", plat::SimPrivacy::Automation::granted);
    // Each Finder check answers after 3 seconds. The second value, when true, parks the answer
    // until answerParked() instead.
    privacy.setLatency("com.apple.finder", {3, false});
    startWith([](Fakes& f) { f.finderModule->entries = {entry("files.newFile", Group::finder, Kind::action())}; });
    plat::Clock::advance(3); // the start-up survey's answer
    testsupport::settle();

    center->perform("files.newFile");
    testsupport::settle();
    // 2.9 seconds is just short of the 3 the check takes, so the tool must not have run; the next
    // 0.1 brings the answer.
    plat::Clock::advance(2.9);
    testsupport::settle();
    EXPECT_TRUE(log.empty());
    plat::Clock::advance(0.1);
    testsupport::settle();
    // The run may follow the answer by restoreDelay, so the clock passes it before the log is
    // read.
    plat::Clock::advance(Center::restoreDelay);
    EXPECT_THAT(log, ElementsAre("finder.run:files.newFile"));
    EXPECT_EQ(reveals, 0); // never waited as an intent
}

TEST_F(CenterAccess, ProbeThatNeverAnswersReadsUnknownAndItsLateAnswerIsIgnored)
{
    workspace.launch("com.apple.finder", "Finder");
    privacy.setLatency("com.apple.finder", {0, true});
    startWith({});
    // While its first check is out, the key has no entry at all, which differs from an entry that
    // reads unknown.
    EXPECT_FALSE(center->permissions().contains(PermissionKey::finder()));

    // One second past the timeout, the survey gives the parked check up.
    plat::Clock::advance(Center::probeTimeout + 1);
    center->checkAccess(Center::Survey::whenDue);
    EXPECT_EQ(center->state(PermissionKey::finder()), PermissionState::unknown);

    // The parked check now answers with a grant, but it was given up above, so the state must stay
    // unknown.
    privacy.setAutomation("com.apple.finder", plat::SimPrivacy::Automation::granted);
    privacy.answerParked();
    testsupport::settle();
    EXPECT_EQ(center->state(PermissionKey::finder()), PermissionState::unknown);
}

TEST_F(CenterAccess, ForcedSurveySkipsAKeyWithACheckInFlight)
{
    workspace.launch("com.apple.finder", "Finder");
    privacy.setLatency("com.apple.finder", {0, true});
    startWith({});
    // The check from start-up is still parked, so this survey meets a key in flight and leaves it
    // alone rather than starting a second check.
    center->checkAccess(Center::Survey::forced);
    privacy.setLatency("com.apple.finder", {});
    privacy.setAutomation("com.apple.finder", plat::SimPrivacy::Automation::granted);
    privacy.answerParked(); // the first check's answer is the one that counts
    testsupport::settle();
    EXPECT_EQ(center->state(PermissionKey::finder()), PermissionState::granted);
}

TEST_F(CenterAccess, ASurveyChecksEveryRunningTargetInTurnOnOneWorker)
{
    const std::vector<PermissionKey>& targets = PermissionKey::apps();
    for (const PermissionKey& key : targets) {
        // Launched first, because the survey asks only targets that are running.
        workspace.launch(key.bundleIdentifier(), key.title());
        privacy.setAutomation(key.bundleIdentifier(), plat::SimPrivacy::Automation::granted);
    }
    privacy.setAutomation("com.apple.mail", plat::SimPrivacy::Automation::denied);
    startWith({});
    // checkThreads() keeps growing, and the start-up survey has already added to it; this mark
    // separates the forced survey's checks from those.
    const size_t before = privacy.checkThreads().size();
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();

    // Mail alone is denied, which shows that each answer lands on its own key and that a denial
    // does not end the round.
    for (const PermissionKey& key : targets)
        EXPECT_EQ(center->state(key), key == PermissionKey::automation("com.apple.mail") ? PermissionState::denied
                                                                                         : PermissionState::granted)
            << key.title().toStdString();
    const std::vector<const QThread*> all = privacy.checkThreads();
    const std::vector<const QThread*> threads(all.begin() + std::ptrdiff_t(before), all.end());
    ASSERT_EQ(threads.size(), targets.size());
    // One shared thread for the whole round, and not the main one, which a slow app would
    // otherwise block.
    for (const QThread* thread : threads) {
        EXPECT_EQ(thread, threads.front());
        EXPECT_NE(thread, QThread::currentThread());
    }
}

TEST_F(CenterAccess, HeldAppChecksWaitForTheReleaseWhileTheSystemPermissionsAreRead)
{
    for (const PermissionKey& key : PermissionKey::apps()) {
        workspace.launch(key.bundleIdentifier(), key.title());
        privacy.setAutomation(key.bundleIdentifier(), plat::SimPrivacy::Automation::granted);
    }
    // Not startWith(), which would start the Center at once: the hold has to be in place before
    // start() makes its first survey.
    build({});
    center->holdAppChecks();
    const size_t before = privacy.checkThreads().size();
    center->start();
    testsupport::settle();
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();

    // Both the start and the forced survey have passed by now, and neither has asked an app.
    EXPECT_EQ(privacy.checkThreads().size(), before) << "an app was asked while held";
    for (const PermissionKey& key : PermissionKey::system())
        EXPECT_NE(center->state(key), PermissionState::unknown) << key.title().toStdString();
    for (const PermissionKey& key : PermissionKey::apps())
        EXPECT_EQ(center->state(key), PermissionState::unknown) << key.title().toStdString();

    center->releaseAppChecks();
    testsupport::settle();
    for (const PermissionKey& key : PermissionKey::apps())
        EXPECT_EQ(center->state(key), PermissionState::granted) << key.title().toStdString();
    // Two surveys were held back, yet the release asks each app once: held checks are merged, not
    // queued up.
    EXPECT_EQ(privacy.checkThreads().size(), before + PermissionKey::apps().size());

    // Released again with nothing held back, nothing more is asked.
    center->releaseAppChecks();
    testsupport::settle();
    EXPECT_EQ(privacy.checkThreads().size(), before + PermissionKey::apps().size());
}

TEST_F(CenterAccess, SummaryLines)
{
    workspace.launch("com.apple.mail", "Mail");
    privacy.setLatency("com.apple.mail", {5, false});
    startWith({});
    // The three are accessibility, screen recording and input monitoring, granted next. Mail's
    // check is still out and is not counted.
    EXPECT_EQ(center->permissionSummary().toStdString(), "3 permissions to set up");

    privacy.grant(Service::accessibility);
    privacy.grant(Service::screenRecording);
    privacy.grant(Service::inputMonitoring);
    plat::Sim::instance().relaunch();
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    // Mail's first answer is still on its way.
    EXPECT_EQ(center->permissionSummary().toStdString(), "Some permissions are unverified");

    // Completes the 5 seconds of Mail's check. No automation was granted, so Mail turns from
    // unverified into the one permission to set up.
    plat::Clock::advance(5);
    testsupport::settle();
    EXPECT_EQ(center->permissionSummary().toStdString(), "1 permission to set up");
    EXPECT_EQ(center->outstanding(), std::vector<PermissionKey>{PermissionKey::automation("com.apple.mail")});

    privacy.setAutomation("com.apple.mail", plat::SimPrivacy::Automation::granted);
    // Asks Mail afresh, which takes another 5 seconds before the new grant shows in the summary.
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    plat::Clock::advance(5);
    testsupport::settle();
    EXPECT_EQ(center->permissionSummary().toStdString(), "No permissions need attention");
}

TEST_F(CenterAccess, OnlyTheKeyInViewCanBeRequestedAndOnlyOnceAtATime)
{
    privacy.setPromptAnswer("accessibility", plat::SimPrivacy::PromptAnswer::allow);
    startWith([](Fakes& f) {
        f.captureModule->entries = {entry("capture.one", Group::capture, Kind::config(), "One", true)};
    });
    center->perform("capture.one");

    // The locked tool unfolded accessibility, so a request for the screen permission is ignored.
    center->requestPermission(PermissionKey::screen(), false);
    EXPECT_FALSE(center->requesting().has_value());

    // With true the settings pane is opened and no request is under way afterwards; with false,
    // below, the system is asked.
    center->requestPermission(PermissionKey::accessibility(), true);
    EXPECT_FALSE(center->requesting().has_value());
    EXPECT_EQ(workspace.openedURLs(),
              QStringList{"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"});

    center->requestPermission(PermissionKey::accessibility(), false);
    // Set as soon as the call returns, before the prompt's answer has been handled by settle().
    EXPECT_EQ(center->requesting(), PermissionKey::accessibility());
    EXPECT_TRUE(center->attempted().contains(PermissionKey::accessibility()));
    testsupport::settle();
    // The request completed: a forced survey found the grant and ran the waiting tool.
    EXPECT_FALSE(center->requesting().has_value());
    EXPECT_THAT(log, ElementsAre("capture.run:capture.one"));
    EXPECT_FALSE(center->attempted().contains(PermissionKey::accessibility()));
}

TEST_F(CenterAccess, ResolvingALockedChoiceTellsItsModuleOnceGranted)
{
    // "B" is stored before the Center is built, so the choice already has its value and only the
    // permission is missing.
    Pref::set("tools.mode", QStringLiteral("B"));
    startWith([](Fakes& f) {
        f.toolsModule->entries = {entry("tools.mode", Group::utilities, Kind::choice({"A", "B"}), "Mode", true)};
    });
    center->resolveLock(*center->feature("tools.mode"));
    ASSERT_TRUE(center->pendingAccess().has_value());
    // No selection means there is no value to write after the grant; the module is just told that
    // the choice changed.
    EXPECT_FALSE(center->pendingAccess()->selection.has_value());
    const int before = center->revision();
    privacy.grant(Service::accessibility);
    tick();
    EXPECT_THAT(log, ElementsAre("tools.changed:tools.mode"));
    // A lower bound, since the survey that finds the grant may move the revision as well.
    EXPECT_GE(center->revision(), before + 1);
}

TEST_F(CenterAccess, ChangeThatWaitsMovesTheRevisionAndWritesNothingYet)
{
    startWith([](Fakes& f) {
        f.toolsModule->entries = {entry("tools.mode", Group::utilities, Kind::choice({"A", "B"}), "Mode", true)};
    });
    const int before = center->revision();
    // The new value travels in the intent's selection and is not stored. The revision still moves
    // by one, so whoever shows the choice can read it again.
    center->change(*center->feature("tools.mode"), QStringLiteral("B"));
    EXPECT_EQ(center->revision(), before + 1);
    EXPECT_EQ(center->pendingAccess()->selection, QString("B"));
    EXPECT_FALSE(Pref::defaults().isStored("tools.mode"));
}

TEST_F(CenterAccess, PlayerIntentDoesNothingOnceTheUserChoseAnotherPlayer)
{
    workspace.launch("com.spotify.client", "Spotify");
    privacy.grant(Service::accessibility); // the media-key tools need it too
    startWith({});
    int played = 0;
    Pref::set("audio.player", QStringLiteral("Spotify"));
    center->audio().authorizePlayer("Spotify", [&] { ++played; });
    testsupport::settle();
    ASSERT_TRUE(center->pendingAccess().has_value());

    // The player changes before the grant, so the survey finds the permission but an intent that
    // no longer fits: it is dropped and its callback is not called.
    Pref::set("audio.player", QStringLiteral("Music"));
    privacy.setAutomation("com.spotify.client", plat::SimPrivacy::Automation::granted);
    tick();
    EXPECT_FALSE(center->pendingAccess().has_value());
    EXPECT_EQ(played, 0);
}

TEST_F(CenterAccess, FinderTaskOnHandedFilesNeedsNoFinderAutomation)
{
    startWith([](Fakes& f) { f.finderModule->entries = {entry("files.newFile", Group::finder, Kind::action())}; });
    bool ran = false;
    ASSERT_TRUE(bool(center->studio().center));
    // The module is found by its type, so the test does not depend on its place in modules().
    FinderModule* finder = nullptr;
    for (Module* m : center->modules())
        if (auto* f = dynamic_cast<FinderModule*>(m))
            finder = f;
    // The files are already in hand, so nothing has to be asked of Finder and the callback runs
    // before authorize() returns.
    finder->authorize("files.newFile", Feature::Selection::held, [&] { ran = true; });
    EXPECT_TRUE(ran);
    ran = false;
    // The same tool now has to read Finder's selection. That needs the automation permission,
    // which was not granted, so the task waits as an intent.
    finder->authorize("files.newFile", Feature::Selection::fromFinder, [&] { ran = true; });
    testsupport::settle();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(center->pendingAccess().has_value());
}

} // namespace
