/*
 * Holds each preference domain as a map of values, journals single writes apart from whole
 * replacements, and reports failed synchronization for the chosen domains.
 */
#include "platform/sim/SimPrefDomains.h"

namespace plat {

void SimPrefDomains::failSynchronize(const QString& domain, bool fails)
{
    if (fails)
        m_failing.insert(domain);
    else
        m_failing.remove(domain);
}

void SimPrefDomains::write(const QString& domain, const QString& key, const QVariant& value)
{
    m_writes.push_back({domain, key, value});
    QVariantMap& values = m_domains[domain];
    // The journal above keeps the null value while the map loses the key. Removing the last key
    // leaves an empty domain that still exists.
    if (value.isNull())
        values.remove(key);
    else
        values.insert(key, value);
}

bool SimPrefDomains::synchronize(const QString& domain)
{
    ++m_synchronizations;
    return !m_failing.contains(domain);
}

std::optional<QVariantMap> SimPrefDomains::persistentDomain(const QString& name) const
{
    if (m_private.contains(name) || !m_domains.contains(name))
        return std::nullopt;
    return m_domains.value(name);
}

void SimPrefDomains::replace(const QString& name, const QVariantMap& values)
{
    m_replacements.append(name);
    m_domains.insert(name, values);
}

} // namespace plat
