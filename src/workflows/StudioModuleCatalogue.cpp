#include "workflows/StudioModule.h"

// The module's fixed catalogue entries, in display order.
std::vector<Feature> StudioModule::catalogue()
{
    return {};
}
