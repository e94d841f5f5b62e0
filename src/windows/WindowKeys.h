/*
 * Gives the window, application and Dock tools one shared spelling for their ids and setting keys.
 * The values are what gets stored: changing a string cuts the tool off from settings saved under
 * the old one, while renaming a constant is harmless to them.
 */
#pragma once

#include <QString>

// The window module's tool ids and setting keys (windows, apps and Dock), declared once. A
// toggle's, choice's or field's id is also the key its value is stored under.
namespace WindowKeys {

// Constants for "window." ids carry no group in their names, while those for "apps." and "dock."
// do: "window.hide" is hide, but "apps.quitAll" is appsQuitAll.
inline const QString fill = QStringLiteral("window.fill");
inline const QString isolate = QStringLiteral("window.isolate");
inline const QString hide = QStringLiteral("window.hide");
inline const QString minAll = QStringLiteral("window.minAll");
inline const QString minOthers = QStringLiteral("window.minOthers");
inline const QString minApp = QStringLiteral("window.minApp");
inline const QString restoreApp = QStringLiteral("window.restoreApp");
inline const QString restoreOne = QStringLiteral("window.restoreOne");
inline const QString green = QStringLiteral("window.green");
inline const QString yellow = QStringLiteral("window.yellow");
inline const QString red = QStringLiteral("window.red");
inline const QString redApps = QStringLiteral("window.redApps");
inline const QString poof = QStringLiteral("window.poof");
inline const QString focus = QStringLiteral("window.focus");
inline const QString drag = QStringLiteral("window.drag");
inline const QString raise = QStringLiteral("window.raise");
inline const QString dragExclude = QStringLiteral("window.dragExclude");
// The counterpart of "apps.protect" below: this one concerns the guard on ⌘W, that one the guard
// on ⌘Q.
inline const QString protect = QStringLiteral("window.protect");
inline const QString guardApps = QStringLiteral("window.guardApps");

inline const QString appsProtect = QStringLiteral("apps.protect");
inline const QString appsGuardApps = QStringLiteral("apps.guardApps");
// This id, "apps.quitAll" and "apps.quitOthers" begin with the quit prefix declared below. A new
// id that begins the same way would match it too.
inline const QString appsQuitLast = QStringLiteral("apps.quitLast");
inline const QString appsExceptLast = QStringLiteral("apps.exceptLast");
inline const QString appsQuitAll = QStringLiteral("apps.quitAll");
inline const QString appsQuitOthers = QStringLiteral("apps.quitOthers");
inline const QString appsKeep = QStringLiteral("apps.keep");
inline const QString appsRestore = QStringLiteral("apps.restore");
// WindowIdle reads this when it loads the rules and again at each tick, so switching it off stops
// the rules from acting by the next tick.
inline const QString appsIdle = QStringLiteral("apps.idle");
// Holds the property list bytes that WindowIdleRuleCoding reads and writes, not a plain value.
// WindowIdle also posts this key when the rules change.
inline const QString appsRules = QStringLiteral("apps.rules");
// The start of every id of a tool that quits applications.
inline const QString appsQuitPrefix = QStringLiteral("apps.quit");

inline const QString dockActive = QStringLiteral("dock.active");
inline const QString dockMiddle = QStringLiteral("dock.middle");
inline const QString dockExpose = QStringLiteral("dock.expose");
inline const QString dockNew = QStringLiteral("dock.new");
inline const QString dockFolder = QStringLiteral("dock.folder");
inline const QString dockFinder = QStringLiteral("dock.finder");
inline const QString dockAlternative = QStringLiteral("dock.alternative");
inline const QString dockInstant = QStringLiteral("dock.instant");
inline const QString dockSuppress = QStringLiteral("dock.suppress");
inline const QString dockReset = QStringLiteral("dock.reset");
inline const QString dockSpacer = QStringLiteral("dock.spacer");
inline const QString dockSmall = QStringLiteral("dock.small");
inline const QString dockFiles = QStringLiteral("dock.files");
// The start of every Dock tool's id.
inline const QString dockPrefix = QStringLiteral("dock.");
// Not catalogue rows: the alternative file manager's bundle id, and the Dock's timing from before
// the first timing edit.
inline const QString dockChosenApp = QStringLiteral("dock.chosenApp");
// This key and the one above begin with the Dock prefix as well, so a prefix test alone does not
// tell them from tools.
inline const QString dockOriginalTiming = QStringLiteral("dock.originalTiming");

inline const QString mission = QStringLiteral("window.mission");
// Holds the name of the action for a right-click in Mission Control, such as "Quit"; WindowMission
// closes the window when it is empty.
inline const QString rightClick = QStringLiteral("window.rightClick");
inline const QString left = QStringLiteral("window.left");
inline const QString right = QStringLiteral("window.right");

inline const QString desktop = QStringLiteral("window.desktop");
inline const QString restoreAll = QStringLiteral("window.restoreAll");

} // namespace WindowKeys
