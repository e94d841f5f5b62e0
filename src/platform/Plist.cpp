/*
 * Checks, compares and converts QVariant trees as property-list values, and picks the binary or
 * XML reader from the first bytes of the input. toBinary lets a tree through to the writer only
 * after isValid accepts it, since the writer reports no errors. The two date conversions share one
 * epoch and one open range, and both isValid and same go through them, so a date is judged by the
 * milliseconds that would be stored.
 */
#include "platform/Plist.h"

#include "platform/PlistBinary.h"
#include "platform/PlistXml.h"

#include <QTimeZone>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace plat::Plist {

namespace {

// 2^42 seconds: beyond this a double no longer tells one millisecond from the next.
constexpr qint64 exactMilliseconds = qint64(4398046511104) * 1000;

// Fixed in UTC, so the distance to a date does not depend on the machine's time zone.
const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

// Bool is left out on purpose of the type rules: it must not count as a number. A type missing
// here, such as a char, makes a value invalid.
bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// `depth` is the number of containers around `value`. The root is at 0, so 512 nested lists pass
// (depths 0 to 511) and a 513th is refused, while a plain value may still sit at depth 512.
bool isValid(const QVariant& value, int depth)
{
    const int type = value.typeId();
    if (type == QMetaType::Bool || isNumber(value) || type == QMetaType::QString || type == QMetaType::QByteArray)
        return true;
    if (type == QMetaType::QDateTime)
        return referenceSeconds(value.toDateTime()).has_value();
    // A string list is one level of nesting itself; its items are strings and need no check.
    if (type == QMetaType::QStringList)
        return depth < maxDepth;
    if (type == QMetaType::QVariantList) {
        if (depth >= maxDepth)
            return false;
        for (const QVariant& item : value.toList())
            if (!isValid(item, depth + 1))
                return false;
        return true;
    }
    if (type == QMetaType::QVariantMap) {
        if (depth >= maxDepth)
            return false;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            if (!isValid(it.value(), depth + 1))
                return false;
        return true;
    }
    return false;
}

// The type a property list gives a value.
enum class Kind { boolean, integer, real, string, data, date, list, dictionary, other };

// Both list types give the same kind, so a QStringList can equal a QVariantList holding the same
// strings.
Kind kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Kind::boolean;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::real;
    case QMetaType::QString:
        return Kind::string;
    case QMetaType::QByteArray:
        return Kind::data;
    case QMetaType::QDateTime:
        return Kind::date;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Kind::list;
    case QMetaType::QVariantMap:
        return Kind::dictionary;
    default:
        return isInteger(value) ? Kind::integer : Kind::other;
    }
}

// An integer as it is written: its 64 bits, and whether they are unsigned beyond the signed range.
std::pair<bool, quint64> writtenInteger(const QVariant& value)
{
    const int type = value.typeId();
    const bool isUnsigned = type == QMetaType::ULongLong || type == QMetaType::ULong || type == QMetaType::UInt ||
                            type == QMetaType::UShort;
    // The flag keeps apart numbers with equal bits: -1 and the largest quint64 both have all 64
    // bits set, but give {false, bits} and {true, bits}. A small unsigned value gives the same
    // pair as its signed twin.
    if (isUnsigned && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
        return {true, value.toULongLong()};
    return {false, quint64(value.toLongLong())};
}

// Comparing bits lets a NaN equal an identical NaN, and tells 0.0 from -0.0, which == would not.
quint64 bitsOf(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

bool same(const QVariant& a, const QVariant& b)
{
    const Kind kind = kindOf(a);
    if (kind != kindOf(b))
        return false;
    switch (kind) {
    case Kind::boolean:
        return a.toBool() == b.toBool();
    case Kind::integer:
        return writtenInteger(a) == writtenInteger(b);
    case Kind::real:
        return bitsOf(a.toDouble()) == bitsOf(b.toDouble());
    case Kind::string:
        return a.toString() == b.toString();
    case Kind::data:
        return a.toByteArray() == b.toByteArray();
    case Kind::date:
        // Compares instants rather than clock readings: 12:00 UTC equals 13:00 at an offset of one
        // hour.
        return referenceSeconds(a.toDateTime()) == referenceSeconds(b.toDateTime());
    case Kind::list: {
        // Two string lists compare directly; a mixed pair takes the slower way through variants
        // below.
        if (a.typeId() == QMetaType::QStringList && b.typeId() == QMetaType::QStringList)
            return a.toStringList() == b.toStringList();
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        // With both ends given, lists of different lengths are unequal and neither is read past
        // its end.
        return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                          [](const QVariant& x, const QVariant& y) { return same(x, y); });
    }
    case Kind::dictionary: {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        if (left.size() != right.size())
            return false;
        // QVariantMap iterates in key order, so equal maps line up pair by pair. The size check
        // above keeps `r` from passing its end.
        for (auto l = left.cbegin(), r = right.cbegin(); l != left.cend(); ++l, ++r)
            if (l.key() != r.key() || !same(l.value(), r.value()))
                return false;
        return true;
    }
    // Values outside the property-list types are not the same as anything, themselves included.
    case Kind::other:
        break;
    }
    return false;
}

bool isNumber(const QVariant& value)
{
    const int type = value.typeId();
    return isInteger(value) || type == QMetaType::Double || type == QMetaType::Float;
}

bool isValid(const QVariant& value)
{
    return isValid(value, 0);
}

std::optional<QByteArray> toBinary(const QVariant& value)
{
    // The writer treats a type it does not know as a dictionary, so such values have to be stopped
    // here.
    if (!isValid(value))
        return std::nullopt;
    return PlistBinary::write(value);
}

std::optional<QVariant> fromData(const QByteArray& bytes)
{
    if (bytes.startsWith("bplist"))
        return PlistBinary::read(bytes);
    // The byte order mark and leading white space are skipped just to find the '<'; the XML reader
    // is given the bytes from their start.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // The cast matters: std::isspace is undefined for the negative values a plain char may hold.
    while (start < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[start])))
        ++start;
    if (start < bytes.size() && bytes[start] == '<')
        return PlistXml::read(bytes);
    return std::nullopt;
}

std::optional<double> referenceSeconds(const QDateTime& date)
{
    if (!date.isValid())
        return std::nullopt;
    const qint64 ms = referenceDate().msecsTo(date);
    // Both limits are excluded, as in dateFromReferenceSeconds, so the two directions accept the
    // same milliseconds.
    if (ms <= -exactMilliseconds || ms >= exactMilliseconds)
        return std::nullopt;
    // A division of two exact numbers rounds once, to the double nearest the true value.
    return double(ms) / 1000.0;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    // Written as a negated "less than" because each comparison with NaN is false.
    if (!(std::fabs(seconds) < double(exactMilliseconds)))
        return std::nullopt; // NaN, infinity, or far past the range below
    // The product is exact in a long double, so rounding it finds the millisecond that was written.
    const long double ms = std::nearbyint(static_cast<long double>(seconds) * 1000.0L);
    // The range dates are written in, so whatever is read can be saved again.
    if (!(std::fabs(ms) < static_cast<long double>(exactMilliseconds)))
        return std::nullopt;
    // The range check above also makes this cast well defined, as the value is whole and far
    // inside 64 bits.
    const QDateTime date = referenceDate().addMSecs(qint64(ms));
    if (!date.isValid())
        return std::nullopt;
    // The instant is unchanged; only its presentation moves to local time.
    return date.toLocalTime();
}

} // namespace plat::Plist
