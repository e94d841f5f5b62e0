/*
 * Checks how Center records shortcuts, suspends input rules and sorts enabled entries into lists.
 * The recording tests call listen() or the inspector command, send simulated key presses, and then
 * read the hint, the saved bindings and whether the router is paused. The suspension tests watch
 * the router's event tap, whose refresh may wait for the next turn, so they advance the clock by
 * zero before looking.
 */
#include "app/CenterFixture.h"
#include "input/InputRouter.h"
#include "platform/KeyMonitor.h"

#include <QWidget>
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using namespace centertest;
using plat::EventFlag::command;
using plat::EventFlag::shift;

namespace {

// Codes name physical keys, not characters: the tests below see 3 shown as F, 0 as A, and Qt's K
// key arrive as 40.
plat::Event press(std::uint16_t code, plat::EventFlags flags = 0)
{
    plat::Event event;
    event.type = plat::EventType::keyDown;
    event.keyCode = code;
    event.flags = flags;
    return event;
}

// Accessibility is granted before Center is built, so a missing permission cannot influence these
// tests. The two window tools give one target to record for and one to hold a competing shortcut.
class Recording : public CenterFixture {
protected:
    void SetUp() override
    {
        plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::accessibility);
        build([](Fakes& f) {
            f.windowModule->entries = {entry("window.fill", Group::windows, Kind::action(), "Fill"),
                                       entry("window.isolate", Group::windows, Kind::action(), "Isolate")};
        });
        center->start();
    }
};

