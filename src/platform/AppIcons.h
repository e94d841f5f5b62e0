#pragma once

#include <QIcon>
#include <QString>

namespace plat {

// The icon the Finder and the Dock show for an application, by bundle id: each app of the
// simulated Mac its own (its symbol on a tile of its colour); any other app a tile with the first
// letter of its name, in a colour of its own.
namespace AppIcons {

QIcon forApplication(const QString& bundleId, const QString& name);

} // namespace AppIcons

} // namespace plat
