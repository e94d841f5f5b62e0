#pragma once

#include <QString>

#include <optional>

// The capture module's system toggles and quick actions, carried out through other applications'
// preferences, scripts, command-line tools and System Settings.
namespace CaptureSystem {

// Runs the toggle or quick action of the tool id; ignores ids it does not know. The actions come
// with the system toggles; until then every id is ignored.
void run(const QString& id);

// The note link for a note's id in the Notes store ("x-coredata://<UUID>/ICNote/p<number>"); none
// for an id of any other form.
std::optional<QString> noteURL(const QString& noteId);

} // namespace CaptureSystem
