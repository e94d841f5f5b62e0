#pragma once

#include <QString>

// The capture module's system toggles and quick actions, carried out through other applications'
// preferences, scripts, command-line tools and System Settings.
namespace CaptureSystem {

// Runs the toggle or quick action of the tool id; ignores ids it does not know. The actions come
// with the system toggles; until then every id is ignored.
void run(const QString& id);

} // namespace CaptureSystem
