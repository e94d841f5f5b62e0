#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace plat::Bundle {

// The identifier in the information property list (XML or binary) of the bundle at `path`
// ("…/Name.app"); none when the folder is no bundle or names no usable identifier (empty, or with
// control characters).
std::optional<QString> identifier(const QString& path);
// The bundle's information property list (a dictionary); none when there is none or it is unreadable.
std::optional<QVariantMap> info(const QString& path);

} // namespace plat::Bundle
