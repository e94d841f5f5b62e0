/*
 * Keeps a value that could not be decoded from being overwritten. markUnreadable() takes a copy of
 * the stored value, and the next write() stores that copy under a free key before the new value
 * replaces it. A reader must therefore call markUnreadable() before the first write.
 */
#include "app/StoredRecord.h"

#include <algorithm>

StoredRecord::StoredRecord(plat::Defaults& defaults, QString key) : m_defaults(defaults), m_key(std::move(key)) {}

QVariant StoredRecord::stored() const
{
    return m_defaults.isStored(m_key) ? m_defaults.object(m_key) : QVariant();
}

void StoredRecord::markUnreadable()
{
    m_unreadable = stored();
}

// Numbering starts at 2: with ".unreadable" and ".unreadable-2" taken, the result ends in
// ".unreadable-3".
QString StoredRecord::freeAsideKey() const
{
    const QString base = m_key + QStringLiteral(".unreadable");
    QString candidate = base;
    for (int n = 2; m_defaults.isStored(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

QStringList StoredRecord::keptAside() const
{
    const QString base = m_key + QStringLiteral(".unreadable");
    const QVariantMap stored = m_defaults.stored();
    QStringList keys;
    // The map is sorted, so the keys with this prefix are neighbours and the scan can stop at the
    // first other one. The order is that of text: "-10" comes before "-2".
    for (auto it = stored.lowerBound(base); it != stored.constEnd() && it.key().startsWith(base); ++it) {
        // "<key>.unreadable" or "<key>.unreadable-<n>", nothing else that begins alike.
        const QStringView rest = QStringView(it.key()).mid(base.size());
        bool counted = false;
        if (rest.startsWith(QLatin1Char('-')))
            (void)rest.mid(1).toInt(&counted);
        if (rest.isEmpty() || counted)
            keys.append(it.key());
    }
    return keys;
}

bool StoredRecord::keptMentions(const QString& text) const
{
    auto holds = [&](const QVariant& value) {
        const int type = value.typeId();
        if (type != QMetaType::QByteArray && type != QMetaType::QString)
            return false;
        const QString whole = type == QMetaType::QString ? value.toString() : QString::fromUtf8(value.toByteArray());
        return whole.contains(text, Qt::CaseInsensitive);
    };
    // Each string contains the empty text, so without this check an empty search would match a
    // kept value.
    if (text.isEmpty())
        return false;
    if (holds(m_unreadable))
        return true;
    const QStringList keys = keptAside();
    return std::any_of(keys.begin(), keys.end(), [&](const QString& key) { return holds(m_defaults.object(key)); });
}

StoredRecord::Written StoredRecord::write(const QVariant& value)
{
    Written written;
    if (isUnreadable()) {
        // Both land in the same settings file, so the file never holds the new value without the old.
        const QString aside = freeAsideKey();
        if (!m_defaults.set(aside, m_unreadable))
            return written;
        written.keptAside = aside;
        // Cleared only once the copy is accepted, so a refused copy is tried again by the next
        // write and an accepted one is not set aside twice.
        m_unreadable = QVariant();
    }
    written.saved = m_defaults.set(m_key, value) && m_defaults.synchronize();
    return written;
}
