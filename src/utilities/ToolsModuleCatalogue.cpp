#include "utilities/ToolsModule.h"

// The module's fixed catalogue entries, in display order.
std::vector<Feature> ToolsModule::catalogue()
{
    return {};
}
