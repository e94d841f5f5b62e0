/*
 * Tests how shortcuts are assigned, stored, registered as global hot keys and turned into tool
 * calls. The hot key system is simulated: press() and deliver() stand for the user and the system,
 * takeByOtherApp() blocks a combination, and live() shows what is registered now. A BindingCenter
 * reads the "bindings" preference, registers the chords in start() and reports a press through its
 * invoke callback, which the fixture collects in invoked. Tests that need stored data must
 * therefore write the preference before they create the center.
 */
#include "input/BindingCenter.h"
#include "app/Pref.h"
#include "app/QV.h"
#include "platform/HotKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/Sim.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t cmd = Chord::command;

// Gives each test the simulated hot keys, a list of the tools called and a count of writes to the
// stored bindings. The callbacks capture the fixture, so a BindingCenter must not outlive the test
// body; keeping it in a local variable ensures that.
class Bindings : public ::testing::Test {
protected:
    plat::SimHotKeys& hotKeys = plat::Sim::instance().hotKeys();
    std::vector<QString> invoked;

    std::unique_ptr<BindingCenter> started()
    {
        auto bindings = std::make_unique<BindingCenter>();
        // Set before start(), so that no hot key can fire while the callback is still missing.
        bindings->invoke = [this](const QString& id) { invoked.push_back(id); };
        bindings->start();
        return bindings;
    }

    // Tests compare two readings of this count, which keeps them independent of writes made
    // earlier.
    int bindingWrites() { return m_writes; }

    void SetUp() override
    {
        m_observation = plat::NotificationCenter::local().observe(Pref::notification, [this](const QString& key) {
            // The notification carries the key of any changed preference, so writes to others,
            // such as key.hyper, are left out.
            if (key == "bindings")
                ++m_writes;
        });
    }

private:
    int m_writes = 0;
    // Kept as a member so that the observation lasts for the whole test, and declared after the
    // counter its callback changes.
    plat::NotificationCenter::Observation m_observation;
};

TEST_F(Bindings, AssignedShortcutFiresItsTool)
{
    auto bindings = started();
    ASSERT_TRUE(bindings->assign(Chord{3, cmd | Chord::option}, "window.fill"));
    EXPECT_EQ(hotKeys.press(3, cmd | Chord::option), plat::HotKeys::noErr);
    EXPECT_EQ(invoked, std::vector<QString>{"window.fill"});
    // 2304 is 256 for Command plus 2048 for Option.
    EXPECT_EQ(Pref::defaults().data("bindings"), QByteArray(R"({"window.fill":{"key":3,"modifiers":2304}})"));
}

struct AssignCase {
    const char* name;
    Chord chord;
    bool hyperOn;
    bool accepted;
};

void PrintTo(const AssignCase& c, std::ostream* os)
{
    *os << c.name;
}

class AssignRules : public Bindings, public ::testing::WithParamInterface<AssignCase> {};

// The outcome must agree in both places: a refused chord returns false and also leaves nothing in
// the saved bindings.
TEST_P(AssignRules, AcceptOrRefuse)
{
    Pref::set("key.hyper", GetParam().hyperOn);
    auto bindings = started();
    EXPECT_EQ(bindings->assign(GetParam().chord, "capture.text"), GetParam().accepted);
    EXPECT_EQ(bindings->saved().contains("capture.text"), GetParam().accepted);
}

