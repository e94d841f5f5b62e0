#pragma once

#include "platform/MenuModel.h"

#include <QPoint>

class QMenu;
class QWidget;

namespace plat {

// Shows a menu model as a Qt menu. Actions run on a later turn, after the menu has closed.
namespace MenuPresenter {

// The object name of a heading's label.
inline constexpr const char* headerName = "menuHeader";

// Builds a Qt menu of the model (owned by the caller).
QMenu* build(const MenuModel& model, QWidget* parent = nullptr);
// Pops the menu up at a global position (top-left Qt coordinates) and waits for the choice. On the
// scripted simulated Mac the menu is journalled and answered by `SimDialogs`; the chosen action
// still runs on a later turn.
void popUp(const MenuModel& model, const QPoint& position);
// The same at a point of the Mac's display (global top-left points, as the pointer reports it):
// shown where the user sees that point, in the Simulated Mac window while it is open.
void popUpOnDisplay(const MenuModel& model, const QPointF& point);

} // namespace MenuPresenter

} // namespace plat
