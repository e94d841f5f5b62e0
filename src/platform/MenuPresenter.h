#pragma once

#include "platform/MenuModel.h"

#include <QMenu>
#include <QPoint>

namespace plat {

// Shows a menu model as a Qt menu. Actions run on a later turn, after the menu has closed.
namespace MenuPresenter {

// Builds a Qt menu of the model (owned by the caller).
QMenu* build(const MenuModel& model, QWidget* parent = nullptr);
// Pops the menu up at a global position (top-left Qt coordinates) and waits for the choice.
void popUp(const MenuModel& model, const QPoint& position);

} // namespace MenuPresenter

} // namespace plat
