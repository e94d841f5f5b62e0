#include "capture/CaptureModule.h"

// The module's fixed catalogue entries, in display order.
std::vector<Feature> CaptureModule::catalogue()
{
    return {};
}
