#pragma once

#include "platform/Event.h"
#include "platform/KeyCodes.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// One keyboard shortcut: a virtual key code and Carbon modifier masks, in the form the hot-key
// registry takes unchanged.
struct Chord {
    static constexpr std::uint32_t command = plat::KeyCodes::Carbon::command;
    static constexpr std::uint32_t shift = plat::KeyCodes::Carbon::shift;
    static constexpr std::uint32_t option = plat::KeyCodes::Carbon::option;
    static constexpr std::uint32_t control = plat::KeyCodes::Carbon::control;

    std::uint32_t key = 0;
    std::uint32_t modifiers = 0;

    bool operator==(const Chord&) const = default;

    // From a key event: its key code, and ⌘ ⌃ ⌥ ⇧ of its flags (every other flag is ignored).
    static Chord fromEvent(const plat::Event& event);

    // {"key": …, "modifiers": …}; both required, each an unsigned 32-bit number.
    QJsonObject toJson() const;
    static std::optional<Chord> fromJson(const QJsonValue& value);

    // The printable form: ⌃⌥⇧⌘ as set, then the key's label or "Key " and its code.
    QString pretty() const;
    // Every chord of ⌘ ⌃ ⌥ ⇧ and a key whose printable form is exactly `text` (a label may sit on
    // two keys); empty for text that no chord prints.
    static std::vector<Chord> fromPretty(const QString& text);
    // May be a global shortcut: has ⌘, ⌥ or ⌃, or is one of the function keys F1 to F15.
    bool acceptable() const;
};

inline size_t qHash(const Chord& chord, size_t seed = 0)
{
    return qHashMulti(seed, chord.key, chord.modifiers);
}
