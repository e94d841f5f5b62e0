/*
 * Works out the volume a rule allows, and turns a map of rules into compact JSON and back.
 * Decoding is all or nothing: one malformed entry rejects the whole map, which keeps unreadable
 * data distinct from an empty map. Percentages are stored as given, and bounds are applied only
 * when a volume is calculated.
 */
#include "audio/OutputRule.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

float OutputRule::limit(std::optional<int> ceiling)
{
    if (!ceiling)
        return 1;
    return float(std::clamp(*ceiling, 0, 100)) / 100;
}

// With a ceiling of 60, a preset of 40 and a current volume of 0.8, kept is 0.6 and the result
// 0.4; from 0.25 the result stays 0.25. A missing preset counts as 1 and so lowers nothing.
float OutputRule::automatic(float current) const
{
    const float most = limit(ceiling);
    // Infinity fails this test as well, so it gives 0 and not the ceiling.
    const float kept = std::isfinite(current) ? std::min(std::max(current, 0.0f), most) : 0.0f;
    const float wanted = preset ? float(*preset) / 100 : 1.0f;
    return std::min(std::min(std::max(wanted, 0.0f), most), kept);
}

QByteArray OutputRule::encode(const QMap<QString, OutputRule>& rules)
{
    QJsonObject object;
    for (auto it = rules.cbegin(); it != rules.cend(); ++it) {
        QJsonObject rule{{QStringLiteral("name"), it->name}};
        if (it->ceiling)
            rule.insert(QStringLiteral("ceiling"), *it->ceiling);
        if (it->preset)
            rule.insert(QStringLiteral("preset"), *it->preset);
        object.insert(it.key(), rule);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

namespace {

// An optional whole number: absent or null is none; anything else must be an integer in range.
bool readPercent(const QJsonObject& rule, const QString& key, std::optional<int>& into)
{
    const QJsonValue value = rule.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The range is checked before the cast because converting a double that does not fit an int is
    // undefined. 60 passes, 60.5 does not, and 250 is accepted here and bounded later by limit().
    if (!std::isfinite(number) || number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return false;
    into = int(number);
    return true;
}

} // namespace

std::optional<QMap<QString, OutputRule>> OutputRule::decode(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QMap<QString, OutputRule> rules;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it->isObject())
            return std::nullopt;
        const QJsonObject entry = it->toObject();
        const QJsonValue name = entry.value(QStringLiteral("name"));
        if (!name.isString())
            return std::nullopt;
        // Both percentages start as none because readPercent() leaves its target untouched for an
        // absent or null key.
        OutputRule rule{name.toString(), std::nullopt, std::nullopt};
        if (!readPercent(entry, QStringLiteral("ceiling"), rule.ceiling) ||
            !readPercent(entry, QStringLiteral("preset"), rule.preset))
            return std::nullopt;
        rules.insert(it.key(), rule);
    }
    return rules;
}
