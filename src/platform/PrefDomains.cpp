/*
 * Passes each call on to the simulation's preference store and keeps no state here. The store
 * takes the domain first, while these functions take it last, so the arguments change places on
 * the way.
 */
#include "platform/PrefDomains.h"

#include "platform/Sim.h"

namespace plat::PrefDomains {

QVariant copy(const QString& key, const QString& domain)
{
    return Sim::instance().prefDomains().value(domain, key);
}

void set(const QString& key, const QVariant& value, const QString& domain)
{
    Sim::instance().prefDomains().write(domain, key, value);
}

bool synchronize(const QString& domain)
{
    return Sim::instance().prefDomains().synchronize(domain);
}

std::optional<QVariantMap> persistentDomain(const QString& domain)
{
    return Sim::instance().prefDomains().persistentDomain(domain);
}

void setPersistentDomain(const QVariantMap& values, const QString& domain)
{
    Sim::instance().prefDomains().replace(domain, values);
}

} // namespace plat::PrefDomains
