#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// The XML property-list format, for plat::Plist (read only: this program writes binary lists).
namespace plat::PlistXml {

// Reads any bytes safely: nesting is bounded and every value is checked.
std::optional<QVariant> read(const QByteArray& bytes);

} // namespace plat::PlistXml
