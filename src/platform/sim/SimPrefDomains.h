#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>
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
    // The domain is kept in the application's sandbox: the program cannot see it.
    void setPrivate(const QString& name) { m_private.insert(name); }
    // Every whole-domain replacement, in order.
    const QStringList& replacements() const { return m_replacements; }
    void reset() { *this = SimPrefDomains(); }

    // Used by the platform layer and the simulated tools.
    void write(const QString& domain, const QString& key, const QVariant& value);
    bool synchronize(const QString& domain);
    std::optional<QVariantMap> persistentDomain(const QString& name) const;
    void replace(const QString& name, const QVariantMap& values);

private:
    QHash<QString, QVariantMap> m_domains;
    QSet<QString> m_failing;
    QSet<QString> m_private;
    QStringList m_replacements;
    std::vector<Write> m_writes;
    int m_synchronizations = 0;
};

} // namespace plat
