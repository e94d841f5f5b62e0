#pragma once

#include "app/Feature.h"

// Scripting helpers for tool rows.
namespace Automation {

// Puts the scripting line that runs this tool on the pasteboard, as its only item.
void copy(const Feature& feature);

} // namespace Automation
