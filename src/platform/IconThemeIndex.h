#pragma once

#include <QByteArray>
#include <QStringList>

namespace plat::IconThemeIndex {

// The scalable folders an icon theme's index.theme lists under "Directories=", relative to the
// theme's folder and in the index's order ("scalable/actions", ...); none when there are none.
QStringList scalableFolders(const QByteArray& index);

} // namespace plat::IconThemeIndex
