#pragma once

#include "platform/Workspace.h"
#include "windows/WindowElement.h"
#include "windows/WindowPolicy.h"

#include <QString>

#include <vector>

// What the window tools ask of a running application through Accessibility.

// The application's standard windows and dialogs, in its order; a window whose subrole is empty
// or unreadable counts as standard. None when the list cannot be read.
std::vector<WindowElement> qvWindows(const plat::RunningApp& app);

// Whether the application is Finder.
bool qvFinder(const plat::RunningApp& app);

// Whether the application list stored under the settings key names the application.
bool qvIn(const plat::RunningApp& app, const QString& key, WindowPolicy::EmptyList ifEmpty);

// How many minimized windows `qvRestore` brings back.
enum class RestoreScope {
    one, // the first, which is also raised
    all, // every one, none raised
};

// Unhides the application, then brings back its minimized windows.
void qvRestore(const plat::RunningApp& app, RestoreScope scope);
