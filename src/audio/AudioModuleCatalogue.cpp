#include "audio/AudioModule.h"

// The module's fixed catalogue entries, in display order.
std::vector<Feature> AudioModule::catalogue()
{
    return {};
}
