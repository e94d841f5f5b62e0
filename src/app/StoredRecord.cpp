#include "app/StoredRecord.h"

StoredRecord::StoredRecord(plat::Defaults& defaults, QString key) : m_defaults(defaults), m_key(std::move(key)) {}

QVariant StoredRecord::stored() const
{
    return m_defaults.isStored(m_key) ? m_defaults.object(m_key) : QVariant();
}

void StoredRecord::markUnreadable()
{
    m_unreadable = stored();
}

QString StoredRecord::freeAsideKey() const
{
    const QString base = m_key + QStringLiteral(".unreadable");
    QString candidate = base;
    for (int n = 2; m_defaults.isStored(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

StoredRecord::Written StoredRecord::write(const QVariant& value)
{
    Written written;
    if (isUnreadable()) {
        // Both land in the same settings file, so the file never holds the new value without the old.
        written.keptAside = freeAsideKey();
        m_defaults.set(written.keptAside, m_unreadable);
        m_unreadable = QVariant();
    }
    written.saved = m_defaults.set(m_key, value) && m_defaults.synchronize();
    return written;
}
