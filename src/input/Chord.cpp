#include "input/Chord.h"

#include <QJsonValue>

#include <cmath>

namespace {

std::optional<std::uint32_t> unsigned32(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > 4294967295.0 || std::floor(number) != number)
        return std::nullopt;
    return std::uint32_t(number);
}

} // namespace

QJsonObject Chord::toJson() const
{
    return QJsonObject{{QStringLiteral("key"), qint64(key)}, {QStringLiteral("modifiers"), qint64(modifiers)}};
}

std::optional<Chord> Chord::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto key = unsigned32(object.value(QStringLiteral("key")));
    const auto modifiers = unsigned32(object.value(QStringLiteral("modifiers")));
    if (!key || !modifiers)
        return std::nullopt;
    return Chord{*key, *modifiers};
}
