#include "utilities/OrganizerModule.h"

// The module's fixed catalogue entries, in display order.
std::vector<Feature> OrganizerModule::catalogue()
{
    return {};
}
