#pragma once

#include <QString>

// The settings of the app itself rather than of one tool module, declared once.
namespace CenterKeys {

// The pinned tool ids, in the order the menu bar and the quick panel show them.
inline const QString pinned = QStringLiteral("pinned");
inline const QString appearance = QStringLiteral("appearance");
// The status item's symbol name, or "signature" for the app's own mark.
inline const QString symbol = QStringLiteral("symbol");
inline const QString dockShow = QStringLiteral("dock.show");
inline const QString sessionIsland = QStringLiteral("session.island");
inline const QString menuClassic = QStringLiteral("menu.classic");

// Guided permission setup and the relaunch that applies a permission.
inline const QString permissionsGuide = QStringLiteral("permissions.guide");
inline const QString permissionsResume = QStringLiteral("permissions.resume");
inline const QString guidedSetupSeen = QStringLiteral("permissions.guidedSetupSeen");
inline const QString welcomed = QStringLiteral("permissions.welcomed");

} // namespace CenterKeys
