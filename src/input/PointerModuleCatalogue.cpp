#include "input/PointerModule.h"

// The module's fixed catalogue entries, in display order.
std::vector<Feature> PointerModule::catalogue()
{
    return {};
}
