#pragma once

#include <QString>

// The audio module's tool ids and setting keys, declared once. A toggle's or choice's id is also
// the key its value is stored under.
namespace AudioKeys {

inline const QString preview = QStringLiteral("audio.preview");
inline const QString limit = QStringLiteral("audio.limit");
inline const QString music = QStringLiteral("audio.music");
inline const QString player = QStringLiteral("audio.player");
inline const QString mute = QStringLiteral("audio.mute");
inline const QString mic = QStringLiteral("audio.mic");
inline const QString typing = QStringLiteral("audio.typing");
inline const QString output = QStringLiteral("audio.output");
inline const QString input = QStringLiteral("audio.input");
inline const QString devices = QStringLiteral("audio.devices");
inline const QString showInputs = QStringLiteral("audio.showInputs");
inline const QString indicator = QStringLiteral("audio.indicator");

// The mixer's output rules (JSON by device UID) and the output it switches to when that connects
// (a device UID; empty: off). Written straight to the defaults, without the settings notice.
inline const QString outputRules = QStringLiteral("studio.outputRules");
inline const QString preferredOutput = QStringLiteral("studio.preferredOutput");

// The two players whose own volume the mixer drives by script, in this order.
inline const QString musicApp = QStringLiteral("com.apple.Music");
inline const QString spotifyApp = QStringLiteral("com.spotify.client");

// Every process tap and private aggregate device the program makes carries a UID that begins with
// this; the device lists hide such devices.
inline const QString privateDevicePrefix = QStringLiteral("local.quorva.Quorvantelis.QuickLook.");
// The aggregate device of a per-application volume route: this, then the tap's UUID.
inline const QString levelDevicePrefix = QStringLiteral("local.quorva.Quorvantelis.QuickLook.Level.");
// The aggregate device of a mixer mute: this, then the tap's UUID.
inline const QString mixerDevicePrefix = QStringLiteral("local.quorva.Quorvantelis.QuickLook.Mixer.");

} // namespace AudioKeys
