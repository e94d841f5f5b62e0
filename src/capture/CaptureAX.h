#pragma once

#include "platform/Workspace.h"

#include <QString>

// The capture module's automation of other applications through Accessibility.
namespace CaptureAX {

// How often, and how long apart, the AirDrop sheet is looked for.
inline constexpr int recipientAttempts = 8;
inline constexpr double recipientPause = 0.6;

// Moves the focus of the system's AirDrop sheet to the device named by "sharing.recipient", once
// the sheet shows it. Returns at once; does nothing without a name or Accessibility trust.
void focusRecipient();

// Notification Center: "notifications.click" opens the top notification, "notifications.clear"
// dismisses every notification that offers it. Comes with the notification tools; until then
// it does nothing.
void notify(const QString& id);
// Dismisses the visible banners of running Shortcuts automations; called every 1.5 s while
// "notifications.dismiss" is on. Comes with the notification tools; until then it does nothing.
void dismissAutomation();
// Opens the menu-bar extra of "menuBar.passwords", "menuBar.weather" or "menuBar.now", or launches
// its application. Comes with the menu-bar tools; until then it does nothing.
void menu(const QString& id);
// Whether the application's focused element is something other than editable text, so that
// Delete may navigate. False whenever the focus cannot be read, and until the field check is built.
bool canNavigate(const plat::RunningApp& app);

} // namespace CaptureAX
