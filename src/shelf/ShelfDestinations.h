#pragma once

#include "platform/MenuModel.h"
#include "shelf/ShelfScope.h"

class ShelfKit;

// The panel's destinations menu for a scope: copying the scope to a chosen or pinned folder,
// pinning a destination and unpinning one.
namespace ShelfDestinations {

inline const QString help = QStringLiteral("Copy files and text to a folder or pin a destination");

// Whether the scope can be copied now: no copy runs, it holds items and none is a folder.
bool offersCopy(const ShelfKit& kit, const ShelfScope& scope);
// "Copy <n> to", "Copy all <n> to" or "Destinations".
QString label(const ShelfKit& kit, const ShelfScope& scope);
plat::MenuModel menu(ShelfKit& kit, const ShelfScope& scope);

} // namespace ShelfDestinations
