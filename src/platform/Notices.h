#pragma once

#include <QObject>

namespace plat {

// The system's notices to every application, delivered on the main thread.
class Notices : public QObject {
    Q_OBJECT

public:
    static Notices& shared();

    bool isScreenLocked() const { return m_screenLocked; }
    bool isSessionActive() const { return m_sessionActive; }

    // The simulated Mac's side: change the state, then tell observers on a later turn.
    void simulateSleep();
    void simulateWake();
    void simulateScreenLock(bool locked);
    void simulateSessionActive(bool active);
    void reset();

Q_SIGNALS:
    void willSleep();
    void didWake();
    void screenLocked();
    void screenUnlocked();
    void sessionResignedActive(); // the user switched to another account
    void sessionBecameActive();

private:
    bool m_screenLocked = false;
    bool m_sessionActive = true;
};

} // namespace plat
