#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Other applications' preference domains ("com.apple.dock" …), as the Mac's preference services
// reach them: values are property-list values; a null value removes the key. Main thread only.
namespace plat::PrefDomains {

// The global domain, whose values every application reads ("AppleAccentColor" …).
inline const QString globalDomain = QStringLiteral(".GlobalPreferences");

// The stored value; null when the key is absent.
QVariant copy(const QString& key, const QString& domain);
void set(const QString& key, const QVariant& value, const QString& domain);
// Writes the domain's pending changes out; false when that fails.
bool synchronize(const QString& domain);

// An application's whole persistent domain, by its bundle identifier; none when the system
// keeps none that this application may see (absent, or in a sandbox's private storage).
std::optional<QVariantMap> persistentDomain(const QString& domain);
// Replaces the whole domain: keys that `values` does not hold are removed.
void setPersistentDomain(const QVariantMap& values, const QString& domain);
} // namespace plat::PrefDomains
