#pragma once

#include <QString>

// The user's Trash: the freedesktop Trash (under $XDG_DATA_HOME, or the volume's own), which file
// managers show and restore from.
namespace plat::Trash {

// Moves the item at `path` (a link itself, not what it points at) to the Trash and gives where it
// went. It never deletes instead: when the item cannot be trashed it stays where it is and
// plat::FileError is thrown. A locked item is refused (EPERM); so is one whose name leaves no room
// for the Trash's record of it (ENAMETOOLONG), and one on a volume without a Trash (EXDEV). Names
// that are not UTF-8 are trashed like any other.
QString moveToTrash(const QString& path);

// Deletes everything in the user's Trash for good, its records too (what Finder's "empty trash"
// does here). Throws plat::FileError at the first item that cannot go; what went before stays gone.
void empty();

} // namespace plat::Trash
