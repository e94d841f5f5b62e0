#include "capture/CaptureSystem.h"

namespace CaptureSystem {

// A placeholder until the system toggles and quick actions are built.
void run(const QString&) {}

} // namespace CaptureSystem
