#pragma once

#include "platform/Event.h"

#include <QKeyCombination>
#include <QKeyEvent>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Qt keys and modifiers to the Mac's virtual key codes (ANSI positions) and modifier masks.
// ⌘ is Meta (Super), ⌃ Control, ⌥ Alt, ⇧ Shift.
namespace plat::KeyCodes {

namespace Code {
// Key positions, named after the US layout.
inline constexpr std::uint16_t z = 6;
inline constexpr std::uint16_t x = 7;
inline constexpr std::uint16_t c = 8;
inline constexpr std::uint16_t v = 9;
inline constexpr std::uint16_t q = 12;
inline constexpr std::uint16_t w = 13;
inline constexpr std::uint16_t r = 15;
inline constexpr std::uint16_t t = 17;
inline constexpr std::uint16_t rightBracket = 30;
inline constexpr std::uint16_t o = 31;
inline constexpr std::uint16_t leftBracket = 33;
inline constexpr std::uint16_t returnKey = 36;
inline constexpr std::uint16_t n = 45;
inline constexpr std::uint16_t period = 47;
inline constexpr std::uint16_t tab = 48;
inline constexpr std::uint16_t space = 49;
inline constexpr std::uint16_t deleteKey = 51;
inline constexpr std::uint16_t escape = 53;
inline constexpr std::uint16_t keypadEnter = 76;
inline constexpr std::uint16_t f20 = 90;
inline constexpr std::uint16_t f2 = 120;
inline constexpr std::uint16_t left = 123;
inline constexpr std::uint16_t right = 124;
inline constexpr std::uint16_t down = 125;
inline constexpr std::uint16_t up = 126;
} // namespace Code

// The Carbon modifier masks a stored shortcut keeps.
namespace Carbon {
inline constexpr std::uint32_t command = 0x100;
inline constexpr std::uint32_t shift = 0x200;
inline constexpr std::uint32_t option = 0x800;
inline constexpr std::uint32_t control = 0x1000;
} // namespace Carbon

// The Mac key code of a Qt key event: by its X11 scan code when it has one (positional, as Mac
// codes are), else by the Qt key read as a US ANSI keyboard. None for keys a Mac keyboard lacks.
std::optional<std::uint16_t> fromKeyEvent(const QKeyEvent& event);
std::optional<std::uint16_t> fromQtKey(int key, bool keypad);

// Qt modifiers as event flags (⇧ 0x20000, ⌃ 0x40000, ⌥ 0x80000, ⌘ 0x100000).
EventFlags flagsFromQt(Qt::KeyboardModifiers modifiers);

// Event flags as Carbon modifier masks (⌘ 0x100, ⇧ 0x200, ⌥ 0x800, ⌃ 0x1000).
std::uint32_t carbonFromFlags(EventFlags flags);

// The label a Mac shows for a key code on a US keyboard ("K", "↩", "F5"); none for keys without one.
std::optional<QString> label(std::uint32_t code);
// The key codes whose label is `text`, in ascending order ("=" is on two keys); empty for none.
std::vector<std::uint32_t> codesLabelled(QStringView text);
// A shortcut as a Mac writes it, in menus and everywhere else: ⌃⌥⇧⌘ as set in the Carbon mask,
// then the key's label ("⇧⌘Z"), or "Key " and the code for a key without one.
QString shortcutText(std::uint32_t code, std::uint32_t carbon);
// The same for a Qt key combination, ⌘ being Meta ("⌘," for Meta+Comma).
QString shortcutText(QKeyCombination combination);

} // namespace plat::KeyCodes
