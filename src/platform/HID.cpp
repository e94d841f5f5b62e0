/*
 * Passes each call straight to the HID part of the one Sim instance and returns its answer as it
 * came; this layer holds no state and checks neither registry ids nor keys.
 */
#include "platform/HID.h"

#include "platform/Sim.h"

namespace plat::HID {

std::optional<std::vector<Service>> services()
{
    return Sim::instance().hid().services();
}

QVariant property(std::uint64_t registryId, const QString& key)
{
    return Sim::instance().hid().property(registryId, key);
}

bool setProperty(std::uint64_t registryId, const QString& key, const QVariant& value)
{
    return Sim::instance().hid().write(registryId, key, value);
}

QVariant systemProperty(const QString& key)
{
    return Sim::instance().hid().systemProperty(key);
}

bool setSystemProperty(const QString& key, const QVariant& value)
{
    return Sim::instance().hid().writeSystem(key, value);
}

} // namespace plat::HID
