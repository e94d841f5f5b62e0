#pragma once

#include "platform/MenuModel.h"
#include "shelf/ShelfItem.h"

#include <QList>

class ShelfKit;

// The context menu of the shelf's list: for the clicked items the hand-over to file actions and
// workflows, Show in Finder, pinning a folder, text actions, copying, moving and removal; for no
// items adding files, pinning a destination and a new shelf. Every entry captures what it needs
// when the menu is built and only calls the model or a callback installed in it.
namespace ShelfItemMenu {

plat::MenuModel build(ShelfKit& kit, const QList<ShelfItem>& items);

} // namespace ShelfItemMenu
