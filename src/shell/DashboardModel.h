#pragma once

#include "app/Feature.h"

#include <QString>
#include <QStringList>

#include <vector>

class Center;

// The main window's page model: the title above the tool list and the entries it lists.
namespace DashboardModel {

// "Search results" while a query is typed, else the current page.
QString title(const Center& center);
// The ranked search results while a query is typed; otherwise the entries of the page's list,
// in pin order for "Pinned" and in catalogue order for every other page.
std::vector<Feature> results(Center& center);
// The lines a list page shows when stored records that are listed there could not be read and
// are kept aside: the workflows on "Utilities" and "Workflows", the custom actions on "Utilities"
// and "Apps".
QStringList keptAside(Center& center, const QString& title);

} // namespace DashboardModel
