#pragma once

#include <QJsonObject>

#include <cstdint>
#include <optional>

// One keyboard shortcut: a virtual key code and Carbon modifier masks (⌘ 0x100, ⇧ 0x200,
// ⌥ 0x800, ⌃ 0x1000), in the form the hot-key registry takes unchanged.
struct Chord {
    std::uint32_t key = 0;
    std::uint32_t modifiers = 0;

    bool operator==(const Chord&) const = default;

    // {"key": …, "modifiers": …}; both required, each an unsigned 32-bit number.
    QJsonObject toJson() const;
    static std::optional<Chord> fromJson(const QJsonValue& value);
};
