/*
 * Checks how key chords are written as text, both from Qt key combinations and from stored Mac key
 * codes with Carbon modifiers. Each parameterized case hands a combination to shortcutText and
 * compares the result with a literal UTF-8 string. A separate test ties the two overloads together
 * by expecting the same text from both.
 */
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    QKeyCombination combination;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortcutText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShortcutText, WritesTheModifiersInTheMacOrderThenTheKey)
{
    EXPECT_EQ(plat::KeyCodes::shortcutText(GetParam().combination), QString::fromUtf8(GetParam().text));
}

// The all_four case combines its modifiers in one order but expects ⌃⌥⇧⌘, so the order comes from
// the function.
INSTANTIATE_TEST_SUITE_P(
    Combinations, ShortcutText,
    ::testing::Values(TextCase{"command_is_meta", Qt::META | Qt::Key_Q, "⌘Q"},
                      TextCase{"comma", Qt::META | Qt::Key_Comma, "⌘,"},
                      TextCase{"shift_before_command", Qt::META | Qt::SHIFT | Qt::Key_Z, "⇧⌘Z"},
                      TextCase{"all_four", Qt::META | Qt::SHIFT | Qt::ALT | Qt::CTRL | Qt::Key_K, "⌃⌥⇧⌘K"},
                      TextCase{"named_key", Qt::META | Qt::Key_Return, "⌘↩"},
                      TextCase{"function_key_alone", QKeyCombination(Qt::Key_F5), "F5"},
                      TextCase{"keypad", QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_1),
                               "⌃Pad 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShortcutText, AStoredChordReadsTheSameAsItsQtKey)
{
    using namespace plat::KeyCodes;
    // Stored code 12 is the Q key.
    EXPECT_EQ(shortcutText(12, Carbon::command), shortcutText(Qt::META | Qt::Key_Q));
    EXPECT_EQ(shortcutText(90, 0), "Key 90"); // F20 has no label on a Mac keyboard
}

} // namespace
