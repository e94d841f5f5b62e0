/*
 * Checks the permission guide, the welcome, and the two records that carry work over a restart.
 * Tests first set the simulated privacy state, then call startWith(), and then either begin a
 * guide or call resumeAfterRestart() as a newly launched process would. The permissions.guide
 * record restores a guide at its step, while permissions.resume repeats the tool or choice that
 * was waiting for access and takes precedence over the guide. Both carry an expiry time. The last
 * two tests cover the helper process that reopens the app.
 */
#include "app/CenterFixture.h"
#include "platform/Defaults.h"
#include "platform/Process.h"
#include "support/Settle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using namespace centertest;
using Service = plat::SimPrivacy::Service;

namespace {

const PermissionKey ax = PermissionKey::accessibility();
// Automation access is granted per target app. Here Mail joins the outstanding permissions in the
// tests that launch it in the simulated workspace.
const PermissionKey mail = PermissionKey::automation("com.apple.mail");

class Setup : public CenterFixture {
protected:
    plat::SimPrivacy& privacy = plat::Sim::instance().privacy();

    // Settling before the log is cleared keeps late startup work out of it, so the log then holds
    // just what the test itself causes.
    void startWith(std::function<void(Fakes&)> arrange = {})
    {
        build(std::move(arrange));
        center->start();
        testsupport::settle();
        log.clear();
    }

