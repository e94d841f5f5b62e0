/*
 * Checks the mouse hook that turns a plain click on the menu bar's sound item into an Option
 * click, which shows the input devices too. The fixture builds a simulated Control Center and
 * passes presses and releases to AudioMenu::showInputs, which changes the flags of the event in
 * place and lets the event through. The hook finds the item under the pointer through
 * accessibility calls, and the simulator's journal tells which calls a press caused. A changed
 * press is remembered until its release, so the order of events within a test matters. The rules
 * for names are checked separately at the end.
 */
#include "audio/AudioMenu.h"
#include "app/Pref.h"
#include "audio/AudioKeys.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"
#include "support/Mutator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

namespace AX = plat::AX;
namespace Attr = plat::AX::Attribute;
using plat::SimAX;
using plat::EventFlag::alternate;

// Control Center's extras in the menu bar of the built-in display (notched, 37 points tall).
class AudioMenuTest : public ::testing::Test {
protected:
    // The hook acts only with accessibility granted and the preference on, so both are set for
    // every test. The journal is cleared last, so that it holds just the lookups of the events a
    // test sends.
    AudioMenuTest()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        Pref::set(AudioKeys::showInputs, true);
        sound = extras.item("com.apple.menuextra.sound");
        ax.clearJournal();
    }

    // Reading attributes directly like this leaves no trace in the journal: tests call it and
    // still expect the journal to be empty.
    QPointF centreOf(SimAX::NodeId node) const
    {
        return QRectF(ax.attribute(node, Attr::position).toPointF(), ax.attribute(node, Attr::size).toSizeF()).center();
    }

    // The flags the event carries on after the hook saw it.
    plat::EventFlags press(const QPointF& at, plat::EventFlags flags = 0)
    {
        return send(plat::EventType::leftMouseDown, at, flags);
    }
    plat::EventFlags release(const QPointF& at) { return send(plat::EventType::leftMouseUp, at, 0); }

    plat::EventFlags send(plat::EventType type, const QPointF& at, plat::EventFlags flags)
    {
        plat::Event event;
        event.type = type;
        event.location = at;
        event.flags = flags;
        // A result of false lets the event go on to the application. Checking it here covers every
        // press and release in these tests.
        EXPECT_FALSE(AudioMenu::showInputs(event)) << "never swallowed";
        return event.flags;
    }

    bool readsAttribute(const QString& name) const
    {
        // Looks at attribute names alone, whichever element was asked, over all calls since the
        // journal was last cleared.
        const auto& journal = ax.journal();
        return std::any_of(journal.begin(), journal.end(), [&](const SimAX::Call& c) { return c.name == name; });
    }

    plat::Sim& sim = plat::Sim::instance();
    SimAX& ax = sim.ax();
    plat::scene::MenuExtras extras = plat::scene::controlCenter();
    SimAX::NodeId sound = 0;
};

TEST_F(AudioMenuTest, APlainClickOnTheSoundItemBecomesAnOptionClick)
{
    const QPointF at = centreOf(sound);
    EXPECT_EQ(press(at), alternate);
    // The offset (3, 4) is a distance of 5 points.
    EXPECT_EQ(release(at + QPointF(3, 4)), alternate) << "released within 6 points";
    EXPECT_EQ(release(at), 0u) << "the press was used up by its release";
}

TEST_F(AudioMenuTest, ItIsFoundByItsLabelWhateverItsIdentifier)
{
    ax.setAttribute(sound, Attr::identifier, "com.example.renamed");
    ax.setAttribute(sound, Attr::description, "Sound, 40%");
    EXPECT_EQ(press(centreOf(sound)), alternate);
    ax.removeAttribute(sound, Attr::description);
    ax.setAttribute(sound, Attr::title, "Volume: muted");
    EXPECT_EQ(press(centreOf(sound)), alternate);
    // Begins with the same letters as "Sound" but is a longer word, so it must not match.
    ax.setAttribute(sound, Attr::title, "Soundboard");
    EXPECT_EQ(press(centreOf(sound)), 0u);
}

