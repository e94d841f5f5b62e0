#include "windows/WindowModule.h"

// The module's fixed catalogue entries, in display order.
std::vector<Feature> WindowModule::catalogue()
{
    return {};
}
