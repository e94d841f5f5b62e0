#pragma once

// Whether controls move: read from the simulated Mac at each use.
namespace Motion {

// The accessibility setting for reduced motion: controls neither scale nor animate.
bool reduced();
// Decorative repeating animations run only without reduced motion and outside Low Power Mode.
bool decorative();

} // namespace Motion
