#pragma once

#include <QString>

// The keyboard module's tool ids and setting keys, declared once. A toggle's or choice's id is
// also the key its value is stored under.
namespace InputKeys {

inline const QString inspect = QStringLiteral("key.inspect");
inline const QString sound = QStringLiteral("key.sound");
inline const QString manageSounds = QStringLiteral("key.sounds");
inline const QString hyper = QStringLiteral("key.hyper");
inline const QString delay = QStringLiteral("key.delay");
inline const QString tab = QStringLiteral("key.tab");
inline const QString fine = QStringLiteral("key.fine");
inline const QString up = QStringLiteral("key.up");
inline const QString down = QStringLiteral("key.down");
inline const QString spotApps = QStringLiteral("key.spot.apps");
inline const QString spotFiles = QStringLiteral("key.spot.files");
inline const QString spotActions = QStringLiteral("key.spot.actions");
inline const QString spotClip = QStringLiteral("key.spot.clip");
inline const QString spotPrefix = QStringLiteral("key.spot.");
inline const QString lockClean = QStringLiteral("tools.lock.clean");
inline const QString lockCat = QStringLiteral("tools.lock.cat");
inline const QString lockPrefix = QStringLiteral("tools.lock.");

// Shortcut text to the name of the sound it plays.
inline const QString sounds = QStringLiteral("sounds");
// Every global shortcut: tool id to chord.
inline const QString bindings = QStringLiteral("bindings");

// What the hyper key records before it changes system state, so it can be undone after a crash.
inline const QString hyperServices = QStringLiteral("key.hyper.ownedServices");
inline const QString hyperSession = QStringLiteral("key.hyper.session");
inline const QString savedDelay = QStringLiteral("key.delay.saved");

} // namespace InputKeys
