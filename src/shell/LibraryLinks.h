#pragma once

#include <QString>

// What the explanation block above a group's tool rows reads from the settings.
namespace LibraryLinks {

// "<title>  ·  <folder>", the folder stored under `key` with a tilde for the home folder, or
// "No folder selected" when none is stored.
QString folderText(const QString& key, const QString& title);
// `path` with the home folder written as "~".
QString abbreviated(const QString& path);

inline const QString separator = QStringLiteral("  ·  ");
inline const QString noFolder = QStringLiteral("No folder selected");

} // namespace LibraryLinks
