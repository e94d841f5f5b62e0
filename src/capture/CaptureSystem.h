#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The capture module's system toggles and quick actions, carried out through other applications'
// preferences, scripts, command-line tools and System Settings. Main thread only; what must last
// from one run to the next (the values before a pause) lives in the application's user defaults.
namespace CaptureSystem {

// The values from before a pause, by preference key; each dictionary exists exactly while its
// setting is paused.
inline const QString cornersSaved = QStringLiteral("toggles.corners.saved");
inline const QString dragSaved = QStringLiteral("system.drag.saved");
inline const QString accentPrevious = QStringLiteral("system.accent.previous");

// How long Finder has to come forward before its AirDrop shortcut is sent.
inline constexpr double airDropDelay = 0.25;

// Runs the toggle or quick action of the tool id; ignores ids it does not know. Every failure is
// shown in the alert "Action unavailable".
void run(const QString& id);

// Writes the value into the domain (none: the global domain), or removes the key for a null
// value, then saves the domain; throws `CaptureError` when saving fails.
void set(const std::optional<QString>& domain, const QString& key, const QVariant& value);
// Asks the user to pick one of the options; its index, or none when cancelled.
std::optional<int> choose(const QString& title, const QString& text, const QStringList& options);
// Runs the AppleScript; its result as text (empty without one). Throws `CaptureError` with the
// script's own message, or a general one.
QString script(const QString& source);
// Opens the System Settings pane named by the suffix after "com.apple."; an alert when it fails.
void pane(const QString& suffix);
// Starts the tool without waiting for it; an alert when it ends with a non-zero status. Throws
// `CaptureError` when it cannot be launched.
void launch(const QString& path, const QStringList& arguments);
// Stores the keys' present values under the token (keys without a value are left out). A stored
// value there that is no dictionary is kept aside first, and an alert of that title says where.
void backup(const std::optional<QString>& domain, const QStringList& keys, const QString& token, const QString& title);
// Restores the values saved under the token, or saves them and writes `paused` to every key.
void restoreOrPause(const std::optional<QString>& domain, const QStringList& keys, const QString& token, int paused,
                    const QString& title);
// Pauses or restores the four hot corners, then restarts the Dock.
void hotCorners();
// Simulates a hardware accent colour, or restores the colour from before the first one.
void accent();
// Low Power Mode per power source: shows the reported sources and applies the changed ones with
// one privileged command, then checks the result.
void reviewPower();

// The note link for a note's id in the Notes store ("x-coredata://<UUID>/ICNote/p<number>"); none
// for an id of any other form.
std::optional<QString> noteURL(const QString& noteId);

} // namespace CaptureSystem
