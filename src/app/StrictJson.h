#pragma once

#include "app/DecodingError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QUuid>

// Readers of strictly typed JSON records: a missing key or a value of another type ends the read
// with a `DecodingError`, never a default.
namespace StrictJson {

QJsonValue required(const QJsonObject& object, QStringView key);

QString string(const QJsonValue& value);
bool boolean(const QJsonValue& value);
// Whole numbers only, and only those a 64-bit integer holds exactly.
qint64 integer(const QJsonValue& value);
// Any number, whole or not.
double number(const QJsonValue& value);
QJsonObject object(const QJsonValue& value);
QJsonArray array(const QJsonValue& value);
// The canonical UUID text (8-4-4-4-12 hexadecimal digits), in either case; braces and other forms
// are refused.
QUuid uuid(const QJsonValue& value);

inline QString stringAt(const QJsonObject& object, QStringView key)
{
    return string(required(object, key));
}
inline qint64 integerAt(const QJsonObject& object, QStringView key)
{
    return integer(required(object, key));
}
inline double numberAt(const QJsonObject& object, QStringView key)
{
    return number(required(object, key));
}
inline QJsonObject objectAt(const QJsonObject& object, QStringView key)
{
    return StrictJson::object(required(object, key));
}
inline QJsonArray arrayAt(const QJsonObject& object, QStringView key)
{
    return array(required(object, key));
}
inline QUuid uuidAt(const QJsonObject& object, QStringView key)
{
    return uuid(required(object, key));
}
inline bool booleanAt(const QJsonObject& object, QStringView key)
{
    return boolean(required(object, key));
}

} // namespace StrictJson
