#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace plat {

// Other applications' preference domains on the simulated Mac, with a journal of the program's
// writes and injectable synchronization failures.
class SimPrefDomains {
public:
    struct Write {
        QString domain;
        QString key;
        QVariant value; // null: removed
    };

    // Arranging and reading.
    QVariantMap domain(const QString& name) const { return m_domains.value(name); }
    void setDomain(const QString& name, const QVariantMap& values) { m_domains.insert(name, values); }
    QVariant value(const QString& domain, const QString& key) const { return m_domains.value(domain).value(key); }
    void failSynchronize(const QString& domain, bool fails = true);
    const std::vector<Write>& writes() const { return m_writes; }
    int synchronizations() const { return m_synchronizations; }
    void reset() { *this = SimPrefDomains(); }

    // Used by the platform layer and the simulated tools.
    void write(const QString& domain, const QString& key, const QVariant& value);
    bool synchronize(const QString& domain);

private:
    QHash<QString, QVariantMap> m_domains;
    QSet<QString> m_failing;
    std::vector<Write> m_writes;
    int m_synchronizations = 0;
};

} // namespace plat
