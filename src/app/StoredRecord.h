#pragma once

#include "platform/Defaults.h"

#include <QString>
#include <QVariant>

// A record that a model keeps under one settings key (a JSON list, a property-list dictionary)
// and writes itself, directly and without announcing it. A stored value that its reader cannot
// decode (written by a later version, or damaged) is never lost: it is left as it is, and before
// the first write over it, it is copied unchanged to a key of its own that nothing writes again
// ("<key>.unreadable", or "<key>.unreadable-2" and so on when that is taken).
class StoredRecord {
public:
    StoredRecord(plat::Defaults& defaults, QString key);

    const QString& key() const { return m_key; }
    // The stored value, read now; none (an invalid QVariant) when nothing is stored.
    QVariant stored() const;

    // The reader could not decode the stored value: it is kept until the first write, which sets
    // it aside first. Nothing happens when nothing is stored.
    void markUnreadable();
    bool isUnreadable() const { return m_unreadable.isValid(); }

    struct Written {
        // The settings file holds the value (both values, when one was set aside).
        bool saved = false;
        // Where this write set the unreadable value aside; empty when it set nothing aside.
        QString keptAside;
    };
    // Stores `value` and saves the settings file now. A failed save keeps both values in memory
    // (the settings save them with their next write); the value set aside stays set aside.
    Written write(const QVariant& value);

    // The first key of the form "<key>.unreadable…" that holds nothing.
    QString freeAsideKey() const;

private:
    plat::Defaults& m_defaults;
    QString m_key;
    QVariant m_unreadable;
};
