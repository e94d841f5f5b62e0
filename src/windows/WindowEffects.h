#pragma once

#include <QString>

#include <memory>

// The window module's two small effects: the burst at the pointer when the red button closes a
// window, and the progress panel shown while a guarded key is held. Drawn by
// `WindowEffectsView.cpp`; this header keeps the models that use them free of widgets.
namespace WindowEffects {

// The burst's particles travel this long; the panel goes a moment after.
inline constexpr double poofSeconds = 0.33;
inline constexpr double poofPanelSeconds = 0.35;
// The progress bar fills in exactly the time a hold takes.
inline constexpr double progressSeconds = 0.8;

// A progress panel on screen until `orderOut` (or until it is destroyed).
class Progress {
public:
    virtual ~Progress() = default;
    virtual void orderOut() = 0;
    virtual bool isOnScreen() const = 0;
    virtual QString text() const = 0;
};

// Draws the burst at the pointer; nothing while reduce motion is on.
void poof();
// Shows a progress panel with the text above a bar that fills in `progressSeconds`, centred
// near the bottom of the main screen; none without a main screen.
std::unique_ptr<Progress> progress(const QString& text);

} // namespace WindowEffects
