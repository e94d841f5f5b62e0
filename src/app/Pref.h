#pragma once

#include "platform/Defaults.h"

#include <QString>
#include <QVariant>

// The one way settings are written: store, then announce the key.
namespace Pref {

// The notification every write announces; its object is the key.
inline const QString notification = QStringLiteral("QVPreferences");

// The app's user-defaults domain, shared for the life of the process.
plat::Defaults& defaults();

// Stores `value` under `key`, then posts "QVPreferences" with the key, even when the value is
// unchanged. `value` must be a property-list value.
void set(const QString& key, const QVariant& value);

} // namespace Pref