    // Builds a guide record that is accepted by default. Keys are numeric positions of
    // permissions, step is an index into that list rather than a position, and expiresIn is in
    // seconds, so 200 becomes 200000 milliseconds from now.
    QVariantMap guide(QVariantList keys, qint64 step, double expiresIn = 200, bool connections = true)
    {
        return {{"keys", keys},
                {"step", step},
                {"welcome", false},
                {"connections", connections},
                {"expires", plat::Clock::now().addMSecs(qint64(expiresIn * 1000))}};
    }
};

TEST_F(Setup, GuideStartsAtTheFirstOutstandingPermission)
{
    privacy.grant(Service::screenRecording);
    privacy.grant(Service::inputMonitoring);
    // macOS applies a Screen Recording grant to an app once it is started again, so the simulated
    // relaunch has to follow the grants and come before Center is built.
    plat::Sim::instance().relaunch();
    plat::Sim::instance().workspace().launch("com.apple.mail", "Mail");
    startWith();
    // Two of the four permissions remain, in guide order, so the guide must open on Accessibility
    // and hold two keys.
    ASSERT_EQ(center->outstanding(), (std::vector<PermissionKey>{ax, mail}));
    center->beginSetup(std::nullopt);
    ASSERT_TRUE(center->setup().has_value());
    EXPECT_EQ(center->expandedPermission(), ax);
    EXPECT_EQ(center->setup()->keys.size(), 2u);
}

// Mail is not launched here, so no automation permission is left over and beginSetup() has nothing
// to show.
TEST_F(Setup, NothingOutstandingStartsNoGuide)
{
    privacy.grant(Service::accessibility);
    privacy.grant(Service::screenRecording);
    privacy.grant(Service::inputMonitoring);
    plat::Sim::instance().relaunch();
    startWith();
    center->beginSetup(std::nullopt);
    EXPECT_FALSE(center->setup().has_value());
}

TEST_F(Setup, AdvanceSkipsWhatNeedsNoSetupAndWelcomeEndsOnTheOverview)
{
    plat::Sim::instance().workspace().launch("com.apple.mail", "Mail");
    startWith();
    center->beginSetup(std::nullopt); // Accessibility, Screen Recording, Input Monitoring, Mail
    center->setWelcome(true);
    ASSERT_EQ(center->setup()->keys.size(), 4u);
    // Granted while the guide still stands on Accessibility. The list keeps its four keys, and the
    // step is passed over when the guide advances.
    privacy.grant(Service::screenRecording);
    plat::Sim::instance().relaunch();
    // The guide relies on Center's own view of access, so a forced survey must run and settle
    // before advanceSetup() can see the new grant.
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    // From index 0 this passes over index 1, Screen Recording, and lands on index 2, Input
    // Monitoring. The next call reaches Mail at index 3, and the one after that runs off the end
    // and closes the guide.
    center->advanceSetup();
    EXPECT_EQ(center->expandedPermission(), PermissionKey::input());
    center->advanceSetup();
    EXPECT_EQ(center->expandedPermission(), mail);
    center->advanceSetup();
    EXPECT_FALSE(center->setup().has_value());
    EXPECT_EQ(center->page(), "Overview");
}

TEST_F(Setup, WelcomeIsOfferedOnceAndOnlyOnTheQuietOverview)
{
    startWith();
    // A search in progress must hold the welcome back without using up the one offer, which is why
    // the later call still succeeds.
    center->setQuery("fill");
    center->showWelcomeIfNeeded();
    EXPECT_FALSE(center->welcome());
    center->setQuery("");
    center->showWelcomeIfNeeded();
    EXPECT_TRUE(center->welcome());
    EXPECT_EQ(center->page(), "Permissions");
    // Leaving the welcome and returning to the Overview restores the conditions of the first
    // offer, so the final refusal comes from having been offered already.
    center->navigate("Overview");
    center->showWelcomeIfNeeded();
    EXPECT_FALSE(center->welcome());
}

TEST_F(Setup, RelaunchRestoresTheGuideWhereItStood)
{
    // Step 1 of the positions 0, 1 and 6 is position 1, Screen Recording, the permission expected
    // to be expanded.
    Pref::defaults().set("permissions.guide", guide({0, 1, 6}, 1));
    startWith();
    center->resumeAfterRestart(Center::Launch::interactive);
    // The record is consumed on reading, so a further launch does not restore the same guide
    // again.
    EXPECT_FALSE(Pref::defaults().contains("permissions.guide"));
    ASSERT_TRUE(center->setup().has_value());
    EXPECT_EQ(center->page(), "Permissions");
    EXPECT_EQ(center->setup()->index, 1u);
    EXPECT_EQ(center->expandedPermission(), PermissionKey::screen());
    EXPECT_TRUE(center->connections());
    // The permission the guide stood on counts as tried, because the restart was part of setting
    // it up.
    EXPECT_TRUE(center->attempted().contains(PermissionKey::screen()));
}

struct GuideCase {
    const char* name;
    QVariantMap record;
};

void PrintTo(const GuideCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadGuides : public Setup, public ::testing::WithParamInterface<GuideCase> {};

// A rejected record must leave no trace: no guide, and the page stays on the Overview rather than
// moving to Permissions.
TEST_P(BadGuides, AreDiscarded)
{
    Pref::defaults().set("permissions.guide", GetParam().record);
    startWith();
    center->resumeAfterRestart(Center::Launch::interactive);
    EXPECT_FALSE(center->setup().has_value());
    EXPECT_EQ(center->page(), "Overview");
}

// Takes step and expires as QVariant so that a case can store a value of the wrong type.
QVariantMap record(QVariantList keys, QVariant step, QVariant expires)
{
    return {{"keys", keys}, {"step", step}, {"expires", expires}};
}

// Each record breaks one rule. An expiry 400 seconds ahead is refused while the 200 seconds of
// guide() are accepted, so the lifetime has an upper bound as well as an end. With two keys the
// valid steps are 0 and 1, so 2 is out of range. A key may not repeat, position 9 names no
// permission, and a step stored as the text "0" is not converted to a number.
INSTANTIATE_TEST_SUITE_P(
    Table, BadGuides,
    ::testing::Values(GuideCase{"expired", record({0, 1}, 0, QDateTime::currentDateTime().addSecs(-1))},
                      GuideCase{"too_far_ahead", record({0, 1}, 0, QDateTime::currentDateTime().addSecs(400))},
                      GuideCase{"step_out_of_range", record({0, 1}, 2, QDateTime::currentDateTime().addSecs(60))},
                      GuideCase{"repeated_key", record({0, 0}, 0, QDateTime::currentDateTime().addSecs(60))},
                      GuideCase{"unknown_position", record({0, 9}, 0, QDateTime::currentDateTime().addSecs(60))},
                      GuideCase{"step_not_a_number", record({0}, "0", QDateTime::currentDateTime().addSecs(60))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Setup, ResumeRecordRerunsAScreenRecordingTool)
{
    privacy.grant(Service::screenRecording);
    plat::Sim::instance().relaunch();
    Pref::defaults().set(
        "permissions.resume",
        QVariantMap{{"id", "capture.text"}, {"choice", ""}, {"expires", plat::Clock::now().addSecs(100)}});
    // A valid guide is stored beside the resume record to show which of the two wins.
    Pref::defaults().set("permissions.guide", guide({0}, 0));
    startWith([](Fakes& f) { f.captureModule->entries = {entry("capture.text", Group::capture, Kind::action())}; });
    center->resumeAfterRestart(Center::Launch::interactive);
    // The tool does not run inside resumeAfterRestart() but after the restore delay, so the clock
    // has to move first.
    plat::Clock::advance(Center::restoreDelay);
    EXPECT_THAT(log, ElementsAre("capture.run:capture.text"));
    EXPECT_FALSE(center->setup().has_value()); // the guide is not restored beside a resume record
    EXPECT_FALSE(Pref::defaults().contains("permissions.resume"));
}

// A record with a choice is applied by writing the setting, not by running a tool. The pointer
// module is not faked, so pointer.middle exists without any arranged entry.
TEST_F(Setup, ResumeRecordReappliesAnInputMonitoringChoice)
{
    privacy.grant(Service::accessibility);
    privacy.grant(Service::inputMonitoring);
    plat::Sim::instance().relaunch();
    Pref::defaults().set(
        "permissions.resume",
        QVariantMap{{"id", "pointer.middle"}, {"choice", "3 fingers"}, {"expires", plat::Clock::now().addSecs(100)}});
    startWith();
    center->resumeAfterRestart(Center::Launch::interactive);
    EXPECT_EQ(Pref::defaults().string("pointer.middle"), "3 fingers");
}

TEST_F(Setup, ResumeRecordOlderThanItsLifetimeDoesNothing)
{
    privacy.grant(Service::screenRecording);
    plat::Sim::instance().relaunch();
    Pref::defaults().set(
        "permissions.resume",
        QVariantMap{{"id", "capture.text"}, {"choice", ""}, {"expires", plat::Clock::now().addSecs(-1)}});
    startWith([](Fakes& f) { f.captureModule->entries = {entry("capture.text", Group::capture, Kind::action())}; });
    center->resumeAfterRestart(Center::Launch::interactive);
    // Gives a delayed run the time to show up; without the wait an empty log would prove little.
    plat::Clock::advance(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(Setup, QuitAndReopenStartsTheHelperWithThisProcess)
{
    // The user allows access at the prompt, yet the running process still needs a restart to use
    // it, which leaves the request pending.
    privacy.setPromptAnswer("screen", plat::SimPrivacy::PromptAnswer::allow);
    startWith([](Fakes& f) { f.captureModule->entries = {entry("capture.text", Group::capture, Kind::action())}; });
    center->perform("capture.text");
    ASSERT_TRUE(center->pendingAccess().has_value());
    // The answer is queued before the call because reopenForAccess() asks its question while it
    // runs.
    plat::Sim::instance().dialogs().answerNext("Quit & Reopen");
    center->reopenForAccess();
    ASSERT_EQ(plat::Process::simulatedStarts().size(), 1);
    // The helper receives the id of this process, which tells it which instance it is replacing.
    EXPECT_EQ(plat::Process::simulatedStarts()[0],
              (QStringList{"--reopen-after-setup", QString::number(plat::Process::pid())}));
    EXPECT_TRUE(center->isRelaunching());
    // The resume record must be written before the app quits, or the new process would not know
    // which tool to run.
    const QVariantMap resume = Pref::defaults().dictionary("permissions.resume");
    EXPECT_EQ(resume.value("id").toString(), "capture.text");
    // The file holds the record as the new process will read it, its lifetime included.
    const plat::Defaults disk(Pref::defaults().filePath());
    const QVariantMap stored = disk.dictionary("permissions.resume");
    EXPECT_EQ(stored.value("id").toString(), "capture.text");
    EXPECT_EQ(stored.value("expires").toDateTime(), resume.value("expires").toDateTime());
}

// If the helper fails to start, quitting would leave the user without the app, so Center must stay
// up and say so.
TEST_F(Setup, HelperThatCannotStartKeepsTheAppRunning)
{
    plat::Process::simulateSelfStarts(true, true);
    startWith([](Fakes& f) { f.captureModule->entries = {entry("capture.text", Group::capture, Kind::action())}; });
    center->perform("capture.text");
    plat::Sim::instance().dialogs().answerNext("Quit & Reopen");
    center->reopenForAccess();
    EXPECT_FALSE(center->isRelaunching());
    const auto& shown = plat::Sim::instance().dialogs().shown();
    // The first dialog is the question answered with Quit & Reopen, and the second reports the
    // failure.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].alert.messageText, "Couldn’t reopen automatically");
}

} // namespace
