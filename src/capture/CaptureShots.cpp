#include "capture/CaptureShots.h"

// Placeholders until the screenshot folder watcher is built: nothing is watched, so there is
// nothing to refresh, stop, choose or open.

void CaptureShots::refresh(bool) {}

void CaptureShots::stop() {}

void CaptureShots::choose() {}

void CaptureShots::latest() {}

void CaptureShots::chooseApp() {}