// A letter with Shift alone is too weak, while F5 needs no modifier. Command with F20 depends on
// the Hyper setting, which uses F20 as its carrier key; F20 alone is refused even with Hyper off.
INSTANTIATE_TEST_SUITE_P(Table, AssignRules,
                         ::testing::Values(AssignCase{"shift_letter_refused", {0, Chord::shift}, false, false},
                                           AssignCase{"f5_alone_accepted", {96, 0}, false, true},
                                           AssignCase{"command_f20_with_hyper_refused", {90, cmd}, true, false},
                                           AssignCase{"command_f20_without_hyper", {90, cmd}, false, true},
                                           AssignCase{"f20_alone_refused", {90, 0}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bindings, ChordOfAnotherToolIsRefusedAndStaysWithIt)
{
    auto bindings = started();
    ASSERT_TRUE(bindings->assign(Chord{3, cmd}, "window.fill"));
    EXPECT_FALSE(bindings->assign(Chord{3, cmd}, "window.isolate"));
    EXPECT_EQ(bindings->saved().value("window.fill"), (Chord{3, cmd}));
    EXPECT_FALSE(bindings->saved().contains("window.isolate"));
}

TEST_F(Bindings, SameChordAgainIsKeptWithoutARewrite)
{
    auto bindings = started();
    ASSERT_TRUE(bindings->assign(Chord{3, cmd}, "window.fill"));
    // Both numbers are taken after the first assignment, so any rewrite or second registration by
    // the repeated call would show.
    const int writes = bindingWrites();
    const auto live = hotKeys.live().size();
    EXPECT_TRUE(bindings->assign(Chord{3, cmd}, "window.fill"));
    EXPECT_EQ(bindingWrites(), writes);
    EXPECT_EQ(hotKeys.live().size(), live);
}

TEST_F(Bindings, FailedNewRegistrationLeavesTheOldHotKeyWorking)
{
    auto bindings = started();
    ASSERT_TRUE(bindings->assign(Chord{3, cmd}, "window.fill"));
    // The new chord has to be registered before the old one is given up; in the other order this
    // failure would leave the tool with no shortcut at all.
    hotKeys.takeByOtherApp(4, cmd);
    EXPECT_FALSE(bindings->assign(Chord{4, cmd}, "window.fill"));
    EXPECT_EQ(bindings->saved().value("window.fill"), (Chord{3, cmd}));
    hotKeys.press(3, cmd);
    EXPECT_EQ(invoked, std::vector<QString>{"window.fill"});
}

TEST_F(Bindings, MovingAShortcutUnregistersTheOldOne)
{
    auto bindings = started();
    ASSERT_TRUE(bindings->assign(Chord{3, cmd}, "window.fill"));
    ASSERT_TRUE(bindings->assign(Chord{4, cmd}, "window.fill"));
    EXPECT_EQ(hotKeys.live().size(), 1u);
    // An empty result means that no registration received the press, which differs from one that
    // was received and returned an error.
    EXPECT_FALSE(hotKeys.press(3, cmd).has_value());
}

// Key 3 moves from one tool to another. The press must reach the new owner, so a registration may
// not stay tied to the tool that held the combination before.
TEST_F(Bindings, AFreedCombinationServesTheToolThatTakesItNext)
{
    auto bindings = started();
    ASSERT_TRUE(bindings->assign(Chord{3, cmd}, "window.fill"));
    ASSERT_TRUE(bindings->assign(Chord{4, cmd}, "window.fill"));
    ASSERT_TRUE(bindings->assign(Chord{3, cmd}, "capture.text"));
    hotKeys.press(3, cmd);
    hotKeys.press(4, cmd);
    EXPECT_EQ(invoked, (std::vector<QString>{"capture.text", "window.fill"}));
    ASSERT_TRUE(bindings->assign(std::nullopt, "window.fill"));
    EXPECT_FALSE(hotKeys.press(4, cmd).has_value());
}

TEST_F(Bindings, ThousandsOfStoredShortcutsEachReachTheirToolAndStopReleasesThemAll)
{
    QJsonObject stored;
    // Each i gets its own chord: the remainder by 200 is the key and the quotient goes into the
    // modifier bits above Command. For 1234 that is key 34 and 6 << 9 = 3072, with Command 3328.
    for (std::uint32_t i = 0; i < 2000; ++i)
        stored.insert(QStringLiteral("tool.%1").arg(i), Chord{i % 200, cmd | (i / 200) << 9}.toJson());
    Pref::set("bindings", QJsonDocument(stored).toJson(QJsonDocument::Compact));
    auto bindings = started();
    EXPECT_EQ(hotKeys.live().size(), 2000u);
    EXPECT_TRUE(bindings->conflicts().isEmpty());
    // Picks both ends of the range, the step from 199 to 200 where the key returns to 0 and the
    // modifiers change, and one value in between.
    for (std::uint32_t i : {0u, 1u, 199u, 200u, 1234u, 1999u})
        hotKeys.press(i % 200, cmd | (i / 200) << 9);
    EXPECT_EQ(invoked, (std::vector<QString>{"tool.0", "tool.1", "tool.199", "tool.200", "tool.1234", "tool.1999"}));
    bindings->stop();
    EXPECT_TRUE(hotKeys.live().empty());
    EXPECT_FALSE(hotKeys.press(3, cmd).has_value());
}

// A chord that could not be registered stays saved and is listed as a conflict. Assigning the same
// chord normally returns early without registering, so this case must be excepted or the conflict
// could never be cleared.
TEST_F(Bindings, SavedChordTakenAtStartIsAConflictAndRetriedOnReassign)
{
    Pref::set("bindings", QByteArray(R"({"window.fill":{"key":3,"modifiers":256}})"));
    hotKeys.takeByOtherApp(3, cmd);
    auto bindings = started();
    EXPECT_TRUE(bindings->conflicts().contains("window.fill"));
    EXPECT_TRUE(bindings->saved().contains("window.fill"));
    hotKeys.releaseByOtherApp(3, cmd);
    EXPECT_TRUE(bindings->assign(Chord{3, cmd}, "window.fill"));
    EXPECT_FALSE(bindings->conflicts().contains("window.fill"));
}

// Removing a tool that has no shortcut still returns true and writes once, unlike assigning an
// unchanged chord.
TEST_F(Bindings, RemovalAlwaysSucceedsAndRewrites)
{
    auto bindings = started();
    const int writes = bindingWrites();
    EXPECT_TRUE(bindings->assign(std::nullopt, "nothing.here"));
    EXPECT_EQ(bindingWrites(), writes + 1);
}

TEST_F(Bindings, ForeignSignatureIsLeftToOthersAndAnUnownedNumberIsHandled)
{
    auto bindings = started();
    // A foreign signature is handed back as not handled, so that another handler can take it. With
    // our own tag the event counts as handled even if no tool holds number 999.
    EXPECT_EQ(hotKeys.deliver(0x41424344, 1), plat::HotKeys::eventNotHandledErr);
    EXPECT_EQ(hotKeys.deliver(QV::eventTag, 999), plat::HotKeys::noErr);
    EXPECT_TRUE(invoked.empty());
}

TEST_F(Bindings, OneUndecodableEntryDoesNotHideTheOthers)
{
    Pref::set("bindings", QByteArray(R"({"window.fill":{"key":3,"modifiers":256},"bad.one":{"key":5}})"));
    // start() is not called here: the saved bindings are readable right after construction. The
    // entry bad.one lacks its modifiers and is dropped alone.
    BindingCenter bindings;
    EXPECT_EQ(bindings.saved().keys(), QStringList{"window.fill"});
}

TEST_F(Bindings, InspectNamesWhoUsesAChord)
{
    // The first entry has a bit beside Command that the comparison must ignore, the second is
    // switched off, and the third holds its key code as text.
    hotKeys.setSymbolicHotKeys(QVariantList{
        QVariantMap{{"kHISymbolicHotKeyEnabled", true},
                    {"kHISymbolicHotKeyCode", 49},
                    {"kHISymbolicHotKeyModifiers", 0x100 | 0x10000}},
        QVariantMap{
            {"kHISymbolicHotKeyEnabled", false}, {"kHISymbolicHotKeyCode", 50}, {"kHISymbolicHotKeyModifiers", 0x100}},
        QVariantMap{
            {"kHISymbolicHotKeyEnabled", true}, {"kHISymbolicHotKeyCode", "51"}, {"kHISymbolicHotKeyModifiers", 0}},
    });
    hotKeys.takeByOtherApp(7, cmd);
    auto bindings = started();
    ASSERT_TRUE(bindings->assign(Chord{49, cmd}, "capture.text")); // ours, though the system has it too
    const QHash<QString, QString> names{{"capture.text", "Capture text"}};
    EXPECT_EQ(bindings->inspect(Chord{49, cmd}, names), "Quorvantelis • Capture text");
    bindings->assign(std::nullopt, "capture.text");
    // Once our own binding is gone the same chord falls through to the system's entry, so our
    // tools are looked up first.
    EXPECT_EQ(bindings->inspect(Chord{49, cmd}, names),
              "An enabled macOS shortcut uses this combination. Check Keyboard → Keyboard Shortcuts.");
    EXPECT_EQ(bindings->inspect(Chord{0, Chord::shift}, names), "Use a function key or include ⌘, ⌥ or ⌃.");
    // Only a trial registration can reveal this owner, since key 7 is not in the system's list.
    EXPECT_EQ(bindings->inspect(Chord{7, cmd}, names), "Reserved by macOS or another app. Its owner isn’t exposed.");
    EXPECT_EQ(bindings->inspect(Chord{50, cmd}, names),
              "Available for global registration. App menu shortcuts may still use it.");
    EXPECT_TRUE(hotKeys.live().empty()); // the trial registration is gone again
}

} // namespace
