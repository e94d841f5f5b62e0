#pragma once

#include "platform/PlistBinary.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <mutex>

namespace plat {

// A user-defaults domain: property-list values by key, persisted as a binary property list, plus a
// registration domain that readers see but that is never stored.
//
// Typed reads never fail: a missing key or a value of another type gives the empty value named on
// each reader. Writes are saved atomically on a later turn of the main queue (or by `synchronize`).
// A stored file that cannot be read (or anything at its path that is not a regular file of bounded
// size) is never overwritten: it is moved aside under a new name and the domain starts empty. The
// file is the user's alone (0600, in a 0700 folder). Nothing is stored that would make the file
// larger than its reader takes: such a value is refused, so the file on disk always reads back.
class Defaults : public QObject {
    Q_OBJECT

public:
    // The app's own domain under Paths::preferences(), opened on first use.
    static Defaults& standard();
    // Tests: closes the standard domain so the next use opens it under the current app home.
    static void resetStandard();

    // The largest settings file that is read; a larger one is set aside unread.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

    explicit Defaults(const QString& filePath, QObject* parent = nullptr);
    ~Defaults() override;

    QString filePath() const { return m_filePath; }
    // Where an unreadable stored file was moved at opening; empty when none was.
    QString keptAside() const { return m_keptAside; }

    // The stored value, else the registered one, else an invalid QVariant.
    QVariant object(const QString& key) const;
    bool contains(const QString& key) const { return object(key).isValid(); }
    bool isStored(const QString& key) const;
    QVariantMap stored() const;

    // false unless a Bool, a non-zero number, or "YES"/"true"/"1" in any case.
    bool boolean(const QString& key) const;
    // 0 unless a number, a Bool or a numeric string whose value a qint64 holds (reals truncated).
    qint64 integer(const QString& key) const;
    // 0 unless a number, a Bool or a numeric string.
    double real(const QString& key) const;
    // A null QString unless a String (numbers give their text).
    QString string(const QString& key) const;
    // Empty unless a list whose every element is a String.
    QStringList stringList(const QString& key) const;
    // Empty unless Data.
    QByteArray data(const QString& key) const;
    // Empty unless a list.
    QVariantList array(const QString& key) const;
    // Empty unless a dictionary.
    QVariantMap dictionary(const QString& key) const;

    // Stores a property-list value; a value written alike to the stored one schedules no save.
    // Returns false (and stores nothing) for any other value, and for a value that would make the
    // file larger than maxFileSize, which also emits `refused`.
    bool set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Merges into the registration domain; later registrations of a key replace earlier ones.
    void registerDefaults(const QVariantMap& values);
    QVariant registered(const QString& key) const;

    // Writes pending changes now. False when the file could not be written.
    bool synchronize();
    // Whether changes can reach the file: false while the last save failed (until one succeeds)
    // or the folder refuses a new file now. A refusal found here is reported as a failed save.
    bool canSave();
    // Whether the last save failed and none has succeeded since.
    bool isFailing() const { return m_failing; }

Q_SIGNALS:
    // A save failed; the values stay in memory and the next write tries again.
    void writeFailed(const QString& message);
    // A value was not stored: the file would have grown past what is read back. The domain, in
    // memory and on disk, is as it was.
    void refused(const QString& key, const QString& message);

private:
    void load();
    void scheduleSave();
    void fail(const QString& message);
    // The size of the file once `key` holds a pair of this footprint (the key's and the value's).
    quint64 fileSizeWith(const QString& key, const PlistBinary::Footprint& pair) const;

    QString m_filePath;
    QString m_keptAside;
    mutable std::mutex m_lock; // workers may read settings
    QVariantMap m_stored;
    // What each stored pair, key and value, adds to the file, and their sum.
    QHash<QString, PlistBinary::Footprint> m_footprints;
    PlistBinary::Footprint m_contents;
    QVariantMap m_registered;
    bool m_dirty = false;
    bool m_saveScheduled = false;
    bool m_readOnly = false; // an unreadable file could not be moved aside
    bool m_failing = false;
};

} // namespace plat
