/*
 * Checks which permissions a feature needs, how each permission's state is read, and what asking
 * for one does. The first half is tables: feature ids and values go through
 * Feature::requirements(), and Apple event status codes through PermissionProbe::stateForStatus().
 * The Probes tests then set up the simulated privacy database and workspace, call PermissionProbe
 * and look at the states, prompts and opened URLs that result. Answers to refreshes and requests
 * come through callbacks, so those tests settle pending work before they check. The last test
 * covers the scripting line that Automation puts on the pasteboard.
 */
#include "app/Automation.h"
#include "app/Feature.h"
#include "app/PermissionKey.h"
#include "app/PermissionProbe.h"
#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Pasteboard.h"
#include "platform/Privacy.h"
#include "platform/Sim.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <optional>

using Kind = Feature::Kind;
using Service = plat::SimPrivacy::Service;

namespace {

const PermissionKey finder = PermissionKey::finder();
const PermissionKey ax = PermissionKey::accessibility();

PermissionKey app(const char* bundle)
{
    return PermissionKey::automation(bundle);
}

// Turns a list of keys into one line so that a failed comparison is readable. {accessibility,
// input} becomes "Accessibility,Input Monitoring". Since order is kept, comparing two such lines
// also compares the order of the keys.
std::string describe(const std::vector<PermissionKey>& keys)
{
    std::string text;
    for (const auto& key : keys)
        text += (text.empty() ? "" : ",") + key.title().toStdString();
    return text;
}

TEST(PermissionKey, TitlesAndListOrder)
{
    EXPECT_EQ(ax.title(), "Accessibility");
    EXPECT_EQ(PermissionKey::screen().title(), "Screen Recording");
    EXPECT_EQ(PermissionKey::input().title(), "Input Monitoring");
    EXPECT_EQ(app("com.apple.systemevents").title(), "System Events");
    EXPECT_EQ(app("com.apple.notes").title(), "com.apple.notes"); // identifiers compare exactly
    // The three system permissions come first, then the apps to automate, in this fixed order.
    EXPECT_EQ(describe(PermissionKey::all()),
              "Accessibility,Screen Recording,Input Monitoring,Finder,System Events,Notes,Mail,Music,Spotify");
    EXPECT_NE(app("com.apple.Notes"), app("com.apple.notes"));
}

// One attempt to use a feature: its id, kind and access flag, the value being set, and where the
// selected files come from.
struct RequirementCase {
    const char* name;
    const char* id;
    Kind kind;
    bool access;
    // Without a value here the stored choice can decide, as "player_music_stored" shows: no value
    // is passed, "Music" is stored, and the Music app is required.
    std::optional<QVariant> value;
    // True stands for Selection::held, false for Selection::fromFinder. Only the latter makes
    // "files.newFile" need Finder.
    bool explicitSelection;
    std::optional<QString> stored; // the stored choice
    std::vector<PermissionKey> expected;
};

void PrintTo(const RequirementCase& c, std::ostream* os)
{
    *os << c.name;
}

class Requirements : public ::testing::TestWithParam<RequirementCase> {};

// The stored choice has to be written before requirements() is called, because the feature itself
// is built without it.
TEST_P(Requirements, FollowTheRuleForThisAttempt)
{
    const RequirementCase& c = GetParam();
    if (c.stored)
        Pref::set(c.id, *c.stored);
    const Feature f{c.id, Group::utilities, "T", "D", c.kind, "", c.access, ""};
    const auto selection = c.explicitSelection ? Feature::Selection::held : Feature::Selection::fromFinder;
    EXPECT_EQ(describe(f.requirements(c.value, selection)), describe(c.expected));
}

// The first option matters to the rules: passing "Off" for the middle click needs nothing, even
// with the access flag set.
const Kind fingers = Kind::choice({"Off", "3 fingers", "4 fingers", "5 fingers"});
const Kind players = Kind::choice({"Default", "Music", "Spotify"});
// Here the options differ among themselves: "Go back" needs Finder, while "Move to Trash" needs
// nothing.
const Kind deletion = Kind::choice({"Off", "Go back", "Move to Trash"});

// Needs come from the access flag and from the id, with Accessibility listed first.
// "pointer.middle" set to "3 fingers" gives Accessibility for the flag and Input Monitoring for
// the id. Some ids break the pattern: "audio.music" with "All launches" needs nothing despite its
// flag, and "files.newWindow" needs Finder even with a held selection. In the last row the value
// is the number 3 while "Off" is stored; it must not be taken for "Off", so both permissions are
// still required.
INSTANTIATE_TEST_SUITE_P(
    Rules, Requirements,
    ::testing::Values(
        RequirementCase{
            "toggle_off_needs_nothing", "toggles.dark", Kind::toggle(), true, QVariant(false), false, {}, {}},
        RequirementCase{"toggle_on",
                        "toggles.dark",
                        Kind::toggle(),
                        false,
                        QVariant(true),
                        false,
                        {},
                        {app("com.apple.systemevents")}},
        RequirementCase{"access_flag_first", "window.fill", Kind::action(), true, {}, false, {}, {ax}},
        RequirementCase{"plain_tool", "tools.awake", Kind::toggle(), false, {}, false, {}, {}},
        RequirementCase{
            "empty_field", "sharing.recipient", Kind::field("Device name"), true, QVariant(""), false, {}, {}},
        RequirementCase{
            "field_text", "sharing.recipient", Kind::field("Device name"), true, QVariant("Studio"), false, {}, {ax}},
        RequirementCase{"first_choice_needs_nothing", "pointer.middle", fingers, true, QVariant("Off"), false, {}, {}},
        RequirementCase{"middle_other_choice",
                        "pointer.middle",
                        fingers,
                        true,
                        QVariant("3 fingers"),
                        false,
                        {},
                        {ax, PermissionKey::input()}},
        RequirementCase{
            "volume_gesture", "pointer.volume", Kind::toggle(), false, {}, false, {}, {PermissionKey::input()}},
        RequirementCase{
            "screen_tools", "capture.text", Kind::action(), false, {}, false, {}, {PermissionKey::screen()}},
        RequirementCase{
            "scroll_capture", "studio.scroll", Kind::action(), false, {}, false, {}, {PermissionKey::screen()}},
        RequirementCase{"notes", "apple.notes", Kind::action(), false, {}, false, {}, {app("com.apple.Notes")}},
        RequirementCase{"mail", "apple.mail", Kind::action(), false, {}, false, {}, {app("com.apple.mail")}},
        RequirementCase{"player_spotify",
                        "audio.player",
                        players,
                        false,
                        QVariant("Spotify"),
                        false,
                        {},
                        {app("com.spotify.client")}},
        RequirementCase{"player_music_stored",
                        "audio.player",
                        players,
                        false,
                        {},
                        false,
                        QString("Music"),
                        {app("com.apple.Music")}},
        RequirementCase{"player_default_stored", "audio.player", players, true, {}, false, QString("Default"), {ax}},
        RequirementCase{"music_all_launches",
                        "audio.music",
                        Kind::choice({"Off", "All launches"}),
                        true,
                        QVariant("All launches"),
                        false,
                        {},
                        {}},
        RequirementCase{"delete_go_back", "finder.delete", deletion, false, QVariant("Go back"), false, {}, {finder}},
        RequirementCase{"delete_trash", "finder.delete", deletion, false, QVariant("Move to Trash"), false, {}, {}},
        RequirementCase{
            "finder_behaviour", "finder.reopen", Kind::toggle(), false, QVariant(true), false, {}, {finder}},
        RequirementCase{"organizer_trash", "organizer.trash", Kind::action(), false, {}, false, {}, {finder}},
        RequirementCase{"folder_action", "files.newFile", Kind::action(), false, {}, false, {}, {finder}},
        RequirementCase{"folder_action_selection", "files.newFile", Kind::action(), false, {}, true, {}, {}},
        RequirementCase{"new_window_always", "files.newWindow", Kind::action(), false, {}, true, {}, {finder}},
        RequirementCase{"unexpected_value_type",
                        "pointer.middle",
                        fingers,
                        true,
                        QVariant(qint64(3)),
                        false,
                        QString("Off"),
                        {ax, PermissionKey::input()}}),
    [](const auto& info) { return std::string(info.param.name); });

// The parents follow from the id: every call passes the pointer group, yet "tools.display" still
// names "tools.awake". An id that refines no other tool gives an empty list.
TEST(Feature, ParentsNameTheToolsASettingRefines)
{
    auto parents = [](const char* id) {
        return Feature{id, Group::pointer, "T", "D", Kind::toggle(), "", false, ""}.parents();
    };
    EXPECT_EQ(parents("pointer.shift"), (QStringList{"pointer.volume", "pointer.brightness"}));
    EXPECT_EQ(parents("tools.display"), QStringList{"tools.awake"});
    EXPECT_TRUE(parents("pointer.middle").isEmpty());
}

// A status code from an Apple event permission check and the state it must be read as.
struct StatusCase {
    const char* name;
    int status;
    PermissionState state;
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppleEventAnswers : public ::testing::TestWithParam<StatusCase> {};

TEST_P(AppleEventAnswers, MapToStates)
{
    EXPECT_EQ(PermissionProbe::stateForStatus(GetParam().status), GetParam().state);
}

// The two refusals must stay apart: -1744 means the user has not been asked yet and reads as
// missing, -1743 is a real denial. A code without a state of its own, here -1708, becomes unknown.
INSTANTIATE_TEST_SUITE_P(Codes, AppleEventAnswers,
                         ::testing::Values(StatusCase{"granted", 0, PermissionState::granted},
                                           StatusCase{"would_prompt", -1744, PermissionState::missing},
                                           StatusCase{"denied", -1743, PermissionState::denied},
                                           StatusCase{"not_running", -600, PermissionState::notRunning},
                                           StatusCase{"other", -1708, PermissionState::unknown}),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives the tests short names for the simulated privacy database and workspace. Both belong to the
// one Sim instance that the probes read, and the tests count on starting with nothing granted,
// installed or launched.
class Probes : public ::testing::Test {
protected:
    plat::SimPrivacy& privacy = plat::Sim::instance().privacy();
    plat::SimWorkspace& workspace = plat::Sim::instance().workspace();

    // Makes the callback form of refreshAutomation() usable in one expression. The callback writes
    // to a local variable, so it has to run during settle(), before this method returns. If it
    // does not run, the expectation fails and the result is unknown, which avoids reading an empty
    // optional.
    PermissionState refreshed(const PermissionKey& key)
    {
        std::optional<PermissionState> result;
        PermissionProbe::refreshAutomation(key, [&](PermissionState s) { result = s; });
        testsupport::settle();
        EXPECT_TRUE(result.has_value());
        return result.value_or(PermissionState::unknown);
    }
};

// Permissions differ in when a change shows. Accessibility reads as granted straight after the
// grant, while screen recording keeps its old state until the app is relaunched. The input denial
// is likewise read after a relaunch.
TEST_F(Probes, SystemPermissionsReadTheDatabase)
{
    EXPECT_EQ(PermissionProbe::status(ax), PermissionState::missing);
    privacy.grant(Service::accessibility);
    EXPECT_EQ(PermissionProbe::status(ax), PermissionState::granted);

    privacy.grant(Service::screenRecording);
    EXPECT_EQ(PermissionProbe::status(PermissionKey::screen()), PermissionState::missing); // until relaunch
    plat::Sim::instance().relaunch();
    EXPECT_EQ(PermissionProbe::status(PermissionKey::screen()), PermissionState::granted);

    EXPECT_EQ(PermissionProbe::status(PermissionKey::input()), PermissionState::missing);
    privacy.deny(Service::inputMonitoring);
    plat::Sim::instance().relaunch();
    EXPECT_EQ(PermissionProbe::status(PermissionKey::input()), PermissionState::denied);
}

// Walks one target through its states: not installed, installed but not running, then running. For
// a running app status() answers unknown even though automation is already granted, because
// finding out means asking the target. Only the refresh does that, and it must not bring up a
// prompt.
TEST_F(Probes, AutomationStatusNeverAsksARunningTarget)
{
    EXPECT_EQ(PermissionProbe::status(finder), PermissionState::notInstalled);
    workspace.install("com.apple.finder", "Finder");
    EXPECT_EQ(PermissionProbe::status(finder), PermissionState::notRunning);
    workspace.launch("com.apple.finder", "Finder");
    privacy.setAutomation("com.apple.finder", plat::SimPrivacy::Automation::granted);
    EXPECT_EQ(PermissionProbe::status(finder), PermissionState::unknown);
    EXPECT_EQ(refreshed(finder), PermissionState::granted);
    EXPECT_TRUE(privacy.prompts().isEmpty());
}

TEST_F(Probes, RefreshOfAnUndecidedTargetReadsMissingWithoutAPrompt)
{
    // No automation decision is set for Mail, so the refresh meets a target the user has not been
    // asked about.
    workspace.launch("com.apple.mail", "Mail");
    EXPECT_EQ(refreshed(app("com.apple.mail")), PermissionState::missing);
    EXPECT_TRUE(privacy.prompts().isEmpty());
}

// After a denial a request leads to System Settings instead of a prompt: it opens the pane for
// this one permission and still calls the completion.
TEST_F(Probes, RequestForADeniedKeyOpensItsSettingsPane)
{
    privacy.deny(Service::inputMonitoring);
    // Makes the denial take effect for the running app, as in the status test above.
    plat::Sim::instance().relaunch();
    bool done = false;
    PermissionProbe::request(PermissionKey::input(), [&] { done = true; });
    testsupport::settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(workspace.openedURLs(),
              QStringList{"x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent"});
    EXPECT_TRUE(privacy.prompts().isEmpty());
}

// With nothing left to ask for, or no app to ask about, a request must still call its completion.
// Two requests therefore give a count of 2, with no prompt and no settings pane.
TEST_F(Probes, RequestForAGrantedKeyOrMissingAppOnlyCompletes)
{
    privacy.grant(Service::accessibility);
    int done = 0;
    PermissionProbe::request(ax, [&] { ++done; });
    PermissionProbe::request(app("com.example.absent"), [&] { ++done; });
    testsupport::settle();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(privacy.prompts().isEmpty());
    EXPECT_TRUE(workspace.openedURLs().isEmpty());
}

// A target has to run before it can be asked, so the request launches Mail first and prompts
// afterwards.
TEST_F(Probes, RequestForANotRunningTargetLaunchesItInTheBackgroundThenPrompts)
{
    workspace.install("com.apple.mail", "Mail");
    // The answer is prepared before the request, since the prompt comes up while the request is
    // being worked off.
    privacy.setPromptAnswer("com.apple.mail", plat::SimPrivacy::PromptAnswer::allow);
    bool done = false;
    PermissionProbe::request(app("com.apple.mail"), [&] { done = true; });
    // The launch, the prompt and the completion must all fit into this step of the clock and the
    // settling after it.
    plat::Clock::advance(1);
    testsupport::settle();
    EXPECT_TRUE(done);
    const auto mail = plat::Workspace::shared().running("com.apple.mail");
    ASSERT_TRUE(mail.has_value());
    // Mail may run but must not come to the front.
    EXPECT_FALSE(mail->isActive());
    EXPECT_EQ(privacy.prompts(), QStringList{"com.apple.mail"});
    EXPECT_EQ(refreshed(app("com.apple.mail")), PermissionState::granted);
}

TEST_F(Probes, SettingsFallBackToThePrivacyPaneOnce)
{
    // Refuses URLs that name a single pane, which have a question mark after the common part. The
    // general privacy URL has none and still opens, so it is the only one recorded.
    workspace.refuseURLs("x-apple.systempreferences:com.apple.preference.security?");
    PermissionProbe::openSettings(finder);
    EXPECT_EQ(workspace.openedURLs(), QStringList{"x-apple.systempreferences:com.apple.preference.security"});
}

// Copying replaces what was on the pasteboard: "old" is gone and a single item is left. The line
// names the tool by its id, not by its title.
TEST(Automation, CopyLeavesOneScriptingLine)
{
    plat::Pasteboard::general().setString("old");
    Automation::copy(Feature{"window.fill", Group::windows, "T", "D", Kind::action(), "", true, ""});
    const auto& items = plat::Pasteboard::general().items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(plat::Pasteboard::general().string(),
              "tell application \"Quorvantelis\" to perform tool \"window.fill\"");
}

} // namespace
