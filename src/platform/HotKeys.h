#pragma once

#include <QVariantList>

#include <cstdint>
#include <functional>
#include <optional>

// System-wide hot keys: a key code with Carbon modifier masks, registered under an identifier of
// a four-character signature and a number. A press calls the installed handler on the main thread.
namespace plat::HotKeys {

inline constexpr int noErr = 0;
inline constexpr int eventNotHandledErr = -9874;
inline constexpr int eventHotKeyExistsErr = -9878;

struct Registration {
    std::uint64_t ref = 0;
    int status = noErr;
};

// Answers a press with a status: noErr when handled, eventNotHandledErr to leave it to others.
using Handler = std::function<int(std::uint32_t signature, std::uint32_t id)>;

// Installs this application's handler; returns a token for `removeHandler`.
std::uint64_t installHandler(Handler handler);
void removeHandler(std::uint64_t token);

// Registers a hot key; `ref` is 0 and `status` an error when the combination is taken.
Registration registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, std::uint32_t signature, std::uint32_t id);
void unregisterHotKey(std::uint64_t ref);

// The system's symbolic hot keys (its own shortcuts): dictionaries with "kHISymbolicHotKeyCode",
// "kHISymbolicHotKeyModifiers" and "kHISymbolicHotKeyEnabled"; none when they cannot be read.
std::optional<QVariantList> symbolicHotKeys();

} // namespace plat::HotKeys
