#pragma once

#include <QString>

#include <optional>

namespace plat::Paths {

// The app's own folder: $QUORVANTELIS_HOME when set (tests always set it), else
// $XDG_CONFIG_HOME/Quorvantelis (~/.config/Quorvantelis). Created on demand.
QString appHome();

// Where the app's user-defaults domain is stored: a folder only this user can enter (0700).
QString preferences();

// The simulated Mac's own folders ("/Applications", ...) are real folders under the app's home,
// so open panels and bundle readers work on them as on a Mac.
QString macRoot();
// The local folder of a path of the simulated Mac: "/Applications/Safari.app" (and what lies in
// "/Library", "/System", "/Users", "/Volumes" and "/private") is under `macRoot()`; every other
// path is already local and comes back unchanged.
QString local(const QString& macPath);
// The other way: the Mac path that a local path under `macRoot()` stands for ("/" for the root
// itself), with links in the local path resolved or not; none for a path outside the simulated
// Mac's folders.
std::optional<QString> macPath(const QString& localPath);
// The simulated Mac's "/Applications", created on demand.
QString applications();

// The simulated Mac user's home folder ("/Users/<name>" on the Mac), a real folder under
// `macRoot()`, created on demand; and its usual folders inside, also created on demand.
QString home();
QString desktop();
QString documents();
QString downloads();
// "~/Library/Application Support", where applications keep their own files.
QString applicationSupport();

// The app's own temporary folder, on disk under its home and entered by this user alone (0700):
// never a guessed path in a shared /tmp.
QString temp();

} // namespace plat::Paths
