#pragma once

#include "input/InputKeys.h"
#include "platform/Event.h"
#include "platform/Timer.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Whether the remapped key (F20) is down.
struct HyperChord {
    bool held = false;
};

// Caps Lock as ⌃⌥⇧⌘ on every keyboard, through a temporary key mapping (Caps Lock to F20) that
// the event tap turns into the four modifiers; and the zero Caps Lock delay. Both change system
// state outside the application, so each change is recorded before it is made, verified, and
// undone on every way out, without touching what the user or another program set up.
// Owned by the keyboard module; main thread only.
class HyperKey : public QObject {
    Q_OBJECT

public:
    static constexpr double refreshInterval = 4.0;
    static constexpr double refreshTolerance = 0.5;

    // The keyboard module's keys under the names the hyper key's tests use.
    static inline const QString& settingKey = InputKeys::hyper;
    static inline const QString& serviceKey = InputKeys::hyperServices;
    static inline const QString& previousDelayKey = InputKeys::savedDelay;
    static inline const QString& bootKey = InputKeys::hyperSession;

    HyperKey();

    // Installed by the keyboard module: the event tap runs.
    std::function<bool()> isReady;

    // Brings the mapping in line with the setting on the next turn; a burst collapses into one.
    void sync();
    // Rewrites a key event while Caps Lock is held, or swallows F20; true swallows.
    bool apply(plat::EventType type, plat::Event& event);
    // The InputKeys::delay action: removes the Caps Lock delay, or offers to restore the saved one.
    void toggleDelay();
    // Undoes everything (quit).
    void stop();

    // Forgets that the hyper key is held (a shortcut recording or an input lock starts).
    void clearHeld() { m_chord.held = false; }
    const HyperChord& chord() const { return m_chord; }
    // The mapping was verified on at least one keyboard, so key events are rewritten.
    bool isActive() const { return m_active; }
    // The registry ids of the keyboards that carry this program's mapping, for this boot.
    QSet<QString> owned() const;

private:
    void observe();
    void reconcile();
    void release();
    bool restoreDelay();
    void keepChecking();
    void refuse(bool conflict);
    // The keyboards in the system's order, by registry id; none when the list cannot be read.
    std::optional<std::vector<std::pair<QString, std::uint64_t>>> keyboards() const;
    void setOwned(const QSet<QString>& ids);
    std::optional<QVariant> savedDelay() const;
    void beginSession();
    QString boot() const;
    bool isSessionFree() const { return m_sessionActive && !m_screenLocked; }

    HyperChord m_chord;
    quint64 m_generation = 0;
    plat::Timer m_refresh;
    bool m_sessionActive = true;
    bool m_screenLocked = false;
    std::vector<QMetaObject::Connection> m_observers;
    bool m_active = false;
    bool m_restoredDelay = false;
    mutable std::optional<QString> m_boot;
};
