// The region capture with its result window, the clipboard code scan and the colour sampler.

#include "capture/CaptureModule.h"

// Placeholders until the region capture is built: no capture starts, so there is no selection to
// end and no result window to close.

void CaptureModule::capture(const QString&) {}

void CaptureModule::scanClipboard() {}

void CaptureModule::sampleColor() {}

void CaptureModule::endCapture() {}
