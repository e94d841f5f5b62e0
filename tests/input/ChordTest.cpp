/*
 * Tests the value type for a key with modifiers: which chords may serve as global shortcuts, and
 * how one is converted to and from text, JSON and keyboard events. Text is the one form that can
 * be ambiguous, since two keys may carry the same label, so fromPretty() returns a list, which is
 * empty for text that pretty() would not produce. The loop over all small key codes ties both
 * directions together.
 */
#include "input/Chord.h"

#include <QJsonDocument>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct AcceptCase {
    const char* name;
    Chord chord;
    bool acceptable;
};

void PrintTo(const AcceptCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChordAcceptable : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(ChordAcceptable, FollowsTheGlobalShortcutRule)
{
    EXPECT_EQ(GetParam().chord.acceptable(), GetParam().acceptable);
}

// Command, Option or Control makes any of these keys usable, while Shift does not count. Without
// them only some function keys pass: F1 does, F16 and F20 do not.
INSTANTIATE_TEST_SUITE_P(
    Rule, ChordAcceptable,
    ::testing::Values(AcceptCase{"letter_f_alone", {3, 0}, false}, AcceptCase{"f1_alone", {122, 0}, true},
                      AcceptCase{"shift_f1", {122, Chord::shift}, true},
                      AcceptCase{"shift_letter", {0, Chord::shift}, false},
                      AcceptCase{"control_letter", {0, Chord::control}, true},
                      AcceptCase{"option_letter", {0, Chord::option}, true},
                      AcceptCase{"command_letter", {0, Chord::command}, true}, AcceptCase{"f20_alone", {90, 0}, false},
                      AcceptCase{"f16_alone", {106, 0}, false}, AcceptCase{"unlabelled_alone", {10, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Chord, PrettyListsModifiersInFixedOrderThenTheLabel)
{
    EXPECT_EQ(Chord({40, Chord::command | Chord::shift | Chord::option | Chord::control}).pretty(), "⌃⌥⇧⌘K");
    EXPECT_EQ(Chord({21, Chord::shift | Chord::command}).pretty(), "⇧⌘4");
    // A key without a label is printed by its number, and fromPretty() has to read that form back.
    EXPECT_EQ(Chord({90, 0}).pretty(), "Key 90");
    EXPECT_EQ(Chord({78, 0}).pretty(), "−");
    EXPECT_EQ(Chord({81, Chord::control}).pretty(), "⌃=");
}

TEST(Chord, JsonNeedsBothFieldsAndRoundTrips)
{
    // 4352 is 4096 for Control plus 256 for Command.
    const Chord chord{40, 4352};
    EXPECT_EQ(QJsonDocument(chord.toJson()).toJson(QJsonDocument::Compact), R"({"key":40,"modifiers":4352})");
    EXPECT_EQ(Chord::fromJson(chord.toJson()), chord);
    // In turn: a missing field, a negative number, a fraction and a number given as text. Each
    // must be refused and not rounded or set to zero.
    for (const char* bad : {R"({"key":0})", R"({"key":-1,"modifiers":0})", R"({"key":1.5,"modifiers":0})",
                            R"({"key":"1","modifiers":0})"})
        EXPECT_FALSE(Chord::fromJson(QJsonDocument::fromJson(bad).object()).has_value()) << bad;
}

TEST(Chord, FromEventIgnoresCapsLockAndOtherFlags)
{
    plat::Event event;
    event.type = plat::EventType::keyDown;
    event.keyCode = 40;
    event.flags = plat::EventFlag::command | plat::EventFlag::control;
    const Chord plain = Chord::fromEvent(event);
    // Were these flags kept, a chord typed with Caps Lock on would not equal the same chord typed
    // without it.
    event.flags |= plat::EventFlag::alphaShift | plat::EventFlag::numericPad | plat::EventFlag::secondaryFn;
    EXPECT_EQ(Chord::fromEvent(event), plain);
    EXPECT_EQ(plain, (Chord{40, Chord::command | Chord::control}));
}

} // namespace

TEST(Chord, EveryPrintedChordIsReadBackFromItsText)
{
    const std::uint32_t masks[] = {Chord::command, Chord::shift, Chord::option, Chord::control};
    // Tries 256 keys with 16 modifier sets. Each bit of combination selects one mask: 5 has bits 0
    // and 2 set, so it means Command and Option.
    for (std::uint32_t key = 0; key < 256; ++key) {
        for (std::uint32_t combination = 0; combination < 16; ++combination) {
            std::uint32_t modifiers = 0;
            for (int bit = 0; bit < 4; ++bit)
                if (combination & (1u << bit))
                    modifiers |= masks[bit];
            const Chord chord{key, modifiers};
            const std::vector<Chord> read = Chord::fromPretty(chord.pretty());
            EXPECT_NE(std::find(read.begin(), read.end(), chord), read.end()) << chord.pretty().toStdString();
            // The list may hold more chords than the original, but each of them must print as the
            // same text.
            for (const Chord& other : read)
                EXPECT_EQ(other.pretty(), chord.pretty());
        }
    }
}

TEST(Chord, TextNoChordPrintsReadsAsNone)
{
    // Reading is strict: modifiers come once each, in printed order and before the label. "Key 40"
    // fails because key 40 prints as K, and "Key 040" because numbers are printed without leading
    // zeros.
    for (const char* text : {"", "⌘", "⌘⌘K", "K⌘", "⇧⌃K", "Key 40", "Key 040", "Key -1", "Key", "k", "⌘ K"})
        EXPECT_TRUE(Chord::fromPretty(QString::fromUtf8(text)).empty()) << text;
}

TEST(Chord, ALabelOnTwoKeysReadsAsBoth)
{
    // Keys 24 and 81 both print as the equals sign, and the lower key code comes first.
    EXPECT_EQ(Chord::fromPretty(QStringLiteral("⌘=")),
              (std::vector<Chord>{{24, Chord::command}, {81, Chord::command}}));
}
