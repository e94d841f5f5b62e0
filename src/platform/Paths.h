#pragma once

#include <QString>

namespace plat::Paths {

// The app's own folder: $QUORVANTELIS_HOME when set (tests always set it), else
// $XDG_CONFIG_HOME/Quorvantelis (~/.config/Quorvantelis). Created on demand.
QString appHome();

// Where the app's user-defaults domain is stored: a folder only this user can enter (0700).
QString preferences();

} // namespace plat::Paths
