#pragma once

#include <QString>

namespace plat::Paths {

// The app's own folder: $QUORVANTELIS_HOME when set (tests always set it), else
// $XDG_CONFIG_HOME/Quorvantelis (~/.config/Quorvantelis). Created on demand.
QString appHome();

// Where the app's user-defaults domain is stored: a folder only this user can enter (0700).
QString preferences();

// The simulated Mac's own folders ("/Applications", ...) are real folders under the app's home,
// so open panels and bundle readers work on them as on a Mac.
QString macRoot();
// The local folder of a path of the simulated Mac: "/Applications/Safari.app" lies under
// `macRoot()`; every other path is already local and comes back unchanged.
QString local(const QString& macPath);
// The simulated Mac's "/Applications", created on demand.
QString applications();

// The app's own temporary folder, on disk under its home and entered by this user alone (0700):
// never a guessed path in a shared /tmp.
QString temp();

} // namespace plat::Paths