TEST_F(AudioMenuTest, APressWithAModifierPassesUnchanged)
{
    for (const plat::EventFlags held :
         {plat::EventFlag::command, plat::EventFlag::shift, plat::EventFlag::control, plat::EventFlag::alternate}) {
        // A held Option key comes back as it was too, but such a press is not remembered, so its
        // release gains nothing.
        EXPECT_EQ(press(centreOf(sound), held), held);
        EXPECT_EQ(release(centreOf(sound)), 0u);
    }
    EXPECT_TRUE(ax.journal().empty()) << "nothing was looked up";
    // Caps Lock is no modifier here.
    EXPECT_EQ(press(centreOf(sound), plat::EventFlag::alphaShift), plat::EventFlag::alphaShift | alternate);
}

TEST_F(AudioMenuTest, AReleaseThatMovedAwayKeepsItsFlags)
{
    const QPointF at = centreOf(sound);
    EXPECT_EQ(press(at), alternate);
    EXPECT_EQ(release(at + QPointF(10, 0)), 0u);
}

TEST_F(AudioMenuTest, AnotherMenuBarItemIsLeftAloneWithoutLookingAtItsParents)
{
    const SimAX::NodeId wifi = extras.item("com.apple.menuextra.wifi");
    EXPECT_EQ(press(centreOf(wifi)), 0u);
    // The item's own label was read and did not match. Asking for its parent would be one more
    // call to the other application while the click waits.
    EXPECT_TRUE(readsAttribute(Attr::title));
    EXPECT_FALSE(readsAttribute(Attr::parent));
    EXPECT_EQ(release(centreOf(wifi)), 0u);
}

TEST_F(AudioMenuTest, AnInnerElementCountsUpToItsGrandparent)
{
    // Sound item (a menu extra) > group > image; a press on the image.
    ax.setAttribute(sound, Attr::role, AX::Role::menuExtra);
    // All elements get the frame of the sound item, so a press at its centre hits the innermost
    // one.
    const QVariantMap frame{{Attr::position, ax.attribute(sound, Attr::position)},
                            {Attr::size, ax.attribute(sound, Attr::size)}};
    const SimAX::NodeId group = ax.add(sound, "AXGroup", frame);
    const SimAX::NodeId image = ax.add(group, "AXImage", frame);
    EXPECT_EQ(press(centreOf(image)), alternate);
    // One level deeper is too far.
    ax.add(image, "AXImage", frame);
    // The press now hits the new image, three steps below the sound item; before, it was two:
    // image, group, item.
    EXPECT_EQ(press(centreOf(image)), 0u);
}

TEST_F(AudioMenuTest, TheSystemUIServersVolumeItemCountsToo)
{
    const auto old = plat::scene::menuExtras("com.apple.systemuiserver", "SystemUIServer",
                                             {{"com.apple.menuextra.volume", {}, {}, AX::Role::menuExtra, 32}});
    // Takes Control Center's items away, so the older volume item is the only one that can match.
    ax.remove(extras.bar);
    EXPECT_EQ(press(centreOf(old.items.front())), alternate);
}

TEST_F(AudioMenuTest, AnUnresponsiveOwnerHoldsThePressNoLongerThanTheTimeOut)
{
    ax.setLatency(extras.app.pid(), SimAX::unresponsive);
    EXPECT_EQ(press(centreOf(sound)), 0u);
    ASSERT_FALSE(ax.journal().empty());
    // The click is held up while the hook waits for an answer, so the time-out limits how long a
    // hanging application can delay the mouse.
    EXPECT_DOUBLE_EQ(ax.longestBlock(), AudioMenu::timeout);
    EXPECT_EQ(ax.journal().front().status, AX::cannotComplete);

    ax.setLatency(extras.app.pid(), 0.02); // slow, but within the time-out
    // The earlier time-out must not be held against the application: once it answers, the item is
    // found again.
    EXPECT_EQ(press(centreOf(sound)), alternate);
}

