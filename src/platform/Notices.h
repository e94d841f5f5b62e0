#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace plat {

// The system's notices to every application, delivered on the main thread. A change of the screen
// lock is also posted on the distributed notification centre, as the Mac's login window does.
class Notices : public QObject {
    Q_OBJECT

public:
    static inline const QString screenIsLockedNotice = QStringLiteral("com.apple.screenIsLocked");
    static inline const QString screenIsUnlockedNotice = QStringLiteral("com.apple.screenIsUnlocked");

    static Notices& shared();

    bool isScreenLocked() const { return m_screenLocked; }
    bool isSessionActive() const { return m_sessionActive; }

    // The simulated Mac's side: change the state, then tell observers on a later turn.
    void simulateSleep();
    void simulateWake();
    void simulateScreenLock(bool locked);
    void simulateSessionActive(bool active);
    // Posts a notice of this application to every application, delivered at once (on the
    // distributed centre), and journals it.
    void postDistributed(const QString& name);
    // The names this application posted, in order (test side).
    const QStringList& distributedPosts() const { return m_distributedPosts; }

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
    QStringList m_distributedPosts;
};

} // namespace plat
