/*
 * Builds, edits and compares lists of key-mapping pairs held as variants; nothing here touches the
 * system. `adding` puts the Caps Lock to F20 pair in front of the existing pairs or refuses, and
 * `removing` takes one such pair out again, so the other pairs keep their order through both.
 * Pairs and lists are compared through `sameNumber`, so the numeric type a value is stored in does
 * not matter.
 */
#include "input/HyperMapping.h"

#include "platform/Plist.h"

#include "platform/HID.h"

namespace HyperMapping {

namespace {

bool involvesHyperKeys(const QVariant& value)
{
    return sameNumber(value, caps) || sameNumber(value, carrier);
}

} // namespace

bool sameNumber(const QVariant& a, const QVariant& b)
{
    if (!plat::Plist::isNumber(a) || !plat::Plist::isNumber(b))
        return false;
    // Two integers are compared as 64-bit values, since a double is exact only up to 2^53. If
    // either side is floating point both become doubles, so 30064771129 equals 30064771129.0.
    const bool integral = a.typeId() != QMetaType::Double && a.typeId() != QMetaType::Float &&
                          b.typeId() != QMetaType::Double && b.typeId() != QMetaType::Float;
    return integral ? a.toLongLong() == b.toLongLong() : a.toDouble() == b.toDouble();
}

QVariantMap entry()
{
    return {{plat::HID::Key::mappingSource, caps}, {plat::HID::Key::mappingDestination, carrier}};
}

// One conflicting pair refuses the whole list. A list that already holds `entry` is refused too,
// because its source is Caps Lock; an empty list yields `entry` alone.
std::optional<QVariantList> adding(const QVariantList& pairs)
{
    using namespace plat::HID;
    for (const QVariant& item : pairs) {
        // An element that is not a dictionary becomes an empty map here, so the check below
        // refuses it.
        const QVariantMap pair = item.toMap();
        if (pair.isEmpty() || !pair.contains(Key::mappingSource) || !pair.contains(Key::mappingDestination))
            return std::nullopt;
        if (involvesHyperKeys(pair.value(Key::mappingSource)) || involvesHyperKeys(pair.value(Key::mappingDestination)))
            return std::nullopt;
    }
    QVariantList result{entry()};
    result.append(pairs);
    return result;
}

QVariantList removing(const QVariantList& pairs)
{
    const QVariantMap mine = entry();
    // Searches from the back and stops at the first match, so each call removes at most one copy:
    // [entry, A, entry] becomes [entry, A].
    for (qsizetype i = pairs.size() - 1; i >= 0; --i) {
        if (samePair(pairs[i].toMap(), mine)) {
            QVariantList result = pairs;
            result.removeAt(i);
            return result;
        }
    }
    return pairs;
}

bool isPairList(const QVariant& value)
{
    // The exact type is required, so a string list fails although it could be converted. An empty
    // list passes.
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    for (const QVariant& item : value.toList())
        if (item.typeId() != QMetaType::QVariantMap)
            return false;
    return true;
}

bool samePair(const QVariantMap& a, const QVariantMap& b)
{
    // QMap returns its keys sorted, so insertion order has no effect. Equal key sets also mean
    // that the lookup in `b` below always finds a value.
    if (a.keys() != b.keys())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (!sameNumber(it.value(), b.value(it.key())))
            return false;
    return true;
}

bool contains(const QVariantList& pairs, const QVariantMap& pair)
{
    for (const QVariant& item : pairs)
        if (samePair(item.toMap(), pair))
            return true;
    return false;
}

// Order counts: the same pairs in another sequence are a different list.
bool sameList(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!samePair(a[i].toMap(), b[i].toMap()))
            return false;
    return true;
}

} // namespace HyperMapping
