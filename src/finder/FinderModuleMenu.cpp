#include "finder/FinderModule.h"

// Filled in by the menu's own change: until then an Option-right-click shows nothing.
void FinderModule::showMenu(const QPointF&) {}
