#pragma once

#include "input/Chord.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The global shortcut registry: the wanted chord of each tool id, stored under InputKeys::bindings
// and registered as system-wide hot keys signed with the program's own tag.
class BindingCenter : public QObject {
    Q_OBJECT

public:
    // Reads the saved shortcuts from InputKeys::bindings; entries that do not decode are skipped.
    BindingCenter();
    ~BindingCenter() override;

    // The shortcut wanted for each tool id (what is stored), in id order.
    const QMap<QString, Chord>& saved() const { return m_saved; }
    // Ids whose saved chord could not be registered at start.
    const QSet<QString>& conflicts() const { return m_conflicts; }

    // Called with the tool id of a pressed shortcut.
    std::function<void(const QString& id)> invoke;

    // Installs the hot-key handler and registers every saved chord.
    void start();
    // Unregisters everything.
    void stop();
    // Sets, changes or (with no chord) removes the shortcut of a tool id; false when refused.
    bool assign(const std::optional<Chord>& chord, const QString& id);
    // One sentence telling who uses the chord.
    QString inspect(const Chord& chord, const QHash<QString, QString>& names) const;

private:
    bool registerChord(const Chord& chord, const QString& id);
    void dropRegistration(const QString& id);
    int handlePress(std::uint32_t signature, std::uint32_t number);
    bool commit(const std::optional<Chord>& chord, const QString& id);

    // The registered hot key of each tool id, and the tool id of each hot-key number: both ways
    // by hash, so that restoring thousands of shortcuts stays linear.
    struct Live {
        std::uint64_t ref = 0;
        std::uint32_t number = 0;
    };
    QHash<QString, Live> m_live;
    QHash<std::uint32_t, QString> m_owners;
    std::optional<std::uint64_t> m_handler;
    std::uint32_t m_serial = 0;
    QSet<QString> m_conflicts;
    QMap<QString, Chord> m_saved;
};
