#pragma once

#include "app/Pages.h"

#include <QString>

#include <QStringList>

class Center;

// Which page the main window shows for a title, and what a page lists: the main window rebuilds
// a page only when this changes, so rows keep their state (a field being typed in, the scroll
// position) across settings writes that leave the list as it is.
namespace DashboardPage {

// What the page for the current title shows, as text: equal texts mean an equal page.
QStringList contents(Center& center);

} // namespace DashboardPage
