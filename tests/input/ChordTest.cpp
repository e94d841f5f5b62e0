#include "input/Chord.h"

#include <QJsonDocument>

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
    EXPECT_EQ(Chord({90, 0}).pretty(), "Key 90");
    EXPECT_EQ(Chord({78, 0}).pretty(), "−");
    EXPECT_EQ(Chord({81, Chord::control}).pretty(), "⌃=");
}

TEST(Chord, JsonNeedsBothFieldsAndRoundTrips)
{
    const Chord chord{40, 4352};
    EXPECT_EQ(QJsonDocument(chord.toJson()).toJson(QJsonDocument::Compact), R"({"key":40,"modifiers":4352})");
    EXPECT_EQ(Chord::fromJson(chord.toJson()), chord);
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
    event.flags |= plat::EventFlag::alphaShift | plat::EventFlag::numericPad | plat::EventFlag::secondaryFn;
    EXPECT_EQ(Chord::fromEvent(event), plain);
    EXPECT_EQ(plain, (Chord{40, Chord::command | Chord::control}));
}

} // namespace
