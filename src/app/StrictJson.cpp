/*
 * Reads JSON values by exact type and throws a DecodingError on the first mismatch, so a caller
 * gets either a checked value or an exception. A key that is present with a null value passes
 * required() and is then refused by the typed reader as a wrong format.
 */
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

bool boolean(const QJsonValue& value)
{
    if (!value.isBool())
        throw DecodingError::wrongFormat();
    return value.toBool();
}

qint64 integer(const QJsonValue& value)
{
    if (!value.isDouble())
        throw DecodingError::wrongFormat();
    const double number = value.toDouble();
    // The bound is 2^53, up to which a double holds whole numbers exactly; it also keeps the cast
    // below within range. 3.0 gives 3, while 3.5 is refused.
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

QUuid uuid(const QJsonValue& value)
{
    const QString text = string(value);
    // The form is checked by hand because QUuid::fromString also takes text in braces and answers
    // bad text with a null UUID instead of an error.
    if (text.size() != 36)
        throw DecodingError::wrongFormat();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const QChar c = text[i];
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex)
            throw DecodingError::wrongFormat();
    }
    return QUuid::fromString(text);
}

} // namespace StrictJson
