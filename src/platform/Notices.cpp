/*
 * Holds the simulated lock and session state and announces changes through queued signals: a
 * caller sees the new state at once, observers hear of it on a later turn. Application notices
 * skip that queue.
 */
#include "platform/Notices.h"

#include "platform/NotificationCenter.h"
#include "platform/Timer.h"

namespace plat {

Notices& Notices::shared()
{
    static Notices notices;
    return notices;
}

void Notices::simulateSleep()
{
    post(this, [this] { Q_EMIT willSleep(); });
}

void Notices::simulateWake()
{
    post(this, [this] { Q_EMIT didWake(); });
}

void Notices::simulateScreenLock(bool locked)
{
    m_screenLocked = locked;
    // The value is captured because the member may have changed again before this runs.
    post(this, [this, locked] {
        if (locked)
            Q_EMIT screenLocked();
        else
            Q_EMIT screenUnlocked();
        NotificationCenter::distributed().post(locked ? screenIsLockedNotice : screenIsUnlockedNotice);
    });
}

void Notices::simulateSessionActive(bool active)
{
    m_sessionActive = active;
    post(this, [this, active] {
        if (active)
            Q_EMIT sessionBecameActive();
        else
            Q_EMIT sessionResignedActive();
    });
}

void Notices::postDistributed(const QString& name)
{
    // Journaled before delivery, so an observer reading the journal already finds this name.
    m_distributedPosts.append(name);
    NotificationCenter::distributed().post(name);
}

void Notices::reset()
{
    m_distributedPosts.clear();
    m_screenLocked = false;
    m_sessionActive = true;
}

} // namespace plat
