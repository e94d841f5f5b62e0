#pragma once

#include <QString>

// The utilities module's tool ids and setting keys, declared once. A toggle's or choice's id is
// also the key its value is stored under.
namespace ToolsKeys {

inline const QString awake = QStringLiteral("tools.awake");
inline const QString display = QStringLiteral("tools.display");
inline const QString duration = QStringLiteral("tools.duration");
inline const QString restore = QStringLiteral("tools.restore");
inline const QString privacy = QStringLiteral("tools.privacy");
inline const QString uiOpen = QStringLiteral("ui.open");
inline const QString uiMenu = QStringLiteral("ui.menu");
inline const QString clipClear = QStringLiteral("clip.clear");
inline const QString clipAuto = QStringLiteral("clip.auto");
inline const QString clipHandoff = QStringLiteral("clip.handoff");
inline const QString app = QStringLiteral("tools.app");
inline const QString shortcut = QStringLiteral("tools.shortcut");
inline const QString terminal = QStringLiteral("tools.terminal");
inline const QString browser = QStringLiteral("tools.browser");
inline const QString backup = QStringLiteral("tools.backup");

// The user's custom actions, as JSON.
inline const QString customItems = QStringLiteral("custom.items");
// The start of a custom action's id.
inline const QString customPrefix = QStringLiteral("custom.");

} // namespace ToolsKeys
