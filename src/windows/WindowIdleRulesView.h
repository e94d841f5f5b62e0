#pragma once

#include "windows/WindowIdleSelection.h"

#include <optional>

// The modal "Inactivity rules" dialog: the application pop-up, the action pop-up and the minutes
// field of a selection, choosing an application showing its rule.
namespace WindowIdleRulesView {

// Brings this application forward and runs the dialog, with `notice` below its text when there is
// one; the user's choice at "Save", or none when the dialog ended any other way.
std::optional<WindowIdleSelection::Choice> run(const WindowIdleSelection& selection, const QString& notice = {});

} // namespace WindowIdleRulesView
