#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// The binary property-list format (version 1.0, "bplist00"), for plat::Plist.
namespace plat::PlistBinary {

// Writes a value that Plist::isValid accepts.
QByteArray write(const QVariant& value);

// Reads any bytes safely: bounds, references, nesting, cycles and the size of the decoded value
// are all checked.
std::optional<QVariant> read(const QByteArray& bytes);

} // namespace plat::PlistBinary
