/*
 * Converts the inactivity rules to and from their stored property list. Decoding is all or
 * nothing: one malformed rule fails the whole set, which lets callers tell damaged data from an
 * empty set. Minutes are checked only for being an int, so 0 or 5000 decodes and isEnabled() later
 * keeps such a rule from acting.
 */
#include "windows/WindowIdleRule.h"

#include "platform/Plist.h"

#include <QVariantMap>

#include <cmath>
#include <limits>

namespace {

// These names are part of the stored format; after a change, rules saved earlier would no longer
// decode.
const QString nameKey = QStringLiteral("name");
const QString minutesKey = QStringLiteral("minutes");
const QString quitKey = QStringLiteral("quit");

// A whole number that fits an Int, as a decoder of integers accepts it.
std::optional<int> wholeNumber(const QVariant& value)
{
    // The type is matched before converting, so a boolean or a numeric string is refused instead
    // of being turned into a number.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(number);
    }
    case QMetaType::Double: {
        const double number = value.toDouble();
        // 10.0 passes as 10, while 10.5 and infinity fail. The range test must precede the cast,
        // which is undefined for a value an int cannot hold.
        if (!std::isfinite(number) || number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(number);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<WindowIdleRules> WindowIdleRuleCoding::decode(const QByteArray& data)
{
    const auto value = plat::Plist::fromData(data);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    WindowIdleRules rules;
    const QVariantMap map = value->toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap fields = it.value().toMap();
        const QVariant name = fields.value(nameKey);
        const auto minutes = wholeNumber(fields.value(minutesKey));
        const QVariant quit = fields.value(quitKey);
        // A missing field comes back as an invalid QVariant and fails these type tests like a
        // wrong one.
        if (name.typeId() != QMetaType::QString || !minutes || quit.typeId() != QMetaType::Bool)
            return std::nullopt;
        rules[it.key()] = {name.toString(), *minutes, quit.toBool()};
    }
    return rules;
}

std::optional<QByteArray> WindowIdleRuleCoding::encode(const WindowIdleRules& rules)
{
    QVariantMap map;
    for (const auto& [bundle, rule] : rules)
        map.insert(bundle, QVariantMap{{nameKey, rule.name}, {minutesKey, qint64(rule.minutes)}, {quitKey, rule.quit}});
    return plat::Plist::toBinary(map);
}
