#include "finder/FinderModule.h"

// The module's fixed catalogue entries, in display order.
std::vector<Feature> FinderModule::catalogue()
{
    return {};
}
