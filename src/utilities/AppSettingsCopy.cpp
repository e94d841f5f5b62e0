/*
 * Pairs a preferences dictionary with the bundle identifier it belongs to, and gives it back from
 * parsed bytes only to a caller naming that same identifier.
 */
#include "utilities/AppSettingsCopy.h"

#include "platform/Plist.h"

namespace AppSettingsCopy {

std::optional<QByteArray> encode(const QString& bundle, const QVariantMap& preferences)
{
    return plat::Plist::toBinary(
        QVariantMap{{QStringLiteral("bundle"), bundle}, {QStringLiteral("preferences"), preferences}});
}

std::optional<QVariant> parse(const QByteArray& bytes)
{
    return plat::Plist::fromData(bytes);
}

std::optional<QVariantMap> preferencesFor(const QVariant& root, const QString& bundle)
{
    if (root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap copy = root.toMap();
    // A missing key yields an invalid QVariant, so it fails the same type tests as a value of the
    // wrong type.
    const QVariant named = copy.value(QStringLiteral("bundle"));
    const QVariant preferences = copy.value(QStringLiteral("preferences"));
    if (copy.isEmpty() || named.typeId() != QMetaType::QString || named.toString() != bundle)
        return std::nullopt;
    // An empty dictionary counts as no copy, although encode does not refuse one.
    if (preferences.typeId() != QMetaType::QVariantMap || preferences.toMap().isEmpty())
        return std::nullopt;
    return preferences.toMap();
}

} // namespace AppSettingsCopy
