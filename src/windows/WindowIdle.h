#pragma once

#include "app/StoredRecord.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"
#include "windows/WindowIdleRule.h"

#include <QHash>
#include <QObject>

// The background count of one running application.
struct WindowIdleClock {
    double elapsed = 0;     // counted background seconds
    bool triggered = false; // the rule acted during the current background stretch
};

// Hides, or asks to quit, each ruled application once it has stayed in the background for its
// rule's minutes. The count pauses while the microphone, a camera or screen sharing is in use and
// starts over whenever the application comes to the front.
class WindowIdle : public QObject {
    Q_OBJECT

public:
    static constexpr double tickSeconds = 8.0;
    static constexpr double tickTolerance = 1.0;
    // A tick adds at most this much, so one after a sleep or a stall does not act at once.
    static constexpr double longestStep = 15.0;

    WindowIdle();

    // Reloads the rules and starts counting afresh (or stops, when the feature is off or no rule
    // exists).
    void refresh();
    // No timer and no counts; the rules stay loaded.
    void stop();
    // The modal rules dialog.
    void configure();
    // Forgets the count of an application that came to the front.
    void forget(qint64 pid) { m_clocks.remove(pid); }

    const WindowIdleRules& rules() const { return m_rules; }
    // Whether stored rules that could not be read are kept, in place or set aside; the rules
    // dialog then says so.
    bool keepsUnreadable() const;
    static inline const QString keptAside =
        QStringLiteral("Saved rules that couldn’t be read are kept aside unchanged.");
    const QHash<qint64, WindowIdleClock>& clocks() const { return m_clocks; }
    bool isRunning() const { return m_timer.isActive(); }

private:
    void tick();
    static bool isBusy();
    void save();
    // Whether the stored rules decode (nothing stored decodes as no rules).
    static bool storedRulesRead();

    WindowIdleRules m_rules;
    StoredRecord m_store;
    QHash<qint64, WindowIdleClock> m_clocks;
    double m_last = 0;
    plat::Timer m_timer;
};
