#include "platform/Plist.h"

#include "platform/PlistBinary.h"
#include "platform/PlistXml.h"

#include <QTimeZone>

#include <cctype>
#include <cmath>

namespace plat::Plist {

namespace {

// 2^42 seconds: beyond this a double no longer tells one millisecond from the next.
constexpr qint64 exactMilliseconds = qint64(4398046511104) * 1000;

const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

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

bool isValid(const QVariant& value, int depth)
{
    const int type = value.typeId();
    if (type == QMetaType::Bool || isNumber(value) || type == QMetaType::QString || type == QMetaType::QByteArray)
        return true;
    if (type == QMetaType::QDateTime)
        return referenceSeconds(value.toDateTime()).has_value();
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

} // namespace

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
    if (!isValid(value))
        return std::nullopt;
    return PlistBinary::write(value);
}

std::optional<QVariant> fromData(const QByteArray& bytes)
{
    if (bytes.startsWith("bplist"))
        return PlistBinary::read(bytes);
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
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
    if (ms <= -exactMilliseconds || ms >= exactMilliseconds)
        return std::nullopt;
    // A division of two exact numbers rounds once, to the double nearest the true value.
    return double(ms) / 1000.0;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    if (!(std::fabs(seconds) < double(exactMilliseconds)))
        return std::nullopt; // NaN, infinity, or far past the range below
    // The product is exact in a long double, so rounding it finds the millisecond that was written.
    const long double ms = std::nearbyint(static_cast<long double>(seconds) * 1000.0L);
    // The range dates are written in, so whatever is read can be saved again.
    if (!(std::fabs(ms) < static_cast<long double>(exactMilliseconds)))
        return std::nullopt;
    const QDateTime date = referenceDate().addMSecs(qint64(ms));
    if (!date.isValid())
        return std::nullopt;
    return date.toLocalTime();
}

} // namespace plat::Plist
