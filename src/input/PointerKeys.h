#pragma once

#include <QString>

// The pointer module's tool ids and setting keys, declared once. A toggle's or choice's id is
// also the key its value is stored under.
namespace PointerKeys {

inline const QString centerWake = QStringLiteral("pointer.centerWake");
inline const QString center = QStringLiteral("pointer.center");
inline const QString idle = QStringLiteral("pointer.idle");
inline const QString hide = QStringLiteral("pointer.hide");
inline const QString middle = QStringLiteral("pointer.middle");
inline const QString method = QStringLiteral("pointer.method");
inline const QString volume = QStringLiteral("pointer.volume");
inline const QString brightness = QStringLiteral("pointer.brightness");
inline const QString shift = QStringLiteral("pointer.shift");
inline const QString sensitivity = QStringLiteral("pointer.sensitivity");

} // namespace PointerKeys
