#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The values of the hyper key's temporary mapping: Caps Lock to F20, as HID usages.
namespace HyperMapping {

// Keyboard usage page 7, usage 0x39.
inline constexpr qint64 caps = 0x700000039;
// Keyboard usage page 7, usage 0x6F.
inline constexpr qint64 carrier = 0x70000006F;

// {"HIDKeyboardModifierMappingSrc": caps, "HIDKeyboardModifierMappingDst": carrier}
QVariantMap entry();

// The pairs with `entry` put first; none when the pairs are in conflict: a pair is empty, lacks a
// source or a destination, or has Caps Lock or F20 as either.
std::optional<QVariantList> adding(const QVariantList& pairs);
// The pairs without the last one equal to `entry`; unchanged when there is none.
QVariantList removing(const QVariantList& pairs);

// Whether a value is a list of pairs (every element a dictionary).
bool isPairList(const QVariant& value);
// Two pairs as dictionaries of numbers: the same keys, numerically equal values.
bool samePair(const QVariantMap& a, const QVariantMap& b);
bool contains(const QVariantList& pairs, const QVariantMap& pair);
bool sameList(const QVariantList& a, const QVariantList& b);
// Two plist numbers that are numerically equal.
bool sameNumber(const QVariant& a, const QVariant& b);

} // namespace HyperMapping
