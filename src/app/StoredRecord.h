#pragma once

#include "platform/Defaults.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// A record that a model keeps under one settings key (a JSON list, a property-list dictionary)
// and writes itself, directly and without announcing it. A stored value that its reader cannot
// decode, wholly or in part (written by a later version, or damaged), is never lost: it is left as
// it is, and before the first write over it, it is copied unchanged to a key of its own that
// nothing writes again ("<key>.unreadable", or "<key>.unreadable-2" and so on when that is taken).
// The page that shows the list says so while such a copy exists (`keepsUnreadable`).
class StoredRecord {
public:
    StoredRecord(plat::Defaults& defaults, QString key);

    const QString& key() const { return m_key; }
    // The stored value, read now; none (an invalid QVariant) when nothing is stored.
    QVariant stored() const;

    // The reader could not decode the stored value, or left part of it out: it is kept until the
    // first write, which sets it aside first. Nothing happens when nothing is stored.
    void markUnreadable();
    bool isUnreadable() const { return m_unreadable.isValid(); }
    // The keys that hold values set aside, by this run or an earlier one, in key order.
    QStringList keptAside() const;
    // Whether a value that did not decode is kept: still in place, or set aside.
    bool keepsUnreadable() const { return isUnreadable() || !keptAside().isEmpty(); }
    // Whether such a value (text or Data), in place or set aside, holds `text` in any letter case:
    // what refers to an item of it (a pin, a shortcut) is kept as long as the item may be read.
    bool keptMentions(const QString& text) const;

    struct Written {
        // The settings file holds the value (both values, when one was set aside).
        bool saved = false;
        // Where this write set the unreadable value aside; empty when it set nothing aside.
        QString keptAside;
    };
    // Stores `value` and saves the settings file now. A failed save keeps both values in memory
    // (the settings save them with their next write); the value set aside stays set aside. When
    // the settings refuse the copy set aside (too large), nothing is written.
    Written write(const QVariant& value);

    // The first key of the form "<key>.unreadable…" that holds nothing.
    QString freeAsideKey() const;

private:
    plat::Defaults& m_defaults;
    QString m_key;
    QVariant m_unreadable;
};
