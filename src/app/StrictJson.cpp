#include "app/StrictJson.h"

#include <cmath>

namespace StrictJson {

QJsonValue required(const QJsonObject& object, QStringView key)
{
    const auto at = object.constFind(key);
    if (at == object.constEnd())
        throw DecodingError::missing();
    return *at;
}

QString string(const QJsonValue& value)
{
    if (!value.isString())
        throw DecodingError::wrongFormat();
    return value.toString();
}

qint64 integer(const QJsonValue& value)
{
    if (!value.isDouble())
        throw DecodingError::wrongFormat();
    const double number = value.toDouble();
    if (std::floor(number) != number || std::abs(number) > 9007199254740992.0)
        throw DecodingError::wrongFormat();
    return qint64(number);
}

double number(const QJsonValue& value)
{
    if (!value.isDouble())
        throw DecodingError::wrongFormat();
    return value.toDouble();
}

QJsonObject object(const QJsonValue& value)
{
    if (!value.isObject())
        throw DecodingError::wrongFormat();
    return value.toObject();
}

QJsonArray array(const QJsonValue& value)
{
    if (!value.isArray())
        throw DecodingError::wrongFormat();
    return value.toArray();
}

} // namespace StrictJson
