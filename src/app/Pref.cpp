/*
 * Stores a setting before posting its key, so observers that read it back find the new value.
 */
#include "app/Pref.h"

#include "platform/NotificationCenter.h"

namespace Pref {

plat::Defaults& defaults()
{
    return plat::Defaults::standard();
}

void set(const QString& key, const QVariant& value)
{
    defaults().set(key, value);
    plat::NotificationCenter::local().post(notification, key);
}

} // namespace Pref
