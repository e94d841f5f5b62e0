// The capture module's own behaviour: every tool id reaches its work, the naming switch needs the
// language model, the banner-dismissal timer follows its switch, and Delete in Safari.

#include "capture/CaptureModule.h"
#include "ShotFixture.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "capture/CaptureKeys.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Process.h"
#include "platform/Sim.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"

#include <QVersionNumber>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Work = CaptureModule::Work;
using Case = Feature::Kind::Case;
using Type = plat::EventType;
namespace Flag = plat::EventFlag;

// Tells a tool that does something when run from an entry that only holds a setting. It gives the
// expected side of the catalogue check below, and the sweep over system actions uses it to skip
// settings.
bool runs(const Feature& entry)
{
    return entry.kind.is(Case::action) || entry.kind.is(Case::config);
}

// Writes down the work instead of doing it.
class RecordingModule : public CaptureModule {
public:
    // One pair per call in call order, so a test can check how often work was reached as well as
    // which work and id arrived.
    std::vector<std::pair<Work, QString>> performed;

protected:
    // Only this last step is replaced. The lookup of the id and the question before clearing
    // notifications still run as in the real module, so an empty record means run() stopped before
    // reaching the work.
    void perform(Work work, const QString& id) override { performed.emplace_back(work, id); }
};

// The tests below count alerts from zero and never clear this list themselves, so they rely on the
// simulation being empty when each one begins.
plat::SimDialogs& dialogs()
{
    return plat::Sim::instance().dialogs();
}

TEST(CaptureDispatch, EveryActionReachesWorkAndNoSettingDoes)
{
    // The comparison works both ways: a runnable entry without work fails, and so does a setting
    // that has some. The id is streamed because the two booleans alone would not say which entry
    // is wrong.
    for (const Feature& entry : CaptureModule::catalogue())
        EXPECT_EQ(CaptureModule::work(entry.id).has_value(), runs(entry)) << entry.id.toStdString();
}

