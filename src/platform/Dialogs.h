#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace plat {

struct AlertButton {
    QString title;
    // "\r" makes the button answer the Return key; "\x1b" the Escape key.
    QString keyEquivalent;
};

struct Alert {
    QString messageText;
    QString informativeText;
    // In order; the first is the default unless another takes Return. None shows one "OK".
    std::vector<AlertButton> buttons;
    // Bring this application to the front first, whatever else is active.
    bool bringAppForward = false;
};

// The index of the chosen button, or none when the alert ended without a choice.
using AlertResponse = std::optional<int>;

namespace Dialogs {

// Runs the alert modally. Under the simulation's scripted mode (tests) the answer comes from
// `Sim::dialogs()` instead of a person.
AlertResponse runAlert(const Alert& alert);

// A plain alert with one default button, shown after bringing this application forward.
void showMessage(const QString& message, const QString& informative);

} // namespace Dialogs

} // namespace plat
