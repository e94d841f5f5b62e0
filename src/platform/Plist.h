#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

namespace plat {

// Property lists <-> QVariant. Values: bool, integers (qint64), double, QString, QByteArray,
// QDateTime, QVariantList (QStringList too) and QVariantMap with string keys.
namespace Plist {

// Whether `value` holds a number (an integer or a real; not a Bool).
bool isNumber(const QVariant& value);

// Whether `value` (recursively) is one of the property-list types above.
bool isValid(const QVariant& value);

// Binary property list (version 1.0); nullopt when `value` holds a type a plist cannot.
std::optional<QByteArray> toBinary(const QVariant& value);

// Reads a binary or XML property list; nullopt when the bytes are not one.
std::optional<QVariant> fromData(const QByteArray& bytes);

} // namespace Plist

} // namespace plat
