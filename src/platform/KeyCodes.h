#pragma once

#include "platform/Event.h"

#include <QKeyEvent>

#include <cstdint>
#include <optional>

// Qt keys and modifiers to the Mac's virtual key codes (ANSI positions) and modifier masks.
// ⌘ is Meta (Super), ⌃ Control, ⌥ Alt, ⇧ Shift.
namespace plat::KeyCodes {

namespace Code {
inline constexpr std::uint16_t returnKey = 36;
inline constexpr std::uint16_t tab = 48;
inline constexpr std::uint16_t space = 49;
inline constexpr std::uint16_t deleteKey = 51;
inline constexpr std::uint16_t escape = 53;
inline constexpr std::uint16_t keypadEnter = 76;
inline constexpr std::uint16_t f20 = 90;
} // namespace Code

// The Mac key code of a Qt key event: by its X11 scan code when it has one (positional, as Mac
// codes are), else by the Qt key read as a US ANSI keyboard. None for keys a Mac keyboard lacks.
std::optional<std::uint16_t> fromKeyEvent(const QKeyEvent& event);
std::optional<std::uint16_t> fromQtKey(int key, bool keypad);

// Qt modifiers as event flags (⇧ 0x20000, ⌃ 0x40000, ⌥ 0x80000, ⌘ 0x100000).
EventFlags flagsFromQt(Qt::KeyboardModifiers modifiers);

// Event flags as Carbon modifier masks (⌘ 0x100, ⇧ 0x200, ⌥ 0x800, ⌃ 0x1000).
std::uint32_t carbonFromFlags(EventFlags flags);

} // namespace plat::KeyCodes
