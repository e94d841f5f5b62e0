#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QVariant>

#include <optional>

namespace plat {

// Property lists <-> QVariant. Values: bool, integers (qint64; quint64 above its range), double,
// QString, QByteArray, QDateTime, QVariantList (QStringList too) and QVariantMap with string keys.
//
// Reading never trusts its input: any bytes give a value or none, never a crash, a hang or an
// unbounded allocation. Strings may hold NUL characters.
namespace Plist {

// Arrays and dictionaries nest at most this deep; deeper lists are neither read nor written.
inline constexpr int maxDepth = 512;

// Whether `value` holds a number (an integer or a real; not a Bool).
bool isNumber(const QVariant& value);

// Whether `value` (recursively) is one of the property-list types above, no deeper than maxDepth,
// with valid dates that a property list holds to the millisecond.
bool isValid(const QVariant& value);

// Whether two valid values are written alike: the same property-list type (any integer type is an
// integer, a list of strings a list) and equal contents, reals bit for bit, dates to the millisecond.
bool same(const QVariant& a, const QVariant& b);

// Binary property list (version 1.0); nullopt when `value` is not valid.
std::optional<QByteArray> toBinary(const QVariant& value);

// Reads a binary or XML property list; nullopt when the bytes are not one.
std::optional<QVariant> fromData(const QByteArray& bytes);

// Dates are stored as seconds from 2001-01-01 00:00:00 UTC in a double. Every date within about
// 139,000 years of then survives the conversion there and back to the millisecond.
std::optional<double> referenceSeconds(const QDateTime& date);
std::optional<QDateTime> dateFromReferenceSeconds(double seconds);

} // namespace Plist

} // namespace plat
