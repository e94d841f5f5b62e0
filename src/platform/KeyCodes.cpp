/*
 * Translates between three descriptions of a key: an X11 scan code or Qt key coming in, a Mac
 * virtual key code in the middle, and a text label going out. Fixed lookup tables carry the key
 * translations, and the modifiers take a parallel route from Qt's to event flags to a Carbon mask.
 * The shortcut texts join both routes, modifier symbols first and the key's label after them.
 * Nothing here changes after a table is built, so calls may come in any order.
 */
#include "platform/KeyCodes.h"

#include <QHash>
#include <QKeySequence>

#include <algorithm>

namespace plat::KeyCodes {

namespace {

// X11 key codes (evdev + 8) of a PC keyboard, by position.
const QHash<quint32, std::uint16_t>& scanTable()
{
    // Keyed with the offset of 8 already added: Esc is 1 in evdev, so it is found under 9 and
    // gives 53. A bare evdev code would hit some other key: Q is 16 there, and entry 16 is the 7
    // key (26), while Q's own entry is 24, giving 12.
    static const QHash<quint32, std::uint16_t> table{
        {9, 53},    {10, 18},   {11, 19},   {12, 20},   {13, 21},   {14, 23},   {15, 22},   {16, 26},   {17, 28},
        {18, 25},   {19, 29},   {20, 27},   {21, 24},   {22, 51},   {23, 48},   {24, 12},   {25, 13},   {26, 14},
        {27, 15},   {28, 17},   {29, 16},   {30, 32},   {31, 34},   {32, 31},   {33, 35},   {34, 33},   {35, 30},
        {36, 36},   {38, 0},    {39, 1},    {40, 2},    {41, 3},    {42, 5},    {43, 4},    {44, 38},   {45, 40},
        {46, 37},   {47, 41},   {48, 39},   {49, 50},   {51, 42},   {52, 6},    {53, 7},    {54, 8},    {55, 9},
        {56, 11},   {57, 45},   {58, 46},   {59, 43},   {60, 47},   {61, 44},   {63, 67},   {65, 49},   {67, 122},
        {68, 120},  {69, 99},   {70, 118},  {71, 96},   {72, 97},   {73, 98},   {74, 100},  {75, 101},  {76, 109},
        {79, 89},   {80, 91},   {81, 92},   {82, 78},   {83, 86},   {84, 87},   {85, 88},   {86, 69},   {87, 83},
        {88, 84},   {89, 85},   {90, 82},   {91, 65},   {95, 103},  {96, 111},  {104, 76},  {106, 75},  {110, 115},
        {111, 126}, {112, 116}, {113, 123}, {114, 124}, {115, 119}, {116, 125}, {117, 121}, {119, 117}, {125, 81},
        {191, 105}, {192, 107}, {193, 113}, {194, 106}, {195, 64},  {196, 79},  {197, 80},  {198, 90},
    };
    return table;
}

// Several Qt keys may share one code, since Qt names the symbol typed and the code names the key:
// `Key_1` and `Key_Exclam` both give 18, as `Key_Tab` and `Key_Backtab` both give 48. The pairing
// of symbols follows a US layout. The table therefore cannot be turned round to get a single Qt
// key from a code.
const QHash<int, std::uint16_t>& keyTable()
{
    static const QHash<int, std::uint16_t> table{
        {Qt::Key_A, 0},
        {Qt::Key_S, 1},
        {Qt::Key_D, 2},
        {Qt::Key_F, 3},
        {Qt::Key_H, 4},
        {Qt::Key_G, 5},
        {Qt::Key_Z, 6},
        {Qt::Key_X, 7},
        {Qt::Key_C, 8},
        {Qt::Key_V, 9},
        {Qt::Key_B, 11},
        {Qt::Key_Q, 12},
        {Qt::Key_W, 13},
        {Qt::Key_E, 14},
        {Qt::Key_R, 15},
        {Qt::Key_Y, 16},
        {Qt::Key_T, 17},
        {Qt::Key_O, 31},
        {Qt::Key_U, 32},
        {Qt::Key_I, 34},
        {Qt::Key_P, 35},
        {Qt::Key_L, 37},
        {Qt::Key_J, 38},
        {Qt::Key_K, 40},
        {Qt::Key_N, 45},
        {Qt::Key_M, 46},
        {Qt::Key_1, 18},
        {Qt::Key_2, 19},
        {Qt::Key_3, 20},
        {Qt::Key_4, 21},
        {Qt::Key_5, 23},
        {Qt::Key_6, 22},
        {Qt::Key_7, 26},
        {Qt::Key_8, 28},
        {Qt::Key_9, 25},
        {Qt::Key_0, 29},
        // Shifted symbols sit on the same keys.
        {Qt::Key_Exclam, 18},
        {Qt::Key_At, 19},
        {Qt::Key_NumberSign, 20},
        {Qt::Key_Dollar, 21},
        {Qt::Key_Percent, 23},
        {Qt::Key_AsciiCircum, 22},
        {Qt::Key_Ampersand, 26},
        {Qt::Key_Asterisk, 28},
        {Qt::Key_ParenLeft, 25},
        {Qt::Key_ParenRight, 29},
        {Qt::Key_Equal, 24},
        {Qt::Key_Plus, 24},
        {Qt::Key_Minus, 27},
        {Qt::Key_Underscore, 27},
        {Qt::Key_BracketRight, 30},
        {Qt::Key_BraceRight, 30},
        {Qt::Key_BracketLeft, 33},
        {Qt::Key_BraceLeft, 33},
        {Qt::Key_Apostrophe, 39},
        {Qt::Key_QuoteDbl, 39},
        {Qt::Key_Semicolon, 41},
        {Qt::Key_Colon, 41},
        {Qt::Key_Backslash, 42},
        {Qt::Key_Bar, 42},
        {Qt::Key_Comma, 43},
        {Qt::Key_Less, 43},
        {Qt::Key_Slash, 44},
        {Qt::Key_Question, 44},
        {Qt::Key_Period, 47},
        {Qt::Key_Greater, 47},
        {Qt::Key_QuoteLeft, 50},
        {Qt::Key_AsciiTilde, 50},
        {Qt::Key_Return, 36},
        {Qt::Key_Tab, 48},
        {Qt::Key_Backtab, 48},
        {Qt::Key_Space, 49},
        {Qt::Key_Backspace, 51},
        {Qt::Key_Escape, 53},
        {Qt::Key_Home, 115},
        {Qt::Key_PageUp, 116},
        {Qt::Key_Delete, 117},
        {Qt::Key_End, 119},
        {Qt::Key_PageDown, 121},
        {Qt::Key_Left, 123},
        {Qt::Key_Right, 124},
        {Qt::Key_Down, 125},
        {Qt::Key_Up, 126},
        {Qt::Key_Enter, 76},
        {Qt::Key_F1, 122},
        {Qt::Key_F2, 120},
        {Qt::Key_F3, 99},
        {Qt::Key_F4, 118},
        {Qt::Key_F5, 96},
        {Qt::Key_F6, 97},
        {Qt::Key_F7, 98},
        {Qt::Key_F8, 100},
        {Qt::Key_F9, 101},
        {Qt::Key_F10, 109},
        {Qt::Key_F11, 103},
        {Qt::Key_F12, 111},
        {Qt::Key_F13, 105},
        {Qt::Key_F14, 107},
        {Qt::Key_F15, 113},
        {Qt::Key_F16, 106},
        {Qt::Key_F17, 64},
        {Qt::Key_F18, 79},
        {Qt::Key_F19, 80},
        {Qt::Key_F20, 90},
    };
    return table;
}

// These Qt keys mean another key when they come from the pad: `Key_5` is 87 here but 23 in
// `keyTable`. Qt tells the two apart only by its keypad modifier, so this table may be used only
// when that is set.
const QHash<int, std::uint16_t>& keypadTable()
{
    static const QHash<int, std::uint16_t> table{
        {Qt::Key_Period, 65}, {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69}, {Qt::Key_Slash, 75}, {Qt::Key_Enter, 76},
        {Qt::Key_Minus, 78},  {Qt::Key_Equal, 81},    {Qt::Key_0, 82},    {Qt::Key_1, 83},     {Qt::Key_2, 84},
        {Qt::Key_3, 85},      {Qt::Key_4, 86},        {Qt::Key_5, 87},    {Qt::Key_6, 88},     {Qt::Key_7, 89},
        {Qt::Key_8, 91},      {Qt::Key_9, 92},
    };
    return table;
}

// The Mac's own labels of its keys on a US keyboard.
const QHash<std::uint32_t, QString>& labels()
{
    // One label for each code, but not one code for each label: "=" stands at both 24 and 81. The
    // minus signs at 27 and 78 are different characters, so they do not match each other.
    static const QHash<std::uint32_t, QString> table{
        // letters
        {0, "A"},
        {1, "S"},
        {2, "D"},
        {3, "F"},
        {4, "H"},
        {5, "G"},
        {6, "Z"},
        {7, "X"},
        {8, "C"},
        {9, "V"},
        {11, "B"},
        {12, "Q"},
        {13, "W"},
        {14, "E"},
        {15, "R"},
        {16, "Y"},
        {17, "T"},
        {31, "O"},
        {32, "U"},
        {34, "I"},
        {35, "P"},
        {37, "L"},
        {38, "J"},
        {40, "K"},
        {45, "N"},
        {46, "M"},
        // digits
        {18, "1"},
        {19, "2"},
        {20, "3"},
        {21, "4"},
        {22, "6"},
        {23, "5"},
        {25, "9"},
        {26, "7"},
        {28, "8"},
        {29, "0"},
        // punctuation
        {24, "="},
        {27, "-"},
        {30, "]"},
        {33, "["},
        {39, "'"},
        {41, ";"},
        {42, "\\"},
        {43, ","},
        {44, "/"},
        {47, "."},
        {50, "`"},
        // named keys
        {36, "↩"},
        {48, "⇥"},
        {49, "Space"},
        {51, "⌫"},
        {53, "Esc"},
        {115, "Home"},
        {116, "Page Up"},
        {117, "⌦"},
        {119, "End"},
        {121, "Page Down"},
        {123, "←"},
        {124, "→"},
        {125, "↓"},
        {126, "↑"},
        // numeric pad
        {65, "Decimal"},
        {67, "×"},
        {69, "+"},
        {75, "÷"},
        {76, "Enter"},
        {78, "−"},
        {81, "="},
        {82, "Pad 0"},
        {83, "Pad 1"},
        {84, "Pad 2"},
        {85, "Pad 3"},
        {86, "Pad 4"},
        {87, "Pad 5"},
        {88, "Pad 6"},
        {89, "Pad 7"},
        {91, "Pad 8"},
        {92, "Pad 9"},
        // function keys
        {122, "F1"},
        {120, "F2"},
        {99, "F3"},
        {118, "F4"},
        {96, "F5"},
        {97, "F6"},
        {98, "F7"},
        {100, "F8"},
        {101, "F9"},
        {109, "F10"},
        {103, "F11"},
        {111, "F12"},
        {105, "F13"},
        {107, "F14"},
        {113, "F15"},
    };
    return table;
}

// The order of the tests is the order of the symbols, control, option, shift, command, as Mac
// menus show them. Other bits in the mask add nothing.
QString modifierSymbols(std::uint32_t carbon)
{
    QString text;
    if (carbon & Carbon::control)
        text += QStringLiteral("⌃");
    if (carbon & Carbon::option)
        text += QStringLiteral("⌥");
    if (carbon & Carbon::shift)
        text += QStringLiteral("⇧");
    if (carbon & Carbon::command)
        text += QStringLiteral("⌘");
    return text;
}

} // namespace

// Empty for a key in neither table; 0 could not say so, because it is the code of A.
std::optional<std::uint16_t> fromQtKey(int key, bool keypad)
{
    // The pad's table goes first, but a miss there is not final: Home with the keypad modifier is
    // not in it and gets 115 from `keyTable`.
    if (keypad)
        if (auto it = keypadTable().constFind(key); it != keypadTable().constEnd())
            return it.value();
    if (auto it = keyTable().constFind(key); it != keyTable().constEnd())
        return it.value();
    return std::nullopt;
}

// The scan code is preferred because it names the position, whatever the layout types there. On a
// French keyboard the key at 24 types A but still gives 12; going by the Qt key would give 0. An
// event without a scan code, or with one the table lacks, falls back to the Qt key.
std::optional<std::uint16_t> fromKeyEvent(const QKeyEvent& event)
{
    if (event.nativeScanCode() != 0)
        if (auto it = scanTable().constFind(event.nativeScanCode()); it != scanTable().constEnd())
            return it.value();
    return fromQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

// Qt's Meta becomes command, while Control stays control. The keypad bit is kept here, though it
// has no Carbon counterpart below.
EventFlags flagsFromQt(Qt::KeyboardModifiers modifiers)
{
    EventFlags flags = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= EventFlag::shift;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= EventFlag::control;
    if (modifiers.testFlag(Qt::AltModifier))
        flags |= EventFlag::alternate;
    if (modifiers.testFlag(Qt::MetaModifier))
        flags |= EventFlag::command;
    if (modifiers.testFlag(Qt::KeypadModifier))
        flags |= EventFlag::numericPad;
    return flags;
}

// The two masks have their own bit constants, so each modifier is carried over by name; flags
// other than these four are dropped.
std::uint32_t carbonFromFlags(EventFlags flags)
{
    std::uint32_t mask = 0;
    if (flags & EventFlag::command)
        mask |= Carbon::command;
    if (flags & EventFlag::shift)
        mask |= Carbon::shift;
    if (flags & EventFlag::alternate)
        mask |= Carbon::option;
    if (flags & EventFlag::control)
        mask |= Carbon::control;
    return mask;
}

std::optional<QString> label(std::uint32_t code)
{
    const auto it = labels().constFind(code);
    if (it == labels().constEnd())
        return std::nullopt;
    return it.value();
}

// The match is exact, case included: "=" gives 24 and 81, "q" gives nothing.
std::vector<std::uint32_t> codesLabelled(QStringView text)
{
    std::vector<std::uint32_t> codes;
    for (auto it = labels().cbegin(); it != labels().cend(); ++it)
        if (it.value() == text)
            codes.push_back(it.key());
    // A `QHash` has no dependable iteration order; sorting makes the result the same in each run.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Code 12 with command and shift gives "⇧⌘Q". A code without a label still gets a text: 64 becomes
// "Key 64".
QString shortcutText(std::uint32_t code, std::uint32_t carbon)
{
    return modifierSymbols(carbon) + label(code).value_or(QStringLiteral("Key %1").arg(code));
}

// The key is shown by its own label, not by the symbol typed: Control, Shift and `Key_Plus` lead
// to code 24 and give "⌃⇧=". The keypad modifier adds no symbol, but it chooses the code, so a pad
// 5 reads "Pad 5".
QString shortcutText(QKeyCombination combination)
{
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const std::uint32_t carbon = carbonFromFlags(flagsFromQt(modifiers));
    if (const auto code = fromQtKey(combination.key(), modifiers.testFlag(Qt::KeypadModifier)))
        return shortcutText(*code, carbon);
    // A key a Mac keyboard lacks: Qt's own name for it.
    return modifierSymbols(carbon) + QKeySequence(combination.key()).toString(QKeySequence::NativeText);
}

} // namespace plat::KeyCodes
