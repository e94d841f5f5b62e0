#pragma once

#include "input/Chord.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// The InputKeys::bindings record: a JSON object of tool id -> chord ({"key": …, "modifiers": …}).
// Entries that do not decode are skipped; anything that is no JSON object reads as no entries.
namespace StoredBindings {

QMap<QString, Chord> decode(const QByteArray& json);

// The form this program writes (ids without escapes or non-ASCII characters, both fields plain
// unsigned numbers, nothing else), read without building a JSON document: thousands of stored
// shortcuts cost little at start. None for anything else, which `decode` reads the general way.
std::optional<QMap<QString, Chord>> decodeWritten(const QByteArray& json);

// The general way, for any JSON.
QMap<QString, Chord> decodeAny(const QByteArray& json);

} // namespace StoredBindings
