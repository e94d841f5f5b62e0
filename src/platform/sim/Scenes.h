#pragma once

// Scene builders: arrangements of the simulated Mac that tests and the app's start-up share.
namespace plat::scene {

// Finder, Safari and Music running, Notes and Mail installed, headphones beside the speakers,
// a built-in trackpad.
void plausibleMac();

// The desktop's real screens as the simulated displays, the first with the notch of a built-in display.
void screensFromDesktop();

} // namespace plat::scene
