#pragma once

#include "app/Feature.h"
#include "platform/MenuModel.h"

class Center;

// The menu of a tool in the main window, and what its items do.
namespace Dashboard {

// The context menu of a tool (its row, or an overview tile): pin, pin order, shortcut, the
// scripting line and, for a custom action, its removal.
plat::MenuModel actions(Center& center, const Feature& entry);

// Removes a custom action with everything that refers to it: its shortcut, its pin, the item.
void removeAction(Center& center, const QString& id);

} // namespace Dashboard
