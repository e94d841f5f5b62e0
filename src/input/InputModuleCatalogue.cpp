#include "input/InputModule.h"

// The module's fixed catalogue entries, in display order.
std::vector<Feature> InputModule::catalogue()
{
    return {};
}
