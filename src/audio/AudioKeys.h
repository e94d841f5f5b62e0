#pragma once

#include <QString>

// The audio module's tool ids and setting keys, declared once. A toggle's or choice's id is also
// the key its value is stored under.
namespace AudioKeys {

inline const QString preview = QStringLiteral("audio.preview");
inline const QString limit = QStringLiteral("audio.limit");
inline const QString music = QStringLiteral("audio.music");
inline const QString player = QStringLiteral("audio.player");
inline const QString devices = QStringLiteral("audio.devices");
inline const QString indicator = QStringLiteral("audio.indicator");

} // namespace AudioKeys