struct PressCase {
    const char* name;
    plat::Event key;
    // The value deliver() must return: true when the recording swallowed the key, false when it
    // let the key through to the app.
    bool consumed;
    // Also the expected pause state of the router, which has to follow the recording.
    bool stillRecording;
    const char* hint;
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecordingPresses : public Recording, public ::testing::WithParamInterface<PressCase> {};

TEST_P(RecordingPresses, DecideWhatARecordingDoes)
{
    // Occupies Command with key 0, so the taken_chord_hint case has something to collide with.
    ASSERT_TRUE(center->bindings().assign(Chord{0, Chord::command}, "window.isolate"));
    center->listen("window.fill");
    EXPECT_EQ(center->recording(), QString("window.fill"));
    // With the router paused, the keys being recorded do not set off input rules at the same time.
    EXPECT_TRUE(center->router().paused);

    EXPECT_EQ(plat::KeyMonitor::deliver(GetParam().key), GetParam().consumed);
    EXPECT_EQ(center->recording().has_value(), GetParam().stillRecording);
    EXPECT_EQ(center->hint().toStdString(), GetParam().hint);
    // A router left paused after the recording ended would keep the input rules off.
    EXPECT_EQ(center->router().paused, GetParam().stillRecording);
}

// Return, Tab, Space and keypad Enter pass through, with Shift making no difference to Return, so
// the keyboard can still operate the window. Adding Command turns Return into a shortcut. A
// refused chord is swallowed and leaves the recording open with a hint: Shift with key 40 lacks a
// required modifier, and Command with key 0 belongs to window.isolate. Escape is swallowed too,
// but ends the recording.
INSTANTIATE_TEST_SUITE_P(Table, RecordingPresses,
                         ::testing::Values(PressCase{"return_passes", press(36), false, true, ""},
                                           PressCase{"tab_passes", press(48), false, true, ""},
                                           PressCase{"space_passes", press(49), false, true, ""},
                                           PressCase{"keypad_enter_passes", press(76), false, true, ""},
                                           PressCase{"shift_return_passes", press(36, shift), false, true, ""},
                                           PressCase{"command_return_recorded", press(36, command), true, false, ""},
                                           PressCase{"shift_letter_hint", press(40, shift), true, true,
                                                     "Include ⌘, ⌥ or ⌃, or use a function key."},
                                           PressCase{"taken_chord_hint", press(0, command), true, true,
                                                     "That combination is already in use. Try a different shortcut."},
                                           PressCase{"escape_cancels", press(53), true, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The event flags must come out as the matching Chord modifiers, and saving must close the
// recording without a further call.
TEST_F(Recording, SavedShortcutEndsTheRecording)
{
    center->listen("window.fill");
    plat::KeyMonitor::deliver(press(3, command | shift));
    EXPECT_EQ(center->bindings().saved().value("window.fill"), (Chord{3, Chord::command | Chord::shift}));
    EXPECT_FALSE(center->recording().has_value());
    EXPECT_FALSE(plat::KeyMonitor::deliver(press(4, command))); // the monitor is gone
}

TEST_F(Recording, KeyPressInTheAppsWindowIsRecorded)
{
    center->listen("window.fill");
    QWidget window;
    window.show();
    // This press goes through Qt's event delivery instead of KeyMonitor::deliver(). On macOS Qt
    // reports Command as ControlModifier and Control as MetaModifier, so holding both yields
    // Command plus Control.
    QTest::keyClick(&window, Qt::Key_K, Qt::MetaModifier | Qt::ControlModifier);
    EXPECT_EQ(center->bindings().saved().value("window.fill"), (Chord{40, Chord::command | Chord::control}));
}

TEST_F(Recording, InspectorKeepsListeningAndDescribesEachPress)
{
    ASSERT_TRUE(center->bindings().assign(Chord{3, Chord::command}, "window.fill"));
    // The inspector records under its own id, key.inspect, so a press replaces the hint instead of
    // being saved for a tool.
    center->perform("key.inspect");
    // Command with key 3 was assigned to window.fill above, so the hint names that tool by its
    // title after the chord.
    plat::KeyMonitor::deliver(press(3, command));
    EXPECT_EQ(center->hint().toStdString(), "⌘F   •   Quorvantelis • Fill");
    // A chord that could not be assigned is still described, followed by the reason.
    plat::KeyMonitor::deliver(press(0, shift));
    EXPECT_EQ(center->hint().toStdString(), "⇧A   •   Use a function key or include ⌘, ⌥ or ⌃.");
    EXPECT_EQ(center->recording(), QString("key.inspect"));
}

TEST_F(Recording, NoToolRunsWhileRecording)
{
    center->listen("window.fill");
    // Removes the start entries that SetUp caused, so an empty log means that perform() ran
    // nothing.
    log.clear();
    center->perform("window.isolate");
    EXPECT_TRUE(log.empty());
}

// Leaving the page must undo both halves of listen(): the recording itself and the router's pause.
TEST_F(Recording, NavigatingEndsTheRecording)
{
    center->listen("window.fill");
    center->navigate("Overview");
    EXPECT_FALSE(center->recording().has_value());
    EXPECT_FALSE(center->router().paused);
}

class InputRules : public CenterFixture {
protected:
    void SetUp() override
    {
        plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::accessibility);
        // One module asking for keyDown is enough for the router to install a tap, which the tests
        // below rely on.
        build([](Fakes& f) { f.toolsModule->types = {plat::EventType::keyDown}; });
        center->start();
    }
};

// The two toggles cancel out before the queued work runs, so the next turn finds nothing suspended
// and the tap stays.
TEST_F(InputRules, SuspendAndResumeWithinOneTurnLeaveTheTap)
{
    ASSERT_TRUE(center->router().hasTap());
    center->toggleInputSuspension();
    center->toggleInputSuspension();
    plat::Clock::advance(0);
    EXPECT_TRUE(center->router().hasTap());
    EXPECT_FALSE(center->inputSuspended());
}

TEST_F(InputRules, SystemDisableSuspendsTheRulesUntilTheUserResumes)
{
    // Stands for the system switching the taps off, which Center must treat as a suspension.
    plat::Sim::instance().events().disableTaps(true);
    plat::Clock::advance(0);
    EXPECT_TRUE(center->inputSuspended());
    // A settings write normally refreshes the router on the next turn. This one must not bring the
    // tap back while the rules are suspended.
    Pref::set("menu.classic", true);
    plat::Clock::advance(0);
    EXPECT_FALSE(center->router().hasTap());

    // Resuming installs the tap at once; the checks below do not advance the clock.
    center->toggleInputSuspension();
    EXPECT_FALSE(center->inputSuspended());
    EXPECT_TRUE(center->router().hasTap());
}

TEST_F(CenterFixture, EnabledListsSortEntriesInEffect)
{
    // Withholding the permission is what sends tools.locked to the blocked list, although it is
    // switched on just like tools.on.
    plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::accessibility, false);
    build([](Fakes& f) {
        f.toolsModule->entries = {
            entry("tools.on", Group::utilities, Kind::toggle()),
            entry("tools.locked", Group::utilities, Kind::toggle(), "Locked", true),
            entry("tools.duration", Group::utilities, Kind::choice({"1 hour", "2 hours"})),
            entry("tools.name", Group::utilities, Kind::field("Name")),
            entry("tools.off", Group::utilities, Kind::toggle()),
        };
        f.captureModule->entries = {entry("capture.format", Group::capture, Kind::choice({"PNG", "JPEG"}))};
    });
    for (const char* id : {"tools.on", "tools.locked"})
        Pref::set(id, true);
    Pref::set("tools.duration", QStringLiteral("2 hours")); // refines tools.awake
    Pref::set("tools.name", QStringLiteral("Desk"));
    Pref::set("capture.format", QStringLiteral("JPEG"));

    // Center also lists features from modules that are not faked here, so the comparison is
    // narrowed to the ids this test declares.
    auto ids = [](const std::vector<Feature>& list) {
        std::vector<std::string> result;
        for (const auto& f : list)
            if (f.id.startsWith("tools.") || f.id.startsWith("capture."))
                result.push_back(f.id.toStdString());
        return result;
    };
    EXPECT_THAT(ids(center->active()), ElementsAre("tools.on"));
    EXPECT_THAT(ids(center->blockedChoices()), ElementsAre("tools.locked"));
    // The choices hold their second option rather than the default first one, and the field holds
    // text. tools.off was not switched on and appears in none of the lists.
    EXPECT_THAT(ids(center->configured()), ElementsAre("capture.format", "tools.duration", "tools.name"));
}

} // namespace
