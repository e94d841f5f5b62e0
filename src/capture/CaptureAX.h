#pragma once

#include "platform/Workspace.h"

#include <QString>

// The capture module's automation of other applications through Accessibility: Notification
// Center, the AirDrop sheet, Preview and Safari. Every automation runs on the main thread and
// reports only through plain alerts. The waiting ones return at once and go on in steps on the
// main thread; they are never cancelled, and two runs of one work side by side.
namespace CaptureAX {

// How often, and how long apart, the AirDrop sheet is looked for.
inline constexpr int recipientAttempts = 8;
inline constexpr double recipientPause = 0.6;

// Notification Center's clearing: the pause after opening it, between attempts, and how many.
inline constexpr double clearingOpenPause = 0.35;
inline constexpr double clearingPause = 0.11;
inline constexpr int clearingAttempts = 60;

// How long the Safari check may wait for Safari: it runs inside the event tap's callback.
inline constexpr double fieldCheckTimeout = 0.04;

// Moves the focus of the system's AirDrop sheet to the device named by "sharing.recipient", once
// the sheet shows it. Returns at once; does nothing without a name or Accessibility trust.
void focusRecipient();

// Notification Center: "notifications.click" opens the top notification at once; any other id
// starts clearing every notification that offers it (the caller asks the user first). Returns at
// once.
void notify(const QString& id);
// Dismisses the visible banners of running Shortcuts automations; called every 1.5 s while
// "notifications.dismiss" is on.
void dismissAutomation();
// Opens the menu-bar extra of "menuBar.passwords", "menuBar.weather" or "menuBar.now", or opens
// its application when the extra is not shown; an alert when neither can be done.
void menu(const QString& id);
// Opens the System Settings pane (the address's part after "com.apple.") and then flips the
// switch known by one of the labels (title or description, any letter case), pressing first a
// button titled with one of `buttons` that reveals it; an alert naming the first label when the
// switch is not found in `switchAttempts` tries. Returns at once.
void toggle(const QString& pane, const QStringList& labels, const QStringList& buttons);
// How often, and how long apart, the switch is looked for.
inline constexpr int switchAttempts = 8;
inline constexpr double switchPause = 0.39;
// Shows Preview's markup toolbar when `preview` is the frontmost application.
void markup(const plat::RunningApp& preview);
// Whether the application's focused element is something other than editable text, so that
// Delete may navigate. False whenever the focus cannot be read within `fieldCheckTimeout`.
bool canNavigate(const plat::RunningApp& app);

} // namespace CaptureAX