TEST_F(AudioMenuTest, OnlyPressesInAMenuBarBandAreLookedAt)
{
    EXPECT_EQ(press(QPointF(700, 300)), 0u);
    // Below the status bar's thickness but within the notch's height.
    const QPointF low(centreOf(sound).x(), 30);
    // At y = 30 the press is inside the 37 points of the notched menu bar.
    EXPECT_EQ(press(low), alternate);
    ax.clearJournal();
    // The same display without a notch: the band is the status bar's thickness.
    auto screen = plat::SimScreens::builtIn();
    screen.safeAreaTop = 0;
    screen.notchAreas.clear();
    sim.screens().set({screen});
    // Without the notch the band ends above y = 30, so the press is turned away before any lookup,
    // while y = 20 is still inside.
    EXPECT_EQ(press(low), 0u);
    EXPECT_TRUE(ax.journal().empty());
    EXPECT_EQ(press(QPointF(low.x(), 20)), alternate);
}

TEST_F(AudioMenuTest, TurnedOffOrWithoutAccessibilityNothingChanges)
{
    Pref::set(AudioKeys::showInputs, false);
    EXPECT_EQ(press(centreOf(sound)), 0u);
    // The preference is checked before any accessibility call, so the hook costs nothing when
    // turned off.
    EXPECT_TRUE(ax.journal().empty());
    Pref::set(AudioKeys::showInputs, true);
    sim.privacy().grant(plat::SimPrivacy::Service::accessibility, false);
    EXPECT_EQ(press(centreOf(sound)), 0u);
}

// Other applications name their items as they like: whatever their labels and identifiers hold,
// and whatever type a value has, a press only ever gains the Option flag.
TEST_F(AudioMenuTest, AnyLabelsOnTheItemAreReadSafely)
{
    testsupport::Mutator mutator({"Sound", "Sound, 50%", "Volume: muted", "com.apple.menuextra.sound", "Soundboard",
                                  " volume\n", "\xF0\x9F\x94\x8A Sound"},
                                 31);
    const QPointF at = centreOf(sound);
    int step = 0;
    testsupport::fuzz(mutator, 3000, [&](const QByteArray& input) {
        const QString text = QString::fromUtf8(input);
        // Goes round the four attributes, and values set in earlier steps stay, so odd
        // combinations build up. Every seventh step stores raw bytes instead of a string; as 4 and
        // 7 share no factor, each attribute gets both types within 28 steps.
        const QString attribute = std::array{Attr::identifier, Attr::description, Attr::title, Attr::role}[step % 4];
        ++step;
        ax.setAttribute(sound, attribute, step % 7 == 0 ? QVariant(input) : QVariant(text));
        const plat::EventFlags pressed = press(at);
        const plat::EventFlags released = release(at);
        // Keeps the journal from growing over the thousands of inputs.
        ax.clearJournal();
        // The release is at the same point as the press, so it must carry the same flags: both
        // gain Option or neither does.
        return (pressed == 0 || pressed == alternate) && released == pressed;
    });
}

// One identifier and label pair with the expected verdict; a match in either is enough.
struct NameCase {
    const char* name;
    const char* identifier;
    const char* label;
    bool matches;
};

class AudioMenuNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(AudioMenuNames, NameTheSoundItem)
{
    EXPECT_EQ(AudioMenu::matches(GetParam().identifier, GetParam().label), GetParam().matches);
}

// Identifiers match whatever their case, with or without the system's prefix. A label matches if
// its first whole word is the name, after trimming: "Sound, 50%" and "  volume\n" do, while
// "Sounds" is a longer word and "System sound" has the name too late. Two empty strings match
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioMenuNames,
    ::testing::Values(NameCase{"control_center_id", "com.apple.menuextra.sound", "", true},
                      NameCase{"id_in_capitals", "COM.APPLE.MenuExtra.Volume", "", true},
                      NameCase{"short_id", "volume", "", true},
                      NameCase{"other_id", "com.apple.menuextra.wifi", "", false}, NameCase{"label", "", "Sound", true},
                      NameCase{"label_with_level", "", "Sound, 50%", true},
                      NameCase{"label_with_state", "", "Volume: muted", true},
                      NameCase{"label_padded", "", "  volume\n", true},
                      NameCase{"longer_word", "", "Soundboard", false}, NameCase{"plural", "", "Sounds", false},
                      NameCase{"word_later", "", "System sound", false}, NameCase{"nothing", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
