#pragma once

#include "app/PermissionKey.h"
#include "app/PermissionPlan.h"

#include <QString>

#include <optional>
#include <vector>

class Center;

// What the "Permissions" page shows, apart from drawing it: which of its three screens, and the
// texts and states that follow from Center's published permission state.
namespace Permissions {

enum class Screen { hub, connections, guided };
Screen screen(const Center& center);

// The automation targets listed under app connections: all but those not installed.
std::vector<PermissionKey> apps(const Center& center);

// The hub's line under the summary.
QString hubDetail(const Center& center);
// The app connections row's badge: "Review", or how many automation keys are outstanding.
QString connectionsBadge(const Center& center);
// "Last check 3:04 PM"; empty before the first survey.
QString lastCheck(const Center& center);

// The guided setup of a plan: "Step 2 of 3" (empty for one key), each key's capsule of the
// progress bar, the back button's title, and the titles of the footer's two buttons (none where
// the slot stays empty).
QString stepText(const PermissionPlan& plan);
enum class Progress { verified, current, pending };
std::vector<Progress> progress(const Center& center, const PermissionPlan& plan);
QString backTitle(const Center& center);
std::optional<QString> skipTitle(const Center& center, const PermissionPlan& plan);
std::optional<QString> nextTitle(const Center& center, const PermissionPlan& plan);
// The welcome's way out of a step that is not verified.
bool offersStart(const Center& center, const PermissionPlan& plan);

// What the welcome's scroll view shows: the current key's title during a guided setup, "apps"
// for the app connections list, "start" for the hub. A new value starts at the top.
QString scrollIdentity(const Center& center);

inline const QString guideTitle = QStringLiteral("Guide me");
inline const QString connectionsTitle = QStringLiteral("App connections");
inline const QString connectionsDetail = QStringLiteral("Control Finder, Music and other apps you choose.");
inline const QString connectionsText = QStringLiteral("Choose an app to set up Automation. Closed apps are checked "
                                                      "only when you open them. They don’t count as missing.");
inline const QString noAppsText = QStringLiteral("No supported apps are installed.");
inline const QString welcomeFooter = QStringLiteral("You can also set up access when you use a tool.");
inline const QString startTitle = QStringLiteral("Start using Quorvantelis");
inline const QString laterTitle = QStringLiteral("Set up later");
inline const QString affectedTitle = QStringLiteral("View affected tools");
inline const QString otherRequestsTitle = QStringLiteral("Other access requests");
inline const QString audioNote =
    QStringLiteral("macOS may ask for System Audio Recording when you adjust an app’s volume. This is separate from "
                   "screen capture. Open App volumes in the menu bar to try it.");
inline const QString mixerTitle = QStringLiteral("Open Audio Mixer");
inline const QString foldersNote = QStringLiteral(
    "Choose folders when a tool needs them. macOS asks separately for changes that require administrator approval.");

} // namespace Permissions