// One tool id and the work it must lead to.
struct DispatchCase {
    const char* id;
    Work work;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DispatchCase. Without it a failure prints the raw bytes of the struct.
void PrintTo(const DispatchCase& c, std::ostream* os)
{
    *os << c.id;
}

class CaptureDispatchTarget : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(CaptureDispatchTarget, IsTheWorkNamedForTheId)
{
    RecordingModule module;
    module.run(GetParam().id);
    // An assertion rather than an expectation, because the next lines read element 0 and would go
    // out of bounds on an empty record.
    ASSERT_EQ(module.performed.size(), 1u);
    EXPECT_EQ(module.performed[0].first, GetParam().work);
    // Several ids share one kind of work, so the id handed on is what tells them apart:
    // "menuBar.weather" and "menuBar.now" both arrive as menuExtra.
    EXPECT_EQ(module.performed[0].second, GetParam().id);
    // None of the listed tools may ask a question first; the one that does has its own test
    // further down.
    EXPECT_TRUE(dialogs().shown().empty());
}

// Test names may hold only letters, digits and underscores, so the name generator turns
// "capture.text" into "capture_text". Two ids that differ only in a dot and an underscore would
// clash.
INSTANTIATE_TEST_SUITE_P(
    Tools, CaptureDispatchTarget,
    ::testing::Values(
        DispatchCase{"capture.text", Work::region}, DispatchCase{"capture.translate", Work::region},
        DispatchCase{"capture.codes", Work::region}, DispatchCase{"capture.clipCodes", Work::clipboardCodes},
        DispatchCase{"capture.color", Work::color}, DispatchCase{"screenshots.folder", Work::shotsFolder},
        DispatchCase{"screenshots.app", Work::shotsViewer}, DispatchCase{"screenshots.open", Work::latestShot},
        DispatchCase{"notifications.click", Work::notifications}, DispatchCase{"menuBar.passwords", Work::menuExtra},
        DispatchCase{"menuBar.weather", Work::menuExtra}, DispatchCase{"menuBar.now", Work::menuExtra},
        DispatchCase{"screenshots.pointer", Work::system}, DispatchCase{"sharing.airdrop", Work::system},
        DispatchCase{"apple.notes", Work::system}, DispatchCase{"apple.maps", Work::system},
        DispatchCase{"toggles.corners", Work::system}, DispatchCase{"system.accent", Work::system},
        DispatchCase{"system.dns", Work::system}),
    [](const auto& info) { return QString(info.param.id).replace('.', '_').toStdString(); });

TEST(CaptureDispatch, AnIdOutsideTheActionsDoesNothing)
{
    RecordingModule module;
    // The match is exact: another case in "capture.TEXT" or one trailing space is enough to miss.
    // An id such as "apple.safari" is a real preference, yet running it must do nothing, because
    // it is a switch that other code reads.
    for (const QString id : {"", "capture.TEXT", "capture.text ", "window.fill", "capture.format", "apple.safari",
                             "notifications.dismiss", "sharing.recipient"})
        module.run(id);
    EXPECT_TRUE(module.performed.empty());
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST(CaptureDispatch, ClearingNotificationsRunsOnlyWhenConfirmed)
{
    RecordingModule module;
    // The answer is queued before run(), since the outcome is checked as soon as run() returns,
    // with no settling in between.
    dialogs().answerNext(QStringLiteral("Cancel"));
    module.run(CaptureKeys::notificationsClear);
    EXPECT_TRUE(module.performed.empty());
    ASSERT_EQ(dialogs().shown().size(), 1u);
    // This reference leads into the list of shown dialogs. Everything is read through it before
    // the second run, which can add a dialog and move the list's storage.
    const plat::Alert& alert = dialogs().shown()[0].alert;
    EXPECT_EQ(alert.messageText, "Clear notifications across all apps?");
    EXPECT_EQ(alert.informativeText, "Quorvantelis will open Notification Center and dismiss alerts that offer a "
                                     "Clear or Close action. This can’t be undone.");
    ASSERT_EQ(alert.buttons.size(), 2u);
    EXPECT_EQ(alert.buttons[0].title, "Clear all");
    EXPECT_EQ(alert.buttons[1].title, "Cancel");

    // The same module and id are used again, so the answer is the only difference. The record was
    // still empty after "Cancel", which means the single entry found below comes from this run.
    dialogs().answerNext(QStringLiteral("Clear all"));
    module.run(CaptureKeys::notificationsClear);
    ASSERT_EQ(module.performed.size(), 1u);
    EXPECT_EQ(module.performed[0], std::pair(Work::notifications, CaptureKeys::notificationsClear));
}

// The system actions and menu-bar extras, on a bare Mac, each reach something the user or the Mac
// sees: an alert, a script, a pane, a tool, a preference or a dialog.
TEST(CaptureDispatch, SystemActionsAndExtrasEachReachVisibleWork)
{
    // The real module is used here, since the recording one would stop short of the effects being
    // counted.
    CaptureModule module;
    module.start();
    auto& sim = plat::Sim::instance();
    // Adds up five records: dialogs, scripts, opened addresses, tool launches and preference
    // writes. A higher sum proves that something happened but not which record grew. The casts
    // keep the sum signed, as standard containers report unsigned sizes and Qt's report signed
    // ones.
    const auto seen = [&sim] {
        return qint64(sim.dialogs().shown().size()) + sim.appleScript().sent().size() +
               sim.workspace().openedURLs().size() + qint64(sim.tools().journal().size()) +
               qint64(sim.prefDomains().writes().size());
    };
    for (const Feature& entry : CaptureModule::catalogue()) {
        const auto work = CaptureModule::work(entry.id);
        // An empty optional differs from both values, so an entry without work is skipped here as
        // well and is never run.
        if (!runs(entry) || (work != Work::system && work != Work::menuExtra))
            continue;
        // Taken anew for each entry because the records keep growing through the loop; one count
        // from before the loop would let the first success hide later tools that do nothing.
        const qint64 before = seen();
        module.run(entry.id);
        // Moving the simulated clock makes delayed steps due, and settling then lets outstanding
        // work finish. Counting before both would miss tools that act after a delay.
        plat::Clock::advance(10);
        testsupport::settle();
        EXPECT_GT(seen(), before) << entry.id.toStdString();
    }
    module.stop();
}

TEST(CaptureDispatch, TheScreenshotFolderToolsAskForTheirFolderAndViewer)
{
    CaptureModule module;
    module.start();
    module.run(QStringLiteral("screenshots.folder"));
    module.run(QStringLiteral("screenshots.open")); // no folder yet: it is asked for first
    module.run(QStringLiteral("screenshots.app"));
    // Three runs give two folder panels: one from "screenshots.folder" and one from
    // "screenshots.open", which still has no folder because the first panel set none.
    // "screenshots.app" shows up in the other list, as a different kind of panel.
    ASSERT_EQ(dialogs().openPanels().size(), 2u);
    EXPECT_EQ(dialogs().openPanels()[0].prompt, "Choose Folder");
    EXPECT_FALSE(dialogs().openPanels()[0].files);
    ASSERT_EQ(dialogs().panels().size(), 1u);
    EXPECT_EQ(dialogs().panels()[0].prompt, "Use for screenshots");
    module.stop();
}

// Turning "screenshots.name" on needs the system's language model.
struct NamingCase {
    const char* name;
    int systemMajor;
    bool modelEnabled;
    bool kept;
};

void PrintTo(const NamingCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptureNamingSwitch : public ::testing::TestWithParam<NamingCase> {};

TEST_P(CaptureNamingSwitch, StaysOnOnlyWithTheLanguageModel)
{
    // The version and the model are set up before changed() is called, as that call decides
    // whether the switch may stay on.
    plat::Process::setSystemVersion(QVersionNumber(GetParam().systemMajor, 0));
    plat::Sim::instance().languageModel().setEnabled(GetParam().modelEnabled);
    CaptureModule module;
    Pref::set(CaptureKeys::screenshotsPath, shotfx::folder()); // a watched folder: naming needs no other
    Pref::set(CaptureKeys::screenshotsName, true);
    QStringList announced;
    // Observing begins after both Pref::set calls, so the list holds just what changed() causes.
    // The observation is declared after the list it captures by reference and is therefore
    // destroyed before it.
    const auto observation = plat::NotificationCenter::local().observe(
        Pref::notification, [&](const QVariant& key) { announced.append(key.toString()); });

    // The preference is already true at this point. A refusal therefore has to write it back to
    // false, and not merely decline to turn it on.
    module.changed(CaptureKeys::screenshotsName);

    EXPECT_EQ(Pref::defaults().boolean(CaptureKeys::screenshotsName), GetParam().kept);
    if (GetParam().kept) {
        EXPECT_TRUE(dialogs().shown().empty());
        EXPECT_TRUE(announced.isEmpty());
        return;
    }
    // Exactly one announcement: whoever shows the switch learns that it went off, and writing it
    // back does not set off a chain of further changes.
    EXPECT_EQ(announced, QStringList{CaptureKeys::screenshotsName}) << "the switch is seen going off";
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].alert.messageText, "Naming needs Apple Intelligence");
    EXPECT_EQ(dialogs().shown()[0].alert.informativeText, "Use macOS 27 or later with Apple Intelligence enabled.");
    EXPECT_TRUE(dialogs().shown()[0].alert.bringAppForward);
}

// Each refusal misses a single condition: version 26 has the model on, and version 27 has it off.
// Together with the last row they show that both are needed and that 27 itself is enough.
INSTANTIATE_TEST_SUITE_P(Systems, CaptureNamingSwitch,
                         ::testing::Values(NamingCase{"below27", 26, true, false},
                                           NamingCase{"modelOff", 27, false, false},
                                           NamingCase{"modelOn", 27, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureNaming, TurningItOffNeedsNothing)
{
    CaptureModule module;
    Pref::set(CaptureKeys::screenshotsName, false);
    // Neither the system version nor the model is set up in this test, because switching off must
    // not depend on them.
    module.changed(CaptureKeys::screenshotsName);
    EXPECT_FALSE(Pref::defaults().boolean(CaptureKeys::screenshotsName));
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST(CaptureDismissTimer, RepeatsWhileTheSwitchIsOnAndIsNeverTwo)
{
    CaptureModule module;
    module.start();
    // The baseline is taken after start(), so any other timers the module keeps are part of it and
    // the later counts concern the dismissal timer alone.
    const int idle = plat::Clock::pendingCount();
    EXPECT_FALSE(module.dismissTimer().isActive());

    Pref::set(CaptureKeys::notificationsDismiss, true);
    plat::Clock::advance(0); // the settings are saved
    module.changed(CaptureKeys::notificationsDismiss);
    ASSERT_TRUE(module.dismissTimer().isActive());
    EXPECT_EQ(module.dismissTimer().interval(), CaptureModule::dismissInterval);
    EXPECT_EQ(module.dismissTimer().tolerance(), CaptureModule::dismissTolerance);
    EXPECT_EQ(plat::Clock::pendingCount(), idle + 1);

    // Reports the same switch again while it is on. A second timer would raise the count to idle +
    // 2 and dismiss banners twice per interval.
    module.changed(CaptureKeys::notificationsDismiss);
    EXPECT_EQ(plat::Clock::pendingCount(), idle + 1) << "switched on again: still one timer";
    // Four whole intervals pass, so a timer that fired once and ended would be inactive by now.
    plat::Clock::advance(4 * CaptureModule::dismissInterval);
    EXPECT_TRUE(module.dismissTimer().isActive());
    EXPECT_EQ(plat::Clock::pendingCount(), idle + 1);

    Pref::set(CaptureKeys::notificationsDismiss, false);
    plat::Clock::advance(0);
    module.changed(CaptureKeys::notificationsDismiss);
    EXPECT_FALSE(module.dismissTimer().isActive());
    // Back at the baseline exactly: switching off leaves no pending timer behind.
    EXPECT_EQ(plat::Clock::pendingCount(), idle);
}

TEST(CaptureDismissTimer, StartsWithTheModuleAndEndsWithIt)
{
    // The preference is on before the module exists, and changed() is never called. The timer must
    // come from start() reading the saved value, not from the constructor.
    Pref::set(CaptureKeys::notificationsDismiss, true);
    CaptureModule module;
    EXPECT_FALSE(module.dismissTimer().isActive());
    module.start();
    EXPECT_TRUE(module.dismissTimer().isActive());
    module.stop();
    EXPECT_FALSE(module.dismissTimer().isActive());
}

TEST(CaptureSafari, KeyDownsAreAskedForOnlyWhileTheSwitchIsOn)
{
    CaptureModule module;
    EXPECT_TRUE(module.eventTypes().empty());
    // Set after the module was built and without calling changed(), so the answer has to come from
    // the current preference and not from a copy made earlier.
    Pref::set(CaptureKeys::appleSafari, true);
    EXPECT_EQ(module.eventTypes(), std::vector<Type>{Type::keyDown});
}

TEST(CaptureSafari, DeleteInSafariPassesWhileItsFocusCannotBeRead)
{
    auto& sim = plat::Sim::instance();
    // Permission, the front app and the switch all favour the shortcut, which leaves the
    // unreadable focus as the reason the press is let through.
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
    sim.workspace().bringToFront(sim.workspace().launch("com.apple.Safari", "Safari"));
    Pref::set(CaptureKeys::appleSafari, true);
    CaptureModule module;
    plat::Event press;
    press.type = Type::keyDown;
    press.keyCode = 51;
    // False means the press is not consumed and goes on to Safari. Delete may be meant for a text
    // field there, so when the focus is unknown the key keeps its ordinary effect.
    EXPECT_FALSE(module.handle(Type::keyDown, press));
    EXPECT_TRUE(sim.events().posted().empty());
}

struct NavigateCase {
    const char* name;
    plat::EventFlags flags;
    bool repeat;
    std::optional<std::uint16_t> posted; // the bracket key, with ⌘
};

void PrintTo(const NavigateCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptureSafariNavigation : public ::testing::TestWithParam<NavigateCase> {};

TEST_P(CaptureSafariNavigation, PostsOneTaggedCommandBracket)
{
    plat::Event press;
    press.type = Type::keyDown;
    press.keyCode = 51;
    press.flags = GetParam().flags;
    press.autorepeat = GetParam().repeat;
    // Called directly, past the checks in handle(), so these cases cover only how a press is
    // turned into posted keys.
    CaptureModule::navigate(press);
    const auto& posted = plat::Sim::instance().events().posted();
    if (!GetParam().posted) {
        EXPECT_TRUE(posted.empty());
        return;
    }
    // One press becomes a key down and a key up; without the second the bracket key would appear
    // to stay held.
    ASSERT_EQ(posted.size(), 2u);
    for (const auto& [event, down] : {std::pair(posted[0].event, true), std::pair(posted[1].event, false)}) {
        EXPECT_EQ(event.type, down ? Type::keyDown : Type::keyUp);
        EXPECT_EQ(event.keyCode, *GetParam().posted);
        // An exact comparison: the Shift that chose "forward" must not be carried over, or Safari
        // would receive ⇧⌘ with the bracket instead of ⌘ alone.
        EXPECT_EQ(event.flags, Flag::command);
        // The tag marks both events as the app's own, so they can be told apart from keys the
        // person pressed.
        EXPECT_EQ(event.userData, QV::eventTag);
    }
}

// Key 33 is the left bracket and 30 the right one. Caps Lock has a flag of its own, so it must
// still go back, and a held key posts nothing, with or without Shift, so that one long press does
// not run through many pages.
INSTANTIATE_TEST_SUITE_P(Presses, CaptureSafariNavigation,
                         ::testing::Values(NavigateCase{"back", 0, false, 33},
                                           NavigateCase{"forwardWithShift", Flag::shift, false, 30},
                                           NavigateCase{"capsLockIsNoShift", Flag::alphaShift, false, 33},
                                           NavigateCase{"repeat", 0, true, std::nullopt},
                                           NavigateCase{"shiftedRepeat", Flag::shift, true, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
